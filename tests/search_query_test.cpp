// The keyword search over a real bank: which rows it finds, in which order,
// by every search path, and that the index follows the table's changes.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"
#include "support/search_support.h"

#include <QRandomGenerator>
#include <QTest>

using questionbank::FindQuestions;
using questionbank::QuestionRow;
using questionbank::QuestionRows;
using questionbank::SearchPath;

namespace {

// Fixture rows. Expected results below are indexes into this list, so reordering or inserting rows
// changes every expected list. Row 7 differs from row 1 only in case, and row 10 is what a
// LIKE-style underscore also matches.
const QList<QuestionRow> kRows = {
    {"中国的首都是哪里", "北京"},          // 0
    {"Vexa里最强的宠物", "龙"},            // 1
    {"100%的命中率", "是"},                // 2
    {"a_b测试题", "下划线"},               // 3
    {"it's a question", "yes"},           // 4
    {"首都", "只有两个字"},                // 5
    {"问答在答案里吗", "中国"},            // 6: the keyword only in the answer
    {"VEXA大写", "大"},                    // 7
    {"abc中国", "末尾"},                   // 8: the keyword at the very end
    {"他说\"你好\"", "引号"},              // 9
    {"axb题", "任意一个字符"},             // 10
    {"中a题", "中英"},                     // 11
};

// Maps each found row back to its index in kRows by matching both question and answer, keeping the
// result's order. Rows absent from kRows become -1, and an identical pair would map to its first
// occurrence. For example, finding row 8 then row 0 yields {8, 0}, which fails against {0, 8}.
QList<int> RowNumbers(const QuestionRows &found)
{
    QList<int> numbers;
    for (qsizetype i = 0; i < found.questions.size(); ++i) {
        const auto it = std::find_if(kRows.begin(), kRows.end(), [&](const QuestionRow &row) {
            return row.question == found.questions.at(i) && row.answer == found.answers.at(i);
        });
        numbers.append(it == kRows.end() ? -1 : int(it - kRows.begin()));
    }
    return numbers;
}

QuestionRows Rows(const QList<QuestionRow> &rows)
{
    QuestionRows result;
    for (const QuestionRow &row : rows) {
        result.questions.append(row.question);
        result.answers.append(row.answer);
    }
    return result;
}

// Both lists are compared element by element, so two results are equal only with the same rows in
// the same order.
bool operator==(const QuestionRows &a, const QuestionRows &b)
{
    return a.questions == b.questions && a.answers == b.answers;
}

} // namespace

class SearchQueryTest : public QObject {
    Q_OBJECT
private slots:
    void findsExactlyTheQuestionsContainingTheKeyword_data();
    void findsExactlyTheQuestionsContainingTheKeyword();
    void pathsAgreeWithTheScanOnRandomKeywords();
    void indexFollowsInsertsUpdatesAndDeletes();
    void bankWithoutIndexGetsItOnce();
    void creationWithoutFullTextLeavesNoIndex();
    void choosesThePathByKeyword_data();
    void choosesThePathByKeyword();
};

// Each expected list holds kRows indexes in the order the search must return them.
void SearchQueryTest::findsExactlyTheQuestionsContainingTheKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("expected");
    // Row 6 is left out although its answer holds the keyword, and row 8 shows a match at the end
    // of the question.
    QTest::newRow("two Chinese characters, also at the end") << "中国" << QList<int>{0, 8};
    QTest::newRow("one Chinese character") << "答" << QList<int>{6};
    QTest::newRow("question is just the keyword") << "首都" << QList<int>{0, 5};
    QTest::newRow("Chinese and ASCII") << "中a" << QList<int>{11};
    // ASCII letters match regardless of case, so lower-case "vexa" finds both "Vexa" and "VEXA".
    QTest::newRow("ASCII either case") << "vexa" << QList<int>{1, 7};
    QTest::newRow("mixed, four characters") << "Vexa里" << QList<int>{1};
    // The percent sign spans a run of characters. Here it covers "00%的命中" between "1" and "率" in
    // row 2.
    QTest::newRow("percent matches any run") << "1%率" << QList<int>{2};
    QTest::newRow("percent matches itself too") << "0%的" << QList<int>{2};
    // The underscore stands for exactly one character, so "a_b" matches both the literal
    // underscore in row 3 and the "x" in row 10.
    QTest::newRow("underscore matches one character") << "a_b" << QList<int>{3, 10};
    QTest::newRow("apostrophe is itself") << "it's" << QList<int>{4};
    QTest::newRow("double quote is itself") << "\"你好\"" << QList<int>{9};
    // "北京" appears only as row 0's answer.
    QTest::newRow("answers are not searched") << "北京" << QList<int>{};
    QTest::newRow("found nowhere") << "不存在的题" << QList<int>{};
}

void SearchQueryTest::findsExactlyTheQuestionsContainingTheKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, expected);
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    // The index is built before searching, so the default call can take an index path rather than
    // the scan.
    QVERIFY(questionbank::EnsureSearchIndex(connection));

    const QuestionRows found = FindQuestions(connection, keyword);
    QCOMPARE(RowNumbers(found), expected);
    // The scan must return the same rows in the same order as the default path.
    QVERIFY(FindQuestions(connection, keyword, SearchPath::Scan) == found);
}

// The trigram index cannot answer one- and two-character keywords by itself;
// whatever the path, the result must be the scan's, row for row.
void SearchQueryTest::pathsAgreeWithTheScanOnRandomKeywords()
{
    // Chinese text, ASCII letters in both cases, a space, quote characters, and a letter pair in
    // both cases outside ASCII. It has no percent sign or underscore, so the random keywords never
    // contain a wildcard.
    const QString alphabet = QStringLiteral("中国题目答案Ab a'\"\u00C4\u00E4");
    auto *random = QRandomGenerator::global();
    auto randomText = [&](int minLength, int maxLength) {
        QString text;
        // bounded(n) yields 0..n-1, so randomText(1, 12) gives lengths 1 + 0..11, that is 1 to 12.
        const int length = minLength + int(random->bounded(maxLength - minLength + 1));
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(int(random->bounded(int(alphabet.size())))));
        return text;
    };
    QList<QuestionRow> rows;
    // The small alphabet makes texts repeat often, so many random keywords do match rows.
    for (int i = 0; i < 400; ++i)
        rows.append({randomText(1, 12), randomText(1, 4)});
    searchtest::TempBank bank(rows);
    platform::db::Connection connection;
    bank.Open(connection);
    QVERIFY(questionbank::EnsureSearchIndex(connection));

    for (int i = 0; i < 300; ++i) {
        // Lengths 1 to 5 cover keywords both shorter than three characters and three or more.
        const QString keyword = randomText(1, 5);
        const QuestionRows scanned = FindQuestions(connection, keyword, SearchPath::Scan);
        const QuestionRows indexed = FindQuestions(connection, keyword);
        // The generator is not seeded here, so the failing keyword is printed to make the case
        // reproducible.
        QVERIFY2(indexed == scanned, qPrintable(keyword));
    }
}

void SearchQueryTest::indexFollowsInsertsUpdatesAndDeletes()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    QVERIFY(questionbank::EnsureSearchIndex(connection));
    platform::db::Query query(connection);

    // One row goes in through the program's own append and another through raw SQL below. The
    // index must pick up both, whichever way the row was written.
    questionbank::RunAppendSequence(connection, QStringLiteral("新加的中国题"), QStringLiteral("新"));
    platform::db::RunCommandSequence(query, QStringLiteral("INSERT INTO t_faq(question,answer) VALUES(?,?)"),
                                     {QStringLiteral("导入的题目中国"), QStringLiteral("导")});
    // New rows come after the existing ones, in the order they were inserted.
    QCOMPARE(FindQuestions(connection, QStringLiteral("中国")).questions,
             (QStringList{"中国的首都是哪里", "abc中国", "新加的中国题", "导入的题目中国"}));
    QCOMPARE(FindQuestions(connection, QStringLiteral("新加的")).answers, QStringList{"新"});

    platform::db::RunCommandSequence(query, QStringLiteral("DELETE FROM t_faq WHERE question = ?"),
                                     {QStringLiteral("abc中国")});
    platform::db::RunCommandSequence(
        query, QStringLiteral("UPDATE t_faq SET question = ? WHERE question = ?"),
        {QStringLiteral("改过的题"), QStringLiteral("中国的首都是哪里")});
    QCOMPARE(FindQuestions(connection, QStringLiteral("中国")).questions,
             (QStringList{"新加的中国题", "导入的题目中国"}));
    QCOMPARE(FindQuestions(connection, QStringLiteral("改过")).questions, QStringList{"改过的题"});
    // The old question text of the updated row must no longer be found.
    QCOMPARE(FindQuestions(connection, QStringLiteral("首都是")).questions, QStringList{});
}

void SearchQueryTest::bankWithoutIndexGetsItOnce()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    platform::db::Query query(connection);
    // The test does not call EnsureSearchIndex first, so the index must come with the bank itself.
    QVERIFY(questionbank::HasSearchIndex(connection)); // new banks have it from the start
    searchtest::DropSearchIndex(connection);
    QVERIFY(!questionbank::HasSearchIndex(connection));
    // With no index, the search still answers, and this result is the reference for the later
    // comparisons.
    const QuestionRows before = FindQuestions(connection, QStringLiteral("中国"));
    QCOMPARE(RowNumbers(before), (QList<int>{0, 8}));

    QVERIFY(questionbank::EnsureSearchIndex(connection));
    QVERIFY(questionbank::HasSearchIndex(connection));
    QVERIFY(FindQuestions(connection, QStringLiteral("中国")) == before);
    // A second call on a complete index must succeed and leave the results unchanged.
    QVERIFY(questionbank::EnsureSearchIndex(connection));
    QVERIFY(FindQuestions(connection, QStringLiteral("中国")) == before);

    // A bank missing part of the index gets a whole new one.
    platform::db::RunCommandSequence(query, QStringLiteral("DROP TRIGGER faq_search_ai"));
    // Losing a single trigger counts as having no index.
    QVERIFY(!questionbank::HasSearchIndex(connection));
    QVERIFY(questionbank::EnsureSearchIndex(connection));
    // A row added after the rebuild is found, so the insert trigger was recreated.
    questionbank::RunAppendSequence(connection, QStringLiteral("后来的中国题"), QStringLiteral("后"));
    QCOMPARE(FindQuestions(connection, QStringLiteral("中国")).questions,
             (QStringList{"中国的首都是哪里", "abc中国", "后来的中国题"}));

    // After reopening, the index is still there and in step.
    connection.SetConnected(false);
    bank.Open(connection);
    QVERIFY(questionbank::HasSearchIndex(connection));
    QCOMPARE(FindQuestions(connection, QStringLiteral("国题")).questions, QStringList{"后来的中国题"});
}

// An engine that cannot build the index (here: a trigger's table is
// missing, so a statement of the build fails) leaves the bank as it was.
void SearchQueryTest::creationWithoutFullTextLeavesNoIndex()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    searchtest::DropSearchIndex(connection);
    platform::db::Query query(connection);
    // A table with a name the build needs already exists, so one statement of the build fails.
    platform::db::RunCommandSequence(query, QStringLiteral("CREATE TABLE faq_search_terms(x)"));
    QVERIFY(!questionbank::CreateSearchIndex(connection));
    platform::db::RunQuerySequence(
        query, QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE name LIKE 'faq_search%'"));
    // A count of 1 means only the table made above remains, so no part of the failed build was
    // kept.
    QCOMPARE(query.FieldAsString(QStringLiteral("n")), QStringLiteral("1"));
    // Without the index, search falls back and still finds rows 0 and 8.
    QCOMPARE(RowNumbers(FindQuestions(connection, QStringLiteral("中国"))), (QList<int>{0, 8}));
}

// Keywords under three characters go to TermRange and longer ones to Trigrams. Any wildcard, the
// filler character, or a missing index forces Scan.
void SearchQueryTest::choosesThePathByKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("indexAvailable");
    QTest::addColumn<int>("path");
    QTest::newRow("one character") << "中" << true << int(SearchPath::TermRange);
    QTest::newRow("two characters") << "中国" << true << int(SearchPath::TermRange);
    QTest::newRow("Chinese and ASCII") << "中a" << true << int(SearchPath::TermRange);
    QTest::newRow("three characters") << "abc" << true << int(SearchPath::Trigrams);
    // The character outside the BMP is a surrogate pair counted as one character, so the keyword
    // has two characters, not three.
    QTest::newRow("one character outside the BMP counts once") << "𠀀中" << true << int(SearchPath::TermRange);
    QTest::newRow("percent") << "ab%cd" << true << int(SearchPath::Scan);
    QTest::newRow("underscore") << "a_b" << true << int(SearchPath::Scan);
    QTest::newRow("the index's filler character") << QString("ab") + QChar(1) << true << int(SearchPath::Scan);
    QTest::newRow("no index") << "abc" << false << int(SearchPath::Scan);
}

void SearchQueryTest::choosesThePathByKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(bool, indexAvailable);
    QFETCH(int, path);
    // The enum is compared as an int because the data column holds ints.
    QCOMPARE(int(questionbank::ChooseSearchPath(keyword, indexAvailable)), path);
}

QTEST_GUILESS_MAIN(SearchQueryTest)
#include "search_query_test.moc"
