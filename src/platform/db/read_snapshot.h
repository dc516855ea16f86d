#pragma once

// Several statements that read one snapshot of a database: no other
// connection's commit falls between them, and the engine takes its file lock
// once, not once per statement. Nothing is written, so the snapshot needs no
// write lock and works on a bank that cannot be written.
//
//   const platform::db::ReadSnapshot snapshot(db, "lookup_read");
//   ... statements ...   // the snapshot ends with the scope
//
// Inside the caller's transaction it is a savepoint of it, and the
// transaction's own snapshot holds.

struct sqlite3;

namespace platform::db {

class ReadSnapshot {
public:
    ReadSnapshot(sqlite3 *db, const char *name);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    sqlite3 *db_;
    const char *name_;
};

} // namespace platform::db
