#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"

#include <memory>

namespace platform::db {

// The running statement of an active query. Rows are read one at a time as
// the query moves forward and are not kept: going back to the first row runs
// the statement again.
struct Query::Result {
    std::unique_ptr<Statement> statement;
    QStringList columns;
    qsizetype position = 0; // the current row's number
    bool onRow = false;     // false once the statement has no more rows

    void Advance()
    {
        onRow = statement->Step();
        if (!onRow)
            statement->Reset(); // releases the statement's read lock at once
    }

    // Runs the statement again up to row `target`.
    void Rewind(qsizetype target)
    {
        statement->Reset();
        position = 0;
        Advance();
        while (onRow && position < target) {
            Advance();
            ++position;
        }
    }
};

Query::Query(Connection &connection) : connection_(connection) {}

Query::~Query() = default;

std::unique_ptr<Statement> Query::Prepare() const
{
    auto statement = std::make_unique<Statement>(connection_, SQL());
    const int parameters = statement->ParameterCount();
    if (values_.size() > parameters)
        RaiseStatementFault(QStringLiteral("语句要 %1 个值，给了 %2 个").arg(parameters).arg(values_.size()));
    for (int i = 0; i < values_.size(); ++i)
        statement->Bind(i + 1, values_.at(i));
    return statement;
}

void Query::SetActive(bool active)
{
    if (!active) {
        result_.reset();
        return;
    }
    if (result_)
        return;
    auto result = std::make_unique<Result>();
    result->statement = Prepare();
    for (int i = 0; i < result->statement->ColumnCount(); ++i)
        result->columns.append(result->statement->ColumnName(i));
    result->Advance(); // runs the statement; its errors surface here
    result_ = std::move(result);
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
    values_.clear();
}

void Query::BindValue(const QVariant &value)
{
    values_.append(value);
}

void Query::SetStatement(const QString &statement, const QVariantList &values)
{
    SetActive(false);
    ClearSQL();
    AddSQL(statement);
    ClearParams();
    for (const QVariant &value : values)
        BindValue(value);
}

void Query::ExecSQL()
{
    Prepare()->Run();
}

void Query::RequireActive() const
{
    if (!result_)
        RaiseStatementFault(QStringLiteral("查询还没有打开"));
}

int Query::RecordCount()
{
    RequireActive();
    if (!result_->onRow)
        return int(result_->position);
    // Counts the rows still to come, then comes back to the current one.
    qsizetype count = result_->position + 1;
    while (result_->statement->Step())
        ++count;
    result_->Rewind(result_->position);
    return int(count);
}

void Query::First()
{
    RequireActive();
    if (result_->position != 0 || !result_->onRow)
        result_->Rewind(0);
}

void Query::Next()
{
    RequireActive();
    if (!result_->onRow)
        return;
    result_->Advance();
    ++result_->position;
}

bool Query::Eof() const
{
    return !result_ || !result_->onRow;
}

QString Query::FieldAsString(const QString &name) const
{
    if (Eof())
        return {};
    for (qsizetype column = 0; column < result_->columns.size(); ++column) {
        if (result_->columns.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return result_->statement->ColumnText(int(column));
    }
    return {};
}

void RunQuerySequence(Query &query, const QString &statement, const QVariantList &values)
{
    query.SetStatement(statement, values);
    query.SetActive(true);
}

void RunCommandSequence(Query &query, const QString &statement, const QVariantList &values)
{
    query.SetStatement(statement, values);
    query.ExecSQL();
}

QString LikeContaining(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

} // namespace platform::db
