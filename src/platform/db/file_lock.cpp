#include "platform/db/file_lock.h"

#include <QDeadlineTimer>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform::db {

FileLock::FileLock(const QString &path, int waitMs) : path_(path)
{
    const QDeadlineTimer deadline(waitMs);
    while (!TryOnce() && !unavailable_ && !deadline.hasExpired())
        QThread::msleep(5);
}

#ifdef Q_OS_WIN

// Opened without sharing and deleted on close: a second opener is refused
// until the holder's handle is closed, which the system does when the
// holder's process ends.
bool FileLock::TryOnce()
{
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path_.utf16()), GENERIC_READ | GENERIC_WRITE,
                                 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        unavailable_ = error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED;
        return false;
    }
    handle_ = reinterpret_cast<qintptr>(h);
    return true;
}

FileLock::~FileLock()
{
    if (Locked())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

#else

// flock() on the lock file; the holder unlinks the file before it lets go,
// so a process that opened the old file in the meantime sees, once it has
// the lock, that the path names another file now, and tries again.
bool FileLock::TryOnce()
{
    const QByteArray name = path_.toLocal8Bit();
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        unavailable_ = true;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        unavailable_ = errno != EWOULDBLOCK && errno != EINTR;
        ::close(fd);
        return false;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 || held.st_ino != named.st_ino
        || held.st_dev != named.st_dev) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    return true;
}

FileLock::~FileLock()
{
    if (Locked()) {
        ::unlink(path_.toLocal8Bit().constData());
        ::close(int(handle_));
    }
}

#endif

} // namespace platform::db
