#pragma once

#include <cstdint>
#include <functional>

// Whether a rollback journal left beside a database by a write that did not
// finish was written for that database as it is now. The engine plays any
// journal it finds beside the file it opens; one left from another state of
// the file (a backup copied back over the database while the journal of a
// killed write stayed beside it) would write pages of another state into it
// and damage it.
namespace platform::db {

// Reads `size` bytes at `offset` into `out`; false when the file has fewer.
using ReadAt = std::function<bool(std::int64_t offset, int size, unsigned char *out)>;

// Looks at the journal as the engine plays it (its header, then its page
// records up to the first one whose checksum fails) and at the database's
// first page, from byte 16 on. The journal belongs when the engine would not
// play it at all (no valid header), or when its page size is the
// database's and:
//  - it holds the first page as it was before the write: the database's
//    change counter is that page's (the write had not reached the first page
//    yet, whose header is then unchanged) or one more (the write had begun
//    to rewrite it);
//  - it does not hold the first page: the database still has the page count
//    the journal was started with.
bool JournalBelongsToDatabase(const ReadAt &journal, std::int64_t journalSize, const ReadAt &database);

} // namespace platform::db
