#include "questionbank/store/bank_inspection.h"

#include "questionbank/store/bank_access.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"

#include <QFile>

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
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    if (u32(24) != u32(92))
        return file.size() % pageSize == 0;
    return file.size() == pageSize * qint64(u32(28));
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
        verdict = check.Step() ? check.ColumnText(0) : QString();
    } catch (const platform::Error &error) {
        verdict = error.message();
    }
    if (verdict != QLatin1String("ok"))
        platform::RaiseError(QStringLiteral("%1: %2").arg(verdict, path));
    VerifyBank(connection);
}

} // namespace questionbank
