#pragma once

// How one search reads the bank, decided from the bank: the path it takes at
// the keystroke and for the rest of its result, where a scan of the rest is
// cut in two halves read at once, and how many hits are likely still to come
// after the first screen. The search itself is question_search.h; the search
// page's filler (threads and lists) asks the plan what to read.

#include "questionbank/store/question_search.h"

#include <QString>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct SearchPlan {
    QString keyword;
    SearchPath path = SearchPath::Scan; // the path at the keystroke
    qint64 largestRowid = 0;            // of t_faq when the search began (0: an empty table)
};

// The plan of a search for `keyword` on `connection`: the path by the bank's
// search index, and the table's largest rowid. Errors of the engine raise
// platform::Error.
SearchPlan PlanSearch(platform::db::Connection &connection, const QString &keyword);

// The path for the rest of the result after a first screen read by a scan
// that passed `rowidsPassed` rowids and found `hits` of them: the scan goes
// on when the keyword is that common (looking up so many rows in the index
// costs more than reading the whole table), else the plan's own path.
SearchPath RestPath(const SearchPlan &plan, qsizetype hits, qint64 rowidsPassed);

// The rowid after which the upper half of the rest (the rows after `after`,
// read by `restPath`) begins when it is read in two halves at once, or
// `after` itself when it is read in one piece: an index search, or fewer than
// `splitRowids` rowids to go, too few for a second thread to pay.
qint64 SplitPoint(const SearchPlan &plan, SearchPath restPath, qint64 after, qint64 splitRowids);

// How many more hits the search is likely to have, told from the rows read so
// far (`hits` hits, every one up to rowid `lastRowid`): as many per rowid in
// the rest of the table.
qsizetype ExpectedRest(const SearchPlan &plan, qsizetype hits, qint64 lastRowid);

} // namespace questionbank
