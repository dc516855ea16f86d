#include "questionbank/store/question_search.h"

#include "platform/db/connection.h"
#include "platform/db/scoped_stop.h"
#include "platform/db/statement.h"
#include "questionbank/store/search_index.h"
#include "platform/error.h"

#include <algorithm>

namespace questionbank {

namespace {

// The index holds lower(question) followed by two U+0001 fillers, and
// lower() folds ASCII case exactly as LIKE does, so for a keyword without
// "%", "_" and U+0001 the index finds exactly the rows LIKE finds; rowid
// order makes the order the same too.

// Every statement reads the rows after the rowid bound to ?1 up to the one
// bound to ?3, in rowid order, with the rowid first, so that a search can be
// read in parts.

// Three characters or more: the keyword as one phrase of trigrams.
const QString kTrigramSearch = QStringLiteral(
    "SELECT rowid, question, answer FROM t_faq WHERE rowid > ?1 AND rowid <= ?3 AND rowid IN ("
    "SELECT rowid FROM faq_search WHERE faq_search MATCH "
    "'\"' || replace(lower(?2), '\"', '\"\"') || '\"') ORDER BY rowid");

// One or two characters: a trigram query finds nothing for them, but every
// occurrence starts a trigram (the fillers see to that at the end of a
// question), so the rows are those holding a term that begins with the
// keyword. U+10FFFF, a noncharacter, bounds the range of such terms.
const QString kTermRangeSearch = QStringLiteral(
    "SELECT rowid, question, answer FROM t_faq WHERE rowid > ?1 AND rowid <= ?3 AND rowid IN ("
    "SELECT doc FROM faq_search_terms WHERE term >= lower(?2) "
    "AND term < lower(?2) || char(1114111)) ORDER BY rowid");

// Reads the table in rowid order and yields each row as it is found: the
// first rows of a common keyword come at once.
const QString kScanSearch = QStringLiteral(
    "SELECT rowid, question, answer FROM t_faq WHERE rowid > ?1 AND rowid <= ?3 "
    "AND question LIKE '%' || ?2 || '%' ORDER BY rowid");

// The same rows as the scan for a keyword without "%" and "_", by a plain
// substring test, which costs less than LIKE's pattern matching; ASCII
// letters match either case through lower(), which folds ASCII only, as
// LIKE does.
const QString kSubstringSearch = QStringLiteral(
    "SELECT rowid, question, answer FROM t_faq WHERE rowid > ?1 AND rowid <= ?3 "
    "AND instr(question, ?2) > 0 ORDER BY rowid");
const QString kFoldedSubstringSearch = QStringLiteral(
    "SELECT rowid, question, answer FROM t_faq WHERE rowid > ?1 AND rowid <= ?3 "
    "AND instr(lower(question), lower(?2)) > 0 ORDER BY rowid");

constexpr QChar kIndexFiller{0x0001};

bool HasAsciiLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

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

const QString &Statement(SearchPath path, const QString &keyword)
{
    switch (path) {
    case SearchPath::Substring:
        return HasAsciiLetter(keyword) ? kFoldedSubstringSearch : kSubstringSearch;
    case SearchPath::Trigrams:
        return kTrigramSearch;
    case SearchPath::TermRange:
        return kTermRangeSearch;
    case SearchPath::Scan:
        break;
    }
    return kScanSearch;
}

} // namespace

SearchSlice ReadSearchSlice(platform::db::Connection &connection, const QString &keyword, SearchPath path,
                            qint64 after, qsizetype maxRows, const std::function<bool()> &stop, qint64 through)
{
    SearchSlice slice;
    slice.lastRowid = after;
    connection.EnsureOpen();
    platform::db::ScopedStop guard(connection, stop);
    try {
        platform::db::Statement search(connection, Statement(path, keyword));
        search.Bind(1, after);
        search.BindText(2, keyword);
        search.Bind(3, through);
        while (maxRows < 0 || slice.rows.questions.size() < maxRows) {
            if (guard.AskNow())
                return slice;
            if (!search.Step()) {
                slice.complete = true;
                return slice;
            }
            slice.lastRowid = search.ColumnInt(0);
            slice.rows.questions.append(search.ColumnText(1));
            slice.rows.answers.append(search.ColumnText(2));
            slice.rows.ids.append(slice.lastRowid);
        }
    } catch (const platform::Error &) {
        // The engine abandoned the statement because `stop` asked it to.
        if (guard.Stopped())
            return slice;
        throw;
    }
    return slice;
}


SearchPath ChooseScan(const QString &keyword)
{
    return keyword.contains(QLatin1Char('%')) || keyword.contains(QLatin1Char('_'))
               ? SearchPath::Scan
               : SearchPath::Substring;
}

SearchPath ChooseSearchPath(const QString &keyword, bool indexAvailable)
{
    if (!indexAvailable || keyword.contains(QLatin1Char('%')) || keyword.contains(QLatin1Char('_'))
        || keyword.contains(kIndexFiller))
        return SearchPath::Scan;
    return CodePointCount(keyword) >= 3 ? SearchPath::Trigrams : SearchPath::TermRange;
}

QuestionRows FindQuestions(platform::db::Connection &connection, const QString &keyword)
{
    return FindQuestions(connection, keyword, ChooseSearchPath(keyword, HasSearchIndex(connection)));
}

QuestionRows FindQuestions(platform::db::Connection &connection, const QString &keyword, SearchPath path)
{
    return ReadSearchSlice(connection, keyword, path, 0, -1, {}).rows;
}

int CountQuestions(platform::db::Connection &connection)
{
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
