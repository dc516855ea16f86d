/*
 * Implements the table memory_rows on top of the engine's virtual-table interface. Connect
 * declares eight value columns and a hidden source column. BestIndex accepts only a plan with an
 * equality on source. Filter takes the MemoryRows pointer from that value, and the cursor then
 * walks row indexes from 0 to RowCount, reading each cell and rowid through the MemoryRows
 * interface. EnableMemoryRows registers the module on a connection.
 */
#include "platform/db/memory_rows.h"

#include "platform/db/statement.h"
#include "platform/error.h"

#include <sqlite3.h>

namespace platform::db {

// sqlite3_value_pointer only hands back a pointer bound under this same type string; any other
// value reads as null.
const char *const kMemoryRowsPointerType = "orvalin-memory-rows";

namespace {

// The hidden column the rows are passed in, after the text columns.
constexpr int kSourceColumn = kMemoryRowsColumns;

// base comes first so the engine's sqlite3_vtab_cursor pointer can be cast to Cursor. rows stays
// null until Filter runs.
struct Cursor {
    sqlite3_vtab_cursor base{};
    const MemoryRows *rows = nullptr;
    qsizetype row = 0;
};

int Connect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **table, char **)
{
    // source must be column 8, that is kSourceColumn = kMemoryRowsColumns, so exactly eight
    // columns may come before it.
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(c0, c1, c2, c3, c4, c5, c6, c7, source HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
    *table = static_cast<sqlite3_vtab *>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*table)
        return SQLITE_NOMEM;
    **table = {};
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

// Only a plan that passes the rows (memory_rows(?)) is usable; the rows come
// in the order of their keys, so "ORDER BY rowid" needs no sorting.
int BestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.iColumn == kSourceColumn && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            // SQLITE_CONSTRAINT makes the planner drop this plan and try another, such as a
            // different join order in which the bound value is known.
            if (!constraint.usable)
                return SQLITE_CONSTRAINT;
            // argvIndex 1 hands the value to Filter as argv[0]. omit stops the engine from
            // checking source = ? itself: Column reads source as NULL, so that check would drop
            // every row.
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->estimatedCost = 1;
            // For example, "ORDER BY rowid" has nOrderBy 1, iColumn -1 and ascending order, so it
            // is consumed. "ORDER BY rowid DESC" or "ORDER BY c0" is still sorted by the engine.
            info->orderByConsumed =
                info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc;
            return SQLITE_OK;
        }
    }
    // Without the source value there is no plan, so "SELECT * FROM memory_rows" fails to prepare.
    return SQLITE_CONSTRAINT;
}

int Open(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    auto *opened = static_cast<Cursor *>(sqlite3_malloc(sizeof(Cursor)));
    if (!opened)
        return SQLITE_NOMEM;
    *opened = {};
    *cursor = &opened->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor *cursor)
{
    sqlite3_free(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor *base, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<Cursor *>(base);
    // A value that is not rows bound by the program reads as no rows.
    cursor->rows = argc == 1 ? static_cast<const MemoryRows *>(sqlite3_value_pointer(argv[0], kMemoryRowsPointerType))
                             : nullptr;
    // The same cursor can be filtered again, for instance as the inner side of a join, so it
    // starts over at row 0.
    cursor->row = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor *base)
{
    ++reinterpret_cast<Cursor *>(base)->row;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = reinterpret_cast<Cursor *>(base);
    // A null rows makes Eof true at once, so Column and Rowid run only with rows set and row below
    // RowCount.
    return !cursor->rows || cursor->row >= cursor->rows->RowCount();
}

int Column(sqlite3_vtab_cursor *base, sqlite3_context *context, int column)
{
    const auto *cursor = reinterpret_cast<Cursor *>(base);
    // For example, with ColumnCount 3 the columns c3 to c7 read as NULL, and so does source
    // (column 8).
    if (column >= cursor->rows->ColumnCount() || column >= kMemoryRowsColumns) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    if (cursor->rows->IsNumberColumn(column)) {
        sqlite3_result_int64(context, cursor->rows->Number(cursor->row, column));
        return SQLITE_OK;
    }
    // The same bytes as Statement::BindText binds.
    const QByteArray utf8 = cursor->rows->Text(cursor->row, column).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because utf8 is freed on return.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *rowid)
{
    const auto *cursor = reinterpret_cast<Cursor *>(base);
    *rowid = cursor->rows->Key(cursor->row);
    return SQLITE_OK;
}

sqlite3_module MakeModule()
{
    sqlite3_module module{};
    module.xConnect = Connect; // no xCreate: the table exists only as memory_rows(...)
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = Column;
    module.xRowid = Rowid;
    return module;
}

// Built once. The engine keeps this pointer for every connection it is registered on, so it lives
// for the whole program.
const sqlite3_module kModule = MakeModule();

} // namespace

void EnableMemoryRows(sqlite3 *db)
{
    // A later call on the same connection finds the name already listed and returns without
    // registering again.
    Statement registered(db, "SELECT 1 FROM pragma_module_list WHERE name = 'memory_rows'");
    if (registered.Step())
        return;
    if (sqlite3_create_module(db, "memory_rows", &kModule, nullptr) != SQLITE_OK)
        RaiseError(EngineMessage(db));
}

} // namespace platform::db
