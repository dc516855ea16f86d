#pragma once

// Rows of texts the program holds in memory, read by a statement as a table,
// so that many rows go into a table with one INSERT ... SELECT rather than
// one statement each (a table with full-text triggers costs several times as
// much row by row):
//
//   Statement insert(db, "INSERT INTO t(a, b) SELECT c0, c1 FROM memory_rows(?) ORDER BY rowid");
//   insert.BindRows(1, rows); // `rows` must outlive the run
//   insert.Run();
//
// Columns c0 to c7 hold the texts, rowid the rows' keys (by default their
// numbers from 1), rising in the rows' order. Each text is stored exactly as
// Statement::BindText stores a bound text, every character (NUL included)
// kept. A column may hold whole numbers instead (IsNumberColumn). A connection has the table once EnableMemoryRows ran on it; the
// schema of a database (views, triggers) cannot use it, only the program's
// own statements can.

#include <QString>

struct sqlite3;

namespace platform::db {

class MemoryRows {
public:
    virtual ~MemoryRows() = default;
    virtual qsizetype RowCount() const = 0;
    // Up to kMemoryRowsColumns; a column past it reads as NULL.
    virtual int ColumnCount() const = 0;
    virtual QString Text(qsizetype row, int column) const = 0;
    // Columns that hold 64-bit integers, read through Number, not Text.
    virtual bool IsNumberColumn(int /*column*/) const { return false; }
    virtual qint64 Number(qsizetype /*row*/, int /*column*/) const { return 0; }
    // The row's rowid; keys must rise with the rows.
    virtual qint64 Key(qsizetype row) const { return row + 1; }
};

inline constexpr int kMemoryRowsColumns = 8;

// Makes the table memory_rows available on `db`, once (a later call only
// checks); raises platform::Error when the engine refuses.
void EnableMemoryRows(sqlite3 *db);

// The pointer type under which rows are bound (Statement::BindRows).
extern const char *const kMemoryRowsPointerType;

} // namespace platform::db
