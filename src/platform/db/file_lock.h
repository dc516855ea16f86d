#pragma once

#include <QString>

namespace platform::db {

// An exclusive lock between processes, held through a lock file at `path`
// for the object's lifetime. The operating system releases it when its
// process ends, however it ends, so a killed holder never blocks the next
// one. The lock file is removed on release.
class FileLock {
public:
    // Waits up to `waitMs` for the lock. `Locked()` says whether it was
    // taken; it is not when the wait ran out or no lock file can be made
    // there (a read-only folder).
    FileLock(const QString &path, int waitMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool Locked() const { return handle_ != kNone; }
    // Whether the lock file could not be made at all (as opposed to held by another).
    bool Unavailable() const { return unavailable_; }

private:
    bool TryOnce();

    static constexpr qintptr kNone = -1;
    QString path_;
    qintptr handle_ = kNone;
    bool unavailable_ = false;
};

} // namespace platform::db
