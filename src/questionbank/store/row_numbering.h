#pragma once

// New rows of t_faq never take the rowid of a row deleted before, so that a
// window still listing a deleted row cannot reach a new question through it.
// Left to itself the engine numbers a new row one past the largest rowid in
// the table, which hands the number of a deleted last row out again; and the
// table's definition stays as older versions and stored files know it. So a
// bank keeps the row mark:
//
//   orvalin_rowid_mark   one row: n, the largest rowid deleted so far
//   t_faq_rowid_mark     after a delete, raises n to the deleted rowid
//
// (plain SQL, so deletions by any program are followed), and the program
// numbers the rows it inserts on from the larger of n and the largest rowid
// in the table. A bank without the mark gets it at the program's first
// insert or delete, starting at the largest rowid then.

#include <QtGlobal>
#include <optional>

namespace platform::db {
class Connection;
}

namespace questionbank {

// Creates the row mark when the bank lacks it (replacing a partial one), all
// or nothing, inside the caller's transaction when there is one.
void EnsureRowMark(platform::db::Connection &connection);

// The rowid before the first of `rows` new rows (EnsureRowMark first): they
// are to be numbered from it + 1 on, past every rowid the table holds or
// ever held. None when the numbers run out (a table that has reached the
// largest rowid): the engine then picks unused rowids at random.
std::optional<qint64> RowidBeforeNewRows(platform::db::Connection &connection, qint64 rows);

} // namespace questionbank
