#include "questionbank/store/startup.h"

#include "platform/db/connection.h"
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
                         const std::function<void(StartupStep)> &afterStep)
{
    auto done = [&](StartupStep step) {
        if (afterStep)
            afterStep(step);
    };

    // A delivered bank, named by its bare name in the current directory.
    // QFile::rename never replaces an existing faq.db.
    if (!QFileInfo::exists(QStringLiteral("faq.db")))
        QFile::rename(QStringLiteral("faq.mdb"), QStringLiteral("faq.db"));
    done(kRenameDelivery);

    connection.SetConnected(false);
    const QString bank = BankPath(executableDir);
    const QString scratch = ScratchPath(executableDir);

    // An older start-up interrupted while it worked on its scratch copy may
    // have left only Temp.db: it holds the whole bank.
    if (!QFileInfo::exists(bank) && QFileInfo::exists(scratch))
        QFile::rename(scratch, bank);
    done(kAdoptScratch);

    RestoreDbHeader(bank);
    done(kRestoreHeader);

    connection.SetConnectionString(platform::db::BuildConnectionString(
        bank, QString::fromLatin1(platform::db::kDatabasePassword)));
    connection.SetConnected(true);
    done(kOpenConnection);

    // The engine checked the signature when it opened the file; from now on
    // it reads and writes through the mapping with the disguise on disk.
    DisguiseDbHeader(bank);
    done(kDisguiseHeader);

    QFile::remove(scratch);
    done(kRemoveScratch);
}

} // namespace questionbank
