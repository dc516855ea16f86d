#pragma once

// Storing question rows: one, or many at once, all or nothing.

#include "questionbank/store/bank_file.h"

#include <QList>

namespace platform::db {
class Connection;
}

namespace questionbank {

// Inserts one row of t_faq per entry of `rows`, in order, inside one
// transaction: either every row is stored, or on an error none is
// and the error (platform::Error with the engine's message) is passed on. The
// texts are bound values, never statement text. A closed connection is
// opened first.
void InsertQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows);

// The same inside a transaction the caller has opened.
void AppendQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows);

// The append sequence: one new row of t_faq holding question and answer,
// stored by a single insert with both texts bound, with its key. Returns the
// new row's rowid.
qint64 RunAppendSequence(platform::db::Connection &connection, const QString &question, const QString &answer);

} // namespace questionbank
