#include "questionbank/store/duplicate_rows.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/store/search_index.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace questionbank {

// Rows as keys of a hash set (found by argument-dependent lookup).
size_t qHash(const QuestionRow &row, size_t seed = 0)
{
    return qHashMulti(seed, row.question, row.answer);
}

namespace {

// Above this many rows one pass over the bank costs less than a query each.
constexpr qsizetype kIndexLookupLimit = 200;

// The search index holds lower(question) followed by two U+0001 fillers, so
// the whole question with its fillers, as one phrase, finds the rows whose
// question ends in it; comparing the texts then keeps the exact ones. An
// empty question leaves too short a phrase for the index and is compared by
// a scan of the rows whose question is empty.
const QString kIndexLookup = QStringLiteral(
    "SELECT 1 AS found FROM t_faq WHERE rowid IN ("
    "SELECT rowid FROM faq_search WHERE faq_search MATCH "
    "'\"' || replace(lower(?1) || char(1, 1), '\"', '\"\"') || '\"') "
    "AND question = ?1 AND answer = ?2 LIMIT 1");
const QString kEmptyQuestionLookup = QStringLiteral(
    "SELECT 1 AS found FROM t_faq WHERE question = '' AND answer = ?1 LIMIT 1");
// The index's phrase syntax ends at a NUL character, so a question holding
// one is compared row by row instead.
const QString kPlainLookup = QStringLiteral(
    "SELECT 1 AS found FROM t_faq WHERE question = ?1 AND answer = ?2 LIMIT 1");

// The three lookups, each prepared when first needed and then run again
// for the next rows.
class HeldRows {
public:
    explicit HeldRows(platform::db::Connection &connection) : connection_(connection) {}

    bool Holds(const QuestionRow &row)
    {
        if (row.question.isEmpty()) {
            platform::db::Statement &lookup = Prepared(emptyQuestion_, kEmptyQuestionLookup);
            lookup.BindText(1, row.answer);
            return Found(lookup);
        }
        platform::db::Statement &lookup = row.question.contains(QChar(0)) ? Prepared(plain_, kPlainLookup)
                                                                          : Prepared(indexed_, kIndexLookup);
        lookup.BindText(1, row.question);
        lookup.BindText(2, row.answer);
        return Found(lookup);
    }

private:
    platform::db::Statement &Prepared(std::optional<platform::db::Statement> &lookup, const QString &sql)
    {
        if (!lookup)
            lookup.emplace(connection_, sql);
        return *lookup;
    }
    static bool Found(platform::db::Statement &lookup)
    {
        const bool found = lookup.Step();
        lookup.Reset();
        return found;
    }

    platform::db::Connection &connection_;
    std::optional<platform::db::Statement> emptyQuestion_;
    std::optional<platform::db::Statement> plain_;
    std::optional<platform::db::Statement> indexed_;
};

// One pass over t_faq compares each bank row with the incoming rows through
// a hash of their texts. The texts are compared as the UTF-8 bytes the engine
// holds (a bound text is stored as its UTF-8), so every character, NUL
// included, counts, and a row the bank holds as anything but two texts
// matches nothing, as with the engine's own "=".
QSet<qsizetype> HeldByScan(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    QList<QByteArray> questions, answers;
    questions.reserve(rows.size());
    answers.reserve(rows.size());
    QMultiHash<size_t, qsizetype> byHash;
    byHash.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        questions.append(rows.at(i).question.toUtf8());
        answers.append(rows.at(i).answer.toUtf8());
        byHash.insert(qHashMulti(0, QByteArrayView(questions.back()), QByteArrayView(answers.back())), i);
    }

    QSet<qsizetype> held;
    platform::db::Statement scan(connection, QStringLiteral("SELECT question, answer FROM t_faq"));
    while (scan.Step()) {
        if (!scan.ColumnIsText(0) || !scan.ColumnIsText(1))
            continue;
        const QByteArrayView question = scan.ColumnUtf8(0);
        const QByteArrayView answer = scan.ColumnUtf8(1);
        const auto [first, last] = byHash.equal_range(qHashMulti(0, question, answer));
        for (auto it = first; it != last; ++it) {
            if (questions.at(*it) == question && answers.at(*it) == answer)
                held.insert(*it);
        }
    }
    return held;
}

} // namespace

QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    const bool indexed = rows.size() <= kIndexLookupLimit && HasSearchIndex(connection);
    return MarkDuplicates(connection, rows, indexed ? DuplicateLookup::Index : DuplicateLookup::Scan);
}

QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows,
                           DuplicateLookup lookup)
{
    QList<bool> marks(rows.size(), false);
    if (rows.isEmpty())
        return marks;
    // Repeats inside the batch first: they need no lookup.
    QSet<QuestionRow> seen;
    seen.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (seen.contains(rows.at(i)))
            marks[i] = true;
        else
            seen.insert(rows.at(i));
    }
    if (lookup == DuplicateLookup::Scan) {
        const QSet<qsizetype> held = HeldByScan(connection, rows);
        for (qsizetype i : held)
            marks[i] = true;
    } else {
        HeldRows held(connection);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!marks.at(i) && held.Holds(rows.at(i)))
                marks[i] = true;
        }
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
