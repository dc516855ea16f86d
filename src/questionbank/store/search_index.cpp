#include "questionbank/store/search_index.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/error.h"

#include <QStringList>

namespace questionbank {

namespace {

using platform::db::Connection;
using platform::db::Query;

// The text indexed for a row; the triggers and the first fill must agree
// byte for byte, as the index keeps no copy of it and a deletion has to
// present the same text again.
constexpr const char *kIndexedText = "lower(%1.question) || char(1, 1)";

QString Indexed(const char *row)
{
    return QString::fromLatin1(kIndexedText).arg(QLatin1String(row));
}

QStringList SchemaStatements()
{
    const QString insertNew =
        QStringLiteral("INSERT INTO faq_search(rowid, question) VALUES (new.rowid, %1);")
            .arg(Indexed("new"));
    const QString deleteOld =
        QStringLiteral("INSERT INTO faq_search(faq_search, rowid, question) "
                       "VALUES ('delete', old.rowid, %1);")
            .arg(Indexed("old"));
    return {
        // Contentless: only the index is stored, the texts stay in t_faq.
        QStringLiteral("CREATE VIRTUAL TABLE faq_search USING fts5("
                       "question, content='', tokenize='trigram case_sensitive 1')"),
        QStringLiteral("CREATE VIRTUAL TABLE faq_search_terms USING fts5vocab("
                       "faq_search, instance)"),
        QStringLiteral("CREATE TRIGGER faq_search_ai AFTER INSERT ON t_faq BEGIN %1 END")
            .arg(insertNew),
        QStringLiteral("CREATE TRIGGER faq_search_ad AFTER DELETE ON t_faq BEGIN %1 END")
            .arg(deleteOld),
        QStringLiteral("CREATE TRIGGER faq_search_au AFTER UPDATE OF question ON t_faq BEGIN %1 %2 END")
            .arg(deleteOld, insertNew),
        QStringLiteral("INSERT INTO faq_search(rowid, question) SELECT rowid, %1 FROM t_faq")
            .arg(Indexed("t_faq")),
    };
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

bool EnsureSearchIndex(Connection &connection)
{
    Query query(connection);
    const int present = SchemaObjectsPresent(query);
    if (present == kSchemaObjects)
        return true;
    // A partial index (a hand-edited bank) is replaced by a whole new one.
    if (present != 0) {
        for (const char *statement :
             {"DROP TRIGGER IF EXISTS faq_search_ai", "DROP TRIGGER IF EXISTS faq_search_ad",
              "DROP TRIGGER IF EXISTS faq_search_au", "DROP TABLE IF EXISTS faq_search_terms",
              "DROP TABLE IF EXISTS faq_search"})
            platform::db::RunCommandSequence(query, QString::fromLatin1(statement));
    }
    return CreateSearchIndex(connection.Handle());
}

} // namespace questionbank
