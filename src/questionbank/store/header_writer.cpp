#include "questionbank/store/header_writer.h"

#include "platform/db/file_sync.h"
#include "platform/db/header_vfs.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>

namespace {

void WriteHeader(const QString &path, const char (&header)[platform::db::kHeaderSize])
{
    if (!QFileInfo::exists(path))
        return;
    // Opened for writing without truncating. Not exclusively: the header is
    // written back while the engine holds the bank open (on Windows an
    // exclusive open would fail against the engine's handle).
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        platform::RaiseError(QStringLiteral("Cannot open file %1").arg(path));
    file.seek(0);
    file.write(header, platform::db::kHeaderSize);
    platform::db::SyncFile(file);
    file.close();
}

} // namespace

void RestoreDbHeader(const QString &path)
{
    WriteHeader(path, kJetSignature);
}

void DisguiseDbHeader(const QString &path)
{
    WriteHeader(path, kDisguiseHeader);
}
