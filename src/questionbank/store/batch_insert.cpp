#include "questionbank/store/batch_insert.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "questionbank/store/lookup_index.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace questionbank {

namespace {

// All rows go in with one statement, the texts bound as one JSON array of
// [question, answer] pairs. One statement rather than one per row because
// the search index's full-text table writes its pending terms out at every
// statement of a transaction: row by row, 100 000 rows take ten times longer.
const QString kInsertAll = QStringLiteral(
    "INSERT INTO t_faq(question,answer) "
    "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM json_each(?) ORDER BY key");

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
        } catch (...) {
            // The first error is the one worth showing.
        }
        throw;
    }
}

void AppendQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows)
{
    if (rows.isEmpty())
        return;
    platform::db::RunCommandSequence(query, kInsertAll, {QuestionRowsAsJson(rows)});
    // The lookup index takes the new rows in the same transaction.
    SyncLookupIndex(query.GetConnection().Handle());
}

void InsertQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows)
{
    if (!rows.isEmpty())
        RunInTransaction(query.GetConnection(), [&] { AppendQuestionRows(query, rows); });
}

void RunAppendSequence(platform::db::Query &query, const QString &question, const QString &answer)
{
    platform::db::RunCommandSequence(
        query, QStringLiteral("INSERT INTO t_faq(question,answer) VALUES(?,?)"), {question, answer});
}

} // namespace questionbank
