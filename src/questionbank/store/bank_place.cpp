/*
 * Decides where faq.db lives and makes sure a bank exists in the user's data folder when that is
 * the choice. ChooseBankPlace weighs the program folder against the user's data folder through a
 * writability probe; PutFirstUserBank, given that choice, copies a starting bank into the user's
 * data under a temporary name and renames it when whole. RunningProgramSources supplies the three
 * paths for the running executable, the installed bank's found through the relative
 * ORVALIN_DATA_FROM_BIN.
 */
#include "questionbank/store/bank_place.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef ORVALIN_DATA_FROM_BIN
// Relative to the executable's folder; a build may define another.
#define ORVALIN_DATA_FROM_BIN "../share/orvalin"
#endif

namespace questionbank {

namespace {

const QLatin1String kBankName("faq.db");

QString WithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

bool Holds(const QString &folder, const char *name)
{
    return QFileInfo::exists(WithSeparator(folder) + QLatin1String(name));
}

} // namespace

bool FolderIsWritable(const QString &folder)
{
    // QTemporaryFile replaces XXXXXX with a unique name and removes the probe when it goes out of
    // scope, so the check leaves nothing behind.
    QTemporaryFile probe(WithSeparator(folder) + QStringLiteral(".orvalin-write-check-XXXXXX"));
    return probe.open();
}

bool PathIsWritable(const QString &path)
{
    if (QFileInfo(path).isDir())
        return FolderIsWritable(path);
    QFile file(path);
    // ExistingOnly keeps the probe from creating a file, so a path that does not exist is reported
    // not writable.
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

BankPlace ChooseBankPlace(const BankSources &sources, const std::function<bool(const QString &)> &writable)
{
    const bool installed = !sources.installedBank.isEmpty() && QFileInfo::exists(sources.installedBank);
    const QString ownBank = WithSeparator(sources.programFolder) + kBankName;
    // An installed program with no faq.db beside it is not usable here, while a build folder with
    // neither bank is.
    const bool usable = QFileInfo::exists(ownBank) ? writable(ownBank) : !installed;
    if (usable && writable(sources.programFolder))
        return {WithSeparator(sources.programFolder), BankPlace::kProgramFolder};
    return {WithSeparator(sources.userDataFolder), BankPlace::kUserData};
}

void PutFirstUserBank(const BankPlace &place, const BankSources &sources)
{
    if (place.kind != BankPlace::kUserData)
        return;
    // Any of these names means the folder already holds a bank or one the start-up makes a bank
    // from, so nothing is copied over it.
    if (Holds(place.folder, "faq.db") || Holds(place.folder, "faq.mdb") || Holds(place.folder, "Temp.db"))
        return;
    const QString ownBank = WithSeparator(sources.programFolder) + kBankName;
    const QString source = QFileInfo::exists(ownBank) ? ownBank : sources.installedBank;
    if (source.isEmpty() || !QFileInfo::exists(source))
        return;

    const QString bank = place.folder + kBankName;
    const QString partial = bank + QStringLiteral(".copying");
    auto fail = [&](const QString &why) {
        QFile::remove(partial);
        platform::RaiseError(QStringLiteral("无法把题库复制到%1：%2").arg(QDir::toNativeSeparators(bank), why));
    };
    if (!QDir().mkpath(place.folder))
        fail(QStringLiteral("不能建立这个文件夹"));
    // A partial copy left by an interrupted earlier start is removed first, since QFile::copy does
    // not overwrite.
    QFile::remove(partial);
    QFile copy(source);
    if (!copy.copy(partial))
        fail(copy.errorString());
    // The installed bank is read-only; the user's copy must take new questions.
    QFile::setPermissions(partial, QFile::permissions(partial) | QFile::ReadOwner | QFile::WriteOwner);
    // faq.db appears only once the copy is whole; on failure fail removes the partial file.
    if (!QFile::rename(partial, bank))
        fail(QStringLiteral("不能改名为faq.db"));
}

BankSources RunningProgramSources()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {
        programFolder,
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(ORVALIN_DATA_FROM_BIN)
                        + QLatin1Char('/') + kBankName),
    };
}

} // namespace questionbank
