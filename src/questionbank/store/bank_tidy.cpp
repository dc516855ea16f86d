#include "questionbank/store/bank_tidy.h"

#include "platform/db/connection.h"
#include "platform/db/file_sync.h"
#include "platform/db/read_snapshot.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/row_key.h"
#include "questionbank/store/row_numbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace questionbank {

namespace {

using platform::db::Statement;

struct KeyedRow {
    qint64 key = 0;
    qint64 id = 0;
    auto operator<=>(const KeyedRow &) const = default;
};

// The rows read by `rows` (rowid, question, answer), keyed as they are read.
void AppendKeyedRows(Statement &rows, QList<KeyedRow> &keyed)
{
    while (rows.Step())
        keyed.append({RowKey(rows.ColumnUtf8(1), rows.ColumnUtf8(2)), rows.ColumnInt(0)});
}

// Every row that shares its key with another: through the key index, the
// keyed rows whose key is stored more than once and those under the keys of
// the rows not keyed yet, which are keyed here from their texts; without
// the index, every row keyed from its texts.
QList<KeyedRow> RowsSharingKeys(platform::db::Connection &connection)
{
    sqlite3 *db = connection.Handle();
    QList<KeyedRow> rows;
    if (HasKeyIndex(connection)) {
        // The grouping reads the index on the keys front to back, no sort.
        Statement shared(db, "SELECT key, id FROM faq_key WHERE key IN "
                             "(SELECT key FROM faq_key GROUP BY key HAVING count(*) > 1)");
        while (shared.Step())
            rows.append({shared.ColumnInt(0), shared.ColumnInt(1)});
        Statement notedRows(db, "SELECT t.rowid, t.question, t.answer FROM faq_key_stale AS s "
                                "CROSS JOIN t_faq AS t WHERE t.rowid = s.id");
        QList<KeyedRow> noted;
        AppendKeyedRows(notedRows, noted);
        Statement underKey(db, "SELECT id FROM faq_key WHERE key = ?");
        for (const KeyedRow &row : std::as_const(noted)) {
            underKey.Reset();
            underKey.Bind(1, row.key);
            while (underKey.Step())
                rows.append({row.key, underKey.ColumnInt(0)});
        }
        rows += noted;
    } else {
        Statement every(db, "SELECT rowid, question, answer FROM t_faq");
        AppendKeyedRows(every, rows);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A stored value as the engine compares it in a GROUP BY: its type and its
// bytes.
struct StoredValue {
    QByteArray type;
    QByteArray bytes;
    bool operator==(const StoredValue &) const = default;
};

struct StoredRow {
    StoredValue question;
    StoredValue answer;
    bool operator==(const StoredRow &) const = default;
};

// Of rows sharing one key (`ids` rising), those equal to an earlier one:
// the texts decide, the key only brought them together. Holds one row of
// each group at a time.
void AppendRepeats(Statement &read, const QList<qint64> &ids, QList<qint64> &repeats)
{
    QList<StoredRow> firsts;
    for (qint64 id : ids) {
        read.Reset();
        read.Bind(1, id);
        if (!read.Step())
            continue;
        const StoredRow row{{read.ColumnBlob(0), read.ColumnBlob(1)}, {read.ColumnBlob(2), read.ColumnBlob(3)}};
        if (firsts.contains(row))
            repeats.append(id);
        else
            firsts.append(row);
    }
}

QList<qint64> RepeatedRows(platform::db::Connection &connection)
{
    const QList<KeyedRow> sharing = RowsSharingKeys(connection);
    sqlite3 *db = connection.Handle();
    Statement read(db, "SELECT typeof(question), CAST(question AS BLOB), typeof(answer), CAST(answer AS BLOB) "
                       "FROM t_faq WHERE rowid = ?");
    QList<qint64> repeats;
    QList<qint64> ids;
    for (qsizetype i = 0; i < sharing.size();) {
        qsizetype end = i;
        ids.clear();
        for (; end < sharing.size() && sharing.at(end).key == sharing.at(i).key; ++end)
            ids.append(sharing.at(end).id);
        if (ids.size() > 1)
            AppendRepeats(read, ids, repeats);
        i = end;
    }
    std::sort(repeats.begin(), repeats.end());
    return repeats;
}

QList<qint64> EmptyQuestionRows(sqlite3 *db)
{
    Statement empty(db, "SELECT rowid FROM t_faq WHERE ifnull(question, '') = '' ORDER BY rowid");
    QList<qint64> ids;
    while (empty.Step())
        ids.append(empty.ColumnInt(0));
    return ids;
}

} // namespace

QList<qint64> UntidyRows::All() const
{
    QList<qint64> all = duplicates + emptyQuestions;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

UntidyRows FindUntidyRows(platform::db::Connection &connection)
{
    connection.EnsureOpen();
    UntidyRows rows;
    // One read of the bank, so that the index builder's thread keying rows
    // meanwhile cannot move a row out of sight.
    const platform::db::ReadSnapshot snapshot(connection.Handle(), "tidy_find");
    rows.duplicates = RepeatedRows(connection);
    rows.emptyQuestions = EmptyQuestionRows(connection.Handle());
    return rows;
}

void RemoveRows(platform::db::Connection &connection, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    QString list;
    for (qint64 id : ids)
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    platform::db::AllOrNothing(connection, "tidy", [&] {
        EnsureRowMark(connection); // the removed rows' numbers are not handed out again
        platform::db::Statement remove(
            connection, QStringLiteral("DELETE FROM t_faq WHERE rowid IN (SELECT value FROM json_each(?))"));
        remove.BindText(1, QLatin1Char('[') + list + QLatin1Char(']'));
        remove.Run();
    });
}

QString WriteBackupCopy(const QString &path)
{
    QString backup = path + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".bak") + QString::number(n);
    if (!QFile::copy(path, backup))
        platform::RaiseError(QStringLiteral("无法写入备份 %1").arg(QDir::toNativeSeparators(backup)));
    QFile written(backup);
    if (written.open(QIODevice::ReadWrite))
        platform::db::SyncFile(written);
    return backup;
}

} // namespace questionbank
