#include "questionbank/store/search_index.h"

#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_schema.h"

#include <QStringList>
#include <limits>
#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Connection;
using platform::db::Statement;

QStringList SchemaStatements()
{
    QStringList statements;
    for (const SchemaObject &object : SearchIndexObjects())
        statements.append(object.sql);
    statements.append(QStringLiteral("INSERT INTO faq_search(rowid, question) SELECT rowid, %1 FROM t_faq")
                          .arg(IndexedQuestion("t_faq")));
    return statements;
}

const QString kTermsView = QStringLiteral("faq_search_terms");

const char *const kDropIndex[] = {
    "DROP TRIGGER IF EXISTS faq_search_ai", "DROP TRIGGER IF EXISTS faq_search_ad",
    "DROP TRIGGER IF EXISTS faq_search_au", "DROP TABLE IF EXISTS faq_search_terms",
    "DROP TABLE IF EXISTS faq_search"};

constexpr int kSchemaObjects = 5; // two tables, three triggers

int SchemaObjectsPresent(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE name IN "
                        "('faq_search', 'faq_search_terms', 'faq_search_ai', "
                        "'faq_search_ad', 'faq_search_au')");
    count.Step();
    return int(count.ColumnInt(0));
}

void DropSearchIndex(sqlite3 *db)
{
    for (const char *statement : kDropIndex)
        platform::db::ExecuteScript(db, statement);
}

sqlite3 *OpenHandle(Connection &connection)
{
    connection.EnsureOpen();
    return connection.Handle();
}

// Creates the index on `db`, all or nothing; false when the engine cannot.
bool CreateIndexObjects(sqlite3 *db)
{
    try {
        platform::db::AllOrNothing(db, "search_index", [db] {
            for (const QString &statement : SchemaStatements())
                platform::db::ExecuteScript(db, statement.toUtf8().constData());
        });
        return true;
    } catch (const platform::Error &) {
        // No full-text module or a bank that cannot be written: searching
        // still works by scanning the table, so the bank stays as it was.
        return false;
    }
}

} // namespace

bool HasSearchIndex(Connection &connection)
{
    return SchemaObjectsPresent(OpenHandle(connection)) == kSchemaObjects;
}

bool CreateSearchIndex(Connection &connection)
{
    return CreateIndexObjects(OpenHandle(connection));
}

bool EnsureSearchIndex(Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    const int present = SchemaObjectsPresent(db);
    if (present == kSchemaObjects)
        return true;
    // A partial index (a hand-edited bank) is replaced by a whole new one.
    if (present != 0)
        DropSearchIndex(db);
    return CreateIndexObjects(db);
}

bool RepairCorruptSearchIndex(Connection &connection)
{
    if (!connection.Connected() || connection.InTransaction())
        return false;
    sqlite3 *db = connection.Handle();
    if (SchemaObjectsPresent(db) != kSchemaObjects)
        return false;
    try {
        platform::db::ExecuteScript(db, "INSERT INTO faq_search(faq_search) VALUES('integrity-check')");
        return false;
    } catch (const platform::Error &) {
        // Corrupt: rebuilt below.
    }
    bool built = false;
    platform::db::AllOrNothing(db, "search_index_repair", [&] {
        // The full-text table cannot even be dropped while its version
        // record is missing or wrong: that record is put right first, in its
        // shadow table, which the defensive setting keeps read-only otherwise.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        sqlite3_exec(db, "INSERT OR REPLACE INTO faq_search_config(k, v) VALUES('version', 4)", nullptr,
                     nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        DropSearchIndex(db);
        built = CreateIndexObjects(db);
    });
    return built;
}

// ---- the build in parts ----
//
// The index table and its triggers come first, in one transaction: from then
// on every row added, changed or deleted by anyone is indexed as it changes.
// The rows already there are indexed from the highest rowid down, a part per
// transaction; a row the triggers indexed meanwhile (its question edited) is
// passed over, and a row deleted before its turn never gets one. New rows
// take rowids above every existing one, so they never fall below the part
// being built. The terms view, which searches need, comes last: until it
// exists the bank counts as having no index and is searched by scanning.

IndexState ReadIndexState(Connection &connection)
{
    Statement present(
        OpenHandle(connection), "SELECT name FROM sqlite_master WHERE name IN ('faq_search', 'faq_search_terms', "
            "'faq_search_ai', 'faq_search_ad', 'faq_search_au')");
    QStringList names;
    while (present.Step())
        names.append(present.ColumnText(0));
    if (names.size() == kSchemaObjects)
        return IndexState::Complete;
    if (names.isEmpty())
        return IndexState::Missing;
    if (names.size() == kSchemaObjects - 1 && !names.contains(QStringLiteral("faq_search_terms")))
        return IndexState::Interrupted;
    return IndexState::Damaged;
}

qint64 BeginIndexBuild(Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    const IndexState state = ReadIndexState(connection);
    if (state != IndexState::Interrupted && state != IndexState::Complete) {
        platform::db::AllOrNothing(db, "search_index_begin", [db, state] {
            if (state == IndexState::Damaged)
                DropSearchIndex(db);
            // Everything but the terms view, which marks the build complete.
            for (const SchemaObject &object : SearchIndexObjects()) {
                if (object.name != kTermsView)
                    Statement(db, object.sql).Run();
            }
        });
    }
    Statement highest(db, "SELECT max(rowid) FROM t_faq");
    highest.Step();
    return highest.ColumnInt(0) + 1;
}

IndexPart IndexRowsBelow(Connection &connection, qint64 front, int count)
{
    sqlite3 *db = OpenHandle(connection);
    IndexPart part;
    platform::db::AllOrNothing(db, "search_index_part", [&] {
        // The lowest rowid of the part: the count-th row below the front, or
        // the lowest row of all.
        Statement bound(
            db, "SELECT rowid FROM t_faq WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1 OFFSET ?2");
        bound.Bind(1, front);
        bound.Bind(2, count - 1);
        const bool full = bound.Step();
        const qint64 low = full ? bound.ColumnInt(0) : std::numeric_limits<qint64>::min();
        Statement fill(
            db, QStringLiteral("INSERT INTO faq_search(rowid, question) SELECT rowid, %1 FROM t_faq "
                               "WHERE rowid >= ?1 AND rowid < ?2 AND rowid NOT IN ("
                               "SELECT id FROM faq_search_docsize WHERE id >= ?1 AND id < ?2)")
                    .arg(IndexedQuestion("t_faq")));
        fill.Bind(1, low);
        fill.Bind(2, front);
        fill.Run();
        Statement passed(db, "SELECT count(*) FROM t_faq WHERE rowid >= ?1 AND rowid < ?2");
        passed.Bind(1, low);
        passed.Bind(2, front);
        passed.Step();
        part.rows = passed.ColumnInt(0);
        part.front = low;
        part.last = !full;
    });
    return part;
}

void FinishIndexBuild(Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    platform::db::AllOrNothing(db, "search_index_finish", [db] {
        for (const SchemaObject &object : SearchIndexObjects()) {
            if (object.name == kTermsView)
                Statement(db, object.sql).Run();
        }
    });
}

} // namespace questionbank
