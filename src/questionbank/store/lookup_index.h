#pragma once

// The index behind the forgiving lookup (question_lookup.h), kept inside the
// bank beside t_faq:
//
//   faq_lookup          id (the rowid of t_faq), the question's folded text
//                       and its pinyin initials (text_fold.h), computed once
//                       when the row is stored
//   faq_lookup_pairs    full-text index of the folded text's character pairs
//                       (contentless, rowids only)
//   faq_lookup_initials trigram index of the initials (contentless, rowids only)
//   faq_lookup_stale    rowids of t_faq changed since the index last caught up
//
// The triggers faq_lookup_ai / _ad / _au note every inserted, deleted or
// re-worded row of t_faq in faq_lookup_stale. They use plain SQL only, so
// rows changed by any program (the sqlite3 shell included) are noted too;
// the folding itself needs this program, which catches up with the noted
// rows after its own writes and before every lookup.

#include "questionbank/store/bank_file.h"
#include "questionbank/store/index_policy.h"

#include <QList>
#include <QStringList>

namespace platform::db {
class Connection;
}

namespace questionbank {

// The statements that create the lookup index's tables and triggers, exactly
// as this program runs them.
QStringList LookupSchemaStatements();

// Creates the lookup index on a bank that has none and fills it from
// t_faq, all or nothing (inside the caller's transaction when there is
// one). False, changing nothing, when the engine cannot (a read-only bank).
bool CreateLookupIndex(platform::db::Connection &connection);

// Whether the bank holds the whole lookup index.
bool HasLookupIndex(platform::db::Connection &connection);

// Creates the index when the bank has none (a bank made by an older version)
// and catches up with noted rows; replaces a partial index. Returns whether
// the index is usable; raises nothing (a bank that cannot be read shows its
// error at its next use).
bool EnsureLookupIndex(platform::db::Connection &connection);

// Folds the rows noted in faq_lookup_stale and brings the index up to date,
// all or nothing. Costs one read of an empty table when nothing is noted;
// does nothing on a bank without the index. Errors of the engine are raised as platform::Error.
void SyncLookupIndex(platform::db::Connection &connection);

// ---- catching up on the user-interface thread, or in parts on a thread of
// its own ----

// Folds the noted rows when there are at most kCatchUpAtOnceRows
// (index_policy.h) of them, and returns true; returns false, folding nothing,
// when there are more, or any on a bank opened read-only. True on a bank
// without the index.
bool CatchUpLookupIndex(platform::db::Connection &connection);
// Whether the bank has the index, with at most kCatchUpAtOnceRows noted rows.
bool LookupIndexReady(platform::db::Connection &connection);

// The first step of a build in parts: creates the index's objects when the
// bank lacks them (replacing a partial index) with every row noted, in one
// transaction. Returns the number of noted rows.
qint64 BeginLookupIndexBuild(platform::db::Connection &connection);
// Folds up to `rows` noted rows in one transaction (inside the caller's when
// there is one); returns how many it folded, 0 when none was left.
qint64 CatchUpLookupPart(platform::db::Connection &connection, int rows);

// What the index stores of one question (text_fold.h).
struct LookupForms {
    QString folded;
    QString initials;
    QString terms; // the index terms, separated by blanks
};
LookupForms FoldForLookup(const QString &question);
// The forms of every row's question, in order.
QList<LookupForms> FoldForLookup(const QList<QuestionRow> &rows);

// After one statement appended rows to t_faq, the engine numbering them on
// from `largestBefore` (the largest rowid before it), stores the forms of
// those rows, folded ahead (FoldForLookup, in the rows' order), and clears
// their notes, all or nothing; the index forgets first what it still holds
// under those numbers (rows another program deleted from the end). Only when
// the numbers are not that run (a table that has reached the largest rowid)
// are the rows left noted, to be folded from the table like other noted rows.
// Other noted rows are caught up too when they are few (CatchUpLookupIndex).
void IndexAppendedRows(platform::db::Connection &connection, qint64 largestBefore,
                       const QList<LookupForms> &forms);

// Empties the index and builds it again from t_faq (after a repair of the
// bank, or when the engine reports it damaged).
void RebuildLookupIndex(platform::db::Connection &connection);

} // namespace questionbank
