#pragma once

// Correcting and removing single questions of the bank, and putting a
// removed one back. Rows are named by their rowid, which the search reports
// with every row it finds. A window corrects or deletes a row it lists only
// while the row still holds the texts it shows (UpdateShownQuestion,
// DeleteShownQuestion): a list made before the row was changed or deleted
// elsewhere changes nothing.

#include "questionbank/store/bank_file.h"

#include <QList>
#include <QtGlobal>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct StoredQuestion {
    qint64 id = 0;
    QuestionRow row;
};

// Gives row `id` the question and answer of `row`. Raises platform::Error
// ("这道题已不在题库中") when the bank no longer holds that row.
void UpdateQuestion(platform::db::Connection &connection, qint64 id, const QuestionRow &row);

// Deletes row `id` and returns what it held, so that it can be put back.
// Raises platform::Error when the bank no longer holds that row.
StoredQuestion DeleteQuestion(platform::db::Connection &connection, qint64 id);

// The message for a listed row that no longer holds the texts shown.
QString ShownRowChangedMessage();

// Gives row `shown.id` the texts of `row` when it still holds the texts of
// `shown.row`, in one transaction; returns false, changing nothing, when it
// holds others or is gone (changed or deleted elsewhere since it was listed).
bool UpdateShownQuestion(platform::db::Connection &connection, const StoredQuestion &shown, const QuestionRow &row);

// Deletes row `shown.id` when it still holds the texts of `shown.row`, in one
// transaction; returns false, changing nothing, otherwise.
bool DeleteShownQuestion(platform::db::Connection &connection, const StoredQuestion &shown);

// Puts a deleted row back under its old rowid, so that searches list it in
// its old place; under a new rowid when a later insert has taken the old
// one. Returns the rowid it now has.
qint64 RestoreQuestion(platform::db::Connection &connection, const StoredQuestion &question);

// Deletions that can be taken back, the latest first.
class DeletionUndo {
public:
    explicit DeletionUndo(platform::db::Connection &connection) : connection_(connection) {}

    // Deletes the row as DeleteShownQuestion does and remembers it; false,
    // changing nothing, when the row no longer holds the texts shown.
    bool Delete(const StoredQuestion &shown);
    bool CanUndo() const { return !deleted_.isEmpty(); }
    // Puts the latest deleted row back; false when there is none. A row that
    // cannot be put back stays remembered, so a later undo can retry.
    bool Undo();

private:
    platform::db::Connection &connection_;
    QList<StoredQuestion> deleted_;
};

} // namespace questionbank
