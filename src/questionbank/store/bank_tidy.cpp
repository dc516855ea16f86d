#include "questionbank/store/bank_tidy.h"

#include "platform/db/connection.h"
#include "platform/db/file_sync.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/batch_insert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace questionbank {

namespace {

QList<qint64> RowIds(platform::db::Connection &connection, const QString &sql)
{
    platform::db::Statement select(connection, sql);
    QList<qint64> ids;
    while (select.Step())
        ids.append(select.ColumnInt(0));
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
    UntidyRows rows;
    // Grouping sorts the bank once, where comparing every row with every
    // earlier one would grow with the square of its size.
    rows.duplicates = RowIds(
        connection, QStringLiteral("SELECT rowid AS id FROM t_faq WHERE rowid NOT IN "
                              "(SELECT min(rowid) FROM t_faq GROUP BY question, answer) ORDER BY rowid"));
    rows.emptyQuestions = RowIds(
        connection, QStringLiteral("SELECT rowid AS id FROM t_faq WHERE ifnull(question, '') = '' ORDER BY rowid"));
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
