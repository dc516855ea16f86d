#include "questionbank/store/batch_insert.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace questionbank::store {

void InsertQuestionRows(platform::db::Query &query, const QList<QuestionRow> &rows)
{
    platform::db::Connection &connection = query.GetConnection();
    connection.BeginTrans();
    try {
        for (const QuestionRow &row : rows)
            platform::db::RunAppendSequence(query, row.question, row.answer);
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

} // namespace questionbank::store
