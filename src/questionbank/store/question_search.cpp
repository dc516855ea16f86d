#include "questionbank/store/question_search.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "questionbank/store/search_index.h"
#include "platform/error.h"

#include <memory>
#include <sqlite3.h>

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

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text != nullptr ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// Runs the search on the query's connection and reads the rows straight into
// the two lists. The query component would keep its own copy of every row
// and hand each field out by column name, which on ten thousand hits costs
// as much as the search itself; the query is closed instead, as after any
// statement that left no result open.
QuestionRows RunSearch(Query &query, const QString &statement, const QStringList &values)
{
    query.SetActive(false);
    platform::db::Connection &connection = query.GetConnection();
    connection.EnsureOpen();
    sqlite3 *db = connection.Handle();

    sqlite3_stmt *raw = nullptr;
    const QByteArray text = statement.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        platform::RaiseError(platform::db::EngineMessage(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        if (sqlite3_bind_text(raw, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT)
            != SQLITE_OK)
            platform::RaiseError(platform::db::EngineMessage(db));
    }

    QuestionRows rows;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        rows.questions.append(ColumnText(raw, 0));
        rows.answers.append(ColumnText(raw, 1));
        rows.ids.append(sqlite3_column_int64(raw, 2));
    }
    if (rc != SQLITE_DONE)
        platform::RaiseError(platform::db::EngineMessage(db));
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
    platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
    return query.RecordCount();
}

} // namespace questionbank
