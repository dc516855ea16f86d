#include "platform/db/scoped_lock_wait.h"

#include <sqlite3.h>

namespace platform::db {

ScopedLockWait::ScopedLockWait(Connection &connection, int milliseconds)
    : connection_(connection), milliseconds_(milliseconds)
{
    connection_.EnsureOpen();
    sqlite3_busy_handler(connection_.Handle(), &ScopedLockWait::Retry, this);
}

ScopedLockWait::~ScopedLockWait()
{
    if (connection_.Handle() != nullptr)
        sqlite3_busy_timeout(connection_.Handle(), kLockWaitMilliseconds);
}

// Called by the engine each time a lock it needs is held elsewhere; `attempts`
// counts from 0 for each wait. Nonzero: try again.
int ScopedLockWait::Retry(void *self, int attempts)
{
    auto *wait = static_cast<ScopedLockWait *>(self);
    if (attempts == 0)
        wait->waited_.start();
    if (wait->waited_.elapsed() >= wait->milliseconds_) {
        wait->gaveUp_ = true;
        return 0;
    }
    sqlite3_sleep(1);
    return 1;
}

} // namespace platform::db
