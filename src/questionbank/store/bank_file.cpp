#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_lines.h"

#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_inspection.h"
#include "questionbank/store/bank_schema.h"
#include "questionbank/store/header_writer.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/row_numbering.h"
#include "questionbank/store/search_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace questionbank {

void CreateBank(const QString &path, const QList<QuestionRow> &rows, const QString &password)
{
    if (QFileInfo::exists(path))
        platform::RaiseError(QStringLiteral("%1 已经存在，程序不会覆盖它；请换一个文件名。").arg(path));
    try {
        {
            platform::db::Connection connection;
            platform::db::OpenRules rules;
            rules.vfs = BankVfsName();
            rules.create = true;
            connection.SetOpenRules(rules);
            connection.SetDatabase(path, password);
            platform::db::AllOrNothing(connection, "create_bank", [&] {
                for (const SchemaObject &object : BankTables())
                    platform::db::Statement(connection, object.sql).Run();
                platform::db::Statement(connection, QStringLiteral("INSERT INTO orvalin_count(tbl, n) VALUES('t_faq', 0)"))
                    .Run();
                WriteAccessRecord(connection, password);
                platform::db::Statement insert(connection,
                                               QStringLiteral("INSERT INTO t_faq(question, answer) VALUES(?, ?)"));
                for (const QuestionRow &row : rows) {
                    insert.BindText(1, row.question);
                    insert.BindText(2, row.answer);
                    insert.Run();
                    insert.Reset();
                }
                CreateSearchIndex(connection); // without it, searches scan the table
                CreateLookupIndex(connection); // without it, lookups compare every row
                CreateKeyIndex(connection);    // without it, duplicate checks compare every row
                EnsureRowMark(connection);     // a deleted row's number is never handed out again
            });
        }
        DisguiseDbHeader(path);
    } catch (...) {
        // A bank that was not made whole is not left behind: the name stays
        // free for the next attempt, and nothing half made is ever opened.
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path);
        throw;
    }
}

void OpenBank(platform::db::Connection &connection, const QString &path, const QString &password)
{
    connection.SetConnected(false);
    const HeaderForm before = ReadHeaderForm(path);
    RestoreDbHeader(path);
    try {
        PointAtBank(connection, path, password);
        connection.SetConnected(true);
        // The engine opens a bank whose end is missing and fails only when
        // it reaches the missing pages.
        if (IsCutShort(path)) {
            connection.SetConnected(false);
            platform::RaiseError(QStringLiteral("题库 %1 已损坏（%2），程序没有打开它；请换用这个题库的备份。")
                                     .arg(QDir::toNativeSeparators(path), CutShortDamage()));
        }
    } catch (const platform::Error &) {
        PutBackHeader(path, before);
        throw;
    }
    DisguiseDbHeader(path);
}

QList<QuestionRow> ReadAllRows(platform::db::Connection &connection)
{
    platform::db::Statement select(connection, QStringLiteral("select question, answer from t_faq"));
    QList<QuestionRow> rows;
    while (select.Step())
        rows.append({select.ColumnText(0), select.ColumnText(1)});
    return rows;
}

} // namespace questionbank
