/*
 * Holds the exact SQL for every object the program puts in a bank and checks an opened bank's
 * schema against it. The list builders feed bank creation and index building, and VerifyBankSchema
 * compares each sqlite_schema row with them by name, type and text. Triggers keep the question
 * count, the full-text index, the stale-key notes and the highest deleted rowid in step with
 * t_faq, so every statement that writes t_faq updates them. IndexedQuestion gives the search
 * triggers one shared expression, so insertion and deletion present the same text.
 */
#include "questionbank/store/bank_schema.h"

#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/lookup_index.h"

#include <QDir>
#include <algorithm>

namespace questionbank {

namespace {

QString Table(const char *sql)
{
    // Latin-1 suffices because these statements are plain ASCII.
    return QString::fromLatin1(sql);
}

} // namespace

QString IndexedQuestion(const char *row)
{
    // For "new" this gives lower(new.question) || char(1, 1): the question in lower case with two
    // U+0001 characters after it; lower() does the case folding, as the tokenizer is set
    // case-sensitive.
    return QStringLiteral("lower(%1.question) || char(1, 1)").arg(QLatin1String(row));
}

QList<SchemaObject> BankTables()
{
    const QString table = QStringLiteral("table");
    const QString trigger = QStringLiteral("trigger");
    // The count row for t_faq is not made here; bank creation inserts it with n = 0 so the count
    // triggers' UPDATE has a row to change.
    return {
        {table, QStringLiteral("t_faq"), Table("CREATE TABLE t_faq(question TEXT, answer TEXT)")},
        // The row count kept by triggers, so that counting the questions does
        // not read the whole table (a plain count(*) reads every page).
        {table, QStringLiteral("orvalin_count"),
         Table("CREATE TABLE orvalin_count(tbl TEXT PRIMARY KEY, n INTEGER NOT NULL)")},
        {trigger, QStringLiteral("t_faq_count_insert"),
         Table("CREATE TRIGGER t_faq_count_insert AFTER INSERT ON t_faq"
               " BEGIN UPDATE orvalin_count SET n = n + 1 WHERE tbl = 't_faq'; END")},
        {trigger, QStringLiteral("t_faq_count_delete"),
         Table("CREATE TRIGGER t_faq_count_delete AFTER DELETE ON t_faq"
               " BEGIN UPDATE orvalin_count SET n = n - 1 WHERE tbl = 't_faq'; END")},
        {table, QStringLiteral("orvalin_access"),
         Table("CREATE TABLE orvalin_access(salt BLOB NOT NULL, digest BLOB NOT NULL)")},
    };
}

QList<SchemaObject> SearchIndexObjects()
{
    const QString insertNew =
        QStringLiteral("INSERT INTO faq_search(rowid, question) VALUES (new.rowid, %1);")
            .arg(IndexedQuestion("new"));
    // FTS5's 'delete' command on a contentless table removes an entry only when given the rowid
    // together with the text it was indexed with.
    const QString deleteOld = QStringLiteral("INSERT INTO faq_search(faq_search, rowid, question) "
                                             "VALUES ('delete', old.rowid, %1);")
                                  .arg(IndexedQuestion("old"));
    const QString table = QStringLiteral("table");
    const QString trigger = QStringLiteral("trigger");
    // The update trigger fires only when question changes and replaces the entry by a delete
    // followed by an insert.
    return {
        // Contentless: only the index is stored, the texts stay in t_faq.
        {table, QStringLiteral("faq_search"),
         QStringLiteral("CREATE VIRTUAL TABLE faq_search USING fts5("
                        "question, content='', tokenize='trigram case_sensitive 1')")},
        {table, QStringLiteral("faq_search_terms"),
         QStringLiteral("CREATE VIRTUAL TABLE faq_search_terms USING fts5vocab(faq_search, instance)")},
        {trigger, QStringLiteral("faq_search_ai"),
         QStringLiteral("CREATE TRIGGER faq_search_ai AFTER INSERT ON t_faq BEGIN %1 END").arg(insertNew)},
        {trigger, QStringLiteral("faq_search_ad"),
         QStringLiteral("CREATE TRIGGER faq_search_ad AFTER DELETE ON t_faq BEGIN %1 END").arg(deleteOld)},
        {trigger, QStringLiteral("faq_search_au"),
         QStringLiteral("CREATE TRIGGER faq_search_au AFTER UPDATE OF question ON t_faq BEGIN %1 %2 END")
             .arg(deleteOld, insertNew)},
    };
}

QList<SchemaObject> KeyIndexObjects()
{
    const QString table = QStringLiteral("table");
    const QString trigger = QStringLiteral("trigger");
    // New or changed rows are noted in faq_key_stale rather than given a key, since SQL alone
    // cannot compute it; INSERT OR IGNORE keeps one note per rowid.
    return {
        {table, QStringLiteral("faq_key"),
         Table("CREATE TABLE faq_key(id INTEGER PRIMARY KEY, key INTEGER NOT NULL)")},
        {QStringLiteral("index"), QStringLiteral("faq_key_by_key"), Table("CREATE INDEX faq_key_by_key ON faq_key(key)")},
        {table, QStringLiteral("faq_key_stale"), Table("CREATE TABLE faq_key_stale(id INTEGER PRIMARY KEY)")},
        // Plain SQL: the keys themselves need this program, which stores
        // them for the noted rows (key_index.h).
        {trigger, QStringLiteral("faq_key_ai"),
         Table("CREATE TRIGGER faq_key_ai AFTER INSERT ON t_faq BEGIN "
               "INSERT OR IGNORE INTO faq_key_stale(id) VALUES (new.rowid); END")},
        {trigger, QStringLiteral("faq_key_ad"),
         Table("CREATE TRIGGER faq_key_ad AFTER DELETE ON t_faq BEGIN "
               "DELETE FROM faq_key WHERE id = old.rowid; END")},
        // Any update, its rowid's too, leaves the row to be keyed again.
        {trigger, QStringLiteral("faq_key_au"),
         Table("CREATE TRIGGER faq_key_au AFTER UPDATE ON t_faq BEGIN "
               "DELETE FROM faq_key WHERE id = old.rowid; "
               "INSERT OR IGNORE INTO faq_key_stale(id) VALUES (new.rowid); END")},
    };
}

QList<SchemaObject> RowMarkObjects()
{
    // The trigger only ever raises n: deleting rowids 7 then 3 leaves 7. Its UPDATE changes
    // nothing while the table is empty.
    return {
        {QStringLiteral("table"), QStringLiteral("orvalin_rowid_mark"),
         Table("CREATE TABLE orvalin_rowid_mark(n INTEGER NOT NULL)")},
        // Plain SQL, so that rows deleted by any program are followed too.
        {QStringLiteral("trigger"), QStringLiteral("t_faq_rowid_mark"),
         Table("CREATE TRIGGER t_faq_rowid_mark AFTER DELETE ON t_faq BEGIN "
               "UPDATE orvalin_rowid_mark SET n = old.rowid WHERE n < old.rowid; END")},
    };
}

void VerifyBankSchema(platform::db::Connection &connection)
{
    const QString &path = connection.Path();
    // Built from the same functions creation uses, so a bank this program made matches byte for
    // byte.
    const QList<SchemaObject> known = BankTables() + SearchIndexObjects() + KeyIndexObjects() + RowMarkObjects();
    const QStringList lookup = LookupSchemaStatements(); // the lookup index's objects, by their text
    platform::db::Statement schema(connection, QStringLiteral("SELECT type, name, sql FROM sqlite_schema"));
    while (schema.Step()) {
        const QString type = schema.ColumnText(0);
        const QString name = schema.ColumnText(1);
        const QString sql = schema.ColumnText(2);
        // Names are matched without regard to case, as the engine treats them, so a changed case
        // cannot slip an object past its known text.
        auto ours = std::find_if(known.begin(), known.end(), [&](const SchemaObject &object) {
            return object.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // An object is accepted in one of three ways: a known name with matching type and text, a
        // text equal to one of the lookup index's statements, or a plain table or index.
        bool accepted;
        // A known name must also have the exact type and text, so a view named t_faq fails on its
        // type alone.
        if (ours != known.end())
            accepted = ours->type == type && ours->sql == sql;
        else if (lookup.contains(sql))
            accepted = true;
        else // plain tables and indexes run no code of their own (the index's shadow tables among them)
            accepted = (type == QLatin1String("table") || type == QLatin1String("index"))
                       && !sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
        // The first unaccepted object stops the walk with an error naming it; listed objects that
        // are absent never come up in this loop.
        if (!accepted)
            platform::RaiseError(QStringLiteral("题库 %1 里的 %2 不是本程序建立的，为了不让它改动题目，程序没有打开这个题库；"
                                                "请换回本程序的题库文件，然后重新启动。")
                                     .arg(QDir::toNativeSeparators(path), name));
    }
}

} // namespace questionbank
