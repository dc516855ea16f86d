/*
 * Opens and reads player-named files only when they are regular files within a size limit, and
 * otherwise raises Error with a message naming the path. OpenRegularFile checks the type: on
 * Windows by path before opening, elsewhere on the descriptor already opened. ReadAtMost enforces
 * the limit before reading and again while reading, and ReadRegularFile chains the two.
 */
#include "platform/regular_file.h"

#include "platform/error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString Shown(const QString &path)
{
    // Paths in messages use the platform's own separators.
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void RaiseNotAFile(const QString &path)
{
    RaiseError(QStringLiteral("“%1”不是普通文件（而是文件夹、管道或设备），无法读取；请选择一个文件。").arg(Shown(path)));
}

[[noreturn]] void RaiseCannotOpen(const QString &path)
{
    RaiseError(QStringLiteral("无法打开文件“%1”；请确认它存在并且可以读取，然后再试一次。").arg(Shown(path)));
}

[[noreturn]] void RaiseTooLarge(const QString &path, qint64 maxBytes)
{
    RaiseError(QStringLiteral("文件“%1”超过了 %2 MB 的上限，没有读入；请确认选对了文件，"
                              "或把它分成几个较小的文件再试。")
                   .arg(Shown(path))
                   .arg(maxBytes / (1024 * 1024)));
}

} // namespace

#ifdef Q_OS_WIN

std::unique_ptr<QFile> OpenRegularFile(const QString &path)
{
    // A path that exists but is not a regular file is reported as such; a missing one is reported
    // as unopenable.
    if (!QFileInfo(path).isFile())
        QFileInfo::exists(path) ? RaiseNotAFile(path) : RaiseCannotOpen(path);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        RaiseCannotOpen(path);
    return file;
}

#else

// Opened without waiting (a pipe with no writer would block the open
// itself), then the open descriptor is checked, so that the file cannot be
// swapped for something else between the check and the read.
std::unique_ptr<QFile> OpenRegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        RaiseCannotOpen(path);
    struct stat status {};
    // A failed fstat counts as not a file; the descriptor is closed before raising.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        RaiseNotAFile(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // The name is set so that ReadAtMost's messages can name the file.
    file->setFileName(path);
    // AutoCloseHandle hands the descriptor to the QFile, which closes it; only when open fails is
    // it closed here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RaiseCannotOpen(path);
    }
    return file;
}

#endif

QByteArray ReadAtMost(QFile &file, qint64 maxBytes)
{
    // Checked before reading, so a file already over the limit is refused without being read.
    const qint64 size = file.size() - file.pos();
    if (size > maxBytes)
        RaiseTooLarge(file.fileName(), maxBytes);
    // A file that grows while it is read stops one byte past the limit.
    QByteArray bytes = file.read(std::max<qint64>(size, 0) + 1);
    // Example: with maxBytes 10 and size 10, the first read asks for 11 bytes; if the file grew
    // meanwhile, 11 arrive and the check below raises. Short reads loop, each asking only for what
    // brings the total to maxBytes + 1.
    while (bytes.size() <= maxBytes && !file.atEnd() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    // A read error raises instead of returning partial content.
    if (file.error() != QFileDevice::NoError)
        RaiseError(QStringLiteral("读取文件“%1”时出错，没有读入；请确认它可以读取，然后再试一次。")
                       .arg(Shown(file.fileName())));
    if (bytes.size() > maxBytes)
        RaiseTooLarge(file.fileName(), maxBytes);
    return bytes;
}

QByteArray ReadRegularFile(const QString &path, qint64 maxBytes)
{
    // The unique_ptr closes the file when this returns.
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    return ReadAtMost(*file, maxBytes);
}

} // namespace platform
