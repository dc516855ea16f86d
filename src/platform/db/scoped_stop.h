#pragma once

// A stop for one piece of work on a connection, on top of the connection's
// own stop token:
//
//   ScopedStop stop(connection, [&] { return clock.Elapsed() > budget; });
//   try {
//       while (!stop.AskNow() && select.Step()) ...
//   } catch (const platform::Error &) {
//       if (!stop.Stopped())
//           throw; // a real failure, not the stop
//   }

#include "platform/db/connection.h"

#include <functional>

namespace platform::db {

class ScopedStop {
public:
    // While it lives, the statements of `connection` are interrupted as soon
    // as `stop` answers true (as well as when the connection's own token
    // does). An empty `stop` adds nothing.
    ScopedStop(Connection &connection, std::function<bool()> stop);
    // The connection's own token again.
    ~ScopedStop();
    ScopedStop(const ScopedStop &) = delete;
    ScopedStop &operator=(const ScopedStop &) = delete;

    // Asks `stop` now (between rows); once it has answered true, the work
    // stays stopped.
    bool AskNow();
    // Whether `stop` has answered true: a statement's error for an
    // interrupted step is then this stop, not a failure.
    bool Stopped() const { return stopped_; }

private:
    Connection &connection_;
    StopToken own_;
    std::function<bool()> stop_;
    bool stopped_ = false;
};

} // namespace platform::db
