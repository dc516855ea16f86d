#include "questionbank/store/key_index.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_schema.h"
#include "questionbank/store/row_key.h"

#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::AllOrNothing;
using platform::db::ExecuteScript;
using platform::db::Statement;

// Noted rows are keyed this many at a time.
constexpr int kCatchUpBatch = 5000;

int ObjectsPresent(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('faq_key', 'faq_key_by_key', "
                        "'faq_key_stale', 'faq_key_ai', 'faq_key_ad', 'faq_key_au')");
    count.Step();
    return int(count.ColumnInt(0));
}

int ObjectCount()
{
    return int(KeyIndexObjects().size());
}

void DropKeyIndex(sqlite3 *db)
{
    ExecuteScript(db, "DROP TRIGGER IF EXISTS faq_key_ai; DROP TRIGGER IF EXISTS faq_key_ad;"
                      "DROP TRIGGER IF EXISTS faq_key_au; DROP TABLE IF EXISTS faq_key_stale;"
                      "DROP TABLE IF EXISTS faq_key;");
}

// Creates the objects a bank lacks, replacing a partial index, with every
// row of t_faq noted.
void CreateObjectsWithEveryRowNoted(sqlite3 *db)
{
    const int present = ObjectsPresent(db);
    if (present == ObjectCount())
        return;
    if (present != 0)
        DropKeyIndex(db);
    for (const SchemaObject &object : KeyIndexObjects())
        Statement(db, object.sql).Run();
    ExecuteScript(db, "INSERT INTO faq_key_stale(id) SELECT rowid FROM t_faq");
}

// Row ids and their keys as memory_rows: rowid the id, c0 the key.
class KeyRows : public platform::db::MemoryRows {
public:
    void Append(qint64 id, qint64 key)
    {
        ids_.append(id);
        keys_.append(key);
    }
    bool IsEmpty() const { return ids_.isEmpty(); }

    qsizetype RowCount() const override { return ids_.size(); }
    int ColumnCount() const override { return 1; }
    QString Text(qsizetype, int) const override { return {}; }
    bool IsNumberColumn(int) const override { return true; }
    qint64 Number(qsizetype row, int) const override { return keys_.at(row); }
    qint64 Key(qsizetype row) const override { return ids_.at(row); }

private:
    QList<qint64> ids_;
    QList<qint64> keys_;
};

void StoreKeys(sqlite3 *db, const KeyRows &rows)
{
    if (rows.IsEmpty())
        return;
    platform::db::EnableMemoryRows(db);
    Statement store(db, "INSERT OR REPLACE INTO faq_key(id, key) SELECT rowid, c0 FROM memory_rows(?) ORDER BY rowid");
    store.BindRows(1, rows);
    store.Run();
}

// Keys the first `maxRows` rows noted in faq_key_stale (all when negative)
// from the table and clears their notes; a note of a row no longer in the
// table is just cleared. Returns how many notes it cleared.
qint64 CatchUpNotedRows(sqlite3 *db, qint64 maxRows = -1)
{
    Statement select(db, "SELECT s.id, t.rowid IS NOT NULL, t.question, t.answer FROM faq_key_stale s "
                         "LEFT JOIN t_faq t ON t.rowid = s.id ORDER BY s.id LIMIT ?");
    Statement done(db, "DELETE FROM faq_key_stale WHERE id <= ?");
    qint64 cleared = 0;
    while (maxRows < 0 || cleared < maxRows) {
        const int batch = maxRows < 0 ? kCatchUpBatch : int(qMin<qint64>(kCatchUpBatch, maxRows - cleared));
        select.Reset();
        select.Bind(1, batch);
        KeyRows keyed;
        qint64 last = 0;
        int notes = 0;
        while (select.Step()) {
            last = select.ColumnInt(0);
            ++notes;
            if (select.ColumnInt(1) != 0)
                keyed.Append(last, RowKey(select.ColumnUtf8(2), select.ColumnUtf8(3)));
        }
        if (notes == 0)
            break;
        StoreKeys(db, keyed);
        // The notes go batch by batch, so the next batch starts at the
        // first note left.
        done.Reset();
        done.Bind(1, last);
        done.Run();
        cleared += notes;
    }
    return cleared;
}

bool MoreNotedRowsThan(sqlite3 *db, qint64 rows)
{
    Statement beyond(db, "SELECT 1 FROM faq_key_stale LIMIT 1 OFFSET ?");
    beyond.Bind(1, rows);
    return beyond.Step();
}

bool HasNotedRows(sqlite3 *db)
{
    Statement any(db, "SELECT 1 FROM faq_key_stale LIMIT 1");
    return any.Step();
}

bool HasKeyIndexObjects(sqlite3 *db)
{
    return ObjectsPresent(db) == ObjectCount();
}

bool CreateKeyIndexIn(sqlite3 *db)
{
    try {
        AllOrNothing(db, "key_index", [db] {
            CreateObjectsWithEveryRowNoted(db);
            CatchUpNotedRows(db);
        });
        return true;
    } catch (const std::exception &) {
        // A bank that cannot be written: duplicate checks compare every row
        // then, and the bank stays as it was.
        return false;
    }
}

sqlite3 *OpenHandle(platform::db::Connection &connection)
{
    connection.EnsureOpen();
    return connection.Handle();
}

} // namespace

bool HasKeyIndex(platform::db::Connection &connection)
{
    return HasKeyIndexObjects(OpenHandle(connection));
}

bool CreateKeyIndex(platform::db::Connection &connection)
{
    return CreateKeyIndexIn(OpenHandle(connection));
}

bool EnsureKeyIndex(platform::db::Connection &connection)
{
    try {
        connection.EnsureOpen();
        sqlite3 *db = connection.Handle();
        if (!HasKeyIndexObjects(db))
            return CreateKeyIndexIn(db);
        if (HasNotedRows(db))
            AllOrNothing(db, "key_sync", [db] { CatchUpNotedRows(db); });
        return true;
    } catch (const std::exception &) {
        // Duplicate checks compare the noted rows by their texts meanwhile;
        // what went wrong with the bank shows at its next use.
        return false;
    }
}

bool CatchUpKeyIndex(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    if (!HasKeyIndexObjects(db) || !HasNotedRows(db))
        return true;
    if (MoreNotedRowsThan(db, kKeyCatchUpAtOnceRows))
        return false;
    AllOrNothing(db, "key_sync", [db] { CatchUpNotedRows(db); });
    return true;
}

bool KeyIndexReady(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    return HasKeyIndexObjects(db) && !MoreNotedRowsThan(db, kKeyCatchUpAtOnceRows);
}

qint64 BeginKeyIndexBuild(platform::db::Connection &connection)
{
    sqlite3 *db = OpenHandle(connection);
    AllOrNothing(db, "key_begin", [db] { CreateObjectsWithEveryRowNoted(db); });
    Statement noted(db, "SELECT count(*) FROM faq_key_stale");
    noted.Step();
    return noted.ColumnInt(0);
}

qint64 CatchUpKeyPart(platform::db::Connection &connection, int rows)
{
    sqlite3 *db = OpenHandle(connection);
    qint64 cleared = 0;
    AllOrNothing(db, "key_part", [&] { cleared = CatchUpNotedRows(db, rows); });
    return cleared;
}

QList<qint64> RowKeys(const QList<QuestionRow> &rows)
{
    QList<qint64> keys;
    keys.reserve(rows.size());
    for (const QuestionRow &row : rows)
        keys.append(RowKey(row));
    return keys;
}

void KeyAppendedRows(platform::db::Connection &connection, qint64 largestBefore, qint64 lastInserted, const QList<qint64> &keys)
{
    sqlite3 *db = OpenHandle(connection);
    if (!HasKeyIndexObjects(db))
        return;
    // Without a rowid given, the engine numbers each new row one past the
    // largest, so one statement's rows run on from largestBefore in their
    // order; only a table that has reached the largest rowid numbers at random.
    const qint64 last = lastInserted;
    const bool numberedInOrder = last > largestBefore && last - largestBefore == keys.size();
    AllOrNothing(db, "key_append", [&] {
        if (numberedInOrder) {
            KeyRows rows;
            for (qsizetype i = 0; i < keys.size(); ++i)
                rows.Append(largestBefore + 1 + i, keys.at(i));
            StoreKeys(db, rows);
            Statement done(db, "DELETE FROM faq_key_stale WHERE id > ? AND id <= ?");
            done.Bind(1, largestBefore);
            done.Bind(2, last);
            done.Run();
        }
        if (HasNotedRows(db) && !MoreNotedRowsThan(db, kKeyCatchUpAtOnceRows))
            CatchUpNotedRows(db);
    });
}

} // namespace questionbank
