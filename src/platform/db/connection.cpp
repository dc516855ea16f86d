#include "platform/db/connection.h"

#include "platform/db/change_notice.h"
#include "platform/db/statement.h"
#include "platform/error.h"

#include <sqlite3.h>

namespace platform::db {

namespace {

// A few hundred steps take some microseconds: a stop is noticed at once,
// and asking costs next to nothing.
constexpr int kStepsBetweenStopChecks = 500;

const QString kSourcePiece = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source='");
const QString kSecurityPiece =
    QStringLiteral("';Persist Security Info=False;Jet OLEDB:Database Password=");

} // namespace

QString BuildConnectionString(const QString &path, const QString &password)
{
    return kSourcePiece + path + kSecurityPiece + password;
}

ConnectionSettings ParseConnectionString(const QString &connectionString)
{
    ConnectionSettings settings;
    if (!connectionString.startsWith(kSourcePiece))
        return settings;
    // The path goes in verbatim and may hold any character, so the last
    // occurrence of the third piece ends it.
    const qsizetype end = connectionString.lastIndexOf(kSecurityPiece);
    if (end < kSourcePiece.size())
        return settings;
    settings.valid = true;
    settings.path = connectionString.mid(kSourcePiece.size(), end - kSourcePiece.size());
    settings.password = connectionString.mid(end + kSecurityPiece.size());
    return settings;
}

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

ChangeNotice &Connection::Changes()
{
    if (!changes_)
        changes_ = std::make_unique<ChangeNotice>();
    return *changes_;
}

void Connection::SetDatabase(const QString &path, const QString &password)
{
    named_ = true;
    valid_ = true;
    path_ = path;
    password_ = password;
}

void Connection::SetConnectionString(const QString &connectionString)
{
    const ConnectionSettings settings = ParseConnectionString(connectionString);
    named_ = !connectionString.isEmpty();
    valid_ = settings.valid;
    path_ = settings.path;
    password_ = settings.password;
}

QString Connection::ConnectionString() const
{
    return valid_ ? BuildConnectionString(path_, password_) : QString();
}

void Connection::SetOpenRules(OpenRules rules)
{
    rules_ = std::move(rules);
}

void Connection::SetConnected(bool connected)
{
    if (connected)
        EnsureOpen();
    else
        Close();
}

void Connection::EnsureOpen()
{
    if (!db_)
        Open();
}

void Connection::Open()
{
    if (!valid_ || path_.isEmpty())
        RaiseError(named_ ? QStringLiteral("数据库连接字符串里没有文件路径，无法打开；请重新启动程序。")
                          : QStringLiteral("还没有可以打开的数据库文件（启动时没能准备好）；"
                                           "请按启动时的提示处理好文件，然后重新启动。"));

    sqlite3 *db = nullptr;
    // A missing database is an error, not a new file, unless the rules are
    // those of making one.
    const int mode = rules_.readOnly ? SQLITE_OPEN_READONLY
                                     : SQLITE_OPEN_READWRITE | (rules_.create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db, mode | SQLITE_OPEN_NOMUTEX, rules_.vfs);
    if (rc != SQLITE_OK) {
        const QString message = rc == SQLITE_NOTADB && rules_.refusedMessage
                                    ? rules_.refusedMessage(path_)
                                    : EngineMessage(db, path_);
        sqlite3_close_v2(db);
        RaiseError(message);
    }
    sqlite3_busy_timeout(db, kLockWaitMilliseconds);
    OpenDefensively(db);
    db_ = db;
    try {
        // The rollback journal, deleted at the end of each transaction, so
        // nothing stays beside the database.
        if (!rules_.readOnly)
            ExecuteScript(db, "PRAGMA journal_mode=DELETE");
        if (rules_.checkAccess)
            rules_.checkAccess(*this);
    } catch (...) {
        Close();
        throw;
    }
    // After the checks, which bound their own work.
    InstallStopToken();
}

void Connection::SetStopToken(StopToken stop)
{
    stop_ = std::move(stop);
    if (db_)
        InstallStopToken();
}

void Connection::InstallStopToken()
{
    if (stop_)
        sqlite3_progress_handler(db_, kStepsBetweenStopChecks, &Connection::AskStopToken, this);
    else
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int Connection::AskStopToken(void *connection)
{
    const StopToken &stop = static_cast<Connection *>(connection)->stop_;
    return stop && stop() ? 1 : 0;
}

void OpenDefensively(sqlite3 *db)
{
    // A database file may come from anywhere, and its schema may hold views
    // and triggers written by anyone: they may not write the engine's own
    // structures, nor call functions not marked harmless.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

namespace {

int SpendStep(void *left)
{
    return --*static_cast<int *>(left) < 0 ? 1 : 0;
}

} // namespace

StepBudget::StepBudget(sqlite3 *db, int thousands) : db_(db), left_(thousands)
{
    sqlite3_progress_handler(db_, 1000, SpendStep, &left_);
}

StepBudget::~StepBudget()
{
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

void Connection::Close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Connection::InTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

} // namespace platform::db
