#pragma once

// The keyword search index of a question bank: a trigram full-text index over
// the questions of t_faq, kept in step with the table by triggers, so that a
// search costs about the same on a bank of a million questions as on a small
// one.
//
// What is indexed for each row is lower(question) followed by two U+0001
// characters: lower() folds ASCII case exactly as LIKE does, and the two
// trailing characters make every character of a question start at least one
// trigram, so keywords of one or two characters can be looked up through the
// index's terms (see question_search.cpp).

#include "platform/error.h"

#include <QtGlobal>

namespace platform::db {
class Connection;
}

namespace questionbank {

// Creates the index and its triggers when the bank has none and fills it
// from t_faq, in one transaction; does nothing when they are all there.
// Returns whether the index is usable. When the engine cannot build one (no
// full-text module, a read-only bank, ...) nothing is changed, false is
// returned, and searches fall back to scanning the table.
bool EnsureSearchIndex(platform::db::Connection &connection);

// Creates the index and its triggers on a bank that has none and fills
// it from t_faq, all or nothing (inside the caller's transaction when there
// is one). Bank creation calls it after storing the rows, so that a new bank
// never needs the first-open build. Returns false, changing nothing, when the
// engine cannot build it.
bool CreateSearchIndex(platform::db::Connection &connection);

// When the engine's own check of the bank's search index finds it corrupt
// (a damaged file, a bank edited by another program), drops it and builds it
// anew from t_faq; returns whether it did. A sound index, or none, is left
// as it is.
bool RepairCorruptSearchIndex(platform::db::Connection &connection);

// Runs `body`; when it fails and the search index proves corrupt, rebuilds
// the index once and runs `body` again. A corrupt index otherwise blocks
// every insert with no way out for the user.
template <typename Body>
void RepairingSearchIndex(platform::db::Connection &connection, Body &&body)
{
    try {
        body();
    } catch (const platform::Error &) {
        if (!RepairCorruptSearchIndex(connection))
            throw;
        body();
    }
}

// Whether the bank holds a complete search index (table, terms view and the
// three triggers).
bool HasSearchIndex(platform::db::Connection &connection);

// ---- building the index in parts, off the user-interface thread ----
// Each call is one transaction on `connection`, a connection of the
// builder's own; a build killed at any point is taken up again by the next
// one. Errors of the engine raise platform::Error.

enum class IndexState {
    Complete,    // every object: searches use the index
    Missing,     // none: a bank made before banks had an index
    Interrupted, // a build in parts was under way (all but the terms view)
    Damaged,     // any other part of it: replaced by a new build
};
IndexState ReadIndexState(platform::db::Connection &connection);

// Creates the index table and its triggers unless an interrupted build left
// them; returns the front to start from (above the highest rowid).
qint64 BeginIndexBuild(platform::db::Connection &connection);

struct IndexPart {
    qint64 front = 0; // the next part lies below this rowid
    qint64 rows = 0;  // rows of the table this part went over
    bool last = false;
};
// Indexes the `count` rows below rowid `front` that are not indexed yet.
IndexPart IndexRowsBelow(platform::db::Connection &connection, qint64 front, int count);

// Adds the terms view: the index is complete and searches use it.
void FinishIndexBuild(platform::db::Connection &connection);

} // namespace questionbank
