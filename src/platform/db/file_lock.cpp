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
// holder's process ends. A symbolic link (or other reparse point) in the
// lock file's place is opened itself, never followed to its target.
bool FileLock::TryOnce()
{
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path_.utf16()), GENERIC_READ | GENERIC_WRITE,
                                 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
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
// The lock file is opened without following a symbolic link: a link put in
// its place would otherwise make the program create or lock a file
// elsewhere. Such a link is removed (not what it points to) and the lock
// file made anew; where it cannot be removed, no lock file can be had.
// Another user's lock file (a bank shared in a folder both may write) is
// opened for reading, which is all flock() needs.
bool FileLock::TryOnce()
{
    const QByteArray name = path_.toLocal8Bit();
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        unavailable_ = !(errno == ELOOP && ::unlink(name.constData()) == 0);
        return false;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        unavailable_ = true;
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        unavailable_ = errno != EWOULDBLOCK && errno != EINTR;
        ::close(fd);
        return false;
    }
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || held.st_ino != named.st_ino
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
