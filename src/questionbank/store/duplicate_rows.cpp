#include "questionbank/store/duplicate_rows.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/search_index.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace questionbank {

// Rows as keys of a hash set (found by argument-dependent lookup).
size_t qHash(const QuestionRow &row, size_t seed = 0)
{
    return qHashMulti(seed, row.question, row.answer);
}

namespace {

using platform::db::Query;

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
    "SELECT 1 AS found FROM t_faq WHERE question = '' AND answer = ? LIMIT 1");
// The index's phrase syntax ends at a NUL character, so a question holding
// one is compared row by row instead.
const QString kPlainLookup = QStringLiteral(
    "SELECT 1 AS found FROM t_faq WHERE question = ?1 AND answer = ?2 LIMIT 1");

bool BankHolds(Query &query, const QuestionRow &row)
{
    if (row.question.isEmpty())
        platform::db::RunQuerySequence(query, kEmptyQuestionLookup, {row.answer});
    else if (row.question.contains(QChar(0)))
        platform::db::RunQuerySequence(query, kPlainLookup, {row.question, row.answer});
    else
        platform::db::RunQuerySequence(query, kIndexLookup, {row.question, row.answer});
    const bool found = !query.Eof();
    query.SetActive(false);
    return found;
}

// The rows go into a temporary table with an index on the two texts; one
// pass over t_faq (forced to be the outer loop) then looks each bank row up
// in that index.
QSet<qsizetype> HeldByScan(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    const QString json = QuestionRowsAsJson(rows);

    Query query(connection);
    auto run = [&query](const QString &statement, const QVariantList &values = {}) {
        platform::db::RunCommandSequence(query, statement, values);
    };
    run(QStringLiteral("DROP TABLE IF EXISTS temp.orvalin_incoming"));
    run(QStringLiteral("CREATE TEMP TABLE orvalin_incoming(n INTEGER PRIMARY KEY, question TEXT, answer TEXT)"));
    QSet<qsizetype> held;
    try {
        run(QStringLiteral("INSERT INTO temp.orvalin_incoming(n, question, answer) "
                           "SELECT key, json_extract(value, '$[0]'), json_extract(value, '$[1]') "
                           "FROM json_each(?)"),
            {json});
        run(QStringLiteral("CREATE INDEX temp.orvalin_incoming_texts ON orvalin_incoming(question, answer)"));
        platform::db::RunQuerySequence(
            query, QStringLiteral("SELECT DISTINCT s.n AS n FROM t_faq f CROSS JOIN temp.orvalin_incoming s "
                                  "WHERE s.question = f.question AND s.answer = f.answer"));
        for (query.First(); !query.Eof(); query.Next())
            held.insert(query.FieldAsString(QStringLiteral("n")).toLongLong());
        query.SetActive(false);
    } catch (...) {
        query.SetActive(false);
        run(QStringLiteral("DROP TABLE IF EXISTS temp.orvalin_incoming"));
        throw;
    }
    run(QStringLiteral("DROP TABLE temp.orvalin_incoming"));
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
        Query query(connection);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!marks.at(i) && BankHolds(query, rows.at(i)))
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
