/*
 * Wraps one prepared engine statement. Construction prepares exactly one statement or raises, the
 * Bind functions attach values by 1-based index, Step runs it and raises with a readable message
 * on failure, and the Column functions read the row Step just returned. ExecuteScript runs a whole
 * script without a Statement. EngineMessage turns the connection's last error into a user message
 * by its primary code.
 */
#include "platform/db/statement.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/error.h"

#include <QDir>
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
    // Passing the byte length lets the engine stop there. tail is set to the first byte past the
    // first statement.
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, &tail) != SQLITE_OK)
        RaiseError(EngineMessage(db_));
    // stmt_ stays null when the text holds only whitespace or comments.
    if (!stmt_)
        RaiseStatementFault(QStringLiteral("数据库语句是空的"));
    // A second statement would be silently ignored by the engine.
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        RaiseStatementFault(QStringLiteral("一次只能执行一条数据库语句"));
}

void Statement::Check(int rc) const
{
    if (rc != SQLITE_OK)
        RaiseError(EngineMessage(db_));
}

void Statement::Bind(int index, const QVariant &value)
{
    // An invalid QVariant binds NULL and a bool binds 0 or 1. Any type not listed here, QString
    // included, binds its toString text.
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
    // The explicit byte length keeps embedded NULs, and SQLITE_TRANSIENT copies the text before
    // utf8 is freed.
    Check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::BindBlob(int index, const QByteArray &bytes)
{
    Check(sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::BindRows(int index, const MemoryRows &rows)
{
    // A null destructor leaves the rows owned by the caller. The cast drops const only to fit the
    // engine's void pointer; Filter casts it back to const.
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
    // The message is read before sqlite3_reset, so it describes the failed step.
    const QString message = EngineMessage(db_);
    // Leaves the statement ready to run again and releases its locks.
    sqlite3_reset(stmt_);
    RaiseError(message);
}

void Statement::Run()
{
    // Steps until the statement is done, discarding any rows, so it suits statements that return
    // none.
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
    // A NULL column gives a null QString. The byte count is asked after the text, so it is the
    // length of the UTF-8 form.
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
    // The view points into the engine's memory and holds only until the next Step, Reset or the
    // destructor.
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

QByteArray Statement::ColumnBlob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    // A NULL value or an empty blob gives an empty QByteArray.
    return bytes ? QByteArray(bytes, sqlite3_column_bytes(stmt_, column)) : QByteArray();
}

void ExecuteScript(sqlite3 *db, const char *sql)
{
    // Unlike Prepare, sqlite3_exec runs every statement in the text, in order.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseError(EngineMessage(db));
}

void RaiseStatementFault(const QString &what)
{
    RaiseError(QStringLiteral("程序出了意外的错误（%1），这一步没有执行；请再试一次，如果还是这样，请重新启动程序。")
                   .arg(what));
}

QString EngineMessage(sqlite3 *db, const QString &path)
{
    // A null handle is how the engine reports that it could not allocate a connection at all.
    if (db == nullptr)
        return QStringLiteral("内存不足，这一步没有执行；请关闭一些别的程序后再试一次。");
    // An explicit path wins. A connection with no file name falls back to the generic name.
    const QString file = QDir::toNativeSeparators(
        !path.isEmpty() ? path : QString::fromUtf8(sqlite3_db_filename(db, "main")));
    const QString named = file.isEmpty() ? QStringLiteral("数据库文件") : QStringLiteral("数据库文件“%1”").arg(file);
    const int extended = sqlite3_extended_errcode(db);
    // The low byte is the primary code. For example, SQLITE_IOERR_READ (266) & 0xff is 10,
    // SQLITE_IOERR.
    switch (extended & 0xff) {
    // The one failure a player meets in daily use, when another connection
    // (a merge or an index build on a thread of its own, a second program)
    // holds the database for longer than the busy wait.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被另一项操作使用，这一步没有执行，请稍后再试。");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开%1；请确认它存在、它所在的文件夹可以读写，然后再试一次。").arg(named);
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，这一步没有执行；请腾出一些磁盘空间后再试一次。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("%1已经损坏（或者不是题库），这一步没有执行；请用它的备份替换它。").arg(named);
    case SQLITE_READONLY:
        return QStringLiteral("%1是只读的，这一步没有执行；请确认它和它所在的文件夹可以写入。").arg(named);
    case SQLITE_IOERR:
        return QStringLiteral("读写%1时出错，这一步没有执行；请确认磁盘正常、有空间，然后再试一次。").arg(named);
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足，这一步没有执行；请关闭一些别的程序后再试一次。");
    case SQLITE_INTERRUPT:
        return QStringLiteral("这一步用时过长或被中止，没有执行；请再试一次。");
    case SQLITE_TOOBIG:
        return QStringLiteral("文字太长，题库存不下，这一步没有执行；请把它缩短后再试一次。");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有使用%1的权限，这一步没有执行；请确认可以读写它。").arg(named);
    case SQLITE_CONSTRAINT:
        // A rule of the bank file itself (a trigger) speaks in its own words.
        if (extended == SQLITE_CONSTRAINT_TRIGGER)
            return QStringLiteral("题库文件里的规则不允许这一步（“%1”），这一步没有执行；请改一改再试。")
                .arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return QStringLiteral("题库不接受这些文字（例如重复的或空的内容），这一步没有执行；请改一改再试。");
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
        return QStringLiteral("程序出了意外的错误（数据库语句有误），这一步没有执行；"
                              "请再试一次，如果还是这样，请重新启动程序。");
    default:
        // A table or column missing, a statement the file's schema does not
        // take: a file that is no bank of this program, or one changed by
        // another.
        return QStringLiteral("%1不能执行这一步（它可能不是本程序的题库，或者被别的程序改过），什么也没有改变；"
                              "请换用本程序的题库或它的备份后再试。")
            .arg(named);
    }
}

} // namespace platform::db
