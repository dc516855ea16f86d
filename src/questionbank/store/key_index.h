#pragma once

// The key index: the key (row_key.h) of every row of t_faq, kept inside the
// bank beside it, so that duplicate checks read the rows under a key instead
// of the whole bank:
//
//   faq_key          id (the rowid of t_faq) and the row's key, indexed by
//                    key (faq_key_by_key)
//   faq_key_stale    rowids of t_faq inserted or changed since their key was
//                    last stored
//
// The triggers use plain SQL only, so rows changed by any program (the
// sqlite3 shell included) are followed too: faq_key_ai notes an inserted row,
// faq_key_au drops the key of a changed row and notes it, faq_key_ad drops
// the key of a deleted row. Every row of t_faq thus either has its right key
// in faq_key or is noted in faq_key_stale, and a lookup by key compares the
// noted rows by their texts. The program stores the keys of the rows it
// appends as it writes them and catches up with other noted rows after its
// own writes; very many noted rows (a bank keyed for the first time) are
// left to the build in parts, which the program starts when it opens the
// bank.

#include "questionbank/store/bank_file.h"
#include "questionbank/store/index_policy.h"

#include <QList>

namespace platform::db {
class Connection;
}

namespace questionbank {

// Whether the bank holds every object of the key index.
bool HasKeyIndex(platform::db::Connection &connection);

// Creates the key index on an open bank that has none and keys every row,
// all or nothing (inside the caller's transaction when there is one). False,
// changing nothing, when the engine cannot (a read-only bank).
bool CreateKeyIndex(platform::db::Connection &connection);

// Creates the index when the bank has none (replacing a partial one) and
// catches up with noted rows. Returns whether the index is usable; raises
// nothing (a bank that cannot be read shows its error at its next use).
bool EnsureKeyIndex(platform::db::Connection &connection);

// Keys the noted rows when there are at most kKeyCatchUpAtOnceRows
// (index_policy.h) of them, all or nothing, and returns true; returns false,
// changing nothing, when there are more. True on a bank without the index.
bool CatchUpKeyIndex(platform::db::Connection &connection);
// Whether the bank has the index, with at most kKeyCatchUpAtOnceRows noted
// rows.
bool KeyIndexReady(platform::db::Connection &connection);

// The first step of a build in parts: creates the index's objects when the
// bank lacks them (replacing a partial index) with every row noted, in one
// transaction. Returns the number of noted rows.
qint64 BeginKeyIndexBuild(platform::db::Connection &connection);
// Keys up to `rows` noted rows in one transaction (inside the caller's when
// there is one); returns how many notes it cleared, 0 when none was left.
qint64 CatchUpKeyPart(platform::db::Connection &connection, int rows);

// The keys of `rows`, in order.
QList<qint64> RowKeys(const QList<QuestionRow> &rows);

// After one statement appended rows to t_faq, the engine numbering them on
// from `largestBefore` (the largest rowid before it) up to `lastInserted`
// (sqlite3_last_insert_rowid right after it), stores their keys (RowKeys, in
// the rows' order) and clears their notes, all or nothing. Only when the
// numbers are not that run (a table that has reached the largest rowid) are
// the rows left noted, to be keyed from the table. Other noted rows are
// caught up too when they are few (CatchUpKeyIndex). Does nothing on a bank
// without the index.
void KeyAppendedRows(platform::db::Connection &connection, qint64 largestBefore, qint64 lastInserted, const QList<qint64> &keys);

} // namespace questionbank
