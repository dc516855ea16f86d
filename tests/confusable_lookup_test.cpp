// Characters the recognizer confuses (己/已/巳, 土/士, 戊/戌, 未/末, ...): the
// table's sets, and lookups of text read off the screen with one character
// swapped for a look-alike, which find the question drawn, while the same
// text typed is ranked as before.
#include "platform/db/connection.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/text_folding/confusable_characters.h"
#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"
#include "support/test_bank.h"

#include <QTest>

using namespace questionbank;

class ConfusableLookupTest : public QObject {
    Q_OBJECT
private slots:
    void tableSets();
    void builtInTable_data();
    void builtInTable();
    void readTextFindsTheLookAlike_data();
    void readTextFindsTheLookAlike();
};

void ConfusableLookupTest::tableSets()
{
    const QHash<char16_t, QList<int>> sets =
        ParseConfusableSets(QStringLiteral("# a comment 己已\n\n己已巳\n  未末 \n未土\n"));
    QCOMPARE(sets.value(u'己'), QList<int>{1});
    QCOMPARE(sets.value(u'巳'), QList<int>{1});
    QCOMPARE(sets.value(u'末'), QList<int>{2});
    QCOMPARE(sets.value(u'未'), (QList<int>{2, 3}));
    QCOMPARE(sets.value(u'土'), QList<int>{3});
    QVERIFY(!sets.contains(u'#'));
    QVERIFY(!sets.contains(u' '));
}

void ConfusableLookupTest::builtInTable_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<bool>("confusable");
    QTest::newRow("己 已") << "己已" << true;
    QTest::newRow("已 巳") << "已巳" << true;
    QTest::newRow("未 末") << "未末" << true;
    QTest::newRow("土 士") << "士土" << true;
    QTest::newRow("戊 戌") << "戊戌" << true;
    QTest::newRow("大 太") << "太大" << true;
    QTest::newRow("one character") << "己己" << false;
    QTest::newRow("different sets") << "己未" << false;
    QTest::newRow("two sets sharing a character") << "娜电" << false;
    QTest::newRow("the shared one with each") << "哪电" << true;
    QTest::newRow("not in the table") << "中国" << false;
}

void ConfusableLookupTest::builtInTable()
{
    QFETCH(QString, pair);
    QFETCH(bool, confusable);
    QCOMPARE(AreConfusable(pair.at(0), pair.at(1)), confusable);
    QCOMPARE(AreConfusable(pair.at(1), pair.at(0)), confusable);
}

void ConfusableLookupTest::readTextFindsTheLookAlike_data()
{
    // A question, and before it in the bank one that differs from it in one
    // other character: read with the first's character swapped for a
    // look-alike, both differ from the text in one character.
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("tiedWhenTyped");
    QTest::newRow("己 read as 已") << "天干中的庚是第几位？" << "天干中的己是第几位？" << "天干中的已是第几位？" << true;
    QTest::newRow("土 read as 士") << "五行中的金克什么？" << "五行中的土克什么？" << "五行中的士克什么？" << true;
    QTest::newRow("戊 read as 戌") << "天干中的丙排第几？" << "天干中的戊排第几？" << "天干中的戌排第几？" << true;
    QTest::newRow("末 read as 未") << "年初的节日是什么？" << "年末的节日是什么？" << "年未的节日是什么？" << true;
    QTest::newRow("是 read as 足") << "谁是唐朝的开国皇帝？" << "谁是宋朝的开国皇帝？" << "谁足宋朝的开国皇帝？" << false;
    QTest::newRow("太 read as 大, traditional") << "中國的太空站叫什麼？" << "中國的太學是什麼？" << "中國的大學是什麼？"
                                             << false;
}

void ConfusableLookupTest::readTextFindsTheLookAlike()
{
    QFETCH(QString, other);
    QFETCH(QString, question);
    QFETCH(QString, read);
    QFETCH(bool, tiedWhenTyped);
    TestBank bank({{other, QStringLiteral("别的")}, {question, QStringLiteral("对的")}});
    platform::db::Connection connection;
    bank.Open(connection);

    const QList<LookupHit> asRead = LookUpQuestions(connection, read, 5, TextOrigin::Read);
    QVERIFY(!asRead.isEmpty());
    QCOMPARE(asRead.first().answer, QStringLiteral("对的"));

    // Typed, the look-alike is just another character: every question is
    // scored as before (where the two tie, the one stored first leads).
    const QList<LookupHit> typed = LookUpQuestions(connection, read, 5);
    QVERIFY(!typed.isEmpty());
    if (tiedWhenTyped)
        QCOMPARE(typed.first().answer, QStringLiteral("别的"));
    for (const LookupHit &hit : typed)
        QCOMPARE(hit.score, ScoreQuestion(FoldText(read), FoldText(hit.question)).value_or(-1));
}

QTEST_MAIN(ConfusableLookupTest)
#include "confusable_lookup_test.moc"
