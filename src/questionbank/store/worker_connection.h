#pragma once

// A connection of a worker thread's own to the bank the program has open
// (the index builder, the merge, the rest of a search): the one way such a
// thread opens the bank.

#include "platform/db/connection.h"
#include "questionbank/store/bank_access.h"

#include <memory>

namespace questionbank {

enum class WorkerUse {
    Reading,
    // Writes a part of its work per transaction: the part's changed pages
    // stay in memory until it commits (written to the bank before, they
    // would lock the program's own readers out for the rest of the part).
    Writing,
};

// Opens a connection to the bank at `address` by the bank's rules
// (bank_access.h); its statements stop as soon as `stop` answers true
// (platform::db::StopToken). Raises platform::Error as any opening does.
std::unique_ptr<platform::db::Connection> OpenWorkerConnection(const BankAddress &address, WorkerUse use,
                                                               platform::db::StopToken stop = {});

} // namespace questionbank
