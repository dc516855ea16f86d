#include "questionbank/store/duplicate_rows.h"

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/db/read_snapshot.h"
#include "platform/db/statement.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/row_key.h"

#include <QHash>
#include <algorithm>

namespace questionbank {

namespace {

using platform::db::Statement;

// The rows still to look up, as the engine would hold them: UTF-8 (a bound
// text is stored as its UTF-8, every character, NUL included, kept) with
// their keys.
struct WantedRows {
    QList<QByteArray> questions;
    QList<QByteArray> answers;
    QMultiHash<qint64, qsizetype> byKey; // key -> index into `rows`

    // Whether the row at `index` holds exactly these texts. A bank row held
    // as anything but two texts matches nothing, as with the engine's "=".
    bool Holds(qsizetype index, QByteArrayView question, QByteArrayView answer) const
    {
        return questions.at(index) == question && answers.at(index) == answer;
    }
};

// The rows as the engine would hold them, each once: a row that repeats an
// earlier row of the batch is marked at once and needs no lookup.
WantedRows Wanted(const QList<QuestionRow> &rows, QList<bool> &marks)
{
    WantedRows wanted;
    wanted.questions.resize(rows.size());
    wanted.answers.resize(rows.size());
    wanted.byKey.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QByteArray question = rows.at(i).question.toUtf8();
        QByteArray answer = rows.at(i).answer.toUtf8();
        const qint64 key = RowKey(question, answer);
        const auto [first, last] = wanted.byKey.equal_range(key);
        marks[i] = std::any_of(first, last, [&](qsizetype earlier) { return wanted.Holds(earlier, question, answer); });
        if (marks.at(i))
            continue;
        wanted.questions[i] = std::move(question);
        wanted.answers[i] = std::move(answer);
        wanted.byKey.insert(key, i);
    }
    return wanted;
}

// Marks the wanted rows that a row read by `rows` (question and answer as
// its first two columns, keyed as it is read) holds.
void MarkHeldByReadRows(Statement &rows, const WantedRows &wanted, QList<bool> &marks)
{
    while (rows.Step()) {
        if (!rows.ColumnIsText(0) || !rows.ColumnIsText(1))
            continue;
        const QByteArrayView question = rows.ColumnUtf8(0);
        const QByteArrayView answer = rows.ColumnUtf8(1);
        const auto [first, last] = wanted.byKey.equal_range(RowKey(question, answer));
        for (auto it = first; it != last; ++it) {
            if (wanted.Holds(*it, question, answer))
                marks[*it] = true;
        }
    }
}

// The wanted keys, each once, rising: memory_rows with the key in c0.
class KeyList : public platform::db::MemoryRows {
public:
    explicit KeyList(QList<qint64> keys) : keys_(std::move(keys)) {}
    qsizetype RowCount() const override { return keys_.size(); }
    int ColumnCount() const override { return 1; }
    QString Text(qsizetype, int) const override { return {}; }
    bool IsNumberColumn(int) const override { return true; }
    qint64 Number(qsizetype row, int) const override { return keys_.at(row); }

private:
    QList<qint64> keys_;
};

// The rows under the wanted keys, read by one statement (in rising key
// order, so that the index is read front to back), compared with the rows
// wanting them.
void MarkHeldByKey(sqlite3 *db, const WantedRows &wanted, QList<bool> &marks)
{
    QList<qint64> keys = wanted.byKey.uniqueKeys();
    std::sort(keys.begin(), keys.end());
    const KeyList list(std::move(keys));
    platform::db::EnableMemoryRows(db);
    Statement held(db, "SELECT t.question, t.answer FROM memory_rows(?) AS m CROSS JOIN faq_key AS k "
                       "CROSS JOIN t_faq AS t WHERE k.key = m.c0 AND t.rowid = k.id");
    held.BindRows(1, list);
    MarkHeldByReadRows(held, wanted, marks);
}

} // namespace

QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    return MarkDuplicates(connection, rows, DuplicateLookup::Key);
}

QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows,
                           DuplicateLookup lookup)
{
    QList<bool> marks(rows.size(), false);
    if (rows.isEmpty())
        return marks;
    const WantedRows wanted = Wanted(rows, marks);
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();
    // One read of the bank: the index builder's thread moving rows from the
    // noted ones to the keyed ones cannot slip a row between the two reads.
    const platform::db::ReadSnapshot snapshot(db, "duplicates");
    if (lookup == DuplicateLookup::Key && HasKeyIndex(connection)) {
        MarkHeldByKey(db, wanted, marks);
        Statement noted(db, "SELECT t.question, t.answer FROM faq_key_stale AS s CROSS JOIN t_faq AS t "
                            "WHERE t.rowid = s.id");
        MarkHeldByReadRows(noted, wanted, marks);
    } else {
        Statement every(db, "SELECT question, answer FROM t_faq");
        MarkHeldByReadRows(every, wanted, marks);
    }
    return marks;
}

int CountMarked(const QList<bool> &marks)
{
    return int(std::count(marks.cbegin(), marks.cend(), true));
}

QList<QuestionRow> WithoutMarked(const QList<QuestionRow> &rows, const QList<bool> &marks)
{
    QList<QuestionRow> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!marks.value(i))
            kept.append(rows.at(i));
    }
    return kept;
}

} // namespace questionbank
