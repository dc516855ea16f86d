/*
 * Guards the opening of a question bank. Banks are read through a header-mapping SQLite VFS, and
 * each opening checks the schema and then a salted SHA-256 password record before triggers are
 * trusted. WriteAccessRecord creates the record that VerifyAccess later compares against the
 * connection's password. BankOpenRules bundles the VFS, the check and the refusal message.
 * PointAtBank applies those rules for a normal opening, while OpenBankToRead opens read-only and
 * explains a leftover journal.
 */
#include "questionbank/store/bank_access.h"

#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_schema.h"
#include "questionbank/store/header_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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
    // The salt comes before the UTF-8 password, so the same password under two salts gives two
    // different digests.
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

void WriteAccessRecord(platform::db::Connection &connection, const QString &password)
{
    QByteArray salt(16, '\0');
    // Four 32-bit words fill the 16 salt bytes exactly.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);

    Statement insert(connection, QStringLiteral("INSERT INTO orvalin_access(salt, digest) VALUES(?, ?)"));
    insert.BindBlob(1, salt);
    insert.BindBlob(2, Digest(salt, password));
    insert.Run();
}

void VerifyAccess(platform::db::Connection &connection)
{
    sqlite3 *db = connection.Handle();
    const QString &path = connection.Path();
    std::unique_ptr<Statement> record;
    try {
        // Preparing fails with SQLITE_ERROR when the table is missing. Any other failure is
        // rethrown unchanged.
        record = std::make_unique<Statement>(db, "SELECT salt, digest FROM orvalin_access");
    } catch (const Error &) {
        // A readable database without the table is not one of our banks.
        if (sqlite3_errcode(db) == SQLITE_ERROR)
            RaiseError(QStringLiteral("%1 不是受密码保护的题库，程序没有打开它；请换回本程序的题库文件，然后重新启动。")
                           .arg(QDir::toNativeSeparators(path)));
        throw; // said already, naming the file
    }
    bool granted = false;
    // No row, or an empty stored digest, leaves access refused. Only the first row is compared.
    if (record->Step()) {
        const QByteArray digest = record->ColumnBlob(1);
        granted = !digest.isEmpty() && Digest(record->ColumnBlob(0), connection.Password()) == digest;
    }
    if (!granted)
        RaiseError(QStringLiteral("题库 %1 的密码不对，程序没有打开它；请换回本程序的题库文件，然后重新启动。")
                       .arg(QDir::toNativeSeparators(path)));
}

void VerifyBank(platform::db::Connection &connection)
{
    sqlite3 *db = connection.Handle();
    // The budget lives for the whole function, so it covers both checks below.
    const platform::db::StepBudget budget(db, kCheckBudget);
    VerifyBankSchema(connection);
    // Both checks raise on failure, so the trusted-schema switch is reached only by a bank that
    // passed them.
    VerifyAccess(connection);
    // Every trigger and view is now known to be the program's own; they may
    // use the search index's full-text table, which an untrusted schema may not.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
}

const char *BankVfsName()
{
    // The function-local static registers the VFS once, on the first call; later calls return the
    // same name.
    static const char *const name =
        platform::db::RegisterHeaderVfs("orvalin-header", kJetSignature, kDisguiseHeader);
    return name;
}

QString HeaderRefusedMessage(const QString &path)
{
    return QStringLiteral("无法打开题库 %1：它开头的 16 个字节不是 Jet 签名（题库还带着伪装头，或者不是题库）；"
                          "请重新启动程序，让它先准备好题库。")
        .arg(QDir::toNativeSeparators(path));
}

platform::db::OpenRules BankOpenRules()
{
    platform::db::OpenRules rules;
    rules.vfs = BankVfsName();
    rules.checkAccess = VerifyBank;
    rules.refusedMessage = HeaderRefusedMessage;
    return rules;
}

void PointAtBank(platform::db::Connection &connection, const QString &path, const QString &password)
{
    connection.SetOpenRules(BankOpenRules());
    connection.SetDatabase(path, password);
}

void OpenBankToRead(platform::db::Connection &connection, const QString &path, const QString &password)
{
    // Disconnects first, so that the read-only rules and the new path take effect on a fresh
    // opening.
    connection.SetConnected(false);
    platform::db::OpenRules rules = BankOpenRules();
    rules.readOnly = true;
    // A read-only opening refuses with UnrecognisedBankMessage instead of HeaderRefusedMessage.
    rules.refusedMessage = UnrecognisedBankMessage;
    connection.SetOpenRules(rules);
    connection.SetDatabase(path, password);
    try {
        connection.SetConnected(true);
    } catch (const Error &) {
        // A journal left by a write that did not finish is played back only
        // by a writing opening (the engine refuses to read past it).
        if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
            RaiseError(QStringLiteral("题库 %1 旁边有一次没有写完的修改留下的 %2，只读打开时不能先把题库恢复；"
                                      "请先用 Orvalin 打开这个题库一次（它会把题库恢复好），然后再试。")
                           .arg(QDir::toNativeSeparators(path),
                                QDir::toNativeSeparators(path + QStringLiteral("-journal"))));
        // Without a non-empty journal, the original error goes out unchanged.
        throw;
    }
}

BankAddress AddressOf(const platform::db::Connection &connection)
{
    // The struct holds its own strings, so the address stays as it was when the connection is
    // pointed elsewhere.
    return {connection.Path(), connection.Password()};
}

} // namespace questionbank
