// Question-answer lines: how a box's text becomes lines, and a line becomes a
// question and an answer, without any window.
#include "questionbank/store/question_lines.h"

#include "support/test_bank.h"

#include <QTest>

using questionbank::QuestionRow;

// Covers only pure text functions, so it runs without a QApplication (see QTEST_APPLESS_MAIN at
// the end).
class QuestionLinesTest : public QObject {
    Q_OBJECT
private slots:
    void splitsTextIntoLines_data();
    void splitsTextIntoLines();
    void splitsLineAtFirstPlus_data();
    void splitsLineAtFirstPlus();
    void formattedLineSplitsBack_data();
    void formattedLineSplitsBack();
    void parsesEveryLineInOrder();
};

void QuestionLinesTest::splitsTextIntoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // A null or empty text gives no lines at all, not one empty line.
    QTest::newRow("empty text has no lines") << QString() << QStringList();
    QTest::newRow("one line") << "Q+A" << QStringList{"Q+A"};
    QTest::newRow("three lines") << "a+1\r\nb+2\r\nc+3" << QStringList{"a+1", "b+2", "c+3"};
    // A break ends the line before it and does not start a new one. So a lone "\r\n" is one empty
    // line and "\r\n\r\n" is two.
    QTest::newRow("final break adds no line") << "a+1\r\nb+2\r\n" << QStringList{"a+1", "b+2"};
    QTest::newRow("empty line in the middle") << "a+1\r\n\r\nb+2" << QStringList{"a+1", "", "b+2"};
    QTest::newRow("lone break is one empty line") << "\r\n" << QStringList{""};
    QTest::newRow("two breaks are two empty lines") << "\r\n\r\n" << QStringList{"", ""};
    QTest::newRow("bare LF breaks too") << "a\nb\n" << QStringList{"a", "b"};
    // A bare CR counts as a break on its own: "\r\r" between b and c yields one empty line.
    QTest::newRow("bare CR breaks too") << "a\rb\r\rc" << QStringList{"a", "b", "", "c"};
    // Only CR followed by LF counts as one break; LF then CR is two breaks with an empty line
    // between.
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    // Lines are never trimmed; surrounding blanks survive splitting.
    QTest::newRow("spaces kept") << "  a + b  \r\n " << QStringList{"  a + b  ", " "};
    QTest::newRow("Chinese text") << QStringLiteral("题目+答案\r\n问+答") << QStringList{QStringLiteral("题目+答案"), QStringLiteral("问+答")};
}

void QuestionLinesTest::splitsTextIntoLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(questionbank::SplitIntoLines(text), lines);
}

void QuestionLinesTest::splitsLineAtFirstPlus_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::newRow("Q+A") << "Q+A" << "Q" << "A";
    // Only the first '+' splits, and the blanks next to it stay with each side.
    QTest::newRow("spaces around plus kept") << "Q + A" << "Q " << " A";
    QTest::newRow("Q+A+B: answer keeps later plus") << "Q+A+B" << "Q" << "A+B";
    QTest::newRow("+A: empty question") << "+A" << "" << "A";
    QTest::newRow("Q+: empty answer") << "Q+" << "Q" << "";
    // Without a '+', the whole line becomes the answer and the question is empty.
    QTest::newRow("no plus: all answer") << "QA" << "" << "QA";
    QTest::newRow("empty line") << "" << "" << "";
    QTest::newRow("only plus") << "+" << "" << "";
    // Only the ASCII '+' splits; the full-width plus stays as text inside the question.
    QTest::newRow("full-width plus is text") << QStringLiteral("题＋目+答案") << QStringLiteral("题＋目") << QStringLiteral("答案");
    QTest::newRow("apostrophe and percent") << "it's 100%+50%'" << "it's 100%" << "50%'";
}

void QuestionLinesTest::splitsLineAtFirstPlus()
{
    QFETCH(QString, line);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    const QuestionRow row = questionbank::SplitQuestionLine(line);
    QCOMPARE(row.question, question);
    QCOMPARE(row.answer, answer);
}

void QuestionLinesTest::formattedLineSplitsBack_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("questionBack");
    QTest::addColumn<QString>("answerBack");
    QTest::newRow("plain") << QStringLiteral("#题目") << QStringLiteral("答案") << QStringLiteral("#题目+答案")
                           << QStringLiteral("#题目") << QStringLiteral("答案");
    QTest::newRow("empty answer") << "Q" << "" << "Q+" << "Q" << "";
    QTest::newRow("plus in answer survives") << "Q" << "A+B" << "Q+A+B" << "Q" << "A+B";
    // A question holding "+" comes back cut at that sign.
    QTest::newRow("plus in question cuts it") << "1+1" << "2" << "1+1+2" << "1" << "1+2";
}

void QuestionLinesTest::formattedLineSplitsBack()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, line);
    QFETCH(QString, questionBack);
    QFETCH(QString, answerBack);
    // Formatting joins with a single '+' and escapes nothing, so a '+' in the question moves the
    // split point. For example "1+1" and "2" give "1+1+2", which splits back as "1" and "1+2".
    QCOMPARE(questionbank::FormatQuestionLine(question, answer), line);
    QCOMPARE(questionbank::SplitQuestionLine(line), (QuestionRow{questionBack, answerBack}));
}

void QuestionLinesTest::parsesEveryLineInOrder()
{
    // In AnswerOnly mode a line without '+' becomes an answer with an empty question. The empty
    // middle line still gives an empty row, so rows keep the lines' order and count, and the
    // trailing break adds none: four rows.
    const QList<QuestionRow> rows = questionbank::ParseQuestionLines(
        QStringLiteral("a+1\r\n\r\nno plus\r\nb + 2\r\n"), questionbank::LineWithoutPlus::AnswerOnly);
    const QList<QuestionRow> expected = {{"a", "1"}, {"", ""}, {"", "no plus"}, {"b ", " 2"}};
    QCOMPARE(rows, expected);
    // Empty text parses to no rows, matching SplitIntoLines.
    QVERIFY(questionbank::ParseQuestionLines(QString(), questionbank::LineWithoutPlus::AnswerOnly).isEmpty());
}

QTEST_APPLESS_MAIN(QuestionLinesTest)
#include "question_lines_test.moc"
