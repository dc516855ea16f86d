#include "questionbank/store/search_index.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_schema.h"

#include <QStringList>
#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Connection;
using platform::db::Query;

QStringList SchemaStatements()
{
    QStringList statements;
    for (const SchemaObject &object : SearchIndexObjects())
        statements.append(object.sql);
    statements.append(QStringLiteral("INSERT INTO faq_search(rowid, question) SELECT rowid, %1 FROM t_faq")
                          .arg(IndexedQuestion("t_faq")));
    return statements;
}

constexpr int kSchemaObjects = 5; // two tables, three triggers

int SchemaObjectsPresent(Query &query)
{
    platform::db::RunQuerySequence(
        query, QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE name IN "
                              "('faq_search', 'faq_search_terms', 'faq_search_ai', "
                              "'faq_search_ad', 'faq_search_au')"));
    const int n = query.FieldAsString(QStringLiteral("n")).toInt();
    query.SetActive(false);
    return n;
}

} // namespace

bool HasSearchIndex(Connection &connection)
{
    Query query(connection);
    return SchemaObjectsPresent(query) == kSchemaObjects;
}

bool CreateSearchIndex(sqlite3 *db)
{
    auto exec = [db](const QString &statement) {
        try {
            platform::db::ExecuteScript(db, statement.toUtf8().constData());
            return true;
        } catch (const platform::Error &) {
            return false; // reported by the caller's result
        }
    };
    // A savepoint makes it all or nothing, inside a transaction or not.
    if (!exec(QStringLiteral("SAVEPOINT search_index")))
        return false;
    for (const QString &statement : SchemaStatements()) {
        if (!exec(statement)) {
            // No full-text module or a bank that cannot be written: searching
            // still works by scanning the table, so the bank stays as it was.
            exec(QStringLiteral("ROLLBACK TO search_index"));
            exec(QStringLiteral("RELEASE search_index"));
            return false;
        }
    }
    return exec(QStringLiteral("RELEASE search_index"));
}

namespace {

void DropSearchIndex(Query &query)
{
    for (const char *statement :
         {"DROP TRIGGER IF EXISTS faq_search_ai", "DROP TRIGGER IF EXISTS faq_search_ad",
          "DROP TRIGGER IF EXISTS faq_search_au", "DROP TABLE IF EXISTS faq_search_terms",
          "DROP TABLE IF EXISTS faq_search"})
        platform::db::RunCommandSequence(query, QString::fromLatin1(statement));
}

} // namespace

bool EnsureSearchIndex(Connection &connection)
{
    Query query(connection);
    const int present = SchemaObjectsPresent(query);
    if (present == kSchemaObjects)
        return true;
    // A partial index (a hand-edited bank) is replaced by a whole new one.
    if (present != 0)
        DropSearchIndex(query);
    return CreateSearchIndex(connection.Handle());
}

bool RepairCorruptSearchIndex(Connection &connection)
{
    if (!connection.Connected() || connection.InTransaction())
        return false;
    Query query(connection);
    if (SchemaObjectsPresent(query) != kSchemaObjects)
        return false;
    try {
        platform::db::RunCommandSequence(
            query, QStringLiteral("INSERT INTO faq_search(faq_search) VALUES('integrity-check')"));
        return false;
    } catch (const platform::Error &) {
        // Corrupt: rebuilt below.
    }
    connection.BeginTrans();
    try {
        // The full-text table cannot even be dropped while its version
        // record is missing or wrong: that record is put right first, in its
        // shadow table, which the defensive setting keeps read-only otherwise.
        sqlite3 *db = connection.Handle();
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        sqlite3_exec(db, "INSERT OR REPLACE INTO faq_search_config(k, v) VALUES('version', 4)", nullptr,
                     nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        DropSearchIndex(query);
        const bool built = CreateSearchIndex(connection.Handle());
        connection.CommitTrans();
        return built;
    } catch (...) {
        connection.RollbackTrans();
        throw;
    }
}

} // namespace questionbank
