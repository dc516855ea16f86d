#pragma once

// Storing many question rows at once, all or nothing.

#include "questionbank/store/bank_file.h"

#include <QList>

namespace platform::db {
class Connection;
}

namespace questionbank {

// Inserts one row of t_faq per entry of `rows`, in order, with both texts as
// bound values of one prepared insert, inside one transaction: either every
// row is stored, or on an error none is and the error (platform::Error with
// the engine's message) is passed on. A closed connection is opened first.
void InsertQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows);

} // namespace questionbank
