// The lookup's text forms and scores, without a bank: what folding makes
// equal, the pinyin initials, the index terms, and how scores order matches.
#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"

#include <QTest>

using questionbank::FoldText;

class LookupTextTest : public QObject {
    Q_OBJECT
private slots:
    void foldingMakesVariantsEqual_data();
    void foldingMakesVariantsEqual();
    void pinyinInitials_data();
    void pinyinInitials();
    void indexTermsCoverEveryCharacter();
    void initialsRuns();
    void scoresOrderMatches();
    void unrelatedTextsDoNotMatch();
};

void LookupTextTest::foldingMakesVariantsEqual_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("full-width question mark") << "谁是孙中山？" << "谁是孙中山";
    QTest::newRow("ASCII question mark and blanks") << " 谁是 孙中山 ?" << "谁是孙中山";
    QTest::newRow("traditional characters") << "誰是孫中山？" << "谁是孙中山";
    QTest::newRow("full-width letters and digits") << "ＶＥＸＡ１２３" << "vexa123";
    QTest::newRow("case") << "Vexa里" << "vexa里";
    QTest::newRow("quotes and commas") << "“开元盛世”，出现在" << "开元盛世出现在";
    QTest::newRow("symbols stay") << "1+1=?" << "1+1=";
    QTest::newRow("tabs, line ends, control characters") << "a\tb\r\nc\x01" << "abc";
    QTest::newRow("only punctuation") << "？！，。" << "";
    QTest::newRow("character outside the basic plane") << QString::fromUtf8("\xF0\xA0\x80\x80题") << QString::fromUtf8("\xF0\xA0\x80\x80题");
}

void LookupTextTest::foldingMakesVariantsEqual()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldText(text), folded);
}

void LookupTextTest::pinyinInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("names") << "孙中山" << "szs";
    QTest::newRow("traditional folded first") << "孫中山" << "szs";
    QTest::newRow("vowel readings") << "阿爱二" << "aae";
    QTest::newRow("ASCII letters and digits stay") << "vexa里24个" << "vexal24g";
    QTest::newRow("symbols are no letter") << "1+1" << "1.1";
}

void LookupTextTest::pinyinInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    const QString folded = FoldText(text);
    QCOMPARE(questionbank::PinyinInitials(folded), initials);
    QCOMPARE(questionbank::PinyinInitials(folded).size(), folded.size());
}

void LookupTextTest::indexTermsCoverEveryCharacter()
{
    QCOMPARE(questionbank::IndexTerms(FoldText("孙中山")), QStringList({"孙中", "中山", "山"}));
    // Symbols are passed over: the pair spans them.
    QCOMPARE(questionbank::IndexTerms(FoldText("1+2")), QStringList({"12", "2"}));
    QCOMPARE(questionbank::IndexTerms(FoldText("题")), QStringList({"题"}));
    QCOMPARE(questionbank::IndexTerms(QString()), QStringList());
    // A character outside the basic plane is never cut in two.
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80");
    QCOMPARE(questionbank::IndexTerms(wide + "a"), QStringList({wide + "a", "a"}));
    // The stored form: the same terms, separated by blanks.
    for (const QString &text : {QStringLiteral("孙中山"), QStringLiteral("1+2"), QString(), wide + "a"})
        QCOMPARE(questionbank::IndexTermsText(FoldText(text)), questionbank::IndexTerms(FoldText(text)).join(' '));
    QCOMPARE(questionbank::QueryPairs(FoldText("哈哈哈哈")), QStringList({"哈哈"}));
}

void LookupTextTest::initialsRuns()
{
    QVERIFY(questionbank::IsInitialsRun("szs"));
    QVERIFY(!questionbank::IsInitialsRun("sz1"));
    QVERIFY(!questionbank::IsInitialsRun("孙"));
    QVERIFY(!questionbank::IsInitialsRun(QString()));
}

void LookupTextTest::scoresOrderMatches()
{
    const QString question = FoldText("中国历史上唯一的正统女皇帝是谁？");
    auto score = [&](const QString &query, const QString &of) {
        return questionbank::ScoreQuestion(FoldText(query), of).value_or(-1);
    };
    // Whole question > part of it > one wrong character > more wrong ones.
    const double whole = score("中国历史上唯一的正统女皇帝是谁", question);
    const double part = score("正统女皇帝", question);
    const double oneWrong = score("中国历史上唯一的正统女黄帝是谁", question);
    const double threeWrong = score("中国历史上唯二的正统男黄帝是谁", question);
    QVERIFY(whole > part);
    QVERIFY(part > 2.0);
    QVERIFY(oneWrong < 1.0);
    QVERIFY(oneWrong > threeWrong);
    QVERIFY(threeWrong > 0.0);
    // Answer options after the question: the question itself beats a longer
    // question that merely begins like it.
    const QString withOptions = FoldText("中国历史上唯一的正统女皇帝是谁 A武则天 B吕雉 C慈禧 D萧绰");
    const QString longer = FoldText("中国历史上唯一的正统女皇帝是谁的母亲");
    QVERIFY(questionbank::ScoreQuestion(withOptions, question).value()
            > questionbank::ScoreQuestion(withOptions, longer).value());
    // Of two questions holding the keyword, the one it covers more of first.
    QVERIFY(score("皇帝", FoldText("女皇帝")) > score("皇帝", question));
}

void LookupTextTest::unrelatedTextsDoNotMatch()
{
    QVERIFY(!questionbank::ScoreQuestion(FoldText("秦始皇统一六国"), FoldText("岳飞是哪个朝代的")).has_value());
    // One shared pair is not enough between two long texts.
    QVERIFY(!questionbank::ScoreQuestion(FoldText("中国历史上唯一的正统女皇帝"), FoldText("中国的首都是哪座城市")).has_value());
    QVERIFY(!questionbank::ScoreQuestion(QString(), FoldText("中国")).has_value());
}

QTEST_GUILESS_MAIN(LookupTextTest)
#include "lookup_text_test.moc"
