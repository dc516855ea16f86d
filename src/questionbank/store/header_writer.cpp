#include "questionbank/store/header_writer.h"

#include "platform/db/file_sync.h"
#include "platform/db/header_vfs.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// On Windows another program (a virus scanner, a backup, a file manager's
// preview) may hold the bank a moment without sharing it for writing; the
// header write tries again for about a second before it gives up. Elsewhere
// an open refused is refused for good.
#if defined(Q_OS_WIN)
constexpr int kOpenAttempts = 10;
#else
constexpr int kOpenAttempts = 1;
#endif
constexpr unsigned long kOpenRetryMs = 100;

void WriteHeader(const QString &path, const char (&header)[platform::db::kHeaderSize])
{
    if (!QFileInfo::exists(path))
        return;
    // Opened for writing without truncating. Not exclusively: the header is
    // written back while the engine holds the bank open (on Windows an
    // exclusive open would fail against the engine's handle).
    QFile file(path);
    bool opened = false;
    for (int attempt = 1; !opened && attempt <= kOpenAttempts; ++attempt) {
        opened = file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered);
        if (!opened && attempt < kOpenAttempts)
            QThread::msleep(kOpenRetryMs);
    }
    if (!opened)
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
