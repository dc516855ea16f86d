#include "questionbank/store/batch_insert.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/search_index.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace questionbank {

namespace {

using platform::db::ExecuteScript;

// The rows are staged in a temporary table, then stored in t_faq by one
// statement. One statement rather than one per row because the search
// index's full-text table writes its pending terms out at every statement of
// a transaction: row by row, 100 000 rows take ten times longer. The texts
// are bound one by one, so every character, NUL included, is stored as typed.
void InsertInOneStatement(sqlite3 *db, const QList<QuestionRow> &rows)
{
    ExecuteScript(db, "CREATE TEMP TABLE IF NOT EXISTS import_rows(question TEXT, answer TEXT);"
                      "DELETE FROM temp.import_rows");
    {
        platform::db::Statement stage(db, "INSERT INTO temp.import_rows(question, answer) VALUES(?, ?)");
        for (const QuestionRow &row : rows) {
            stage.BindText(1, row.question);
            stage.BindText(2, row.answer);
            stage.Run();
            stage.Reset();
        }
    }
    ExecuteScript(db, "INSERT INTO t_faq(question,answer) "
                      "SELECT question, answer FROM temp.import_rows ORDER BY rowid;"
                      "DELETE FROM temp.import_rows");
}

} // namespace

QString QuestionRowsAsJson(const QList<QuestionRow> &rows)
{
    QJsonArray array;
    for (const QuestionRow &row : rows)
        array.append(QJsonArray{row.question, row.answer});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void RunInTransaction(platform::db::Connection &connection, const std::function<void()> &work)
{
    connection.BeginTrans();
    try {
        work();
        connection.CommitTrans();
    } catch (...) {
        try {
            connection.RollbackTrans();
        } catch (const platform::Error &) {
            // The first error is the one worth showing.
        }
        throw;
    }
}

void AppendQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows)
{
    if (rows.isEmpty())
        return;
    platform::db::Connection &connection = query.GetConnection();
    InsertInOneStatement(connection.Handle(), rows);
    // The lookup index takes the new rows in the same transaction.
    SyncLookupIndex(connection.Handle());
}

void InsertQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows)
{
    if (rows.isEmpty())
        return;
    platform::db::Connection &connection = query.GetConnection();
    RepairingSearchIndex(connection, [&] { RunInTransaction(connection, [&] { AppendQuestionRows(query, rows); }); });
}

void RunAppendSequence(platform::db::Query &query, const QString &question, const QString &answer)
{
    RepairingSearchIndex(query.GetConnection(), [&] {
        platform::db::RunCommandSequence(
            query, QStringLiteral("INSERT INTO t_faq(question,answer) VALUES(?,?)"), {question, answer});
    });
}

} // namespace questionbank
