#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Connection;
class MemoryRows;

// One prepared SQL statement, finalized however its scope is left. Every
// failure (preparing, binding, stepping) raises platform::Error carrying the
// engine's message, so a caller never checks a result code.
//
//   Statement insert(db, "INSERT INTO t(a, b) VALUES(?, ?)");
//   insert.Bind(1, a);
//   insert.Bind(2, b);
//   insert.Run();
//   insert.Reset(); // ready for the next values
class Statement {
public:
    // Prepares exactly one statement of `sql` on `db`; an empty text or a
    // second statement after the first is refused.
    Statement(sqlite3 *db, const QString &sql);
    Statement(sqlite3 *db, const char *sql);
    // The same on `connection`, opened first when it is closed.
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Values for the parameters, numbered from 1. Null and invalid variants
    // bind NULL, integers and booleans an integer, doubles a real, byte
    // arrays a blob and anything else its text.
    void Bind(int index, const QVariant &value);
    void BindText(int index, const QString &text);
    void BindBlob(int index, const QByteArray &bytes);
    // Rows read by the statement as memory_rows(?) (memory_rows.h); they
    // must outlive the statement's run.
    void BindRows(int index, const MemoryRows &rows);
    int ParameterCount() const;

    // Runs the statement to its next row: true when there is one, false
    // when the statement has finished.
    bool Step();
    // Runs the statement to its end, passing over any rows.
    void Run();
    // Makes the statement ready to run again; bound values stay.
    void Reset();

    // The current row's columns, numbered from 0. A NULL reads as an empty
    // text, 0 or an empty byte array.
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QString ColumnText(int column) const;
    qint64 ColumnInt(int column) const;
    QByteArray ColumnBlob(int column) const;
    // Whether the current row's column holds a text (not NULL, a number or
    // a blob), and that text's UTF-8 bytes as the engine holds them, without
    // a copy: valid until the next Step or Reset. For passes over many rows.
    bool ColumnIsText(int column) const;
    QByteArrayView ColumnUtf8(int column) const;

private:
    void Prepare(const QByteArray &sql);
    void Check(int rc) const;

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
};

// Runs `sql`, one statement or several separated by ";", that return no rows
// of interest (schema scripts, transaction control, pragmas).
void ExecuteScript(sqlite3 *db, const char *sql);

// The engine's current error of `db`, said in Chinese for the player: what
// went wrong and what to do, naming the database file (`path`, or the file
// `db` has open) where the file is the matter. Never the engine's English.
QString EngineMessage(sqlite3 *db, const QString &path = {});

// Raises the error for a statement the program itself got wrong (`what`
// says how): a fault of the program, said as such.
[[noreturn]] void RaiseStatementFault(const QString &what);

} // namespace platform::db
