#pragma once

#include <QString>

struct sqlite3;

namespace platform::db {

// The database password is an access check, not encryption: a bank keeps a
// random salt and the SHA-256 digest of salt + password in the one-row table
// orvalin_access, and a connection opens only when the password in its
// connection string gives the same digest.

// Creates orvalin_access in `db` holding the record for `password`.
void WriteAccessRecord(sqlite3 *db, const QString &password);

// Raises platform::Error naming `path` when `db` has no access record or the
// password does not match it.
void VerifyAccess(sqlite3 *db, const QString &password, const QString &path);

} // namespace platform::db
