/*
 * Puts a scope's stop in front of the connection's stop token. The destructor restores the saved
 * token, and only when a stop was given.
 */
#include "platform/db/scoped_stop.h"

#include <utility>

namespace platform::db {

ScopedStop::ScopedStop(Connection &connection, std::function<bool()> stop)
    : connection_(connection), own_(connection.GetStopToken()), stop_(std::move(stop))
{
    if (stop_)
        connection_.SetStopToken([this] { return AskNow() || (own_ && own_()); });
}

ScopedStop::~ScopedStop()
{
    if (stop_)
        connection_.SetStopToken(own_);
}

bool ScopedStop::AskNow()
{
    stopped_ = stopped_ || (stop_ && stop_());
    return stopped_;
}

} // namespace platform::db
