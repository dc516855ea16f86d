#pragma once

#include "questionbank/store/bank_access.h"

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct QuestionRow {
    QString question;
    QString answer;
    bool operator==(const QuestionRow &) const = default;
};

// Makes a new bank at `path` (which must not exist) holding `rows`, protected
// by `password`, and leaves it with the disguise header at rest.
void CreateBank(const QString &path, const QList<QuestionRow> &rows, const QString &password);

// Opens `connection` on the bank at `path` the way the program does at
// start-up: Jet signature written in place, connection opened, disguise
// header written back while it stays open. A bank that does not open keeps
// every byte.
void OpenBank(platform::db::Connection &connection, const QString &path, const QString &password);

// Every row of t_faq, in the engine's order.
QList<QuestionRow> ReadAllRows(platform::db::Connection &connection);

} // namespace questionbank
