#include "questionbank/store/startup.h"

#include "platform/db/connection.h"
#include "platform/db/file_lock.h"
#include "platform/db/header_vfs.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_inspection.h"
#include "questionbank/store/header_writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace questionbank {

namespace {

QString WithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()) ? dir
                                                                            : dir + QLatin1Char('/');
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Whether the scratch copy at `path` is a whole bank of this program: a
// header of ours, as long as its pages say, passing the engine's quick check
// and the password. It is only read: a file that is not ours keeps every byte.
bool IsWholeBank(const QString &path)
{
    const HeaderForm form = ReadHeaderForm(path);
    if ((form != HeaderForm::Disguise && form != HeaderForm::Jet) || !LengthMatchesPages(path))
        return false;
    try {
        VerifyWholeBank(path, BankVfsName(), QString::fromLatin1(kDatabasePassword));
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

constexpr int kBankInUseWaitMs = 3000;

// A name beside `bank` that says the file is damaged and is not taken yet.
QString DamagedName(const QString &bank)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = bank + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = bank + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return name;
}

// A scratch copy Temp.db left by an older start-up interrupted while it
// copied the whole bank may hold the only whole copy. It takes the place of
// faq.db only when faq.db is missing or cut short and Temp.db proves to be a
// whole bank; a cut-short faq.db is kept beside it under a name that says so.
void AdoptScratch(const QString &bank, const QString &scratch, QStringList &notices)
{
    if (!QFileInfo::exists(scratch))
        return;
    const bool bankExists = QFileInfo::exists(bank);
    if (bankExists && LengthMatchesPages(bank))
        return;
    if (!IsWholeBank(scratch)) {
        if (!bankExists)
            platform::RaiseError(
                QStringLiteral("找不到题库 %1，旁边留下的 %2 也不是完整的题库，程序没有用它；"
                               "请把完好的 faq.db 放回这个文件夹，然后重新启动。")
                    .arg(Native(bank), Native(scratch)));
        return; // the opening reports what is wrong with faq.db
    }
    if (bankExists) {
        const QString damaged = DamagedName(bank);
        if (!QFile::rename(bank, damaged))
            platform::RaiseError(QStringLiteral("题库 %1 不完整，但无法把它改名保留；"
                                                "请确认这个文件夹可以写入，然后重新启动。")
                                     .arg(Native(bank)));
        notices.append(QStringLiteral("题库 %1 不完整，已改名为 %2 保留，并换上了上次启动留下的完整副本 %3；"
                                      "确认题目无误后可以删除 %2。")
                           .arg(Native(bank), Native(damaged), Native(scratch)));
    }
    if (!QFile::rename(scratch, bank))
        platform::RaiseError(QStringLiteral("无法把 %1 改名为 %2；请确认这个文件夹可以写入，然后重新启动。")
                                 .arg(Native(scratch), Native(bank)));
}

// Gives the bank the Jet signature the engine opens. A plain database (never
// disguised) is accepted only when it proves to be a bank of this program;
// any other file is refused before a byte of it changes.
void RestoreHeaderOf(const QString &bank)
{
    switch (ReadHeaderForm(bank)) {
    case HeaderForm::Missing:
        return; // the opening reports the missing file
    case HeaderForm::Disguise:
    case HeaderForm::Jet:
        RestoreDbHeader(bank);
        return;
    case HeaderForm::PlainDatabase:
        try {
            VerifyWholeBank(bank, nullptr, QString::fromLatin1(kDatabasePassword));
        } catch (const platform::Error &) {
            platform::RaiseError(UnrecognisedBankMessage(bank));
        }
        SignPlainDatabase(bank);
        return;
    case HeaderForm::Unrecognised:
        platform::RaiseError(UnrecognisedBankMessage(bank));
    }
}

// One program at a time uses a bank: the lock file beside it is held from
// the start-up to the end of the connection's use of it. Two start-ups at
// once take turns (their header swaps never interleave); a program started
// while another one (another user's, on a shared bank) uses the bank is told
// so instead of both writing it. Where no lock file can be made (a read-only
// folder), no start-up can write the header either, and the preparation goes on.
std::shared_ptr<platform::db::FileLock> TakeBankInUseLock(const QString &bank)
{
    auto lock = std::make_shared<platform::db::FileLock>(bank + QStringLiteral(".lock"), kBankInUseWaitMs);
    if (!lock->Locked() && !lock->Unavailable())
        platform::RaiseError(QStringLiteral("题库 %1 正被另一个 Orvalin 使用（也许是这台电脑上另一位用户的），"
                                            "程序没有打开它，以免两个程序同时改动题目；请等那个 Orvalin 关闭后再启动。")
                                 .arg(Native(bank)));
    return lock;
}

// A bank the engine opened but that proves damaged, or one it refused as
// damaged, is renamed aside (faq.db.damaged-…) when no whole Temp.db could
// take its place: the next start-up then starts afresh (a new copy of the
// default bank in the user's folder), and its bytes stay for a rescue.
[[noreturn]] void KeepDamagedAside(const QString &bank, const QString &damage)
{
    const QString damaged = DamagedName(bank);
    if (!QFile::rename(bank, damaged))
        platform::RaiseError(QStringLiteral("题库 %1 已损坏（%2），程序没有打开它，也无法把它改名保留；"
                                            "请把备份的 faq.db 放回这个文件夹，然后重新启动。")
                                 .arg(Native(bank), damage));
    platform::RaiseError(QStringLiteral("题库 %1 已损坏（%2），程序没有打开它，已把它改名为 %3 保留；"
                                        "请把备份的 faq.db 放回这个文件夹，然后重新启动。")
                             .arg(Native(bank), damage, Native(damaged)));
}

// The notices for journals the opening kept aside instead of playing them.
void NoteJournalsSetAside(const QString &bank, QStringList &notices)
{
    for (const platform::db::JournalSetAside &journal : platform::db::TakeJournalsSetAside(bank))
        notices.append(QStringLiteral("题库 %1 旁边的 %2 不是这个题库未写完的修改（多半是把备份放回去之前留下的），"
                                      "程序没有把它写进题库，已把它改名为 %3 保留；题库里的题目没有问题时可以删除它。")
                           .arg(Native(bank), Native(journal.journal), Native(journal.keptAs)));
}

} // namespace

QString ExecutableDirectory()
{
    return WithSeparator(QCoreApplication::applicationDirPath());
}

QString BankPath(const QString &executableDir)
{
    return WithSeparator(executableDir) + QStringLiteral("faq.db");
}

QString ScratchPath(const QString &executableDir)
{
    return WithSeparator(executableDir) + QStringLiteral("Temp.db");
}

QStringList PrepareQuestionBank(platform::db::Connection &connection, const QString &executableDir,
                                const std::function<void(StartupStep)> &afterStep,
                                const QString &deliveryFolder)
{
    auto done = [&](StartupStep step) {
        if (afterStep)
            afterStep(step);
    };
    QStringList notices;

    // A delivered bank, by its bare name in the current directory unless a
    // delivery folder is given. QFile::rename never replaces an existing faq.db.
    if (!QFileInfo::exists(deliveryFolder + QStringLiteral("faq.db")))
        QFile::rename(deliveryFolder + QStringLiteral("faq.mdb"), deliveryFolder + QStringLiteral("faq.db"));
    done(kRenameDelivery);

    connection.SetConnected(false);
    connection.KeepWithDatabase(nullptr); // a lock of an earlier preparation
    const QString bank = BankPath(executableDir);
    const QString scratch = ScratchPath(executableDir);
    std::shared_ptr<platform::db::FileLock> inUse = TakeBankInUseLock(bank);

    AdoptScratch(bank, scratch, notices);
    done(kAdoptScratch);

    const HeaderForm before = ReadHeaderForm(bank);
    RestoreHeaderOf(bank);
    done(kRestoreHeader);

    try {
        PointAtBank(connection, bank, QString::fromLatin1(kDatabasePassword));
        connection.SetConnected(true);
    } catch (const platform::Error &) {
        PutBackHeader(bank, before);
        const QString damage = DamageOf(bank);
        if (!damage.isEmpty())
            KeepDamagedAside(bank, damage);
        throw;
    }
    NoteJournalsSetAside(bank, notices);
    if (IsCutShort(bank)) {
        connection.SetConnected(false);
        PutBackHeader(bank, before);
        KeepDamagedAside(bank, CutShortDamage());
    }
    connection.KeepWithDatabase(std::move(inUse));
    done(kOpenConnection);

    // The engine checked the signature when it opened the file; from now on
    // it reads and writes through the mapping with the disguise on disk.
    DisguiseDbHeader(bank);
    done(kDisguiseHeader);

    // Only a scratch copy that proves to be a whole bank of this program is
    // removed; any other file of that name is someone else's.
    if (QFileInfo::exists(scratch) && IsWholeBank(scratch))
        QFile::remove(scratch);
    done(kRemoveScratch);
    return notices;
}

} // namespace questionbank
