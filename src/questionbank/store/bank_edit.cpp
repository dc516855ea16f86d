#include "questionbank/store/bank_edit.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/key_index.h"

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
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();
    // The texts and the row's new key in one transaction.
    platform::db::AllOrNothing(db, "row_edit", [&] {
        platform::db::Statement update(db, "UPDATE t_faq SET question = ?, answer = ? WHERE rowid = ?");
        update.BindText(1, row.question);
        update.BindText(2, row.answer);
        update.Bind(3, id);
        update.Run();
        if (sqlite3_changes(db) == 0)
            RaiseRowGone();
        CatchUpKeyIndex(db);
    });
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
        return RunAppendSequence(query, question.row.question, question.row.answer);
    }
    sqlite3 *db = connection.Handle();
    qint64 restored = 0;
    // The row and its key in one transaction.
    platform::db::AllOrNothing(db, "row_restore", [&] {
        platform::db::Statement insert(db, "INSERT INTO t_faq(rowid, question, answer) VALUES(?, ?, ?)");
        insert.Bind(1, question.id);
        insert.BindText(2, question.row.question);
        insert.BindText(3, question.row.answer);
        insert.Run();
        restored = sqlite3_last_insert_rowid(db);
        CatchUpKeyIndex(db);
    });
    return restored;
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
