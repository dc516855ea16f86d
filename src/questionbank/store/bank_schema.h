#pragma once

// Every schema object this program creates in a bank, with the exact SQL
// text it creates it by. Bank creation and the search index build from this
// list, and the opening accepts a bank only when each of these objects it
// holds has exactly this text: a crafted bank cannot put its own view or
// trigger in their place and run its SQL on the user's data. A feature that
// adds schema objects of its own adds them here.

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct SchemaObject {
    QString type; // "table", "index" or "trigger", as sqlite_schema names them
    QString name;
    QString sql;  // as sqlite_schema keeps it
};

// The text the search index keeps for the row `row` ("new", "old" or a
// table name): the triggers and the first fill must agree byte for byte, as
// the index keeps no copy of it and a deletion has to present it again.
QString IndexedQuestion(const char *row);

// The tables and the count triggers every bank holds.
QList<SchemaObject> BankTables();
// The search index: its full-text table, its terms view and its triggers.
QList<SchemaObject> SearchIndexObjects();
// The key index (key_index.h): the rows' keys, their index, the noted rows
// and the triggers that keep them.
QList<SchemaObject> KeyIndexObjects();

// The row mark (row_numbering.h): the largest rowid of t_faq deleted so far
// and the trigger that keeps it.
QList<SchemaObject> RowMarkObjects();

// Raises platform::Error naming the bank when the bank `connection` has open
// holds an object of the lists above with another type or text, or any
// trigger, view or virtual table the program does not create. Objects of the lists that are missing are left to
// the other checks (the access check needs its table, the index is built
// when missing). Reads only the schema.
void VerifyBankSchema(platform::db::Connection &connection);

} // namespace questionbank
