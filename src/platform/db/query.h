#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform::db {

class Connection;
class Statement;

// A query component bound to the shared connection: a statement text, values
// bound to its "?" parameters in order, and, once active, a result to walk.
// User texts never go into the statement text: they are bound values.
class Query {
public:
    explicit Query(Connection &connection);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Active false closes the query (closing a closed one does nothing);
    // Active true runs the statement, which returns rows, and places the
    // query on the first row. A closed connection is opened first.
    void SetActive(bool active);
    bool Active() const;

    // The statement text: ClearSQL, then AddSQL one line.
    void ClearSQL();
    void AddSQL(const QString &line);
    QString SQL() const;

    // Values for the statement's "?" parameters, in order.
    void ClearParams();
    void BindValue(const QVariant &value);

    // Closes the query and replaces its statement text and values with
    // `statement` and `values` (bound in order).
    void SetStatement(const QString &statement, const QVariantList &values = {});

    // Runs a statement that returns no rows (opens a closed connection first).
    void ExecSQL();

    // On an active query: the exact number of rows of the result. The rows
    // are read through once more to count them; the current row stays.
    int RecordCount();
    void First();
    void Next();
    bool Eof() const; // true after the last row, at once when there is none

    // The named column of the current row as text (absent values read as "").
    QString FieldAsString(const QString &name) const;

    Connection &GetConnection() const { return connection_; }

private:
    struct Result;

    std::unique_ptr<Statement> Prepare() const;
    void RequireActive() const;

    Connection &connection_;
    QStringList sql_;
    QVariantList values_;
    std::unique_ptr<Result> result_;
};

// The two fixed ways a statement runs on a query: SetStatement,
// then Active true for a statement that returns rows (the query sequence),
// or ExecSQL for one that does not (the command sequence).
void RunQuerySequence(Query &query, const QString &statement, const QVariantList &values = {});
void RunCommandSequence(Query &query, const QString &statement, const QVariantList &values = {});

// The value to bind to "question like ?" so that it matches every question
// containing `text`; "%" and "_" inside `text` keep their LIKE meaning.
QString LikeContaining(const QString &text);

} // namespace platform::db
