#include "questionbank/store/question_search.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "questionbank/store/search_index.h"

namespace questionbank {

namespace {

using platform::db::Query;

// Every path re-checks the candidates with the same LIKE test the scan uses,
// so the index only has to find a superset of the matching rows, and all
// paths return rows in rowid order.
const QString kLikeTest = QStringLiteral("question LIKE '%' || ? || '%'");

// Three characters or more: the keyword as one phrase of trigrams. lower()
// folds it the way the index folded the questions.
const QString kTrigramSearch = QStringLiteral(
    "SELECT question, answer FROM t_faq WHERE rowid IN ("
    "SELECT rowid FROM faq_search WHERE faq_search MATCH "
    "'\"' || replace(lower(?), '\"', '\"\"') || '\"') AND %1 ORDER BY rowid")
                                   .arg(kLikeTest);

// One or two characters: a trigram query finds nothing for them, but every
// occurrence starts a trigram (the indexed text ends in two filler
// characters), so the rows are those holding a term that begins with the
// keyword. U+10FFFF, a noncharacter, bounds the range of such terms.
const QString kTermRangeSearch = QStringLiteral(
    "SELECT question, answer FROM t_faq WHERE rowid IN ("
    "SELECT doc FROM faq_search_terms WHERE term >= lower(?) "
    "AND term < lower(?) || char(1114111)) AND %1 ORDER BY rowid")
                                     .arg(kLikeTest);

const QString kScanSearch =
    QStringLiteral("SELECT question, answer FROM t_faq WHERE %1 ORDER BY rowid").arg(kLikeTest);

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

QuestionRows ReadRows(Query &query)
{
    QuestionRows rows;
    const QString question = QStringLiteral("question");
    const QString answer = QStringLiteral("answer");
    for (query.First(); !query.Eof(); query.Next()) {
        rows.questions.append(query.FieldAsString(question));
        rows.answers.append(query.FieldAsString(answer));
    }
    return rows;
}

} // namespace

SearchPath ChooseSearchPath(const QString &keyword, bool indexAvailable)
{
    if (!indexAvailable || keyword.contains(QLatin1Char('%')) || keyword.contains(QLatin1Char('_')))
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
        platform::db::RunQuerySequence(query, kTrigramSearch, {keyword, keyword});
        break;
    case SearchPath::TermRange:
        platform::db::RunQuerySequence(query, kTermRangeSearch, {keyword, keyword, keyword});
        break;
    case SearchPath::Scan:
        platform::db::RunQuerySequence(query, kScanSearch, {keyword});
        break;
    }
    return ReadRows(query);
}

int CountQuestions(Query &query)
{
    platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
    return query.RecordCount();
}

} // namespace questionbank
