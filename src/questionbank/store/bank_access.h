#pragma once

// How the program gets into a question bank. The password is an access
// check, not encryption: a bank keeps a random salt and the SHA-256 digest of
// salt + password in the one-row table orvalin_access, and a connection opens
// only when its password gives the same digest.

#include "platform/db/connection.h"

#include <QString>

namespace questionbank {

// The password the program's banks are protected with.
inline constexpr const char *kDatabasePassword = "pel%tom264";

// Stores in orvalin_access (bank_schema.h) the record for `password`.
void WriteAccessRecord(platform::db::Connection &connection, const QString &password);

// Raises platform::Error naming the bank when it has no access record or the
// password `connection` was told does not match it.
void VerifyAccess(platform::db::Connection &connection);

// The checks of every opening, each bounded in the engine's steps so that a
// crafted file cannot hang them: the schema is the program's own
// (bank_schema.h), then the password.
inline constexpr int kCheckBudget = 100000; // thousands of steps: well under a second
void VerifyBank(platform::db::Connection &connection);

// The header-mapping VFS banks are read through: it opens a file only when
// its bytes 0-15 hold the Jet signature (header_writer.h), or, read-only,
// the disguise header a bank rests with.
const char *BankVfsName();

// The message for a bank the VFS refused to open.
QString HeaderRefusedMessage(const QString &path);

// The rules a connection opens a bank by: through the bank VFS, refusing a
// file without the Jet signature, checking the password.
platform::db::OpenRules BankOpenRules();

// Points the closed `connection` at the bank at `path`, to be opened with
// `password` by the bank's rules.
void PointAtBank(platform::db::Connection &connection, const QString &path, const QString &password);

// Points `connection` at the bank at `path` and opens it read-only, writing
// no byte of the file: its header stays as it is on disk (the disguise or the
// Jet signature), so a bank the user may not write, or one in use elsewhere,
// can be read. Raises platform::Error when it does not open.
void OpenBankToRead(platform::db::Connection &connection, const QString &path, const QString &password);

// Where a bank lies and the password it opens with: all that a connection
// of another thread needs to reach the bank the program has open.
struct BankAddress {
    QString path;
    QString password;
    bool operator==(const BankAddress &) const = default;
};

// The address of the bank `connection` was pointed at (empty while none).
BankAddress AddressOf(const platform::db::Connection &connection);

} // namespace questionbank
