#pragma once

#include "platform/db/statement.h"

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
    bool InTransaction() const;

    sqlite3 *Handle() const { return db_; }

private:
    void Open();
    void Close();
    void Execute(const char *sql);

    QString connectionString_;
    sqlite3 *db_ = nullptr;
};

// The password the program's banks are protected with.
inline constexpr const char *kDatabasePassword = "pel%tom264";

// The connection string for the bank at `path` opened with `password`, the
// four pieces concatenated; the path goes in verbatim.
QString BuildConnectionString(const QString &path, const QString &password);

// The two values a connection string carries. `valid` is false when the text
// does not have the four pieces.
struct ConnectionSettings {
    bool valid = false;
    QString path;
    QString password;
};
ConnectionSettings ParseConnectionString(const QString &connectionString);

} // namespace platform::db
