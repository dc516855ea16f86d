#include "questionbank/store/lookup_index.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/lookup/text_fold.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::ExecuteScript;
using platform::db::Statement;

// Noted rows are folded this many at a time.
constexpr int kSyncBatch = 5000;

const char *const kObjectNames[] = {
    "faq_lookup",    "faq_lookup_pairs", "faq_lookup_initials", "faq_lookup_stale",
    "faq_lookup_ai", "faq_lookup_ad",    "faq_lookup_au",
};

// Runs `body` inside a savepoint: all of it or, when it throws, none.
template <typename Body>
void AllOrNothing(sqlite3 *db, const char *name, Body body)
{
    ExecuteScript(db, QStringLiteral("SAVEPOINT %1").arg(QLatin1String(name)).toUtf8().constData());
    try {
        body();
    } catch (...) {
        try {
            ExecuteScript(db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(QLatin1String(name))
                                  .toUtf8().constData());
        } catch (...) {
            // The first error is the one worth showing.
        }
        throw;
    }
    ExecuteScript(db, QStringLiteral("RELEASE %1").arg(QLatin1String(name)).toUtf8().constData());
}

int ObjectsPresent(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('faq_lookup', "
                        "'faq_lookup_pairs', 'faq_lookup_initials', 'faq_lookup_stale', "
                        "'faq_lookup_ai', 'faq_lookup_ad', 'faq_lookup_au')");
    count.Step();
    return int(count.ColumnInt(0));
}

void DropLookupIndex(sqlite3 *db)
{
    ExecuteScript(db, "DROP TRIGGER IF EXISTS faq_lookup_ai; DROP TRIGGER IF EXISTS faq_lookup_ad;"
                      "DROP TRIGGER IF EXISTS faq_lookup_au; DROP TABLE IF EXISTS faq_lookup_pairs;"
                      "DROP TABLE IF EXISTS faq_lookup_initials; DROP TABLE IF EXISTS faq_lookup_stale;"
                      "DROP TABLE IF EXISTS faq_lookup;");
}

struct NotedRow {
    qint64 id = 0;
    bool inTable = false;   // the row is (still) in t_faq
    QString question;
    bool indexed = false;   // the index holds an older form of it
    QString oldFolded;
    QString oldInitials;
};

QList<NotedRow> NextNotedRows(sqlite3 *db, qint64 after)
{
    Statement select(db, "SELECT s.id, t.rowid IS NOT NULL, t.question, l.id IS NOT NULL, l.folded, "
                         "l.initials FROM faq_lookup_stale s LEFT JOIN t_faq t ON t.rowid = s.id "
                         "LEFT JOIN faq_lookup l ON l.id = s.id WHERE s.id > ? ORDER BY s.id LIMIT ?");
    select.Bind(1, after);
    select.Bind(2, kSyncBatch);
    QList<NotedRow> rows;
    while (select.Step())
        rows.append({select.ColumnInt(0), select.ColumnInt(1) != 0, select.ColumnText(2),
                     select.ColumnInt(3) != 0, select.ColumnText(4), select.ColumnText(5)});
    return rows;
}

} // namespace

QStringList LookupSchemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE faq_lookup(id INTEGER PRIMARY KEY, folded TEXT NOT NULL, "
                       "initials TEXT NOT NULL)"),
        // The "ascii" tokenizer keeps every non-ASCII character inside a
        // token, so each pair written separated by blanks is one term.
        QStringLiteral("CREATE VIRTUAL TABLE faq_lookup_pairs USING fts5(terms, content='', "
                       "detail=none, columnsize=0, tokenize='ascii')"),
        QStringLiteral("CREATE VIRTUAL TABLE faq_lookup_initials USING fts5(initials, content='', "
                       "detail=none, columnsize=0, tokenize='trigram case_sensitive 1')"),
        QStringLiteral("CREATE TABLE faq_lookup_stale(id INTEGER PRIMARY KEY)"),
        QStringLiteral("CREATE TRIGGER faq_lookup_ai AFTER INSERT ON t_faq BEGIN "
                       "INSERT OR IGNORE INTO faq_lookup_stale(id) VALUES (new.rowid); END"),
        QStringLiteral("CREATE TRIGGER faq_lookup_ad AFTER DELETE ON t_faq BEGIN "
                       "INSERT OR IGNORE INTO faq_lookup_stale(id) VALUES (old.rowid); END"),
        QStringLiteral("CREATE TRIGGER faq_lookup_au AFTER UPDATE OF question ON t_faq BEGIN "
                       "INSERT OR IGNORE INTO faq_lookup_stale(id) VALUES (old.rowid), (new.rowid); END"),
    };
}

bool HasLookupIndex(sqlite3 *db)
{
    return ObjectsPresent(db) == int(std::size(kObjectNames));
}

bool CreateLookupIndex(sqlite3 *db)
{
    try {
        AllOrNothing(db, "lookup_index", [db] {
            for (const QString &statement : LookupSchemaStatements())
                ExecuteScript(db, statement.toUtf8().constData());
            ExecuteScript(db, "INSERT INTO faq_lookup_stale(id) SELECT rowid FROM t_faq");
            SyncLookupIndex(db);
        });
        return true;
    } catch (const std::exception &) {
        // No full-text module or a bank that cannot be written: the lookup
        // then compares every row itself, and the bank stays as it was.
        return false;
    }
}

bool EnsureLookupIndex(platform::db::Connection &connection)
{
    try {
        connection.EnsureOpen();
        sqlite3 *db = connection.Handle();
        const int present = ObjectsPresent(db);
        if (present == int(std::size(kObjectNames))) {
            SyncLookupIndex(db);
            return true;
        }
        // A partial index (a hand-edited bank) is replaced by a whole new one.
        if (present != 0)
            DropLookupIndex(db);
        return CreateLookupIndex(db);
    } catch (const std::exception &) {
        // The lookup compares every row itself then; what went wrong with the
        // bank shows at its next use.
        return false;
    }
}

void SyncLookupIndex(sqlite3 *db)
{
    if (!HasLookupIndex(db))
        return;
    {
        Statement any(db, "SELECT 1 FROM faq_lookup_stale LIMIT 1");
        if (!any.Step())
            return;
    }
    // Each batch goes in with one statement per table, the values bound as
    // one JSON array: the full-text tables write their pending terms out at
    // every statement, so row by row would cost ten times as much.
    AllOrNothing(db, "lookup_sync", [db] {
        Statement removePairs(db, "INSERT INTO faq_lookup_pairs(faq_lookup_pairs, rowid, terms) "
                                  "SELECT 'delete', json_extract(value, '$[0]'), json_extract(value, '$[1]') "
                                  "FROM json_each(?)");
        Statement removeInitials(db, "INSERT INTO faq_lookup_initials(faq_lookup_initials, rowid, initials) "
                                     "SELECT 'delete', json_extract(value, '$[0]'), json_extract(value, '$[2]') "
                                     "FROM json_each(?)");
        Statement removeRows(db, "DELETE FROM faq_lookup WHERE id IN "
                                 "(SELECT json_extract(value, '$[0]') FROM json_each(?))");
        Statement addRows(db, "INSERT INTO faq_lookup(id, folded, initials) SELECT json_extract(value, '$[0]'), "
                              "json_extract(value, '$[1]'), json_extract(value, '$[2]') FROM json_each(?)");
        Statement addPairs(db, "INSERT INTO faq_lookup_pairs(rowid, terms) SELECT json_extract(value, '$[0]'), "
                               "json_extract(value, '$[3]') FROM json_each(?)");
        Statement addInitials(db, "INSERT INTO faq_lookup_initials(rowid, initials) SELECT "
                                  "json_extract(value, '$[0]'), json_extract(value, '$[2]') FROM json_each(?)");
        Statement done(db, "DELETE FROM faq_lookup_stale WHERE id <= ?");
        auto run = [](Statement &statement, const QByteArray &json) {
            statement.Reset();
            statement.BindText(1, QString::fromUtf8(json));
            statement.Run();
        };

        qint64 last = -1;
        for (QList<NotedRow> rows = NextNotedRows(db, last); !rows.isEmpty();
             rows = NextNotedRows(db, last)) {
            // [id, terms, initials] of the forms to forget, [id, folded,
            // initials, terms] of the new ones. The contentless indexes forget
            // a row only when told the terms it was indexed under, which
            // faq_lookup still holds.
            QJsonArray removed, added;
            for (const NotedRow &row : rows) {
                if (row.indexed)
                    removed.append(QJsonArray{row.id, IndexTerms(row.oldFolded).join(QLatin1Char(' ')),
                                              row.oldInitials});
                if (row.inTable) {
                    const QString folded = FoldText(row.question);
                    added.append(QJsonArray{row.id, folded, PinyinInitials(folded),
                                            IndexTerms(folded).join(QLatin1Char(' '))});
                }
            }
            if (!removed.isEmpty()) {
                const QByteArray json = QJsonDocument(removed).toJson(QJsonDocument::Compact);
                run(removePairs, json);
                run(removeInitials, json);
                run(removeRows, json);
            }
            if (!added.isEmpty()) {
                const QByteArray json = QJsonDocument(added).toJson(QJsonDocument::Compact);
                run(addRows, json);
                run(addPairs, json);
                run(addInitials, json);
            }
            last = rows.back().id;
        }
        done.Bind(1, last);
        done.Run();
    });
}

void RebuildLookupIndex(sqlite3 *db)
{
    AllOrNothing(db, "lookup_rebuild", [db] {
        ExecuteScript(db, "DELETE FROM faq_lookup;"
                          "INSERT INTO faq_lookup_pairs(faq_lookup_pairs) VALUES ('delete-all');"
                          "INSERT INTO faq_lookup_initials(faq_lookup_initials) VALUES ('delete-all');"
                          "DELETE FROM faq_lookup_stale;"
                          "INSERT INTO faq_lookup_stale(id) SELECT rowid FROM t_faq;");
        SyncLookupIndex(db);
    });
}

} // namespace questionbank
