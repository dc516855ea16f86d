#include "platform/db/savepoint.h"

#include "platform/db/statement.h"

#include <sqlite3.h>

namespace platform::db {

AllOrNothingScope::AllOrNothingScope(sqlite3 *db, const char *name)
    : db_(db), name_(name), outermost_(sqlite3_get_autocommit(db) != 0)
{
    ExecuteScript(db_, outermost_ ? QByteArray("BEGIN IMMEDIATE").constData()
                                  : ("SAVEPOINT " + name_).constData());
}

void AllOrNothingScope::Commit()
{
    ExecuteScript(db_, outermost_ ? QByteArray("COMMIT").constData() : ("RELEASE " + name_).constData());
    open_ = false;
}

AllOrNothingScope::~AllOrNothingScope()
{
    if (!open_)
        return;
    // Errors are not looked at: the exception on its way is the one worth
    // showing. A failed statement may have ended the whole transaction
    // already (the engine does so on a full disk or an I/O error): then
    // there is nothing left to roll back.
    if (outermost_) {
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db_, ("ROLLBACK TO " + name_ + "; RELEASE " + name_).constData(), nullptr, nullptr, nullptr);
    }
}

} // namespace platform::db
