/*
 * Edits single rows of t_faq by rowid and keeps an undo stack of deletions. Each change runs
 * inside platform::db::AllOrNothing, so the row change and CatchUpKeyIndex land together. The
 * Shown variants first compare the row with the texts the window listed and change nothing when
 * they differ. DeletionUndo deletes through that path and restores through RestoreQuestion, which
 * reuses the old rowid unless another row holds it.
 */
#include "questionbank/store/bank_edit.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/savepoint.h"
#include "platform/error.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/row_numbering.h"

#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Statement;

[[noreturn]] void RaiseRowGone()
{
    // Thrown from inside the AllOrNothing blocks below, ending them with this message.
    platform::RaiseError(QStringLiteral("这道题已不在题库中，请重新搜索"));
}

// Whether row `shown.id` holds the texts of `shown.row` now, read as the
// searches read them.
bool HoldsShownTexts(platform::db::Connection &connection, const StoredQuestion &shown)
{
    Statement select(connection, QStringLiteral("SELECT question, answer FROM t_faq WHERE rowid = ?"));
    select.Bind(1, shown.id);
    // False when the row is gone (no step) or when either text differs, compared exactly.
    return select.Step() && select.ColumnText(0) == shown.row.question && select.ColumnText(1) == shown.row.answer;
}

void RemoveRow(platform::db::Connection &connection, qint64 id)
{
    // The mark first, so that the row's number is never handed out again.
    EnsureRowMark(connection);
    Statement remove(connection, QStringLiteral("DELETE FROM t_faq WHERE rowid = ?"));
    remove.Bind(1, id);
    remove.Run();
}

} // namespace

void UpdateQuestion(platform::db::Connection &connection, qint64 id, const QuestionRow &row)
{
    // The texts and the row's new key in one transaction.
    platform::db::AllOrNothing(connection, "row_edit", [&] {
        Statement update(connection, QStringLiteral("UPDATE t_faq SET question = ?, answer = ? WHERE rowid = ?"));
        update.BindText(1, row.question);
        update.BindText(2, row.answer);
        update.Bind(3, id);
        update.Run();
        // Zero changed rows means no row had that rowid. The error ends the block before the key
        // index is touched.
        if (sqlite3_changes(connection.Handle()) == 0)
            RaiseRowGone();
        CatchUpKeyIndex(connection);
    });
}

StoredQuestion DeleteQuestion(platform::db::Connection &connection, qint64 id)
{
    // The id is known up front; the texts are filled in from the row before it is removed.
    StoredQuestion deleted{id, {}};
    platform::db::AllOrNothing(connection, "row_delete", [&] {
        {
            // Scoped, so the statement is released before the DELETE runs on the same connection.
            Statement select(connection, QStringLiteral("SELECT question, answer FROM t_faq WHERE rowid = ?"));
            select.Bind(1, id);
            if (!select.Step())
                RaiseRowGone();
            deleted.row = {select.ColumnText(0), select.ColumnText(1)};
        }
        RemoveRow(connection, id);
    });
    return deleted;
}

QString ShownRowChangedMessage()
{
    return QStringLiteral("这道题已在别处修改或删除，这一步没有改动题库；列表已经按题库现在的内容刷新。");
}

bool UpdateShownQuestion(platform::db::Connection &connection, const StoredQuestion &shown, const QuestionRow &row)
{
    bool held = false;
    platform::db::AllOrNothing(connection, "row_edit", [&] {
        held = HoldsShownTexts(connection, shown);
        // An early return writes nothing.
        if (!held)
            return;
        Statement update(connection, QStringLiteral("UPDATE t_faq SET question = ?, answer = ? WHERE rowid = ?"));
        update.BindText(1, row.question);
        update.BindText(2, row.answer);
        update.Bind(3, shown.id);
        update.Run();
        CatchUpKeyIndex(connection);
    });
    return held;
}

bool DeleteShownQuestion(platform::db::Connection &connection, const StoredQuestion &shown)
{
    bool held = false;
    platform::db::AllOrNothing(connection, "row_delete", [&] {
        held = HoldsShownTexts(connection, shown);
        if (held)
            RemoveRow(connection, shown.id);
    });
    return held;
}

qint64 RestoreQuestion(platform::db::Connection &connection, const StoredQuestion &question)
{
    bool taken = false;
    {
        // Checked outside the transaction. A taken rowid sends the texts down the append path
        // instead.
        Statement select(connection, QStringLiteral("SELECT 1 FROM t_faq WHERE rowid = ?"));
        select.Bind(1, question.id);
        taken = select.Step();
    }
    if (taken) {
        // For example, if old rowid 42 is now held by another row, the texts get whatever rowid
        // RunAppendSequence gives, and that rowid is returned.
        return RunAppendSequence(connection, question.row.question, question.row.answer);
    }
    qint64 restored = 0;
    // The row and its key in one transaction.
    platform::db::AllOrNothing(connection, "row_restore", [&] {
        Statement insert(connection, QStringLiteral("INSERT INTO t_faq(rowid, question, answer) VALUES(?, ?, ?)"));
        insert.Bind(1, question.id);
        insert.BindText(2, question.row.question);
        insert.BindText(3, question.row.answer);
        insert.Run();
        // Equals question.id, since the INSERT names the rowid explicitly.
        restored = sqlite3_last_insert_rowid(connection.Handle());
        CatchUpKeyIndex(connection);
    });
    return restored;
}
bool DeletionUndo::Delete(const StoredQuestion &shown)
{
    // A row that changed since it was listed is not remembered, so undo only restores rows this
    // object actually deleted.
    if (!DeleteShownQuestion(connection_, shown))
        return false;
    deleted_.append(shown);
    return true;
}

bool DeletionUndo::Undo()
{
    if (deleted_.isEmpty())
        return false;
    // Restores before removeLast, so if RestoreQuestion raises, the entry stays for a later retry.
    RestoreQuestion(connection_, deleted_.last());
    deleted_.removeLast();
    return true;
}

} // namespace questionbank
