/*
 * Stores and checks a bank's password record. Writing makes a 16-byte random salt, hashes salt
 * followed by the UTF-8 password with SHA-256, and stores both in a new table. Verifying reads the
 * stored salt, recomputes the digest from the given password and compares it with the stored one.
 * Every failure raises platform::Error; when verifying, engine errors also name the bank's path.
 */
#include "platform/db/access_check.h"

#include "platform/db/connection.h"
#include "platform/error.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace platform::db {

namespace {

QByteArray Digest(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

[[noreturn]] void RaiseEngineError(sqlite3 *db, const QString &path)
{
    RaiseError(QStringLiteral("%1: %2").arg(EngineMessage(db), path));
}

} // namespace

void WriteAccessRecord(sqlite3 *db, const QString &password)
{
    QByteArray salt(16, '\0');
    // The 16 bytes are filled as four 32-bit words from the system's random source.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    const QByteArray digest = Digest(salt, password);

    // Without IF NOT EXISTS this fails when the table is already there, so it is for a database
    // that has no record yet.
    if (sqlite3_exec(db, "CREATE TABLE orvalin_access(salt BLOB NOT NULL, digest BLOB NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseError(EngineMessage(db));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO orvalin_access(salt, digest) VALUES(?, ?)", -1, &stmt,
                           nullptr) != SQLITE_OK)
        RaiseError(EngineMessage(db));
    // SQLITE_TRANSIENT makes the engine take its own copy of the bytes.
    sqlite3_bind_blob(stmt, 1, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, digest.constData(), int(digest.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // Finalized before the result is checked, so the statement is freed on failure too.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        RaiseError(EngineMessage(db));
}

void VerifyAccess(sqlite3 *db, const QString &password, const QString &path)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT salt, digest FROM orvalin_access", -1, &stmt, nullptr)
        != SQLITE_OK) {
        // A readable database without the table is not one of our banks.
        if (sqlite3_errcode(db) == SQLITE_ERROR)
            RaiseError(QStringLiteral("Not a password-protected question bank: %1").arg(path));
        RaiseEngineError(db, path);
    }
    bool granted = false;
    int rc = sqlite3_step(stmt);
    // Only the first row counts. An empty table leaves granted false and rc at SQLITE_DONE, which
    // gives the wrong-password error.
    if (rc == SQLITE_ROW) {
        const QByteArray salt(static_cast<const char *>(sqlite3_column_blob(stmt, 0)),
                              sqlite3_column_bytes(stmt, 0));
        const QByteArray digest(static_cast<const char *>(sqlite3_column_blob(stmt, 1)),
                                sqlite3_column_bytes(stmt, 1));
        // An empty stored digest never grants access.
        granted = !digest.isEmpty() && Digest(salt, password) == digest;
        // Rows beyond the first would otherwise leave SQLITE_ROW and be reported as an engine
        // error.
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        RaiseEngineError(db, path);
    if (!granted)
        RaiseError(QStringLiteral("Not a valid password for %1").arg(path));
}

} // namespace platform::db
