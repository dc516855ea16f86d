#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

namespace platform::db {

class Connection;

// A query component bound to the shared connection: a statement text, values
// bound to its "?" / ":name" parameters, and, once active, a result to walk.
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

    // Values for the statement's parameters, in order ("?") or by name.
    void ClearParams();
    void BindValue(const QVariant &value);
    void BindValue(const QString &name, const QVariant &value);

    // Runs a statement that returns no rows (opens a closed connection first).
    void ExecSQL();

    // On an active query: the exact number of rows of the result.
    int RecordCount();
    void First();
    void Next();
    bool Eof() const; // true after the last row, at once when there is none

    // The named column of the current row as text (absent values read as "").
    QString FieldAsString(const QString &name) const;

    Connection &GetConnection() const { return connection_; }

    // Implementation detail of the result: see query.cpp.
    struct Result;

private:
    void Prepare(sqlite3_stmt **out) const;
    int CountWholeTable(const QString &table) const;

    Connection &connection_;
    QStringList sql_;
    QVariantList positional_;
    QList<QPair<QString, QVariant>> named_;
    Result *result_ = nullptr;
};

// The three fixed ways every statement on the question bank runs.
// Query sequence: Active false; clear SQL; add the statement; bind; Active true.
void RunQuerySequence(Query &query, const QString &statement, const QVariantList &values = {});
// Command sequence: Active false; clear SQL; add the statement; bind; ExecSQL.
void RunCommandSequence(Query &query, const QString &statement, const QVariantList &values = {});
// Append sequence: one new row of t_faq holding question and answer, stored
// by a single insert with both texts bound.
void RunAppendSequence(Query &query, const QString &question, const QString &answer);

// The value to bind to "question like ?" so that it matches every question
// containing `text`; "%" and "_" inside `text` keep their LIKE meaning.
QString LikeContaining(const QString &text);

} // namespace platform::db
