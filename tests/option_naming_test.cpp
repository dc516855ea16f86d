// Naming the option that holds the stored answer ("选 C：李渊") in a text read
// or pasted, or in the option texts a reader found; telling a guess from a
// real match.
#include "questionbank/answering/best_answer.h"
#include "questionbank/answering/option_naming.h"

#include <QTest>

// NameOption takes a text and the stored answer, and optionally option texts from a reader, and
// returns "选 X：option" or an empty string when no single option can be named; IsGuess and
// DescribeBestAnswer must agree on whether a match is weak.
class OptionNamingTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheOptionInText_data();
    void namesTheOptionInText();
    void namesTheOptionAmongReadTexts_data();
    void namesTheOptionAmongReadTexts();
    void tellsAGuess_data();
    void tellsAGuess();
};

// The named string quotes the option as it stands in the text, not the stored answer, as the
// traditional, misread and longer rows show.
void OptionNamingTest::namesTheOptionInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("named");
    const QString answer = QStringLiteral("李渊");
    const QString named = QStringLiteral("选 C：李渊");
    // One question in every way a game or a player writes its options.
    QTest::newRow("full stops") << "唐朝的开国皇帝是谁？A.李世民 B.杨坚 C.李渊 D.赵匡胤" << answer << named;
    QTest::newRow("enumeration commas") << "唐朝的开国皇帝是谁？A、李世民 B、杨坚 C、李渊 D、赵匡胤" << answer << named;
    QTest::newRow("closing brackets") << "唐朝的开国皇帝是谁？A)李世民 B)杨坚 C)李渊 D)赵匡胤" << answer << named;
    QTest::newRow("blanks") << "唐朝的开国皇帝是谁？ A 李世民 B 杨坚 C 李渊 D 赵匡胤" << answer << named;
    QTest::newRow("no blank between options") << "唐朝的开国皇帝是谁？A.李世民B.杨坚C.李渊D.赵匡胤" << answer << named;
    // Full-width letters and marks and ideographic spaces are read as options, and the letter is
    // reported half-width.
    QTest::newRow("full-width letters and marks") << "唐朝的开国皇帝是谁？Ａ．李世民　Ｂ．杨坚　Ｃ．李渊　Ｄ．赵匡胤" << answer << named;
    QTest::newRow("letters in brackets") << "唐朝的开国皇帝是谁？（A）李世民（B）杨坚（C）李渊（D）赵匡胤" << answer << named;
    QTest::newRow("lines of their own") << "唐朝的开国皇帝是谁？\r\nA. 李世民\r\nB. 杨坚\r\nC. 李渊\r\nD. 赵匡胤" << answer << named;
    QTest::newRow("two by two, as buttons") << "唐朝的开国皇帝是谁？\nA.李世民  B.杨坚\nC.李渊  D.赵匡胤" << answer << named;
    // Without letters, lines after the question are lettered by their order, so the third line is
    // C.
    QTest::newRow("lines without letters") << "唐朝的开国皇帝是谁？\n李世民\n杨坚\n李渊\n赵匡胤" << answer << named;
    QTest::newRow("two options") << "唐朝的开国皇帝是李世民吗？A.是 B.不是" << QStringLiteral("不是") << QStringLiteral("选 B：不是");
    // What the option holds, against what the bank stores.
    QTest::newRow("traditional characters read") << "唐朝的開國皇帝是誰？A.李世民 B.楊堅 C.李淵 D.趙匡胤" << answer
                                                  << QStringLiteral("选 C：李淵");
    // The option differs from the answer in one character and is still matched; the result keeps
    // the misread form.
    QTest::newRow("a character misread") << "孙悟空的兵器叫什么？A.九齿钌耙 B.金箍棒 C.降妖宝杖 D.方天画戟"
                                         << QStringLiteral("九齿钉耙") << QStringLiteral("选 A：九齿钌耙");
    QTest::newRow("the option holds more than the answer") << "唐朝的开国皇帝是谁？A.李世民 B.杨坚 C.唐高祖李渊 D.赵匡胤"
                                                          << answer << QStringLiteral("选 C：唐高祖李渊");
    // The A after 维生素 inside the question must not be taken for the start of the options.
    QTest::newRow("a letter in the question") << "维生素A 缺乏会引起什么病？A.夜盲症 B.脚气病 C.坏血病 D.佝偻病"
                                               << QStringLiteral("夜盲症") << QStringLiteral("选 A：夜盲症");
    // One option contains the answer and another equals it; the equal one is named.
    QTest::newRow("equal in one, held by another") << "唐朝的开国皇帝是谁？A.李渊之子 B.李渊 C.杨坚 D.赵匡胤" << answer
                                                   << QStringLiteral("选 B：李渊");
    // Nothing to name.
    QTest::newRow("options run together, their letters misread")
        << "唐朝的开国皇帝是谁？A.李世民。B.杨坚5.李渊0.赵匡由" << answer << QString();
    QTest::newRow("answer in none") << "唐朝的开国皇帝是谁？A.李世民 B.杨坚 C.李治 D.赵匡胤" << answer << QString();
    // Two options contain the answer, so no single one can be named.
    QTest::newRow("answer held by two") << "唐朝的开国皇帝是谁？A.唐高祖李渊 B.李渊之子 C.杨坚 D.赵匡胤" << answer
                                        << QString();
    QTest::newRow("answer equal to two") << "唐朝的开国皇帝是谁？A.李渊 B.李渊 C.杨坚 D.赵匡胤" << answer << QString();
    // The answer 15 contains the options 1 and 5; an option inside the answer is not a match.
    QTest::newRow("a short option inside the answer") << "1+14=?A.1 B.5 C.2 D.3" << QStringLiteral("15") << QString();
    QTest::newRow("no options") << "唐朝的开国皇帝是谁？" << answer << QString();
    // A lone letter with a dot is not enough to make a list of options.
    QTest::newRow("a lone letter is no option list") << "维生素A. 缺乏会引起夜盲症吗" << QStringLiteral("夜盲症") << QString();
    // Letters with dots inside words such as DNA are not option markers.
    QTest::newRow("letters inside words") << "DNA.RNA.李渊" << answer << QString();
    // An empty answer must name nothing.
    QTest::newRow("empty answer") << "谁？A.李世民 B.杨坚" << QString() << QString();
}

void OptionNamingTest::namesTheOptionInText()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, named);
    QCOMPARE(questionbank::NameOption(text, answer), named);
}

// Without letters the reader's texts are lettered by position; texts carrying their own letters
// keep them, in any order.
void OptionNamingTest::namesTheOptionAmongReadTexts_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("named");
    QTest::newRow("lettered by their place") << QStringList{"李世民", "杨坚", "李渊", "赵匡胤"} << "选 C：李渊";
    QTest::newRow("their own letters") << QStringList{"B.杨坚", "D.赵匡胤", "C. 李渊", "A.李世民"} << "选 C：李渊";
    QTest::newRow("the answer in none") << QStringList{"李世民", "杨坚", "李治"} << QString();
    // Only the first four texts get letters, so a fifth holding the answer names nothing.
    QTest::newRow("only the first four count") << QStringList{"李世民", "杨坚", "李治", "赵匡胤", "李渊"} << QString();
}

void OptionNamingTest::namesTheOptionAmongReadTexts()
{
    QFETCH(QStringList, options);
    QFETCH(QString, named);
    // The reader's option texts win over what the question text seems to hold.
    QCOMPARE(questionbank::NameOption(QStringLiteral("唐朝的开国皇帝是谁？A.李渊 B.杨坚"), QStringLiteral("李渊"), options),
             named);
}

// Score is passed to IsGuess as given; guess is whether the match is to be reported as weak.
void OptionNamingTest::tellsAGuess_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question");
    QTest::addColumn<double>("score");
    QTest::addColumn<bool>("guess");
    QTest::newRow("typed part of the question") << "开国皇帝" << "唐朝的开国皇帝是谁？" << 2.4 << false;
    // Pinyin initials of part of the question (kgh for 开国皇) count as a real match.
    QTest::newRow("pinyin initials") << "kgh" << "唐朝的开国皇帝是谁？" << 1.3 << false;
    QTest::newRow("whole question read with its options") << "唐朝的开国皇帝是谁？A.李世民 B.杨坚 C.李渊 D.赵匡胤"
                                                          << "唐朝的开国皇帝是谁" << 0.5 << false;
    QTest::newRow("read with a wrong character") << "唐朝的开囯皇帝是谁？" << "唐朝的开国皇帝是谁？" << 0.8 << false;
    QTest::newRow("half of it matching") << "宋朝的第一位皇帝姓什么？" << "唐朝的开国皇帝是谁？" << 0.3 << true;
}

void OptionNamingTest::tellsAGuess()
{
    QFETCH(QString, text);
    QFETCH(QString, question);
    QFETCH(double, score);
    QFETCH(bool, guess);
    // DescribeBestAnswer, given no option texts, must set the same guess flag as IsGuess.
    QCOMPARE(questionbank::IsGuess(text, question, score), guess);
    const questionbank::BestAnswer best =
        questionbank::DescribeBestAnswer(text, {}, question, QStringLiteral("李渊"), score);
    QCOMPARE(best.guess, guess);
}

QTEST_MAIN(OptionNamingTest)
#include "option_naming_test.moc"
