// The forgiving lookup over a real bank: which question comes first for each
// kind of change to the text, pinyin initials, ties and no match; the index
// in step with adds, imports, deletions, changes made by other programs and
// rebuilds; the same answers without an index; and `orvalin-bank find`.
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_lookup.h"
#include "support/read_file.h"
#include "support/search_support.h"

#include <QProcess>
#include <QTest>

using questionbank::LookupHit;
using questionbank::LookUpQuestions;
using questionbank::QuestionRow;

namespace {

const QList<QuestionRow> kRows = {
    {"中国历史上唯一的正统女皇帝是谁？T", "武则天"},
    {"唐朝的开国皇帝是谁？T", "李渊"},
    {"宋朝的开国皇帝是谁？T", "赵匡胤"},
    {"谁领导了辛亥革命？", "孙中山"},
    {"孙中山先生的故乡在哪个省？", "广东"},
    {"“开元盛世”出现在哪位皇帝在位时期？", "唐玄宗"},
    {"一年共有多少个节气？T", "24个"},
    {"Vexa里最强的宠物是什么", "龙"},
    {"二十四节气中的第一个节气是什么？", "立春"},
    {"1+1=?", "2"},
    {"同一道题？", "甲"},
    {"同一道题？", "乙"},
};

QStringList Answers(const QList<LookupHit> &hits)
{
    QStringList answers;
    for (const LookupHit &hit : hits)
        answers.append(hit.answer);
    return answers;
}

QString FirstAnswer(platform::db::Connection &connection, const QString &text)
{
    const QList<LookupHit> hits = LookUpQuestions(connection, text, 5);
    return hits.isEmpty() ? QString() : hits.front().answer;
}

} // namespace

class LookupBankTest : public QObject {
    Q_OBJECT
private slots:
    void bestAnswerFirst_data();
    void bestAnswerFirst();
    void exactMatchesComeBeforeCloseOnes();
    void tiesKeepTheBanksOrder();
    void nothingMatches_data();
    void nothingMatches();
    void longQueriesOnlyExactWhenWhole();
    void pairsHeldByThousandsOfRows();
    void indexFollowsTheProgramsWrites();
    void indexFollowsOtherProgramsChanges();
    void importAfterOtherProgramsChanges_data();
    void importAfterOtherProgramsChanges();
    void rebuildAndOlderBanks();
    void readOnlyLookupSeesRowsNotIndexedYet();
    void bankToolFind();
};

void LookupBankTest::bestAnswerFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::newRow("whole question") << "中国历史上唯一的正统女皇帝是谁？T" << "武则天";
    QTest::newRow("without the exam marker") << "中国历史上唯一的正统女皇帝是谁" << "武则天";
    QTest::newRow("ASCII question mark, blanks") << " 唐朝的 开国皇帝是谁 ?" << "李渊";
    QTest::newRow("traditional characters") << "宋朝的開國皇帝是誰？" << "赵匡胤";
    QTest::newRow("one wrong character") << "宋朝的开国黄帝是谁" << "赵匡胤";
    QTest::newRow("a character missing") << "中国历史上唯一的正统女皇是谁" << "武则天";
    QTest::newRow("a character too many") << "二十四节气中的第一个个节气是什么" << "立春";
    QTest::newRow("a quarter changed") << "二十四节令中的头一个节气是啥" << "立春";
    QTest::newRow("four options after the question")
        << "“开元盛世”出现在哪位皇帝在位时期？ A.唐太宗 B.唐玄宗 C.唐高宗 D.唐中宗" << "唐玄宗";
    QTest::newRow("full-width letters, other case") << "ｖｅｘａ里最强的宠物" << "龙";
    QTest::newRow("keyword of two characters") << "辛亥" << "孙中山";
    QTest::newRow("one character") << "省" << "广东";
    QTest::newRow("pinyin initials") << "szs" << "广东";
    QTest::newRow("pinyin initials of traditional text") << "xhgm" << "孙中山";
    QTest::newRow("symbols") << "1+1=" << "2";
}

void LookupBankTest::bestAnswerFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    QCOMPARE(FirstAnswer(connection, text), answer);
}

void LookupBankTest::exactMatchesComeBeforeCloseOnes()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    // Both hold "开国皇帝是谁", in the order of how much of them it covers;
    // the questions matching only in part come after them.
    const QList<LookupHit> hits = LookUpQuestions(connection, "开国皇帝是谁", 10);
    QVERIFY(hits.size() >= 3);
    QCOMPARE(Answers(hits).mid(0, 2), QStringList({"李渊", "赵匡胤"}));
    QVERIFY(hits.at(1).score > 2.0);
    QVERIFY(hits.at(2).score < 2.0);
    for (qsizetype i = 1; i < hits.size(); ++i)
        QVERIFY(hits.at(i - 1).score >= hits.at(i).score);
    // The limit holds.
    QCOMPARE(LookUpQuestions(connection, "开国皇帝是谁", 1).size(), 1);
}

void LookupBankTest::tiesKeepTheBanksOrder()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    QCOMPARE(Answers(LookUpQuestions(connection, "同一道题?", 5)), QStringList({"甲", "乙"}));
}

void LookupBankTest::nothingMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unrelated question") << "光合作用需要哪种气体";
    QTest::newRow("only punctuation and blanks") << "？?！ ，";
    QTest::newRow("empty") << "";
    QTest::newRow("letters that are no initials") << "qqq";
    QTest::newRow("a quote and LIKE characters") << "'%_\"";
}

void LookupBankTest::nothingMatches()
{
    QFETCH(QString, text);
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    QCOMPARE(LookUpQuestions(connection, text, 5).size(), 0);
}

// A question longer than the lookup reads pairs of, and beside it the same
// text cut in two at every place with other words between the halves: each
// of those holds all pairs of the question but one, so whatever pairs of a
// long query are looked up, some hold them all without holding the query.
void LookupBankTest::longQueriesOnlyExactWhenWhole()
{
    const QString question = "在古代丝绸之路上连接长安与罗马的商队最常运送的三种货物分别是丝绸瓷器和茶叶吗请说明理由";
    QList<QuestionRow> rows;
    for (qsizetype cut = 1; cut < question.size(); ++cut)
        rows.append({question.left(cut) + "，另外，" + question.mid(cut), QString::number(cut)});
    rows.append({question, "是"});
    searchtest::TempBank bank(rows);
    platform::db::Connection connection;
    bank.Open(connection);

    const QList<LookupHit> hits = LookUpQuestions(connection, question, 10);
    QCOMPARE(hits.size(), 10);
    QCOMPARE(hits.front().answer, QString("是"));
    QVERIFY(hits.front().score > 2.0);
    for (qsizetype i = 1; i < hits.size(); ++i)
        QVERIFY2(hits.at(i).score < 2.0, qPrintable(hits.at(i).question));
    QCOMPARE(FirstAnswer(connection, question + " A.是 B.否 C.不一定 D.无法判断"), QString("是"));
}

// Thousands of questions sharing most of their words: pairs found in more
// rows than are read for one pair still find their questions, exactly and
// approximately.
void LookupBankTest::pairsHeldByThousandsOfRows()
{
    QList<QuestionRow> rows;
    for (int i = 1; i <= 5200; ++i)
        rows.append({QString("请问什么是第%1号物品的名字").arg(i), QString("物品%1").arg(i)});
    searchtest::TempBank bank(rows);
    platform::db::Connection connection;
    bank.Open(connection);

    // Every pair is in every row: the shortest questions holding it come first.
    const QList<LookupHit> common = LookUpQuestions(connection, "什么是第", 3);
    QCOMPARE(common.size(), 3);
    QCOMPARE(common.front().answer, QString("物品1"));
    QVERIFY(common.back().score > 2.0);
    QCOMPARE(FirstAnswer(connection, "请问什么是第4321号物品的名字"), QString("物品4321"));
    QCOMPARE(FirstAnswer(connection, "请问什么是第4321號物件的名字"), QString("物品4321"));
}

void LookupBankTest::indexFollowsTheProgramsWrites()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    questionbank::RunAppendSequence(connection, "光合作用需要哪种气体", "二氧化碳");
    QCOMPARE(FirstAnswer(connection, "光合作用需要哪种气體"), QString("二氧化碳"));

    questionbank::InsertQuestionRows(connection, {{"长城始建于哪个时期", "春秋战国"}, {"月亮绕地球一周约多少天", "27天"}});
    // The import brought the index up to date in its own transaction.
    platform::db::Statement noted(connection.Handle(), "SELECT count(*) FROM faq_lookup_stale");
    QVERIFY(noted.Step());
    QCOMPARE(noted.ColumnInt(0), 0);
    QCOMPARE(FirstAnswer(connection, "长城始建于哪个时候"), QString("春秋战国"));
    QCOMPARE(FirstAnswer(connection, "ylrdq"), QString("27天"));
}

void LookupBankTest::indexFollowsOtherProgramsChanges()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    // Plain SQL, as the sqlite3 shell would run it: the triggers note the
    // rows, the next lookup folds them.
    platform::db::ExecuteScript(connection.Handle(),
                                "UPDATE t_faq SET question = '宋朝的都城是哪里', answer = '开封' "
                                "WHERE answer = '赵匡胤';"
                                "DELETE FROM t_faq WHERE answer = '李渊';"
                                "INSERT INTO t_faq(question, answer) VALUES ('明朝的开国皇帝是谁', '朱元璋');");
    QCOMPARE(FirstAnswer(connection, "宋朝的都城"), QString("开封"));
    QCOMPARE(FirstAnswer(connection, "明朝的開國皇帝是誰"), QString("朱元璋"));
    const QStringList emperors = Answers(LookUpQuestions(connection, "开国皇帝是谁", 10));
    QVERIFY(!emperors.contains("李渊"));
    QVERIFY(!emperors.contains("赵匡胤"));
}

// An import folds its rows ahead and stores them under the numbers the engine
// gives one statement's rows: a number given again loses what the index held
// under it, and numbers that are no run leave the rows to be folded from the
// table. Either way the index ends in step with the table.
void LookupBankTest::importAfterOtherProgramsChanges_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("gone");
    QTest::newRow("last row deleted, its number given again")
        << "DELETE FROM t_faq WHERE rowid = (SELECT max(rowid) FROM t_faq)" << "乙";
    QTest::newRow("largest number taken: new rows numbered at random")
        << "INSERT INTO t_faq(rowid, question, answer) VALUES (9223372036854775807, '最大编号的题', '最大')"
        << QString();
}

void LookupBankTest::importAfterOtherProgramsChanges()
{
    QFETCH(QString, script);
    QFETCH(QString, gone);
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    platform::db::ExecuteScript(connection.Handle(), script.toUtf8().constData());
    questionbank::InsertQuestionRows(connection, {{"长城始建于哪个时期", "春秋战国"}, {"月亮绕地球一周约多少天", "27天"}});

    platform::db::Statement noted(connection.Handle(), "SELECT count(*) FROM faq_lookup_stale");
    QVERIFY(noted.Step());
    QCOMPARE(noted.ColumnInt(0), 0);
    platform::db::Statement indexed(connection.Handle(),
                                    "SELECT (SELECT count(*) FROM faq_lookup) = (SELECT count(*) FROM t_faq)");
    QVERIFY(indexed.Step());
    QCOMPARE(indexed.ColumnInt(0), 1);
    // The pairs index lists a pair under exactly the rows that hold it, none
    // under a number given again.
    platform::db::Statement pair(connection.Handle(),
                                 "SELECT (SELECT count(*) FROM faq_lookup_pairs WHERE faq_lookup_pairs MATCH '\"同一\"')"
                                 " = (SELECT count(*) FROM t_faq WHERE question LIKE '%同一%')");
    QVERIFY(pair.Step());
    QCOMPARE(pair.ColumnInt(0), 1);
    QCOMPARE(FirstAnswer(connection, "长城始建于哪个时候"), QString("春秋战国"));
    QCOMPARE(FirstAnswer(connection, "ylrdq"), QString("27天"));
    QCOMPARE(FirstAnswer(connection, "开国皇帝是谁"), QString("李渊"));
    if (!gone.isEmpty())
        QVERIFY(!Answers(LookUpQuestions(connection, "同一道题", 10)).contains(gone));
}

void LookupBankTest::rebuildAndOlderBanks()
{
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    sqlite3 *db = connection.Handle();
    questionbank::RebuildLookupIndex(connection);
    QCOMPARE(FirstAnswer(connection, "唐朝的开国黄帝"), QString("李渊"));

    // A bank made before banks had the index: the lookup compares every row
    // and finds the same answers, then the start-up gives it the index.
    platform::db::ExecuteScript(db, "DROP TRIGGER faq_lookup_ai; DROP TABLE faq_lookup_pairs;");
    QVERIFY(!questionbank::HasLookupIndex(connection));
    QCOMPARE(FirstAnswer(connection, "唐朝的开国黄帝"), QString("李渊"));
    QCOMPARE(FirstAnswer(connection, "szs"), QString("广东"));
    QVERIFY(questionbank::EnsureLookupIndex(connection));
    QVERIFY(questionbank::HasLookupIndex(connection));
    QCOMPARE(FirstAnswer(connection, "唐朝的开国黄帝"), QString("李渊"));
    QCOMPARE(FirstAnswer(connection, "szs"), QString("广东"));
}

// A bank opened read-only cannot bring its index up to date: a row another
// program added (noted, not folded yet) is found all the same, and the bank
// keeps every byte.
void LookupBankTest::readOnlyLookupSeesRowsNotIndexedYet()
{
    searchtest::TempBank bank(kRows);
    {
        platform::db::Connection connection;
        bank.Open(connection);
        platform::db::ExecuteScript(connection.Handle(),
                                    "INSERT INTO t_faq(question, answer) VALUES('火星是太阳系的第几颗行星？', '第四颗')");
    }
    const QByteArray before = ReadAll(bank.Path());
    platform::db::Connection reader;
    questionbank::OpenBankToRead(reader, bank.Path(), QString::fromLatin1(questionbank::kDatabasePassword));
    QVERIFY(questionbank::HasLookupIndex(reader));
    QCOMPARE(FirstAnswer(reader, "火星是第几颗行星"), QString("第四颗"));
    QCOMPARE(FirstAnswer(reader, "唐朝的开国黄帝"), QString("李渊"));
    reader.SetConnected(false);
    QCOMPARE(ReadAll(bank.Path()), before);
}

void LookupBankTest::bankToolFind()
{
    searchtest::TempBank bank(kRows);
    const QByteArray before = ReadAll(bank.Path());
    const QString tool = QStringLiteral(ORVALIN_BIN_DIR "/orvalin-bank");
    auto run = [&](const QStringList &args) {
        QProcess find;
        find.start(tool, args);
        if (!find.waitForFinished(30000))
            return qMakePair(-1, QByteArray());
        return qMakePair(find.exitCode(), find.readAllStandardOutput());
    };
    auto [status, out] = run({"find", bank.Path(), "唐朝的開國黄帝是谁?"});
    QCOMPARE(status, 0);
    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.front(), QByteArray("唐朝的开国皇帝是谁？T+李渊"));
    QVERIFY(lines.size() - 1 <= 5);

    std::tie(status, out) = run({"find", "--limit", "1", bank.Path(), "开国皇帝"});
    QCOMPARE(status, 0);
    QCOMPARE(out, QByteArray("唐朝的开国皇帝是谁？T+李渊\n"));

    std::tie(status, out) = run({"find", bank.Path(), "光合作用"});
    QCOMPARE(status, 0);
    QCOMPARE(out, QByteArray());

    std::tie(status, out) = run({"find", "--limit", "zero", bank.Path(), "开国"});
    QCOMPARE(status, 2);
    QCOMPARE(out, QByteArray());
    QCOMPARE(ReadAll(bank.Path()), before); // a command that only reads writes nothing
}

QTEST_GUILESS_MAIN(LookupBankTest)
#include "lookup_bank_test.moc"
