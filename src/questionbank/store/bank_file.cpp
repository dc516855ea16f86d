#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_lines.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_schema.h"
#include "questionbank/store/header_writer.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/search_index.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace questionbank {

namespace {

class Database {
public:
    explicit Database(const QString &path)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       BankVfsName());
        if (rc != SQLITE_OK)
            platform::RaiseError(QStringLiteral("%1: %2").arg(platform::db::EngineMessage(db_), path));
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void Exec(const char *sql) { platform::db::ExecuteScript(db_, sql); }
    sqlite3 *handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace

void CreateBank(const QString &path, const QList<QuestionRow> &rows, const QString &password)
{
    if (QFileInfo::exists(path))
        platform::RaiseError(QStringLiteral("%1 已经存在，程序不会覆盖它；请换一个文件名。").arg(path));
    {
        Database db(path);
        db.Exec("PRAGMA journal_mode=DELETE");
        db.Exec("BEGIN");
        for (const SchemaObject &object : BankTables())
            platform::db::ExecuteScript(db.handle(), object.sql.toUtf8().constData());
        db.Exec("INSERT INTO orvalin_count(tbl, n) VALUES('t_faq', 0)");
        WriteAccessRecord(db.handle(), password);
        platform::db::Statement insert(db.handle(), "INSERT INTO t_faq(question, answer) VALUES(?, ?)");
        for (const QuestionRow &row : rows) {
            insert.BindText(1, row.question);
            insert.BindText(2, row.answer);
            insert.Run();
            insert.Reset();
        }
        CreateSearchIndex(db.handle()); // without it, searches scan the table
        CreateLookupIndex(db.handle()); // without it, lookups compare every row
        CreateKeyIndex(db.handle());    // without it, duplicate checks compare every row
        db.Exec("COMMIT");
    }
    DisguiseDbHeader(path);
}

void OpenBank(platform::db::Connection &connection, const QString &path, const QString &password)
{
    connection.SetConnected(false);
    RestoreDbHeader(path);
    PointAtBank(connection, path, password);
    connection.SetConnected(true);
    DisguiseDbHeader(path);
}

QList<QuestionRow> ReadAllRows(platform::db::Connection &connection)
{
    platform::db::Query query(connection);
    platform::db::RunQuerySequence(query, QStringLiteral("select question, answer from t_faq"));
    QList<QuestionRow> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.append({query.FieldAsString(QStringLiteral("question")),
                     query.FieldAsString(QStringLiteral("answer"))});
    return rows;
}

} // namespace questionbank
