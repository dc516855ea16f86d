#include "questionbank/store/header_writer.h"

#include "platform/db/header_vfs.h"
#include "platform/db/vfs_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <initializer_list>
#include <memory>

namespace questionbank {

namespace {

#if defined(Q_OS_WIN)
constexpr int kOpenAttempts = 10;
#else
constexpr int kOpenAttempts = 1;
#endif
constexpr unsigned long kOpenRetryMs = 100;

using platform::db::kHeaderSize;
using platform::db::VfsFile;

const QByteArray kJet(::kJetSignature, kHeaderSize);
const QByteArray kDisguise(::kDisguiseHeader, kHeaderSize);
const QByteArray kPlainMagic("SQLite format 3\0", kHeaderSize);

HeaderForm FormOf(const QByteArray &header)
{
    if (header == kDisguise)
        return HeaderForm::Disguise;
    if (header == kJet)
        return HeaderForm::Jet;
    if (header == kPlainMagic)
        return HeaderForm::PlainDatabase;
    return HeaderForm::Unrecognised;
}

// Writes `header` over bytes 0-15 of the file at `path` when they hold one
// of `over`; the check and the write use the same open file.
void WriteHeader(const QString &path, const QByteArray &header, std::initializer_list<HeaderForm> over)
{
    if (!QFileInfo::exists(path))
        return;
    // On Windows another program (a virus scanner, a backup, a file
    // manager's preview) may hold the bank a moment without sharing it for
    // writing; the open is tried again for about a second before it gives up.
    std::unique_ptr<VfsFile> opened;
    for (int attempt = 1; !opened; ++attempt) {
        try {
            opened = std::make_unique<VfsFile>(path, VfsFile::Mode::ReadWrite);
        } catch (const platform::Error &) {
            if (attempt >= kOpenAttempts)
                throw;
            QThread::msleep(kOpenRetryMs);
        }
    }
    VfsFile &file = *opened;
    const HeaderForm form = FormOf(file.Read(0, kHeaderSize));
    if (std::find(over.begin(), over.end(), form) == over.end())
        platform::RaiseError(UnrecognisedBankMessage(path));
    file.Write(0, header);
    file.Sync();
}

} // namespace

HeaderForm ReadHeaderForm(const QString &path)
{
    if (!QFileInfo::exists(path))
        return HeaderForm::Missing;
    VfsFile file(path, VfsFile::Mode::ReadOnly);
    return FormOf(file.Read(0, kHeaderSize));
}

QString UnrecognisedBankMessage(const QString &path)
{
    return QStringLiteral("%1 不是本程序的题库（开头的 16 个字节认不出来），程序没有改动它；"
                          "请把它移走或换回本程序的题库，然后重新启动。")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace questionbank

void RestoreDbHeader(const QString &path)
{
    using questionbank::HeaderForm;
    questionbank::WriteHeader(path, questionbank::kJet, {HeaderForm::Disguise, HeaderForm::Jet});
}

void DisguiseDbHeader(const QString &path)
{
    using questionbank::HeaderForm;
    questionbank::WriteHeader(path, questionbank::kDisguise, {HeaderForm::Disguise, HeaderForm::Jet});
}

void SignPlainDatabase(const QString &path)
{
    using questionbank::HeaderForm;
    questionbank::WriteHeader(path, questionbank::kJet, {HeaderForm::PlainDatabase});
}

void PutBackHeader(const QString &path, questionbank::HeaderForm before)
{
    using questionbank::HeaderForm;
    if (before != HeaderForm::Disguise && before != HeaderForm::PlainDatabase)
        return;
    try {
        questionbank::WriteHeader(path, before == HeaderForm::Disguise ? questionbank::kDisguise : questionbank::kPlainMagic,
                                  {HeaderForm::Jet});
    } catch (const platform::Error &) {
        // The failed opening says what is wrong; the signature stays.
    }
}
