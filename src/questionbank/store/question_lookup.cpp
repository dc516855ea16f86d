#include "questionbank/store/question_lookup.h"

#include "platform/db/connection.h"
#include "platform/db/read_snapshot.h"
#include "platform/db/statement.h"
#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"
#include "questionbank/store/lookup_index.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <optional>
#include <sqlite3.h>

namespace questionbank {

namespace {

using platform::db::Statement;

// Only the start of a very long text is looked up (a whole page pasted):
// the cost of a lookup grows with the length of the text.
constexpr qsizetype kLongestQuery = 160;
// At most this many rows are read for any one index query, so that a very
// common pair or a one-character query costs the same in any bank.
constexpr int kRowsPerQuery = 2000;
// Pairs found in more rows than this say little about a question and are
// passed over while others are there.
constexpr int kCommonPairRows = 5000;
// The approximate matches compared character by character: the rows sharing
// the most pairs with the query.
constexpr int kCloseCandidates = 64;
// At most this many pairs of a long query are looked up.
constexpr qsizetype kMostPairs = 32;
// Runs of initials shorter than this would match too many questions.
constexpr qsizetype kShortestInitialsRun = 3;

struct Scored {
    qint64 id;
    double score;
};

QString Quoted(const QString &term)
{
    QString quoted = term;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QList<qint64> MatchingRows(sqlite3 *db, const char *table, const QString &match, int limit)
{
    Statement select(db, QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? LIMIT ?")
                             .arg(QLatin1String(table)));
    select.BindText(1, match);
    select.Bind(2, limit);
    QList<qint64> ids;
    while (select.Step())
        ids.append(select.ColumnInt(0));
    return ids;
}

QString AllOf(const QStringList &terms)
{
    QStringList quoted;
    for (const QString &term : terms)
        quoted.append(Quoted(term));
    return quoted.join(QLatin1String(" AND "));
}

class FoldedRows {
public:
    explicit FoldedRows(sqlite3 *db) : select_(db, "SELECT folded, initials FROM faq_lookup WHERE id = ?") {}
    // The folded text and initials of row `id`; false when the index has none.
    bool Read(qint64 id, QString &folded, QString &initials)
    {
        select_.Reset();
        select_.Bind(1, id);
        if (!select_.Step())
            return false;
        folded = select_.ColumnText(0);
        initials = select_.ColumnText(1);
        return true;
    }

private:
    Statement select_;
};

// The pairs of a long query that are looked up: all of a short one, an even
// spread of a long one (a question with answer options after it), so that
// the cost stays bounded while every part of the text has its say.
QStringList LookedUpPairs(const QStringList &pairs)
{
    if (pairs.size() <= kMostPairs)
        return pairs;
    QStringList spread;
    for (qsizetype i = 0; i < kMostPairs; ++i)
        spread.append(pairs.at(i * (pairs.size() - 1) / (kMostPairs - 1)));
    return spread;
}

// The rows of the index holding each looked-up pair of the query, each pair
// read once for both the exact and the approximate matches.
struct PairRows {
    QStringList pairs;           // the pairs looked up
    QList<QList<qint64>> rare;   // the rows of each pair found in at most kCommonPairRows rows
    QList<QList<qint64>> common; // the first rows of each pair found in more
};

PairRows ReadPairRows(sqlite3 *db, const QString &query)
{
    PairRows rows;
    rows.pairs = LookedUpPairs(QueryPairs(query));
    Statement select(db, "SELECT rowid FROM faq_lookup_pairs WHERE faq_lookup_pairs MATCH ? LIMIT ?");
    for (const QString &pair : rows.pairs) {
        select.Reset();
        select.BindText(1, Quoted(pair));
        select.Bind(2, kCommonPairRows + 1);
        QList<qint64> ids;
        while (select.Step())
            ids.append(select.ColumnInt(0));
        if (ids.size() > kCommonPairRows)
            rows.common.append(std::move(ids));
        else
            rows.rare.append(std::move(ids));
    }
    return rows;
}

// The rows holding every rare pair, ascending; nothing when there is no rare
// pair or more than kRowsPerQuery rows hold them all.
std::optional<QList<qint64>> RowsHoldingAllRarePairs(const PairRows &rows)
{
    if (rows.rare.isEmpty())
        return std::nullopt;
    const auto shortest = std::min_element(rows.rare.cbegin(), rows.rare.cend(),
                                           [](const auto &a, const auto &b) { return a.size() < b.size(); });
    QList<qint64> held = *shortest;
    std::sort(held.begin(), held.end());
    for (const QList<qint64> &ids : rows.rare) {
        if (&ids == &*shortest)
            continue;
        QList<qint64> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QList<qint64> both;
        std::set_intersection(held.cbegin(), held.cend(), sorted.cbegin(), sorted.cend(), std::back_inserter(both));
        held = std::move(both);
    }
    if (held.size() > kRowsPerQuery)
        return std::nullopt;
    return held;
}

// Questions holding the whole query: the rows holding all its looked-up
// pairs (or, for one character, the terms that begin with it), then checked.
void AddExactMatches(sqlite3 *db, const QString &query, const PairRows &pairRows, QHash<qint64, double> &found)
{
    QList<qint64> candidates;
    if (!pairRows.pairs.isEmpty()) {
        if (std::optional<QList<qint64>> held = RowsHoldingAllRarePairs(pairRows))
            candidates = std::move(*held);
        else
            candidates = MatchingRows(db, "faq_lookup_pairs", AllOf(pairRows.pairs), kRowsPerQuery);
    } else {
        const QStringList single = IndexTerms(query);
        if (single.isEmpty())
            return; // nothing but symbols
        candidates = MatchingRows(db, "faq_lookup_pairs", Quoted(single.front()) + QLatin1Char('*'), kRowsPerQuery);
    }
    FoldedRows rows(db);
    QString folded, initials;
    for (qint64 id : candidates) {
        if (rows.Read(id, folded, initials) && folded.contains(query))
            found.insert(id, ExactScore(query.size(), folded.size()));
    }
}

// Questions whose initials hold the run of letters typed.
void AddInitialsMatches(sqlite3 *db, const QString &query, QHash<qint64, double> &found)
{
    if (!IsInitialsRun(query) || query.size() < kShortestInitialsRun)
        return;
    QStringList trigrams;
    for (qsizetype i = 0; i + 3 <= query.size(); ++i)
        trigrams.append(query.mid(i, 3));
    FoldedRows rows(db);
    QString folded, initials;
    for (qint64 id : MatchingRows(db, "faq_lookup_initials", AllOf(trigrams), kRowsPerQuery)) {
        if (!found.contains(id) && rows.Read(id, folded, initials) && initials.contains(query))
            found.insert(id, InitialsScore(query.size(), folded.size()));
    }
}

// Approximate matches: the rows sharing the most looked-up pairs with the
// query, scored by aligning their folded text with it.
void AddCloseMatches(sqlite3 *db, const QString &query, const PairRows &pairRows, TextOrigin origin,
                     QHash<qint64, double> &found)
{
    QHash<qint64, int> shared;
    for (const QList<qint64> &ids : pairRows.rare)
        for (qint64 id : ids)
            ++shared[id];
    if (shared.isEmpty()) {
        // Every pair is common: their first rows are better than nothing.
        for (const QList<qint64> &ids : pairRows.common)
            for (qint64 id : ids.mid(0, kRowsPerQuery))
                ++shared[id];
    }
    std::vector<std::pair<int, qint64>> ranked; // (pairs shared, id)
    ranked.reserve(size_t(shared.size()));
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        if (!found.contains(it.key()))
            ranked.emplace_back(it.value(), it.key());
    const size_t keep = std::min(ranked.size(), size_t(kCloseCandidates));
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(keep), ranked.end(),
                      [](const auto &a, const auto &b) {
                          return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    FoldedRows rows(db);
    QString folded, initials;
    for (size_t i = 0; i < keep; ++i) {
        const qint64 id = ranked[i].second;
        if (!rows.Read(id, folded, initials))
            continue;
        if (const std::optional<double> score = ScoreQuestion(query, folded, origin))
            found.insert(id, *score);
    }
}

// Without an index (a bank that could not be given one), every question is
// folded and scored.
void ScoreEveryRow(sqlite3 *db, const QString &query, TextOrigin origin, QHash<qint64, double> &found)
{
    Statement select(db, "SELECT rowid, question FROM t_faq");
    while (select.Step()) {
        const QString folded = FoldText(select.ColumnText(1));
        std::optional<double> score = ScoreQuestion(query, folded, origin);
        if (!score && IsInitialsRun(query) && query.size() >= kShortestInitialsRun
            && PinyinInitials(folded).contains(query))
            score = InitialsScore(query.size(), folded.size());
        if (score)
            found.insert(select.ColumnInt(0), *score);
    }
}

QList<LookupHit> BestHits(sqlite3 *db, const QHash<qint64, double> &found, int limit)
{
    std::vector<Scored> scored;
    scored.reserve(size_t(found.size()));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        scored.push_back({it.key(), it.value()});
    const size_t keep = std::min(scored.size(), size_t(std::max(limit, 0)));
    std::partial_sort(scored.begin(), scored.begin() + qsizetype(keep), scored.end(),
                      [](const Scored &a, const Scored &b) {
                          return a.score != b.score ? a.score > b.score : a.id < b.id;
                      });
    Statement select(db, "SELECT question, answer FROM t_faq WHERE rowid = ?");
    QList<LookupHit> hits;
    for (size_t i = 0; i < keep; ++i) {
        select.Reset();
        select.Bind(1, scored[i].id);
        if (select.Step())
            hits.append({scored[i].id, select.ColumnText(0), select.ColumnText(1), scored[i].score});
    }
    return hits;
}

} // namespace

QList<LookupHit> LookUpQuestions(platform::db::Connection &connection, const QString &text, int limit,
                                 TextOrigin origin)
{
    const QString query = FoldText(text).left(kLongestQuery);
    if (query.isEmpty() || limit <= 0)
        return {};
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();

    QHash<qint64, double> found;
    // A bank being indexed for the first time is looked up in the rows
    // indexed so far; the rest join as the build goes on. A bank opened
    // read-only cannot bring its index up to date: while the index is behind
    // the table, every row is compared.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!HasLookupIndex(connection) || (!CatchUpLookupIndex(connection) && readOnly)) {
        ScoreEveryRow(db, query, origin, found);
        return BestHits(db, found, limit);
    }
    // Every statement of the lookup reads one snapshot of the bank.
    const platform::db::ReadSnapshot snapshot(db, "lookup_read");
    const PairRows pairRows = ReadPairRows(db, query);
    AddExactMatches(db, query, pairRows, found);
    if (found.size() < limit)
        AddInitialsMatches(db, query, found);
    if (found.size() < limit)
        AddCloseMatches(db, query, pairRows, origin, found);
    return BestHits(db, found, limit);
}

} // namespace questionbank
