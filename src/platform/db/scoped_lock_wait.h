#pragma once

// A shorter wait for the locks of other connections, for one piece of work
// on a connection that must not wait long: a search at a keystroke on the
// window's thread, while a worker's write (an index build's part, a merge)
// holds the database.
//
//   ScopedLockWait wait(connection, 3);
//   try {
//       ... statements ...
//   } catch (const platform::Error &) {
//       if (!wait.GaveUp())
//           throw;      // a real failure
//       ... hand the work to a thread that may wait ...
//   }

#include "platform/db/connection.h"

#include <QElapsedTimer>

namespace platform::db {

class ScopedLockWait {
public:
    // While it lives, a statement of `connection` (opened first when it is
    // closed) that meets a lock waits at most `milliseconds` for it, then
    // fails as busy.
    ScopedLockWait(Connection &connection, int milliseconds);
    // The connection's usual wait again.
    ~ScopedLockWait();
    ScopedLockWait(const ScopedLockWait &) = delete;
    ScopedLockWait &operator=(const ScopedLockWait &) = delete;

    // Whether a statement failed because the wait ran out: the error it
    // raised is then the lock, not a fault.
    bool GaveUp() const { return gaveUp_; }

private:
    static int Retry(void *self, int attempts);

    Connection &connection_;
    int milliseconds_;
    QElapsedTimer waited_;
    bool gaveUp_ = false;
};

} // namespace platform::db
