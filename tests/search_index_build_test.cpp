// The search, key and lookup indexes of a bank that has none, built a part at a
// time off the user-interface thread: with the table changing between the
// parts, stopped half way and taken up again, they end up exactly as indexes
// built at once; and searches made meanwhile scan the table and find the
// right rows.
#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/messages.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/index_policy.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"
#include "support/search_support.h"

#include <QTest>
#include <climits>

using questionbank::IndexState;
using questionbank::QuestionRow;

namespace {

QList<QuestionRow> NumberedRows(int count)
{
    QList<QuestionRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("第%1题：中国%2的问题").arg(i).arg(i % 7 == 0 ? "首都" : "城市"),
                     QStringLiteral("答%1").arg(i)});
    return rows;
}

// Every entry of the index: term, row, column and position.
QStringList IndexEntries(sqlite3 *db)
{
    platform::db::Statement entries(
        db, "SELECT term, doc, col, offset FROM faq_search_terms ORDER BY term, doc, col, offset");
    QStringList all;
    while (entries.Step())
        all.append(QStringLiteral("%1|%2|%3|%4")
                       .arg(entries.ColumnText(0))
                       .arg(entries.ColumnInt(1))
                       .arg(entries.ColumnText(2))
                       .arg(entries.ColumnInt(3)));
    return all;
}

// The same bank's index built again at once, as a bank creation builds it.
QStringList EntriesBuiltAtOnce(platform::db::Connection &connection)
{
    searchtest::DropSearchIndex(connection);
    if (!questionbank::EnsureSearchIndex(connection))
        return {};
    return IndexEntries(connection.Handle());
}

void Run(platform::db::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    platform::db::Query query(connection);
    platform::db::RunCommandSequence(query, sql, values);
}

// A bank made before banks had the lookup index.
void DropLookupIndex(platform::db::Connection &connection)
{
    for (const char *statement :
         {"DROP TRIGGER faq_lookup_ai", "DROP TRIGGER faq_lookup_ad", "DROP TRIGGER faq_lookup_au",
          "DROP TABLE faq_lookup_pairs", "DROP TABLE faq_lookup_initials", "DROP TABLE faq_lookup_stale",
          "DROP TABLE faq_lookup"})
        Run(connection, QString::fromLatin1(statement));
}

// A bank made before banks had the key index.
void DropKeyIndex(platform::db::Connection &connection)
{
    platform::db::ExecuteScript(connection.Handle(), "DROP TRIGGER faq_key_ai; DROP TRIGGER faq_key_ad;"
                                                     "DROP TRIGGER faq_key_au; DROP TABLE faq_key_stale;"
                                                     "DROP TABLE faq_key");
}

// Every row of the lookup index and every entry of its two full-text tables.
QStringList LookupEntries(sqlite3 *db)
{
    platform::db::ExecuteScript(
        db, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.pairs_terms USING fts5vocab(main, faq_lookup_pairs, instance);"
            "CREATE VIRTUAL TABLE IF NOT EXISTS temp.initials_terms USING fts5vocab(main, faq_lookup_initials, instance);");
    QStringList all;
    for (const char *sql : {"SELECT id, folded || '|' || initials FROM faq_lookup ORDER BY id",
                            "SELECT doc, term FROM temp.pairs_terms ORDER BY doc, term",
                            "SELECT doc, term FROM temp.initials_terms ORDER BY doc, term"}) {
        platform::db::Statement entries(db, sql);
        while (entries.Step())
            all.append(QString::number(entries.ColumnInt(0)) + QLatin1Char(':') + entries.ColumnText(1));
        all.append(QStringLiteral("--"));
    }
    return all;
}

qint64 NotedRows(sqlite3 *db)
{
    platform::db::Statement noted(db, "SELECT count(*) FROM faq_lookup_stale");
    noted.Step();
    return noted.ColumnInt(0);
}

} // namespace

class SearchIndexBuildTest : public QObject {
    Q_OBJECT
private slots:
    void builtInPartsEqualsBuiltAtOnce();
    void stoppedBuildIsTakenUpAgain();
    void pageSearchesByScanningWhileTheIndexIsBuilt();
    void lookupIndexBuiltInPartsEqualsBuiltAtOnce();
    void openingDoesQuickIndexWorkAtOnce_data();
    void openingDoesQuickIndexWorkAtOnce();
};

// Between the parts the table changes as the player changes it: rows added,
// and rows edited or deleted both above and below the part being built.
void SearchIndexBuildTest::builtInPartsEqualsBuiltAtOnce()
{
    searchtest::TempBank bank(NumberedRows(500));
    platform::db::Connection connection;
    bank.Open(connection);
    searchtest::DropSearchIndex(connection);
    sqlite3 *db = connection.Handle();
    QCOMPARE(questionbank::ReadIndexState(connection), IndexState::Missing);

    qint64 front = questionbank::BeginIndexBuild(connection);
    int parts = 0;
    for (;;) {
        const questionbank::IndexPart part = questionbank::IndexRowsBelow(connection, front, 60);
        ++parts;
        QVERIFY(!questionbank::HasSearchIndex(connection));
        Run(connection, QStringLiteral("INSERT INTO t_faq(question, answer) VALUES(?, ?)"),
            {QStringLiteral("新加的中国题%1").arg(parts), QStringLiteral("新")});
        if (parts == 2) {
            // Not indexed yet: far below the front.
            Run(connection, QStringLiteral("UPDATE t_faq SET question = '改过的首都题' WHERE rowid = 3"));
            Run(connection, QStringLiteral("DELETE FROM t_faq WHERE rowid = 5"));
            // Indexed already: just above the front.
            Run(connection, QStringLiteral("UPDATE t_faq SET question = '也改过的题' WHERE rowid = ?"),
                {part.front + 1});
            Run(connection, QStringLiteral("DELETE FROM t_faq WHERE rowid = ?"), {part.front + 2});
        }
        if (part.last)
            break;
        front = part.front;
    }
    QCOMPARE(parts, 9);
    questionbank::FinishIndexBuild(connection);
    QVERIFY(questionbank::HasSearchIndex(connection));

    const QStringList inParts = IndexEntries(db);
    for (const QString &keyword : {QStringLiteral("首都"), QStringLiteral("中国"), QStringLiteral("改过的"),
                                   QStringLiteral("新加的中国题"), QStringLiteral("第4题")}) {
        const questionbank::QuestionRows scanned =
            questionbank::FindQuestions(connection, keyword, questionbank::SearchPath::Scan);
        QCOMPARE(questionbank::FindQuestions(connection, keyword).questions, scanned.questions);
    }
    QCOMPARE(inParts, EntriesBuiltAtOnce(connection));
}

// A build stopped between parts (the program ended or was killed) keeps what
// it committed; the bank is searched by scanning until the next build takes
// the rest.
void SearchIndexBuildTest::stoppedBuildIsTakenUpAgain()
{
    searchtest::TempBank bank(NumberedRows(300));
    {
        platform::db::Connection connection;
        bank.Open(connection);
        searchtest::DropSearchIndex(connection);
        const qint64 front = questionbank::BeginIndexBuild(connection);
        questionbank::IndexRowsBelow(connection, front, 100);
    }
    platform::db::Connection connection;
    bank.Open(connection);
    sqlite3 *db = connection.Handle();
    QCOMPARE(questionbank::ReadIndexState(connection), IndexState::Interrupted);
    QVERIFY(!questionbank::HasSearchIndex(connection));
    QCOMPARE(questionbank::FindQuestions(connection, QStringLiteral("首都")).questions.size(), 43);

    qint64 front = questionbank::BeginIndexBuild(connection);
    qint64 passed = 0;
    for (;;) {
        const questionbank::IndexPart part = questionbank::IndexRowsBelow(connection, front, 70);
        passed += part.rows;
        if (part.last)
            break;
        front = part.front;
    }
    QCOMPARE(passed, qint64(300));
    questionbank::FinishIndexBuild(connection);
    QCOMPARE(questionbank::ReadIndexState(connection), IndexState::Complete);
    QCOMPARE(questionbank::FindQuestions(connection, QStringLiteral("首都")).questions.size(), 43);
    const QStringList resumed = IndexEntries(db);
    QCOMPARE(resumed, EntriesBuiltAtOnce(connection));
}

void SearchIndexBuildTest::pageSearchesByScanningWhileTheIndexIsBuilt()
{
    searchtest::TempBank bank(NumberedRows(30000));
    {
        platform::db::Connection connection;
        bank.Open(connection);
        searchtest::DropSearchIndex(connection);
        DropLookupIndex(connection);
        DropKeyIndex(connection);
    }
    platform::MessageRecorder recorder;
    TFormBaby form(bank.Folder());
    form.FormShow(&form);
    form.suiPageControl1->ShowPage(form.suiTabSheet4);
    form.show();
    QCOMPARE(form.LabNum->text(), QStringLiteral("目前该题库中存有题目：30000条"));
    QVERIFY(form.LabIndex->isVisible());
    QVERIFY(form.LabIndex->text().startsWith(QStringLiteral("正在建立索引 ")));

    form.SearchFill->SetAllowances({INT_MAX, INT_MAX}, {INT_MAX, INT_MAX});
    searchtest::TypeReplacing(form.EdtFound, QStringLiteral("第2999"));
    const QStringList during = form.QuestionLines->Lines();
    QCOMPARE(during.size(), 11);
    QCOMPARE(during.first(), QStringLiteral("0-第2999题：中国城市的问题"));

    QTRY_VERIFY_WITH_TIMEOUT(!form.LabIndex->isVisible(), 60000);
    QVERIFY(questionbank::HasSearchIndex(*form.ADOConnection1));
    QVERIFY(questionbank::LookupIndexReady(*form.ADOConnection1));
    QVERIFY(questionbank::KeyIndexReady(*form.ADOConnection1));
    platform::db::Statement unkeyed(*form.ADOConnection1,
                                    QStringLiteral("SELECT count(*) FROM t_faq WHERE rowid NOT IN (SELECT id FROM faq_key)"));
    QVERIFY(unkeyed.Step());
    QCOMPARE(unkeyed.ColumnInt(0), 0);
    const QList<questionbank::LookupHit> hits =
        questionbank::LookUpQuestions(*form.ADOConnection1, QStringLiteral("第29999题：中国城市"), 1);
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().answer, QStringLiteral("答29999"));
    searchtest::TypeReplacing(form.EdtFound, QString());
    searchtest::TypeReplacing(form.EdtFound, QStringLiteral("第2999"));
    QCOMPARE(form.QuestionLines->Lines(), during);
    QCOMPARE(recorder.shown(), QStringList{});
}

// The lookup index of a bank that has none is folded a part at a time while
// the player changes rows folded already and rows still waiting; lookups
// made meanwhile leave the backlog to the build instead of folding it all
// at once. The result equals an index built at once.
void SearchIndexBuildTest::lookupIndexBuiltInPartsEqualsBuiltAtOnce()
{
    searchtest::TempBank bank(NumberedRows(3000));
    platform::db::Connection connection;
    bank.Open(connection);
    DropLookupIndex(connection);
    sqlite3 *db = connection.Handle();
    QVERIFY(!questionbank::LookupIndexReady(connection));

    QCOMPARE(questionbank::BeginLookupIndexBuild(connection), qint64(3000));
    QVERIFY(!questionbank::LookupIndexReady(connection));
    // Too many noted rows to fold before a lookup: the lookup answers from
    // what is folded (nothing yet) and leaves the rest to the build.
    QVERIFY(!questionbank::CatchUpLookupIndex(connection));
    questionbank::LookUpQuestions(connection, QStringLiteral("第2999题"), 5);
    QCOMPARE(NotedRows(db), qint64(3000));

    int parts = 0;
    for (qint64 folded; (folded = questionbank::CatchUpLookupPart(connection, 400)) > 0;) {
        ++parts;
        QVERIFY(folded <= 400);
        if (parts == 2) {
            // Folded already, and still waiting.
            Run(connection, QStringLiteral("UPDATE t_faq SET question = '改过的首都题' WHERE rowid = 3"));
            Run(connection, QStringLiteral("DELETE FROM t_faq WHERE rowid = 5"));
            Run(connection, QStringLiteral("UPDATE t_faq SET question = '也改过的题' WHERE rowid = 2500"));
            Run(connection, QStringLiteral("DELETE FROM t_faq WHERE rowid = 2600"));
            Run(connection, QStringLiteral("INSERT INTO t_faq(question, answer) VALUES('新加的题', '新')"));
        }
    }
    QVERIFY(parts >= 8);
    QVERIFY(questionbank::LookupIndexReady(connection));
    QCOMPARE(NotedRows(db), qint64(0));
    const QList<questionbank::LookupHit> hits =
        questionbank::LookUpQuestions(connection, QStringLiteral("也改过的题"), 1);
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().rowid, qint64(2500));

    const QStringList inParts = LookupEntries(db);
    QVERIFY(inParts.size() > 3 * 3000);
    questionbank::RebuildLookupIndex(connection);
    QCOMPARE(inParts, LookupEntries(db));
}

// Opening a bank brings its indexes up to date at once when that is quick (a
// small bank lacking one, a few rows changed by another program) and leaves
// the rest to the build in parts, folding nothing itself then.
void SearchIndexBuildTest::openingDoesQuickIndexWorkAtOnce_data()
{
    using questionbank::kCatchUpAtOnceRows;
    using questionbank::kIndexAtOnceRows;
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lacking"); // "search", "lookup", "keys", or "" with `changed` rows changed
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("atOnce");
    const int small = int(kIndexAtOnceRows);
    const int large = int(kIndexAtOnceRows) + 1;
    QTest::newRow("small bank without search index") << small << "search" << 0 << true;
    QTest::newRow("small bank without lookup index") << small << "lookup" << 0 << true;
    QTest::newRow("small bank without key index") << small << "keys" << 0 << true;
    QTest::newRow("large bank without search index") << large << "search" << 0 << false;
    QTest::newRow("large bank without lookup index") << large << "lookup" << 0 << false;
    QTest::newRow("large bank without key index") << large << "keys" << 0 << false;
    QTest::newRow("large bank, a few rows changed") << large << "" << 100 << true;
    QTest::newRow("large bank, many rows changed") << large << "" << int(kCatchUpAtOnceRows) + 1 << false;
}

void SearchIndexBuildTest::openingDoesQuickIndexWorkAtOnce()
{
    QFETCH(int, rows);
    QFETCH(QString, lacking);
    QFETCH(int, changed);
    QFETCH(bool, atOnce);
    searchtest::TempBank bank(NumberedRows(rows));
    platform::db::Connection connection;
    bank.Open(connection);
    if (lacking == QLatin1String("search"))
        searchtest::DropSearchIndex(connection);
    else if (lacking == QLatin1String("lookup"))
        DropLookupIndex(connection);
    else if (lacking == QLatin1String("keys"))
        DropKeyIndex(connection);
    Run(connection, QStringLiteral("UPDATE t_faq SET question = question || '？' WHERE rowid <= ?"), {changed});

    const bool done = questionbank::BringIndexesUpToDate(connection) == questionbank::IndexWork::Done;
    QCOMPARE(done, atOnce);
    if (atOnce) {
        QVERIFY(questionbank::HasSearchIndex(connection));
        QVERIFY(questionbank::HasKeyIndex(connection));
        QCOMPARE(NotedRows(connection.Handle()), qint64(0));
        const QList<questionbank::LookupHit> hits =
            questionbank::LookUpQuestions(connection, QStringLiteral("第1题：中国城市的问题？"), 1);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().answer, QStringLiteral("答1"));
    } else if (lacking == QLatin1String("search")) {
        QVERIFY(!questionbank::HasSearchIndex(connection));
    } else if (lacking.isEmpty()) {
        QCOMPARE(NotedRows(connection.Handle()), qint64(changed));
    }
}

QTEST_MAIN(SearchIndexBuildTest)
#include "search_index_build_test.moc"
