#pragma once

// When a bank gets the indexes it lacks, or catches up with the rows noted
// since an index last caught up (search_index.h, key_index.h,
// lookup_index.h): work of a few milliseconds is done at once, where it is
// met on the window's thread; more is left to the build in parts on a thread
// of its own (IndexBuilder), so that the window never waits. Every threshold
// of that choice is here.

#include <QtGlobal>

namespace platform::db {
class Connection;
}

namespace questionbank {

// A bank that lacks one of its indexes gets them all at once when it holds
// at most this many questions (a few milliseconds).
inline constexpr qint64 kIndexAtOnceRows = 2000;

// Noted rows up to this many are folded into the lookup index where they are
// met (before a lookup, after an import): a few tenths of a second at most.
// More of them (a bank indexed for the first time, thousands of rows changed
// by another program) are left to the build in parts, which the program
// starts when it opens the bank.
inline constexpr qint64 kCatchUpAtOnceRows = 2000;

// Noted rows up to this many are keyed where they are met (after the
// program's own writes): some tenths of a second at most, keying being much
// cheaper than folding. More of them are left to the build in parts.
inline constexpr qint64 kKeyCatchUpAtOnceRows = 20000;

enum class IndexWork {
    Done,       // every index is there and up to date
    Background, // the rest needs the build in parts
};

// What opening a bank does about its indexes: brings them up to date at once
// where that is quick (a small bank, a few noted rows) and says whether the
// build in parts must do the rest. Errors of the engine raise
// platform::Error.
IndexWork BringIndexesUpToDate(platform::db::Connection &connection);

} // namespace questionbank
