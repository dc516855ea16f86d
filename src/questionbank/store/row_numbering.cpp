/*
 * Keeps the row mark in a bank and numbers new rows from it. EnsureRowMark checks for the mark's
 * schema objects and, when any is missing, rebuilds them all inside one all-or-nothing step.
 * RowidBeforeNewRows then reads the larger of the table's largest rowid and the mark.
 */
#include "questionbank/store/row_numbering.h"

#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_schema.h"

#include <limits>
#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Statement;

bool HasRowMark(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('orvalin_rowid_mark', 't_faq_rowid_mark')");
    count.Step();
    // A bank holding only one of the two named objects counts as lacking the mark.
    return count.ColumnInt(0) == RowMarkObjects().size();
}

} // namespace

void EnsureRowMark(platform::db::Connection &connection)
{
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();
    if (HasRowMark(db))
        return;
    platform::db::AllOrNothing(db, "row_mark", [db] {
        // Both objects are dropped first so that a partial mark is replaced instead of clashing
        // with the new definitions.
        platform::db::ExecuteScript(db, "DROP TRIGGER IF EXISTS t_faq_rowid_mark;"
                                        "DROP TABLE IF EXISTS orvalin_rowid_mark;");
        for (const SchemaObject &object : RowMarkObjects())
            Statement(db, object.sql).Run();
        // Rows deleted before the bank had the mark are not known; the
        // largest rowid now is the best start there is.
        platform::db::ExecuteScript(
            db, "INSERT INTO orvalin_rowid_mark(n) SELECT max(coalesce(max(rowid), 0), 0) FROM t_faq");
    });
}

std::optional<qint64> RowidBeforeNewRows(platform::db::Connection &connection, qint64 rows)
{
    EnsureRowMark(connection);
    Statement largest(connection.Handle(),
                      "SELECT max(coalesce((SELECT max(rowid) FROM t_faq), 0), "
                      "coalesce((SELECT max(n) FROM orvalin_rowid_mark), 0), 0)");
    largest.Step();
    const qint64 before = largest.ColumnInt(0);
    // This subtraction cannot overflow: with before one below the largest qint64 and rows 2, there
    // is no room, so no start is given.
    if (before > std::numeric_limits<qint64>::max() - rows)
        return std::nullopt;
    return before;
}

} // namespace questionbank
