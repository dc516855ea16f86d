#pragma once

// When a bank gets the indexes it lacks, or the lookup forms of the rows
// noted since the lookup index last caught up (search_index.h,
// lookup_index.h): work of a few milliseconds is done at once, where it is
// met on the window's thread; more is left to the build in parts on a thread
// of its own (IndexBuilder), so that the window never waits.

#include <QtGlobal>

namespace platform::db {
class Connection;
}

namespace questionbank {

// A bank without the search index, or without the lookup index, gets them
// at once when it holds at most this many questions.
inline constexpr int kIndexAtOnceRows = 2000;

// Noted rows up to this many are folded where they are met (before a lookup,
// after an import): a few tenths of a second at most. More of them (a bank
// indexed for the first time, thousands of rows changed by another program)
// are left to the build in parts, which the program starts when it opens the
// bank.
inline constexpr qint64 kCatchUpAtOnceRows = 2000;

enum class IndexWork {
    Done,       // both indexes are there and up to date
    Background, // the rest needs the build in parts
};

// What opening a bank does about its indexes: brings them up to date at once
// where that is quick (a small bank, a few noted rows) and says whether the
// build in parts must do the rest. Errors of the engine raise
// platform::Error.
IndexWork BringIndexesUpToDate(platform::db::Connection &connection);

} // namespace questionbank
