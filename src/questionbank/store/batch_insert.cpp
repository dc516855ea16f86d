#include "questionbank/store/batch_insert.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/row_numbering.h"
#include "questionbank/store/search_index.h"

#include <future>
#include <sqlite3.h>

namespace questionbank {

namespace {

// The questions and answers as the columns of memory_rows.
class RowTexts : public platform::db::MemoryRows {
public:
    explicit RowTexts(const QList<QuestionRow> &rows) : rows_(rows) {}
    qsizetype RowCount() const override { return rows_.size(); }
    int ColumnCount() const override { return 2; }
    QString Text(qsizetype row, int column) const override
    {
        return column == 0 ? rows_.at(row).question : rows_.at(row).answer;
    }

private:
    const QList<QuestionRow> &rows_;
};

// The rows go into t_faq by one statement, in their order. One statement
// rather than one per row because the search index's full-text table writes
// its pending terms out at every statement of a transaction: row by row,
// 100 000 rows take several times longer. Every character, NUL included, is
// stored as typed. The rows are numbered on past every rowid the table holds
// or held (row_numbering.h). Returns the rowid before the first new one:
// the new rows follow it in their order, unless the numbers ran out and the
// engine chose them.
qint64 InsertInOneStatement(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    sqlite3 *db = connection.Handle();
    const std::optional<qint64> before = RowidBeforeNewRows(connection, rows.size());
    platform::db::EnableMemoryRows(db);
    const RowTexts texts(rows);
    if (before) {
        // memory_rows numbers its rows from 1.
        platform::db::Statement insert(db, "INSERT INTO t_faq(rowid, question, answer) "
                                           "SELECT ? + rowid, c0, c1 FROM memory_rows(?) ORDER BY rowid");
        insert.Bind(1, *before);
        insert.BindRows(2, texts);
        insert.Run();
        return *before;
    }
    platform::db::Statement largest(db, "SELECT max(rowid) FROM t_faq");
    largest.Step();
    const qint64 largestBefore = largest.ColumnInt(0);
    platform::db::Statement insert(db, "INSERT INTO t_faq(question, answer) "
                                       "SELECT c0, c1 FROM memory_rows(?) ORDER BY rowid");
    insert.BindRows(1, texts);
    insert.Run();
    return largestBefore;
}

} // namespace

// What the lookup and key indexes store of appended rows, computed from the
// rows alone.
struct AppendedForms {
    QList<LookupForms> lookup; // empty when the bank has no lookup index
    QList<qint64> keys;        // empty when the bank has no key index
};

void AppendQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    if (rows.isEmpty())
        return;
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();
    // The lookup and key indexes take the new rows in the same transaction.
    // Their questions are folded and their keys computed on another thread
    // while the rows are written (or here, after them, when no thread can
    // be had).
    const bool lookup = HasLookupIndex(connection);
    const bool keyed = HasKeyIndex(connection);
    std::future<AppendedForms> forms =
        std::async(std::launch::async | std::launch::deferred, [&rows, lookup, keyed] {
            AppendedForms computed;
            if (lookup)
                computed.lookup = FoldForLookup(rows);
            if (keyed)
                computed.keys = RowKeys(rows);
            return computed;
        });
    const qint64 largestBefore = InsertInOneStatement(connection, rows);
    const qint64 lastInserted = sqlite3_last_insert_rowid(db);
    const AppendedForms computed = forms.get();
    if (lookup)
        IndexAppendedRows(connection, largestBefore, computed.lookup);
    if (keyed)
        KeyAppendedRows(connection, largestBefore, lastInserted, computed.keys);
}

void InsertQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    if (rows.isEmpty())
        return;
    RepairingSearchIndex(connection, [&] {
        platform::db::AllOrNothing(connection, "import", [&] { AppendQuestionRows(connection, rows); });
    });
}

qint64 RunAppendSequence(platform::db::Connection &connection, const QString &question, const QString &answer)
{
    qint64 id = 0;
    RepairingSearchIndex(connection, [&] {
        // The row and its key in one transaction.
        platform::db::AllOrNothing(connection, "row_append", [&] {
            // Numbered past every rowid the table holds or held, unless the
            // numbers ran out (the engine then picks an unused one).
            const std::optional<qint64> before = RowidBeforeNewRows(connection, 1);
            platform::db::Statement insert(connection, QStringLiteral("INSERT INTO t_faq(rowid,question,answer) VALUES(?,?,?)"));
            if (before)
                insert.Bind(1, *before + 1);
            insert.BindText(2, question);
            insert.BindText(3, answer);
            insert.Run();
            id = sqlite3_last_insert_rowid(connection.Handle());
            CatchUpKeyIndex(connection);
        });
    });
    return id;
}

} // namespace questionbank
