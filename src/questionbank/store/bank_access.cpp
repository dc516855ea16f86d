#include "questionbank/store/bank_access.h"

#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/header_writer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <memory>
#include <sqlite3.h>

namespace questionbank {

using platform::Error;
using platform::RaiseError;
using platform::db::ExecuteScript;
using platform::db::Statement;

namespace {

QByteArray Digest(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

void WriteAccessRecord(sqlite3 *db, const QString &password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);

    ExecuteScript(db, "CREATE TABLE orvalin_access(salt BLOB NOT NULL, digest BLOB NOT NULL)");
    Statement insert(db, "INSERT INTO orvalin_access(salt, digest) VALUES(?, ?)");
    insert.BindBlob(1, salt);
    insert.BindBlob(2, Digest(salt, password));
    insert.Run();
}

void VerifyAccess(sqlite3 *db, const QString &password, const QString &path)
{
    std::unique_ptr<Statement> record;
    try {
        record = std::make_unique<Statement>(db, "SELECT salt, digest FROM orvalin_access");
    } catch (const Error &error) {
        // A readable database without the table is not one of our banks.
        if (sqlite3_errcode(db) == SQLITE_ERROR)
            RaiseError(QStringLiteral("Not a password-protected question bank: %1").arg(path));
        RaiseError(QStringLiteral("%1: %2").arg(error.message(), path));
    }
    bool granted = false;
    try {
        if (record->Step()) {
            const QByteArray digest = record->ColumnBlob(1);
            granted = !digest.isEmpty() && Digest(record->ColumnBlob(0), password) == digest;
        }
    } catch (const Error &error) {
        RaiseError(QStringLiteral("%1: %2").arg(error.message(), path));
    }
    if (!granted)
        RaiseError(QStringLiteral("Not a valid password for %1").arg(path));
}

const char *BankVfsName()
{
    static const char *const name = platform::db::RegisterHeaderVfs("orvalin-header", kJetSignature);
    return name;
}

QString HeaderRefusedMessage(const QString &path)
{
    return QStringLiteral("Cannot open the question bank %1: its first 16 bytes are not the "
                          "Jet signature (the bank is disguised or not a question bank)")
        .arg(path);
}

platform::db::OpenRules BankOpenRules()
{
    platform::db::OpenRules rules;
    rules.vfs = BankVfsName();
    rules.checkAccess = VerifyAccess;
    rules.refusedMessage = HeaderRefusedMessage;
    return rules;
}

void PointAtBank(platform::db::Connection &connection, const QString &path, const QString &password)
{
    connection.SetOpenRules(BankOpenRules());
    connection.SetDatabase(path, password);
}

} // namespace questionbank
