#include "questionbank/store/batch_insert.h"

#include "platform/db/connection.h"
#include "platform/error.h"

#include <sqlite3.h>

namespace questionbank {

namespace {

[[noreturn]] void RaiseEngineError(sqlite3 *db)
{
    platform::RaiseError(platform::db::EngineMessage(db));
}

// The one insert, prepared once for all rows and finalized however the
// import ends.
class PreparedInsert {
public:
    explicit PreparedInsert(sqlite3 *db) : db_(db)
    {
        static const char kInsert[] = "INSERT INTO t_faq(question,answer) VALUES(?,?)";
        if (sqlite3_prepare_v2(db_, kInsert, -1, &stmt_, nullptr) != SQLITE_OK)
            RaiseEngineError(db_);
    }
    ~PreparedInsert() { sqlite3_finalize(stmt_); }
    PreparedInsert(const PreparedInsert &) = delete;
    PreparedInsert &operator=(const PreparedInsert &) = delete;

    void Run(const QuestionRow &row)
    {
        const QByteArray question = row.question.toUtf8();
        const QByteArray answer = row.answer.toUtf8();
        if (sqlite3_bind_text(stmt_, 1, question.constData(), int(question.size()), SQLITE_STATIC) != SQLITE_OK
            || sqlite3_bind_text(stmt_, 2, answer.constData(), int(answer.size()), SQLITE_STATIC) != SQLITE_OK)
            RaiseEngineError(db_);
        const int rc = sqlite3_step(stmt_);
        const QString message = rc == SQLITE_DONE ? QString() : platform::db::EngineMessage(db_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc != SQLITE_DONE)
            platform::RaiseError(message);
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

} // namespace

void InsertQuestionRows(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    connection.EnsureOpen();
    connection.BeginTrans();
    try {
        {
            PreparedInsert insert(connection.Handle());
            for (const QuestionRow &row : rows)
                insert.Run(row);
        }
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

} // namespace questionbank
