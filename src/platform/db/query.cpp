// Placeholder until the engine lands.
#include "platform/db/query.h"

#include "platform/db/connection.h"

namespace platform::db {

struct Query::Result {};

Query::Query(Connection &connection) : connection_(connection) {}
Query::~Query() = default;
void Query::SetActive(bool active)
{
    if (active)
        connection_.EnsureOpen();
}
bool Query::Active() const { return false; }
void Query::ClearSQL() { sql_.clear(); }
void Query::AddSQL(const QString &line) { sql_.append(line); }
QString Query::SQL() const { return sql_.join(QLatin1Char('\n')); }
void Query::ClearParams() { positional_.clear(); named_.clear(); }
void Query::BindValue(const QVariant &value) { positional_.append(value); }
void Query::BindValue(const QString &name, const QVariant &value) { named_.append({name, value}); }
void Query::ExecSQL() { connection_.EnsureOpen(); }
int Query::RecordCount() { return 0; }
void Query::First() {}
void Query::Next() {}
bool Query::Eof() const { return true; }
QString Query::FieldAsString(const QString &) const { return {}; }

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

} // namespace platform::db
