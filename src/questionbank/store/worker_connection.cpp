/*
 * Opens a worker's own connection to the bank and sets its stop token before the first open. Only
 * writing workers get the larger page cache.
 */
#include "questionbank/store/worker_connection.h"

#include "platform/db/statement.h"

namespace questionbank {

std::unique_ptr<platform::db::Connection> OpenWorkerConnection(const BankAddress &address, WorkerUse use,
                                                               platform::db::StopToken stop)
{
    auto connection = std::make_unique<platform::db::Connection>();
    PointAtBank(*connection, address.path, address.password);
    connection->SetStopToken(std::move(stop));
    connection->EnsureOpen();
    if (use == WorkerUse::Writing)
        platform::db::Statement(*connection, QStringLiteral("PRAGMA cache_size = -65536")).Run(); // 64 MB
    return connection;
}

} // namespace questionbank
