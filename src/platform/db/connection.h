#pragma once

#include <QString>

struct sqlite3;

namespace platform::db {

// The one database connection of the program, over SQLite through the
// header-mapping VFS (header_vfs.h). Its connection string has four pieces:
//   Provider=...;Data Source='<full path of the bank>';Persist Security Info=False;
//   Jet OLEDB:Database Password=<password>
// Created closed; opening finds the file through the connection string,
// verifies the password, and raises platform::Error with a clear message when
// it cannot open (missing file, refused header, wrong password, ...).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void SetConnectionString(const QString &connectionString); // while closed
    const QString &ConnectionString() const { return connectionString_; }

    void SetConnected(bool connected); // false closes, true opens
    bool Connected() const { return db_ != nullptr; }

    // Opens the connection with the connection string it holds when it is
    // closed; every statement calls this first.
    void EnsureOpen();

    // All-or-nothing groups of statements (batch import).
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    sqlite3 *Handle() const { return db_; }

private:
    QString connectionString_;
    sqlite3 *db_ = nullptr;
};

} // namespace platform::db
