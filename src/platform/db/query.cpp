#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/error.h"

#include <QRegularExpression>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace platform::db {

namespace {

// "select top N ..." is the one piece of the old engine's dialect the
// program's statements use; SQLite writes it "select ... limit N".
QString ToEngineDialect(const QString &statement)
{
    static const QRegularExpression top(
        QStringLiteral("^\\s*select\\s+top\\s+(\\d+)\\s+(.*?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = top.match(statement);
    if (!match.hasMatch())
        return statement;
    return QStringLiteral("select %1 limit %2").arg(match.captured(2), match.captured(1));
}

// The table of a plain "select * from TABLE", whose row count the engine can
// give without reading the rows; empty for any other statement.
QString WholeTableOf(const QString &statement)
{
    static const QRegularExpression whole(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = whole.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

void BindOne(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        RaiseError(EngineMessage(db));
}

// A prepared statement that is finalized however the scope is left.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3_stmt *release()
    {
        sqlite3_stmt *s = stmt;
        stmt = nullptr;
        return s;
    }
};

} // namespace

struct Query::Result {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr; // null once every row is read
    QStringList columns;
    QList<QStringList> rows; // the rows read so far
    qsizetype position = 0;
    QString wholeTable;

    ~Result() { sqlite3_finalize(stmt); }

    // Reads one more row; false when there is none.
    bool FetchRow()
    {
        if (!stmt)
            return false;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            QStringList row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                row.append(text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)) : QString());
            }
            rows.append(std::move(row));
            return true;
        }
        // Done or failed: release the statement (and its read lock) now.
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (rc != SQLITE_DONE)
            RaiseError(EngineMessage(db));
        return false;
    }

    void FetchUpTo(qsizetype index)
    {
        while (rows.size() <= index && FetchRow()) {
        }
    }
};

Query::Query(Connection &connection) : connection_(connection) {}

Query::~Query()
{
    delete result_;
}

void Query::SetActive(bool active)
{
    if (!active) {
        delete result_;
        result_ = nullptr;
        return;
    }
    if (result_)
        return;
    connection_.EnsureOpen();
    sqlite3 *db = connection_.Handle();
    Statement statement;
    Prepare(&statement.stmt);
    auto result = std::make_unique<Result>();
    result->db = db;
    result->stmt = statement.release();
    const int columns = sqlite3_column_count(result->stmt);
    for (int i = 0; i < columns; ++i)
        result->columns.append(QString::fromUtf8(sqlite3_column_name(result->stmt, i)));
    if (positional_.isEmpty() && named_.isEmpty())
        result->wholeTable = WholeTableOf(SQL());
    result->FetchUpTo(0); // runs the statement; its errors surface here
    result_ = result.release();
}

bool Query::Active() const
{
    return result_ != nullptr;
}

void Query::ClearSQL()
{
    sql_.clear();
}

void Query::AddSQL(const QString &line)
{
    sql_.append(line);
}

QString Query::SQL() const
{
    return sql_.join(QLatin1Char('\n'));
}

void Query::ClearParams()
{
    positional_.clear();
    named_.clear();
}

void Query::BindValue(const QVariant &value)
{
    positional_.append(value);
}

void Query::BindValue(const QString &name, const QVariant &value)
{
    named_.append({name, value});
}

void Query::Prepare(sqlite3_stmt **out) const
{
    sqlite3 *db = connection_.Handle();
    const QByteArray text = ToEngineDialect(SQL()).toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), out, &tail) != SQLITE_OK)
        RaiseError(EngineMessage(db));
    if (!*out)
        RaiseError(QStringLiteral("The query has no statement to run"));
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        RaiseError(QStringLiteral("A query runs one statement at a time"));

    const int parameters = sqlite3_bind_parameter_count(*out);
    if (positional_.size() > parameters)
        RaiseError(QStringLiteral("The statement takes %1 values, %2 were given")
                       .arg(parameters)
                       .arg(positional_.size()));
    for (int i = 0; i < positional_.size(); ++i)
        BindOne(db, *out, i + 1, positional_.at(i));
    for (const auto &[name, value] : named_) {
        QString key = name;
        if (!key.startsWith(QLatin1Char(':')) && !key.startsWith(QLatin1Char('@'))
            && !key.startsWith(QLatin1Char('$')))
            key.prepend(QLatin1Char(':'));
        const int index = sqlite3_bind_parameter_index(*out, key.toUtf8().constData());
        if (index == 0)
            RaiseError(QStringLiteral("The statement has no parameter %1").arg(key));
        BindOne(db, *out, index, value);
    }
}

void Query::ExecSQL()
{
    connection_.EnsureOpen();
    sqlite3 *db = connection_.Handle();
    Statement statement;
    Prepare(&statement.stmt);
    int rc;
    while ((rc = sqlite3_step(statement.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        RaiseError(EngineMessage(db));
}

int Query::RecordCount()
{
    if (!result_)
        RaiseError(QStringLiteral("The query is not open"));
    if (result_->stmt && !result_->wholeTable.isEmpty())
        return CountWholeTable(result_->wholeTable);
    result_->FetchUpTo(std::numeric_limits<qsizetype>::max() - 1);
    return int(result_->rows.size());
}

int Query::CountWholeTable(const QString &table) const
{
    sqlite3 *db = connection_.Handle();
    // A bank keeps the row count of its tables in orvalin_count, maintained
    // by triggers: reading it does not grow with the table. Without it, the
    // engine counts the rows.
    {
        Statement kept;
        if (sqlite3_prepare_v2(db, "select n from orvalin_count where tbl = ?", -1, &kept.stmt,
                               nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(kept.stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(kept.stmt) == SQLITE_ROW)
                return sqlite3_column_int(kept.stmt, 0);
        }
    }
    Statement statement;
    const QByteArray text = QStringLiteral("select count(*) from \"%1\"").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.stmt, nullptr)
        != SQLITE_OK)
        RaiseError(EngineMessage(db));
    if (sqlite3_step(statement.stmt) != SQLITE_ROW)
        RaiseError(EngineMessage(db));
    return sqlite3_column_int(statement.stmt, 0);
}

void Query::First()
{
    if (!result_)
        RaiseError(QStringLiteral("The query is not open"));
    result_->position = 0;
    result_->FetchUpTo(0);
}

void Query::Next()
{
    if (!result_)
        RaiseError(QStringLiteral("The query is not open"));
    if (result_->position < result_->rows.size())
        ++result_->position;
    result_->FetchUpTo(result_->position);
}

bool Query::Eof() const
{
    return !result_ || result_->position >= result_->rows.size();
}

QString Query::FieldAsString(const QString &name) const
{
    if (Eof())
        return {};
    for (qsizetype column = 0; column < result_->columns.size(); ++column) {
        if (result_->columns.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return result_->rows.at(result_->position).at(column);
    }
    return {};
}

void RunQuerySequence(Query &query, const QString &statement, const QVariantList &values)
{
    query.SetActive(false);
    query.ClearSQL();
    query.AddSQL(statement);
    query.ClearParams();
    for (const QVariant &v : values)
        query.BindValue(v);
    query.SetActive(true);
}

void RunCommandSequence(Query &query, const QString &statement, const QVariantList &values)
{
    query.SetActive(false);
    query.ClearSQL();
    query.AddSQL(statement);
    query.ClearParams();
    for (const QVariant &v : values)
        query.BindValue(v);
    query.ExecSQL();
}

void RunAppendSequence(Query &query, const QString &question, const QString &answer)
{
    RunCommandSequence(query, QStringLiteral("INSERT INTO t_faq(question,answer) VALUES(?,?)"),
                       {question, answer});
}

QString LikeContaining(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

} // namespace platform::db
