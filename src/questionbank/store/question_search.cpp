#include "questionbank/store/question_search.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "questionbank/store/search_index.h"


namespace questionbank {

namespace {

using platform::db::Query;

// The index holds lower(question) followed by two U+0001 fillers, and
// lower() folds ASCII case exactly as LIKE does, so for a keyword without
// "%", "_" and U+0001 the index finds exactly the rows LIKE finds; rowid
// order makes the order the same too.

// Three characters or more: the keyword as one phrase of trigrams.
const QString kTrigramSearch = QStringLiteral(
    "SELECT question, answer, rowid FROM t_faq WHERE rowid IN ("
    "SELECT rowid FROM faq_search WHERE faq_search MATCH "
    "'\"' || replace(lower(?), '\"', '\"\"') || '\"') ORDER BY rowid");

// One or two characters: a trigram query finds nothing for them, but every
// occurrence starts a trigram (the fillers see to that at the end of a
// question), so the rows are those holding a term that begins with the
// keyword. U+10FFFF, a noncharacter, bounds the range of such terms.
const QString kTermRangeSearch = QStringLiteral(
    "SELECT question, answer, rowid FROM t_faq WHERE rowid IN ("
    "SELECT doc FROM faq_search_terms WHERE term >= lower(?) "
    "AND term < lower(?) || char(1114111)) ORDER BY rowid");

const QString kScanSearch = QStringLiteral(
    "SELECT question, answer, rowid FROM t_faq WHERE question LIKE '%' || ? || '%' ORDER BY rowid");

constexpr QChar kIndexFiller{0x0001};

int CodePointCount(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// Runs the search on the query's connection and reads the rows straight into
// the two lists. The query component would hand each field out by column
// name, which on ten thousand hits costs as much as the search itself; the
// query is closed instead, as after any statement that left no result open.
QuestionRows RunSearch(Query &query, const QString &statement, const QStringList &values)
{
    query.SetActive(false);
    platform::db::Statement search(query.GetConnection(), statement);
    for (int i = 0; i < values.size(); ++i)
        search.BindText(i + 1, values.at(i));
    QuestionRows rows;
    while (search.Step()) {
        rows.questions.append(search.ColumnText(0));
        rows.answers.append(search.ColumnText(1));
        rows.ids.append(search.ColumnInt(2));
    }
    return rows;
}

} // namespace

SearchPath ChooseSearchPath(const QString &keyword, bool indexAvailable)
{
    if (!indexAvailable || keyword.contains(QLatin1Char('%')) || keyword.contains(QLatin1Char('_'))
        || keyword.contains(kIndexFiller))
        return SearchPath::Scan;
    return CodePointCount(keyword) >= 3 ? SearchPath::Trigrams : SearchPath::TermRange;
}

QuestionRows FindQuestions(Query &query, const QString &keyword)
{
    return FindQuestions(query, keyword,
                         ChooseSearchPath(keyword, HasSearchIndex(query.GetConnection())));
}

QuestionRows FindQuestions(Query &query, const QString &keyword, SearchPath path)
{
    switch (path) {
    case SearchPath::Trigrams:
        return RunSearch(query, kTrigramSearch, {keyword});
    case SearchPath::TermRange:
        return RunSearch(query, kTermRangeSearch, {keyword, keyword});
    case SearchPath::Scan:
        break;
    }
    return RunSearch(query, kScanSearch, {keyword});
}

int CountQuestions(Query &query)
{
    query.SetActive(false);
    platform::db::Connection &connection = query.GetConnection();
    // A bank keeps the row count of t_faq in orvalin_count, maintained by
    // triggers: reading it does not grow with the table. A bank without it
    // has its rows counted by the engine.
    platform::db::Statement kept(connection, QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'orvalin_count'"));
    const bool hasKeptCount = kept.Step() && kept.ColumnInt(0) > 0;
    platform::db::Statement count(
        connection, hasKeptCount ? QStringLiteral("SELECT n FROM orvalin_count WHERE tbl = 't_faq'")
                                 : QStringLiteral("SELECT count(*) FROM t_faq"));
    if (count.Step())
        return int(count.ColumnInt(0));
    platform::db::Statement all(connection, QStringLiteral("SELECT count(*) FROM t_faq"));
    all.Step();
    return int(all.ColumnInt(0));
}

} // namespace questionbank
