// Placeholder until the engine lands.
#include "platform/db/connection.h"

#include "platform/error.h"

namespace platform::db {

Connection::Connection() = default;
Connection::~Connection() = default;
void Connection::SetConnectionString(const QString &s) { connectionString_ = s; }
void Connection::SetConnected(bool connected)
{
    if (connected)
        EnsureOpen();
}
void Connection::EnsureOpen() { RaiseError(QStringLiteral("The question bank is not available")); }
void Connection::BeginTrans() {}
void Connection::CommitTrans() {}
void Connection::RollbackTrans() {}

} // namespace platform::db
