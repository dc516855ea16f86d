#pragma once

// Cleaning a bank: rows that repeat an earlier row exactly (same question,
// same answer) and rows whose question is empty, which no search can find.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct UntidyRows {
    QList<qint64> duplicates;     // rowids; the first of each group of equal rows stays
    QList<qint64> emptyQuestions; // rowids of rows whose question is empty
    // Every rowid to remove, each once, in rowid order.
    QList<qint64> All() const;
};

UntidyRows FindUntidyRows(platform::db::Connection &connection);

// Deletes the rows `ids` in one transaction: all of them or none.
void RemoveRows(platform::db::Connection &connection, const QList<qint64> &ids);

// Copies the bank file at `path` as it lies on the disk to a new file beside
// it ("faq.db.bak", or "faq.db.bak2", ... when that name is taken; an
// existing file is never replaced), flushed to the disk, and returns its
// path. Raises platform::Error when the copy cannot be made. Call it while
// no connection of this process has the bank open: on POSIX, closing the
// copy's descriptor of that file would drop the engine's locks on it.
QString WriteBackupCopy(const QString &path);

} // namespace questionbank
