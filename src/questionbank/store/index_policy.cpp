/*
 * Settles at bank opening which index work runs at once: ready indexes catch up on their noted
 * rows here, a bank of at most kIndexAtOnceRows questions gets every index built here, and
 * anything larger is left to the background build.
 */
#include "questionbank/store/index_policy.h"

#include "platform/db/connection.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

namespace questionbank {

IndexWork BringIndexesUpToDate(platform::db::Connection &connection)
{
    connection.EnsureOpen();
    const bool lookupReady = LookupIndexReady(connection);
    const bool keysReady = KeyIndexReady(connection);
    if (lookupReady)
        EnsureLookupIndex(connection); // the few noted rows
    if (keysReady)
        EnsureKeyIndex(connection); // the few noted rows
    // Uses readiness read before the catch-ups above, so Done needs all three indexes ready
    // beforehand.
    if (HasSearchIndex(connection) && lookupReady && keysReady)
        return IndexWork::Done;
    // A bank of 1500 questions is indexed here; one of 2001 returns Background.
    if (CountQuestions(connection) <= kIndexAtOnceRows) {
        EnsureSearchIndex(connection);
        EnsureKeyIndex(connection);
        EnsureLookupIndex(connection);
        return IndexWork::Done;
    }
    return IndexWork::Background;
}

} // namespace questionbank
