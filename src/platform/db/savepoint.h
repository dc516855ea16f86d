#pragma once

// Runs a piece of work on a database all or nothing, whether or not the
// connection is inside a transaction already: a savepoint named `name`
// is released when `body` returns and rolled back when it throws (the
// body's exception then goes on; a failure of the rollback itself is not
// worth more than the first error).
//
//   platform::db::AllOrNothing(db, "import", [&] { ... statements ... });

#include "platform/db/statement.h"

#include <QString>

struct sqlite3;

namespace platform::db {

template <typename Body>
void AllOrNothing(sqlite3 *db, const char *name, Body body)
{
    const QString savepoint = QString::fromLatin1(name);
    ExecuteScript(db, QStringLiteral("SAVEPOINT %1").arg(savepoint).toUtf8().constData());
    try {
        body();
    } catch (...) {
        try {
            ExecuteScript(db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint).toUtf8().constData());
        } catch (...) {
            // The first error is the one worth showing.
        }
        throw;
    }
    ExecuteScript(db, QStringLiteral("RELEASE %1").arg(savepoint).toUtf8().constData());
}

} // namespace platform::db
