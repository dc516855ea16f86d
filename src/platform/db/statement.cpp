#include "platform/db/statement.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/error.h"

#include <sqlite3.h>

namespace platform::db {

Statement::Statement(sqlite3 *db, const QString &sql) : db_(db)
{
    Prepare(sql.toUtf8());
}

Statement::Statement(sqlite3 *db, const char *sql) : db_(db)
{
    Prepare(QByteArray(sql));
}

Statement::Statement(Connection &connection, const QString &sql)
{
    connection.EnsureOpen();
    db_ = connection.Handle();
    Prepare(sql.toUtf8());
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::Prepare(const QByteArray &sql)
{
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, &tail) != SQLITE_OK)
        RaiseError(EngineMessage(db_));
    if (!stmt_)
        RaiseError(QStringLiteral("The query has no statement to run"));
    // A second statement would be silently ignored by the engine.
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        RaiseError(QStringLiteral("A query runs one statement at a time"));
}

void Statement::Check(int rc) const
{
    if (rc != SQLITE_OK)
        RaiseError(EngineMessage(db_));
}

void Statement::Bind(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        Check(sqlite3_bind_null(stmt_, index));
        return;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        Check(sqlite3_bind_int64(stmt_, index, value.toLongLong()));
        return;
    case QMetaType::Double:
        Check(sqlite3_bind_double(stmt_, index, value.toDouble()));
        return;
    case QMetaType::QByteArray:
        BindBlob(index, value.toByteArray());
        return;
    default:
        BindText(index, value.toString());
        return;
    }
}

void Statement::BindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::BindBlob(int index, const QByteArray &bytes)
{
    Check(sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::BindRows(int index, const MemoryRows &rows)
{
    Check(sqlite3_bind_pointer(stmt_, index, const_cast<MemoryRows *>(&rows), kMemoryRowsPointerType, nullptr));
}

int Statement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = EngineMessage(db_);
    // Leaves the statement ready to run again and releases its locks.
    sqlite3_reset(stmt_);
    RaiseError(message);
}

void Statement::Run()
{
    while (Step()) {
    }
}

void Statement::Reset()
{
    // The result is that of the last step, already reported by Step.
    sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::ColumnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

qint64 Statement::ColumnInt(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::ColumnIsText(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

QByteArrayView Statement::ColumnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

QByteArray Statement::ColumnBlob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    return bytes ? QByteArray(bytes, sqlite3_column_bytes(stmt_, column)) : QByteArray();
}

void ExecuteScript(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseError(EngineMessage(db));
}

QString EngineMessage(sqlite3 *db)
{
    if (db == nullptr)
        return QStringLiteral("out of memory");
    // The one failure a player meets in daily use, when another connection
    // (a merge or an index build on a thread of its own, a second program)
    // holds the database for longer than the busy wait: said so they know
    // that nothing is wrong and what to do.
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return QStringLiteral("数据库正被另一项操作使用，这一步没有执行，请稍后再试。");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace platform::db
