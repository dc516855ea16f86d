#pragma once

// The one way to run a piece of work on a database all or nothing:
//
//   platform::db::AllOrNothing(connection, "import", [&] { ... statements ... });
//
// Outside a transaction it opens one that takes the write lock at once
// (BEGIN IMMEDIATE: a writer already at work is waited for as any statement
// waits, where a transaction that first reads would fail at its first write
// without waiting), commits it when `body` returns, and rolls it back when
// `body` or the commit throws. Inside the caller's transaction it is a
// savepoint named `name`, released when `body` returns and rolled back to
// when it throws, so that the caller's transaction decides. Either way the
// exception goes on and the connection is left as it was before; a failure
// of the rollback itself is not worth more than the first error.

#include "platform/db/connection.h"

#include <QByteArray>
#include <utility>

struct sqlite3;

namespace platform::db {

// The transaction or savepoint of one AllOrNothing: begun when made, rolled
// back when it ends without Commit.
class AllOrNothingScope {
public:
    AllOrNothingScope(sqlite3 *db, const char *name);
    ~AllOrNothingScope();
    AllOrNothingScope(const AllOrNothingScope &) = delete;
    AllOrNothingScope &operator=(const AllOrNothingScope &) = delete;

    // Commits the transaction, or releases the savepoint; raises
    // platform::Error when the engine refuses (the destructor then rolls
    // back).
    void Commit();

private:
    sqlite3 *db_;
    QByteArray name_;
    bool outermost_;
    bool open_ = true;
};

template <typename Body>
void AllOrNothing(sqlite3 *db, const char *name, Body &&body)
{
    AllOrNothingScope scope(db, name);
    std::forward<Body>(body)();
    scope.Commit();
}

// The same on `connection`, opened first when it is closed.
template <typename Body>
void AllOrNothing(Connection &connection, const char *name, Body &&body)
{
    connection.EnsureOpen();
    AllOrNothing(connection.Handle(), name, std::forward<Body>(body));
}

} // namespace platform::db
