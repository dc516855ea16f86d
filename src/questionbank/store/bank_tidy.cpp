#include "questionbank/store/bank_tidy.h"

#include "platform/db/connection.h"
#include "platform/db/file_sync.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/error.h"
#include "questionbank/store/batch_insert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace questionbank {

namespace {

using platform::db::Query;

QList<qint64> RowIds(Query &query, const QString &statement)
{
    platform::db::RunQuerySequence(query, statement);
    QList<qint64> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids.append(query.FieldAsString(QStringLiteral("id")).toLongLong());
    query.SetActive(false);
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
    Query query(connection);
    UntidyRows rows;
    // Grouping sorts the bank once, where comparing every row with every
    // earlier one would grow with the square of its size.
    rows.duplicates = RowIds(
        query, QStringLiteral("SELECT rowid AS id FROM t_faq WHERE rowid NOT IN "
                              "(SELECT min(rowid) FROM t_faq GROUP BY question, answer) ORDER BY rowid"));
    rows.emptyQuestions = RowIds(
        query, QStringLiteral("SELECT rowid AS id FROM t_faq WHERE ifnull(question, '') = '' ORDER BY rowid"));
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
        Query query(connection);
        platform::db::RunCommandSequence(
            query, QStringLiteral("DELETE FROM t_faq WHERE rowid IN (SELECT value FROM json_each(?))"),
            {QLatin1Char('[') + list + QLatin1Char(']')});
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
