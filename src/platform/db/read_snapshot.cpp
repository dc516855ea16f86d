#include "platform/db/read_snapshot.h"

#include "platform/db/statement.h"

#include <QByteArray>
#include <sqlite3.h>

namespace platform::db {

ReadSnapshot::ReadSnapshot(sqlite3 *db, const char *name) : db_(db), name_(name)
{
    // Outside a transaction a savepoint begins a deferred one: the first
    // read takes the shared lock, and it is held to the release.
    ExecuteScript(db_, (QByteArray("SAVEPOINT ") + name_).constData());
}

ReadSnapshot::~ReadSnapshot()
{
    // Nothing was written: should the release fail, the snapshot ends with
    // the connection's next statement at the latest.
    sqlite3_exec(db_, (QByteArray("RELEASE ") + name_).constData(), nullptr, nullptr, nullptr);
}

} // namespace platform::db
