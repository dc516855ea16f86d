#include "questionbank/store/bank_edit.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "questionbank/store/batch_insert.h"

#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Query;

[[noreturn]] void RaiseRowGone()
{
    platform::RaiseError(QStringLiteral("这道题已不在题库中，请重新搜索"));
}

} // namespace

void UpdateQuestion(platform::db::Connection &connection, qint64 id, const QuestionRow &row)
{
    Query query(connection);
    platform::db::RunCommandSequence(
        query, QStringLiteral("UPDATE t_faq SET question = ?, answer = ? WHERE rowid = ?"),
        {row.question, row.answer, id});
    if (sqlite3_changes(connection.Handle()) == 0)
        RaiseRowGone();
}

StoredQuestion DeleteQuestion(platform::db::Connection &connection, qint64 id)
{
    Query query(connection);
    platform::db::RunQuerySequence(
        query, QStringLiteral("SELECT question, answer FROM t_faq WHERE rowid = ?"), {id});
    if (query.Eof())
        RaiseRowGone();
    const StoredQuestion deleted{id, {query.FieldAsString(QStringLiteral("question")),
                                      query.FieldAsString(QStringLiteral("answer"))}};
    query.SetActive(false);
    platform::db::RunCommandSequence(query, QStringLiteral("DELETE FROM t_faq WHERE rowid = ?"), {id});
    return deleted;
}

qint64 RestoreQuestion(platform::db::Connection &connection, const StoredQuestion &question)
{
    Query query(connection);
    platform::db::RunQuerySequence(query, QStringLiteral("SELECT 1 AS taken FROM t_faq WHERE rowid = ?"),
                                   {question.id});
    const bool taken = !query.Eof();
    query.SetActive(false);
    if (taken) {
        RunAppendSequence(query, question.row.question, question.row.answer);
    } else {
        platform::db::RunCommandSequence(
            query, QStringLiteral("INSERT INTO t_faq(rowid, question, answer) VALUES(?, ?, ?)"),
            {question.id, question.row.question, question.row.answer});
    }
    return sqlite3_last_insert_rowid(connection.Handle());
}

void DeletionUndo::Delete(qint64 id)
{
    deleted_.append(DeleteQuestion(connection_, id));
}

bool DeletionUndo::Undo()
{
    if (deleted_.isEmpty())
        return false;
    RestoreQuestion(connection_, deleted_.last());
    deleted_.removeLast();
    return true;
}

} // namespace questionbank
