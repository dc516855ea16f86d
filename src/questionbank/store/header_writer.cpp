#include "questionbank/store/header_writer.h"

#include "platform/db/header_vfs.h"
#include "platform/db/vfs_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

namespace questionbank {

namespace {

using platform::db::kHeaderSize;
using platform::db::VfsFile;

const QByteArray kJet(platform::db::kJetSignature, kHeaderSize);
const QByteArray kDisguise(platform::db::kDisguiseHeader, kHeaderSize);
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
    VfsFile file(path, VfsFile::Mode::ReadWrite);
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
