#include "questionbank/store/lookup_index.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/text_folding/text_fold.h"

#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::AllOrNothing;
using platform::db::ExecuteScript;
using platform::db::Statement;

// Noted rows are folded this many at a time.
constexpr int kSyncBatch = 5000;

const char *const kObjectNames[] = {
    "faq_lookup",    "faq_lookup_pairs", "faq_lookup_initials", "faq_lookup_stale",
    "faq_lookup_ai", "faq_lookup_ad",    "faq_lookup_au",
};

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

QList<NotedRow> NextNotedRows(sqlite3 *db, qint64 after, int count)
{
    Statement select(db, "SELECT s.id, t.rowid IS NOT NULL, t.question, l.id IS NOT NULL, l.folded, "
                         "l.initials FROM faq_lookup_stale s LEFT JOIN t_faq t ON t.rowid = s.id "
                         "LEFT JOIN faq_lookup l ON l.id = s.id WHERE s.id > ? ORDER BY s.id LIMIT ?");
    select.Bind(1, after);
    select.Bind(2, count);
    QList<NotedRow> rows;
    while (select.Step())
        rows.append({select.ColumnInt(0), select.ColumnInt(1) != 0, select.ColumnText(2),
                     select.ColumnInt(3) != 0, select.ColumnText(4), select.ColumnText(5)});
    return rows;
}

// Rows of the index as memory_rows: rowid the row's id, c0 the folded text,
// c1 the initials, c2 the terms.
class FormRows : public platform::db::MemoryRows {
public:
    void Append(qint64 id, LookupForms forms)
    {
        ids_.append(id);
        forms_.append(std::move(forms));
    }
    bool IsEmpty() const { return ids_.isEmpty(); }

    qsizetype RowCount() const override { return ids_.size(); }
    int ColumnCount() const override { return 3; }
    QString Text(qsizetype row, int column) const override
    {
        const LookupForms &forms = forms_.at(row);
        return column == 0 ? forms.folded : column == 1 ? forms.initials : forms.terms;
    }
    qint64 Key(qsizetype row) const override { return ids_.at(row); }

private:
    QList<qint64> ids_;
    QList<LookupForms> forms_;
};

// Each table is written by one statement for all the rows: the full-text
// tables write their pending terms out at every statement.
void RunOverRows(sqlite3 *db, const char *sql, const FormRows &rows)
{
    Statement statement(db, sql);
    statement.BindRows(1, rows);
    statement.Run();
}

void AddForms(sqlite3 *db, const FormRows &rows)
{
    RunOverRows(db, "INSERT INTO faq_lookup(id, folded, initials) SELECT rowid, c0, c1 FROM memory_rows(?)", rows);
    RunOverRows(db, "INSERT INTO faq_lookup_pairs(rowid, terms) SELECT rowid, c2 FROM memory_rows(?)", rows);
    RunOverRows(db, "INSERT INTO faq_lookup_initials(rowid, initials) SELECT rowid, c1 FROM memory_rows(?)", rows);
}

// The contentless full-text tables forget a row only when told the terms it
// was indexed under: `rows` holds the forms the index has.
void RemoveForms(sqlite3 *db, const FormRows &rows)
{
    RunOverRows(db, "INSERT INTO faq_lookup_pairs(faq_lookup_pairs, rowid, terms) "
                    "SELECT 'delete', rowid, c2 FROM memory_rows(?)", rows);
    RunOverRows(db, "INSERT INTO faq_lookup_initials(faq_lookup_initials, rowid, initials) "
                    "SELECT 'delete', rowid, c1 FROM memory_rows(?)", rows);
    RunOverRows(db, "DELETE FROM faq_lookup WHERE id IN (SELECT rowid FROM memory_rows(?))", rows);
}

// Folds the rows noted in faq_lookup_stale, from the table, and clears the
// notes: the first `maxRows` of them (all when negative). Returns how many
// it folded.
qint64 CatchUpNotedRows(sqlite3 *db, qint64 maxRows = -1)
{
    platform::db::EnableMemoryRows(db);
    qint64 last = -1;
    qint64 folded = 0;
    while (maxRows < 0 || folded < maxRows) {
        const int batch = maxRows < 0 ? kSyncBatch : int(qMin<qint64>(kSyncBatch, maxRows - folded));
        const QList<NotedRow> rows = NextNotedRows(db, last, batch);
        if (rows.isEmpty())
            break;
        FormRows removed, added;
        for (const NotedRow &row : rows) {
            if (row.indexed)
                removed.Append(row.id, {row.oldFolded, row.oldInitials, IndexTermsText(row.oldFolded)});
            if (row.inTable)
                added.Append(row.id, FoldForLookup(row.question));
        }
        if (!removed.IsEmpty())
            RemoveForms(db, removed);
        if (!added.IsEmpty())
            AddForms(db, added);
        last = rows.back().id;
        folded += rows.size();
    }
    Statement done(db, "DELETE FROM faq_lookup_stale WHERE id <= ?");
    done.Bind(1, last);
    done.Run();
    return folded;
}

// Whether more than `rows` rows are noted, reading no more than that many
// notes.
bool MoreNotedRowsThan(sqlite3 *db, qint64 rows)
{
    Statement beyond(db, "SELECT 1 FROM faq_lookup_stale LIMIT 1 OFFSET ?");
    beyond.Bind(1, rows);
    return beyond.Step();
}

// Forgets what the index holds of rows numbered past `id`: rows another
// program deleted from the end of t_faq, their notes not caught up yet, whose
// numbers the engine gives again. Their notes stay, and come to nothing.
void ForgetIndexedAfter(sqlite3 *db, qint64 id)
{
    Statement indexed(db, "SELECT id, folded, initials FROM faq_lookup WHERE id > ?");
    indexed.Bind(1, id);
    FormRows forgotten;
    while (indexed.Step()) {
        const QString folded = indexed.ColumnText(1);
        forgotten.Append(indexed.ColumnInt(0), {folded, indexed.ColumnText(2), IndexTermsText(folded)});
    }
    if (!forgotten.IsEmpty())
        RemoveForms(db, forgotten);
}

bool HasNotedRows(sqlite3 *db)
{
    Statement any(db, "SELECT 1 FROM faq_lookup_stale LIMIT 1");
    return any.Step();
}


sqlite3 *OpenHandle(platform::db::Connection &connection)
{
    connection.EnsureOpen();
    return connection.Handle();
}

bool HasIndex(sqlite3 *db)
{
    return ObjectsPresent(db) == int(std::size(kObjectNames));
}

// Folds every noted row, all or nothing; nothing on a bank without the index.
void SyncNotedRows(sqlite3 *db)
{
    if (!HasIndex(db) || !HasNotedRows(db))
        return;
    AllOrNothing(db, "lookup_sync", [db] { CatchUpNotedRows(db); });
}

// Creates the index with every row folded, all or nothing; false when the
// engine cannot.
bool CreateIndex(sqlite3 *db)
{
    try {
        AllOrNothing(db, "lookup_index", [db] {
            for (const QString &statement : LookupSchemaStatements())
                ExecuteScript(db, statement.toUtf8().constData());
            ExecuteScript(db, "INSERT INTO faq_lookup_stale(id) SELECT rowid FROM t_faq");
            SyncNotedRows(db);
        });
        return true;
    } catch (const std::exception &) {
        // No full-text module or a bank that cannot be written: the lookup
        // then compares every row itself, and the bank stays as it was.
        return false;
    }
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

bool HasLookupIndex(platform::db::Connection &connection)
{
    return HasIndex(OpenHandle(connection));
}

bool CreateLookupIndex(platform::db::Connection &connection)
{
    return CreateIndex(OpenHandle(connection));
}

bool EnsureLookupIndex(platform::db::Connection &connection)
{
    try {
        sqlite3 *db = OpenHandle(connection);
        const int present = ObjectsPresent(db);
        if (present == int(std::size(kObjectNames))) {
            SyncNotedRows(db);
            return true;
        }
        // A partial index (a hand-edited bank) is replaced by a whole new one.
        if (present != 0)
            DropLookupIndex(db);
        return CreateIndex(db);
    } catch (const std::exception &) {
        // The lookup compares every row itself then; what went wrong with the
        // bank shows at its next use.
        return false;
    }
}

void SyncLookupIndex(platform::db::Connection &connection)
{
    SyncNotedRows(OpenHandle(connection));
}

bool CatchUpLookupIndex(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    if (!HasIndex(db) || !HasNotedRows(db))
        return true;
    if (sqlite3_db_readonly(db, "main") == 1 || MoreNotedRowsThan(db, kCatchUpAtOnceRows))
        return false;
    AllOrNothing(db, "lookup_sync", [db] { CatchUpNotedRows(db); });
    return true;
}

bool LookupIndexReady(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    return HasIndex(db) && !MoreNotedRowsThan(db, kCatchUpAtOnceRows);
}

qint64 BeginLookupIndexBuild(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    if (ObjectsPresent(db) != int(std::size(kObjectNames))) {
        AllOrNothing(db, "lookup_begin", [db] {
            // A partial index (a hand-edited bank) is replaced by a whole new one.
            if (ObjectsPresent(db) != 0)
                DropLookupIndex(db);
            for (const QString &statement : LookupSchemaStatements())
                ExecuteScript(db, statement.toUtf8().constData());
            ExecuteScript(db, "INSERT INTO faq_lookup_stale(id) SELECT rowid FROM t_faq");
        });
    }
    Statement noted(db, "SELECT count(*) FROM faq_lookup_stale");
    noted.Step();
    return noted.ColumnInt(0);
}

qint64 CatchUpLookupPart(platform::db::Connection &connection, int rows)
{
    sqlite3 *db = OpenHandle(connection);
    qint64 folded = 0;
    AllOrNothing(db, "lookup_part", [&] { folded = CatchUpNotedRows(db, rows); });
    return folded;
}

LookupForms FoldForLookup(const QString &question)
{
    LookupForms forms;
    forms.folded = FoldText(question);
    forms.initials = PinyinInitials(forms.folded);
    forms.terms = IndexTermsText(forms.folded);
    return forms;
}

QList<LookupForms> FoldForLookup(const QList<QuestionRow> &rows)
{
    QList<LookupForms> forms;
    forms.reserve(rows.size());
    for (const QuestionRow &row : rows)
        forms.append(FoldForLookup(row.question));
    return forms;
}

void IndexAppendedRows(platform::db::Connection &connection, qint64 largestBefore, const QList<LookupForms> &forms)
{
    sqlite3 *db = OpenHandle(connection);
    if (!HasIndex(db))
        return;
    // Without a rowid given, the engine numbers each new row one past the
    // largest, so one statement's rows run on from largestBefore in their
    // order; only a table that has reached the largest rowid numbers at random.
    const qint64 last = sqlite3_last_insert_rowid(db);
    const bool numberedInOrder = last > largestBefore && last - largestBefore == forms.size();
    AllOrNothing(db, "lookup_append", [&] {
        if (numberedInOrder) {
            platform::db::EnableMemoryRows(db);
            ForgetIndexedAfter(db, largestBefore);
            FormRows rows;
            for (qsizetype i = 0; i < forms.size(); ++i)
                rows.Append(largestBefore + 1 + i, forms.at(i));
            AddForms(db, rows);
            Statement done(db, "DELETE FROM faq_lookup_stale WHERE id > ? AND id <= ?");
            done.Bind(1, largestBefore);
            done.Bind(2, last);
            done.Run();
        }
        // Other noted rows wait for the next lookup, or for the build in
        // parts when there are very many of them.
        if (HasNotedRows(db) && !MoreNotedRowsThan(db, kCatchUpAtOnceRows))
            CatchUpNotedRows(db);
    });
}

void RebuildLookupIndex(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    AllOrNothing(db, "lookup_rebuild", [db] {
        ExecuteScript(db, "DELETE FROM faq_lookup;"
                          "INSERT INTO faq_lookup_pairs(faq_lookup_pairs) VALUES ('delete-all');"
                          "INSERT INTO faq_lookup_initials(faq_lookup_initials) VALUES ('delete-all');"
                          "DELETE FROM faq_lookup_stale;"
                          "INSERT INTO faq_lookup_stale(id) SELECT rowid FROM t_faq;");
        SyncNotedRows(db);
    });
}

} // namespace questionbank
