#include "questionbank/store/index_policy.h"

#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

namespace questionbank {

IndexWork BringIndexesUpToDate(platform::db::Connection &connection)
{
    const bool lookupReady = LookupIndexReady(connection);
    if (lookupReady)
        EnsureLookupIndex(connection); // the few noted rows
    if (HasSearchIndex(connection) && lookupReady)
        return IndexWork::Done;
    if (CountQuestions(connection) <= kIndexAtOnceRows) {
        EnsureSearchIndex(connection);
        EnsureLookupIndex(connection);
        return IndexWork::Done;
    }
    return IndexWork::Background;
}

} // namespace questionbank
