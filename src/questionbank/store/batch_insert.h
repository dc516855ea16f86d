#pragma once

// Storing many question rows at once, all or nothing.

#include <QList>
#include <QString>

namespace platform::db {
class Query;
}

namespace questionbank::store {

// One row of t_faq.
struct QuestionRow {
    QString question;
    QString answer;

    friend bool operator==(const QuestionRow &, const QuestionRow &) = default;
};

// Inserts one row of t_faq per entry of `rows`, in order, with both texts as
// bound values, inside one transaction on the query's connection: either
// every row is stored, or on an error none is and the error (platform::Error
// with the engine's message) is passed on.
void InsertQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows);

} // namespace questionbank::store
