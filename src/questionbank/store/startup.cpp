#include "questionbank/store/startup.h"

#include "platform/db/connection.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/header_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace questionbank {

namespace {

QString WithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()) ? dir
                                                                            : dir + QLatin1Char('/');
}

// Whether the bank at `path` is shorter than its own header says: what a
// copy cut off by a crash leaves (older start-ups copied the whole bank over
// faq.db). The engine keeps the page size in bytes 16-17 and the page count
// in bytes 28-31, the latter valid when bytes 92-95 repeat the change counter
// of bytes 24-27.
bool IsCutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return true; // even an empty bank has a whole first page
    auto u32 = [&](int at) {
        return quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16
               | quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3]));
    };
    if (u32(24) != u32(92))
        return false;
    const quint32 raw = quint32(quint8(header[16])) << 8 | quint8(header[17]);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    return file.size() < pageSize * qint64(u32(28));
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

void PrepareQuestionBank(platform::db::Connection &connection, const QString &executableDir,
                         const std::function<void(StartupStep)> &afterStep, const QString &deliveryFolder)
{
    auto done = [&](StartupStep step) {
        if (afterStep)
            afterStep(step);
    };

    // A delivered bank, by its bare name in the current directory unless a
    // delivery folder is given. QFile::rename never replaces an existing faq.db.
    if (!QFileInfo::exists(deliveryFolder + QStringLiteral("faq.db")))
        QFile::rename(deliveryFolder + QStringLiteral("faq.mdb"), deliveryFolder + QStringLiteral("faq.db"));
    done(kRenameDelivery);

    connection.SetConnected(false);
    const QString bank = BankPath(executableDir);
    const QString scratch = ScratchPath(executableDir);

    // An older start-up interrupted while it worked on its scratch copy may
    // have left Temp.db holding the whole bank, with faq.db missing or cut
    // short by a copy that did not finish. Removing the broken faq.db first
    // is safe: a crash right after leaves only Temp.db, adopted next time.
    if (QFileInfo::exists(scratch)) {
        if (QFileInfo::exists(bank) && IsCutShort(bank) && !IsCutShort(scratch))
            QFile::remove(bank);
        if (!QFileInfo::exists(bank))
            QFile::rename(scratch, bank);
    }
    done(kAdoptScratch);

    RestoreDbHeader(bank);
    done(kRestoreHeader);

    PointAtBank(connection, bank, QString::fromLatin1(kDatabasePassword));
    connection.SetConnected(true);
    done(kOpenConnection);

    // The engine checked the signature when it opened the file; from now on
    // it reads and writes through the mapping with the disguise on disk.
    // The opening left no statement running, so the engine holds no lock
    // that our own open and close of the file could release.
    DisguiseDbHeader(bank);
    done(kDisguiseHeader);

    QFile::remove(scratch);
    done(kRemoveScratch);
}

} // namespace questionbank
