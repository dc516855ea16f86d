/*
 * Reads a bank file's engine header, and where needed the engine's own quick check, to tell a
 * whole bank from a truncated or damaged one without writing to it. LengthMatchesPages and
 * IsCutShort parse the same first 100 bytes: the page size from bytes 16-17 and the page count
 * from bytes 28-31, trusted only when the change counters at 24 and 92 agree. DamageOf checks the
 * header form first, then truncation, then opens read-only through the bank's VFS and runs a quick
 * check. VerifyWholeBank runs the same check through a password-protected Connection and then
 * hands on to VerifyBank.
 */
#include "questionbank/store/bank_inspection.h"

#include "questionbank/store/bank_access.h"
#include "questionbank/store/header_writer.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace questionbank {

bool LengthMatchesPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The engine keeps the page size in bytes 16-17 and the page count in
    // bytes 28-31, the latter valid when bytes 92-95 repeat the change
    // counter of bytes 24-27.
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    auto u32 = [&](int at) {
        return quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16
               | quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3]));
    };
    const quint32 raw = quint32(quint8(header[16])) << 8 | quint8(header[17]);
    // The stored value 1 stands for 65536, which does not fit in two bytes; bytes 0x10 0x00 give
    // 4096.
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    // Page sizes are powers of two from 512 up, so anything else means the header is not the
    // engine's and the length cannot be judged.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    // When the counters differ the stored count is not trusted, so only whole pages are required:
    // with 4096-byte pages, 12288 bytes passes and 12000 fails.
    if (u32(24) != u32(92))
        return file.size() % pageSize == 0;
    // With 4096-byte pages and a count of 3, exactly 12288 bytes matches; shorter or longer does
    // not.
    return file.size() == pageSize * qint64(u32(28));
}

bool IsCutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    // A non-empty file under 100 bytes counts as cut short, while an empty file does not.
    if (header.size() < 100)
        return header.size() > 0;
    auto u32 = [&](int at) {
        return quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16
               | quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3]));
    };
    const quint32 raw = quint32(quint8(header[16])) << 8 | quint8(header[17]);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    // An untrusted count or an impossible page size proves nothing, so the answer is false rather
    // than a guess.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || u32(24) != u32(92))
        return false;
    // Only a shortfall counts; a file longer than its pages is not reported here.
    return file.size() < pageSize * qint64(u32(28));
}

QString CutShortDamage()
{
    return QStringLiteral("文件比它记录的长度短，结尾缺了一段");
}

QString DamageOf(const QString &path)
{
    const HeaderForm form = ReadHeaderForm(path);
    if (form != HeaderForm::Disguise && form != HeaderForm::Jet)
        return {};
    if (IsCutShort(path))
        return CutShortDamage();
    sqlite3 *db = nullptr;
    // Read-only, so judging the file never changes it.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, BankVfsName());
    // The handle is closed on every return below, and sqlite3_close_v2 on a null handle does
    // nothing.
    struct Closer {
        sqlite3 *db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{db};
    const QString damaged = QStringLiteral("数据库引擎检查发现它的数据页已损坏");
    auto damage = [&](int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; };
    if (rc != SQLITE_OK)
        return damage(rc & 0xff) ? damaged : QString();
    try {
        const platform::db::StepBudget budget(db, kCheckBudget * 100); // a quick check reads every page
        platform::db::Statement check(db, "PRAGMA quick_check(1)");
        // With the argument 1 the check returns at most one finding; any text but ok is damage.
        if (check.Step() && check.ColumnText(0) != QLatin1String("ok"))
            return damaged;
    } catch (const platform::Error &) {
        // A failure during the check is damage only when the engine's last error is corruption or
        // not-a-database; any other error reports nothing.
        return damage(sqlite3_errcode(db)) ? damaged : QString();
    }
    return {};
}

void VerifyWholeBank(const QString &path, const char *vfs, const QString &password)
{
    platform::db::Connection connection;
    platform::db::OpenRules rules;
    rules.vfs = vfs;
    rules.readOnly = true;
    connection.SetOpenRules(rules);
    connection.SetDatabase(path, password);
    connection.EnsureOpen();

    QString verdict;
    try {
        const platform::db::StepBudget budget(connection.Handle(), kCheckBudget * 100); // a quick check reads every page
        platform::db::Statement check(connection, QStringLiteral("PRAGMA quick_check(1)"));
        // A check that yields no row leaves the verdict empty, which fails below like any other
        // text but ok.
        verdict = check.Step() ? check.ColumnText(0) : QString();
    } catch (const platform::Error &error) {
        // An error raised during the check becomes a failed verdict, so the player gets the same
        // damage message.
        verdict = error.message();
    }
    // The engine's verdict is English and for developers: the player is
    // told what it means.
    if (verdict != QLatin1String("ok"))
        platform::RaiseError(QStringLiteral("数据库文件“%1”已经损坏（完整性检查没有通过）；请用它的备份替换它。")
                                 .arg(QDir::toNativeSeparators(path)));
    // The bank's own verification runs only after the pages pass, on the same open connection.
    VerifyBank(connection);
}

} // namespace questionbank
