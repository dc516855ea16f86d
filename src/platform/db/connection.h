#pragma once

#include "platform/db/statement.h"

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace platform::db {

class ChangeNotice;
class Connection;

// Asked every few hundred steps of the engine while a statement runs: true
// interrupts the statement, which then raises platform::Error (the message
// for an interrupted step). Work off the window's thread is given one so that the
// window can end it at once (a stop flag it sets, a newer search begun).
using StopToken = std::function<bool()>;

// How long a statement waits for a lock another connection holds (a write
// under way) before it fails as busy; ScopedLockWait sets another for a while.
inline constexpr int kLockWaitMilliseconds = 2000;

// Raises platform::Error when the password `connection` was told does not
// give access to the database it has just opened (Path() and Password() say
// what it was told).
using AccessCheck = std::function<void(Connection &connection)>;

// What a database needs beyond its path and password to be opened. The
// defaults open a plain SQLite file through the engine's own file access and
// check no password.
struct OpenRules {
    const char *vfs = nullptr;  // the registered VFS that reads the file; null: the default
    AccessCheck checkAccess;    // run on every opening
    // The message for a file the VFS refused as not a database; unset: the
    // engine's message followed by the path.
    std::function<QString(const QString &path)> refusedMessage;
    // A missing file is made, as a new empty database (only to make a new
    // bank); otherwise it is an error.
    bool create = false;
    // Opened for reading only: nothing is ever written to the file (checks
    // of a file that must not change, commands that only read, a file the
    // user may not write).
    bool readOnly = false;
};

// The one database connection of the program, over SQLite. It is told the
// database's path and password either directly or by a connection string of
// four pieces:
//   Provider=...;Data Source='<full path of the database>';Persist Security Info=False;
//   Jet OLEDB:Database Password=<password>
// Created closed; opening finds the file by its path, runs the access check
// of its rules, and raises platform::Error with a clear message when it
// cannot open (missing file, refused file, wrong password, ...).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // While closed: the database to open.
    void SetDatabase(const QString &path, const QString &password);
    void SetConnectionString(const QString &connectionString);
    // The four pieces naming the database set; empty while none is set.
    QString ConnectionString() const;
    // The database's path and password, as set (empty while none is set).
    const QString &Path() const { return path_; }
    const QString &Password() const { return password_; }
    void SetOpenRules(OpenRules rules); // while closed

    // Keeps `guard` (a lock on the database's file, say) alive until the
    // connection is given another guard or destroyed; an empty one lets go.
    void KeepWithDatabase(std::shared_ptr<void> guard) { guard_ = std::move(guard); }

    void SetConnected(bool connected); // false closes, true opens
    bool Connected() const { return db_ != nullptr; }

    // Opens the connection on the database it was told about when it is
    // closed; every statement calls this first.
    void EnsureOpen();

    // Whether a transaction is open (savepoint.h runs them).
    bool InTransaction() const;

    // From now on every statement of the connection asks `stop` (empty:
    // nothing is asked); kept when the connection closes and opens again.
    void SetStopToken(StopToken stop);
    const StopToken &GetStopToken() const { return stop_; }

    sqlite3 *Handle() const { return db_; }

    // The notice of changes of the database's content (change_notice.h),
    // made at its first use, on the thread that uses it.
    ChangeNotice &Changes();

private:
    void Open();
    void Close();
    void InstallStopToken();
    static int AskStopToken(void *connection);

    bool named_ = false; // a database or a connection string was set
    bool valid_ = false; // ... and it has the four pieces
    QString path_;
    QString password_;
    OpenRules rules_;
    std::shared_ptr<void> guard_;
    StopToken stop_;
    sqlite3 *db_ = nullptr;
    std::unique_ptr<ChangeNotice> changes_;
};

// Sets `db` up for a file that may come from anywhere: the engine's own
// structures cannot be written by SQL, and the schema's views and triggers
// call only functions marked harmless. Every opening does this.
void OpenDefensively(sqlite3 *db);

// Bounds the work of the statements run on `db` while it lives: one that
// takes more than `thousands` thousand engine steps is interrupted (raising
// the error for an interrupted step, EngineMessage). Checks of a file from elsewhere run under one,
// so that a crafted file cannot hang them.
class StepBudget {
public:
    StepBudget(sqlite3 *db, int thousands);
    ~StepBudget();
    StepBudget(const StepBudget &) = delete;
    StepBudget &operator=(const StepBudget &) = delete;

private:
    sqlite3 *db_;
    int left_;
};

// The connection string for the database at `path` opened with `password`,
// the four pieces concatenated; the path goes in verbatim.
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
