// Reading a game's exam panel: the lines sorted into title and timer, the
// question and the option buttons; the question chosen among its candidates
// by the bank; the panel found inside a margin of the world and the frames
// of buttons taken away; and drawn panels read back, with a second
// preparation only when the first reading is weak.
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "questionbank/answering/option_naming.h"
#include "questionbank/reading/image_preparation.h"
#include "questionbank/reading/panel_layout.h"
#include "questionbank/reading/question_choice.h"
#include "questionbank/reading/question_reading.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "support/game_panels.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace questionbank;
using readingtest::PanelStyle;

// Registered so that PanelStyle and lists of RecognizedLine can travel through QTest data columns.
Q_DECLARE_METATYPE(readingtest::PanelStyle)
Q_DECLARE_METATYPE(QList<questionbank::RecognizedLine>)

namespace {

// Line turns columns into pixels with this value, and places text rows two characters apart
// vertically.
constexpr int kCharacter = 30; // width and height of a character in the fixtures

// A line of a prepared picture as the recognizer reports it: `pieces` are
// (column, text) pairs, `column` counted in characters from the left edge.
RecognizedLine Line(int row, const QList<std::pair<int, QString>> &pieces, float confidence = 90)
{
    RecognizedLine line;
    // Every word of the line is given the line's confidence.
    line.confidence = confidence;
    for (const auto &[column, text] : pieces) {
        // Each Chinese character a word, as the recognizer has them; runs of
        // letters, digits and marks a word each.
        int x = column * kCharacter;
        // For "A. 119" at column 0: "A." gets x 0 with width 56, and "119" gets x 90 with width
        // 86.
        QString word;
        int wordStart = x;
        // Closes the current word with a box from wordStart to x, minus 4 pixels, so neighbouring
        // words never touch.
        auto endWord = [&] {
            // Empty words are skipped, so repeated blanks add no words.
            if (!word.isEmpty())
                line.words.append({word, QRect(wordStart, row * 2 * kCharacter, x - wordStart - 4, kCharacter),
                                   confidence});
            word.clear();
        };
        for (const QChar c : text) {
            // A blank or a Han character ends the word before it; a Han character also ends itself
            // just below, making each character its own word.
            if (c == u' ' || c.script() == QChar::Script_Han)
                endWord();
            // Blanks are not kept in any word, but they still advance x by one character.
            if (c != u' ') {
                if (word.isEmpty())
                    wordStart = x;
                word.append(c);
            }
            x += kCharacter;
            if (c.script() == QChar::Script_Han)
                endWord();
        }
        endWord();
        // The line's text joins the pieces in order, each followed by a blank, apart from the word
        // boxes.
        line.text += text + u' ';
    }
    // The box starts as a null QRect, which united() ignores, so it becomes exactly the union of
    // the word boxes.
    for (const RecognizedWord &word : line.words)
        line.box = line.box.united(word.box);
    return line;
}

// The bank the choice is made in: two questions that differ in two
// characters, and others sharing their ends.
const QList<QuestionRow> kBank = {
    {QStringLiteral("急救电话是多少？"), QStringLiteral("120")},
    {QStringLiteral("火警电话是多少？"), QStringLiteral("119")},
    {QStringLiteral("一年有多少天？"), QStringLiteral("365")},
    {QStringLiteral("科举考试始于哪个朝代？"), QStringLiteral("隋朝")},
    {QStringLiteral("赵州桥的设计建造者是谁？"), QStringLiteral("李春")},
    {QStringLiteral("长江和黄河都发源于哪个省级行政区？"), QStringLiteral("青海省")},
};

} // namespace

// A single bank is created in initTestCase and used by every test that chooses a question.
class PanelReadingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chrome_data();
    void chrome();
    void optionLetters_data();
    void optionLetters();
    void numberingTakenOff_data();
    void numberingTakenOff();
    void layout_data();
    void layout();
    void strongestCandidateIsTheQuestion_data();
    void strongestCandidateIsTheQuestion();
    void panelFoundInsideTheWorld();
    void framesOfButtonsTakenAway();
    void outlineSeparatedByTextColour();
    void drawnPanelsReadBack_data();
    void drawnPanelsReadBack();
    void secondPreparationOnlyWhenWeak_data();
    void secondPreparationOnlyWhenWeak();

private:
    QTemporaryDir dir_;
    platform::db::Connection bank_;
};

void PanelReadingTest::initTestCase()
{
    // Collects any message boxes raised while the bank is created and opened.
    platform::MessageRecorder quiet;
    const QString path = dir_.filePath(QStringLiteral("panel.db"));
    // The same password is used for creating and opening the bank.
    const QString password = QString::fromLatin1(kDatabasePassword);
    CreateBank(path, kBank, password);
    OpenBank(bank_, path, password);
}

// Timers, clocks, titles and numbering count as chrome; questions containing a title word or 秒 do
// not.
void PanelReadingTest::chrome_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<bool>("chrome");
    QTest::newRow("timer") << "剩余27秒" << true;
    QTest::newRow("timer, traditional") << "剩餘 8 秒" << true;
    QTest::newRow("countdown") << "倒计时：15" << true;
    QTest::newRow("clock") << "0:27" << true;
    QTest::newRow("title") << "科举考试" << true;
    // A title and a timer read as one piece still count as chrome.
    QTest::newRow("title and timer glued") << "科举考试剩余27秒" << true;
    QTest::newRow("number alone") << "第3题" << true;
    QTest::newRow("number of all") << "3/10" << true;
    QTest::newRow("question about the exams") << "科举考试始于哪个朝代？" << false;
    QTest::newRow("short question with a title word") << "考试？" << false;
    QTest::newRow("question with seconds") << "一分钟有多少秒？" << false;
    // A bare number is not chrome, so numeric options such as 119 survive.
    QTest::newRow("a number alone") << "27" << false;
}

void PanelReadingTest::chrome()
{
    QFETCH(QString, piece);
    QFETCH(bool, chrome);
    QCOMPARE(IsChrome(piece), chrome);
}

// OptionLetter gives the letter A to D when it starts a piece and is followed by a separator, and
// a null QChar otherwise.
void PanelReadingTest::optionLetters_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("letter");
    QTest::newRow("dot") << "A.李渊" << "A";
    QTest::newRow("full-width letter, comma") << "Ｂ、李世民" << "B";
    QTest::newRow("brackets") << "(C)杨坚" << "C";
    QTest::newRow("blank") << "D 长江" << "D";
    QTest::newRow("colon") << "A：秦岭" << "A";
    // A letter that begins a word, or stands alone, is not an option letter.
    QTest::newRow("a word starting with a letter") << "DNA是什么？" << "";
    QTest::newRow("letter alone") << "A" << "";
    // Only A to D are accepted.
    QTest::newRow("letter beyond D") << "E.黄河" << "";
}

void PanelReadingTest::optionLetters()
{
    QFETCH(QString, piece);
    QFETCH(QString, letter);
    const QChar found = OptionLetter(piece);
    // The null QChar is mapped to an empty string, so it can be compared with the empty expected
    // letter.
    QCOMPARE(found.isNull() ? QString() : QString(found), letter);
}

// WithoutNumbering takes a leading question number off, with its marks, and must leave numbers
// that belong to the question.
void PanelReadingTest::numberingTakenOff_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("without");
    QTest::newRow("dot") << "3.孙悟空的兵器叫什么？" << "孙悟空的兵器叫什么？";
    QTest::newRow("chapter") << "第12题：孙悟空的兵器叫什么？" << "孙悟空的兵器叫什么？";
    QTest::newRow("chapter, traditional") << "第3題：長江" << "長江";
    QTest::newRow("brackets") << "(4)一年有多少天？" << "一年有多少天？";
    QTest::newRow("comma") << "7、一年有多少天？" << "一年有多少天？";
    // 题 misread as 轨 is still taken off, because 第…： frames it.
    QTest::newRow("chapter, its character misread") << "第24轨：十二生肖中排在最后一位的是什么？"
                                                    << "十二生肖中排在最后一位的是什么？";
    // A decimal point is not the dot of a numbering.
    QTest::newRow("a decimal stays") << "3.14是什么数？" << "3.14是什么数？";
    QTest::newRow("a year stays") << "1492年到达美洲的是谁？" << "1492年到达美洲的是谁？";
}

void PanelReadingTest::numberingTakenOff()
{
    QFETCH(QString, question);
    QFETCH(QString, without);
    QCOMPARE(WithoutNumbering(question), without);
}

// Lines are built with Line; candidates list a multi-line question joined first and then line by
// line, and options are expected exactly as each row gives them.
void PanelReadingTest::layout_data()
{
    QTest::addColumn<QList<RecognizedLine>>("lines");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("options");

    // The title-and-timer row is dropped, the half-width ? becomes ？, and the pieces at columns 0
    // and 11 become separate options.
    QTest::newRow("title and timer, question, 2 x 2 grid")
        << QList<RecognizedLine>{Line(0, {{0, "科举考试"}, {16, "剩余27秒"}}), Line(1, {{0, "急救电话是多少?"}}),
                                 Line(2, {{0, "A. 119"}, {11, "B. 120"}}), Line(3, {{0, "C. 110"}, {11, "D. 114"}})}
        << QStringList{"急救电话是多少？"} << QStringList{"A. 119", "B. 120", "C. 110", "D. 114"};
    // The numbering is taken off, and the two question lines appear both joined and alone.
    QTest::newRow("question on two lines, numbered")
        << QList<RecognizedLine>{Line(0, {{0, "科举考试"}, {16, "剩余9秒"}}), Line(1, {{0, "第3题：长江和黄河都发源"}}),
                                 Line(2, {{0, "于哪个省级行政区?"}}),
                                 Line(3, {{0, "A. 青海省"}, {11, "B. 西藏"}}), Line(4, {{0, "C. 四川"}, {11, "D. 云南"}})}
        << QStringList{"长江和黄河都发源于哪个省级行政区？", "长江和黄河都发源", "于哪个省级行政区？"}
        << QStringList{"A.青海省", "B.西藏", "C.四川", "D.云南"};
    // Misread letters still split the grid into four options; only the first loses its misread
    // mark.
    QTest::newRow("grid row with its letters misread")
        << QList<RecognizedLine>{Line(0, {{0, "一年有多少天?"}}), Line(1, {{0, "^ 365"}, {11, "8. 366"}}),
                                 Line(2, {{0, "c. 360"}, {11, "p 300"}})}
        << QStringList{"一年有多少天？"} << QStringList{"365", "8. 366", "c. 360", "p 300"};
    QTest::newRow("options in a column")
        << QList<RecognizedLine>{Line(0, {{0, "火警电话是多少?"}}), Line(1, {{0, "A. 119"}}), Line(2, {{0, "B. 120"}}),
                                 Line(3, {{0, "C. 110"}})}
        << QStringList{"火警电话是多少？"} << QStringList{"A. 119", "B. 120", "C. 110"};
    // A chapter number read as a piece apart on the question's line becomes neither a candidate
    // nor an option.
    QTest::newRow("number apart from the question stays with it")
        << QList<RecognizedLine>{Line(0, {{0, "第24题："}, {5, "一年有多少天?"}})} << QStringList{"一年有多少天？"}
        << QStringList{};
    // Bars and underscores from a frame appear in neither list.
    QTest::newRow("strokes of a frame left out")
        << QList<RecognizedLine>{Line(0, {{0, "|"}, {2, "一年有多少天?"}, {20, "|"}}), Line(1, {{0, "_ _ _"}})}
        << QStringList{"一年有多少天？"} << QStringList{};
    // With 秒 misread as 种, the piece beside the title is still dropped.
    QTest::newRow("timer misread beside the title")
        << QList<RecognizedLine>{Line(0, {{0, "科举考试"}, {16, "剩余48种"}}), Line(1, {{0, "一年有多少天?"}})}
        << QStringList{"一年有多少天？"} << QStringList{};
    // The reverse case: a misread title beside a timer is dropped too.
    QTest::newRow("title misread beside the timer")
        << QList<RecognizedLine>{Line(0, {{0, "王了"}, {16, "剩余27秒"}}), Line(1, {{0, "一年有多少天?"}})}
        << QStringList{"一年有多少天？"} << QStringList{};
    // A panel holding only chrome gives no candidates and no options.
    QTest::newRow("only a title and a timer")
        << QList<RecognizedLine>{Line(0, {{0, "科举考试"}, {16, "剩余27秒"}})} << QStringList{} << QStringList{};
}

void PanelReadingTest::layout()
{
    QFETCH(QList<RecognizedLine>, lines);
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, options);
    const PanelReading reading = ReadPanelLayout(lines);
    QCOMPARE(reading.candidates, candidates);
    QCOMPARE(reading.optionTexts, options);
}

// StrongestCandidate is given the candidates and a function that returns the best bank question
// for a candidate, or an empty string; it returns the chosen index.
void PanelReadingTest::strongestCandidateIsTheQuestion_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("chosen");
    // The whole read holds a misread title; its line alone is the question.
    QTest::newRow("title glued to the question")
        << QStringList{"科举考拭剩余2了秒急救电话是多少？", "科举考拭剩余2了秒", "急救电话是多少？"} << "急救电话是多少？";
    // A line that is only the end of a question is held whole by a question,
    // yet weaker than the question's own lines with a character misread.
    QTest::newRow("end of a question against the whole, misread")
        << QStringList{"长江和黄河都发源于哪个省级行攻区？", "长江和黄河都发源", "于哪个省级行攻区？"}
        << "长江和黄河都发源于哪个省级行攻区？";
    QTest::newRow("button texts glued after the question")
        << QStringList{"急救电话是多少？A.119B.120C.110D.114", "急救电话是多少？"} << "急救电话是多少？";
    // When no candidate finds anything, the first one is chosen.
    QTest::newRow("nothing matches: the first") << QStringList{"甲乙丙丁", "戊己庚辛"} << "甲乙丙丁";
}

void PanelReadingTest::strongestCandidateIsTheQuestion()
{
    QFETCH(QStringList, candidates);
    QFETCH(QString, chosen);
    // The lookup asks the bank for its single best hit, and an empty string means no match.
    const qsizetype at = StrongestCandidate(candidates, [this](const QString &candidate) {
        const QList<LookupHit> hits = LookUpQuestions(bank_, candidate, 1);
        return hits.isEmpty() ? QString() : hits.first().question;
    });
    QCOMPARE(candidates.at(at), chosen);
}

void PanelReadingTest::panelFoundInsideTheWorld()
{
    // A noisy world of greens with a framed dark panel in it.
    QImage picture(300, 200, QImage::Format_RGB32);
    // A fixed seed makes the noise the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(60 + int(random.bounded(120)), 120 + int(random.bounded(100)), 40));
    }
    const QRect panel(50, 40, 200, 120);
    QPainter painter(&picture);
    // A 3-pixel light frame around a dark fill stands out from the green noise.
    painter.setPen(QPen(QColor(220, 180, 90), 3));
    painter.setBrush(QColor(40, 30, 70));
    painter.drawRect(panel);
    painter.setPen(QColor(250, 240, 200));
    painter.drawText(panel.adjusted(10, 10, -10, -10), QStringLiteral("一年有多少天？"));
    painter.end();

    const QRect found = PanelArea(picture);
    // The area found must lie within the panel grown by the frame's 3 pixels.
    QVERIFY2(panel.adjusted(-3, -3, 3, 3).contains(found), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(found.x())
                                                                             .arg(found.y()).arg(found.width()).arg(found.height())));
    // It must also cover the panel shrunk by 4 pixels, so each edge is off by only a few pixels.
    QVERIFY(found.contains(panel.adjusted(4, 4, -4, -4)));

    // A picture that is all panel, or all world, is kept whole.
    QImage plain(200, 80, QImage::Format_RGB32);
    plain.fill(QColor(40, 30, 70));
    // A picture that is all panel is kept whole.
    QCOMPARE(PanelArea(plain), plain.rect());
    // A strip 45 pixels wide lies left of the panel, which starts at x 50, so it is all world and
    // is kept whole.
    QCOMPARE(PanelArea(picture.copy(0, 0, 45, 200)), QRect(0, 0, 45, 200));
}

void PanelReadingTest::framesOfButtonsTakenAway()
{
    // Dark text inside a dark frame on white, as after the first steps of the
    // preparation.
    QImage picture(240, 60, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRoundedRect(QRect(5, 5, 230, 50), 4, 4);
    QFont font(readingtest::FaceFamily(readingtest::Face::Hei));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(15, 10, 210, 40), Qt::AlignVCenter, QStringLiteral("A. 青海省"));
    painter.end();
    // Counts pixels with a value below 128 within the area, edges included.
    auto inkAt = [&](const QRect &area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += picture.pixelColor(x, y).value() < 128 ? 1 : 0;
        }
        return ink;
    };
    // The text's ink is measured before removal, so the loss can be compared afterwards.
    const int textInk = inkAt(QRect(15, 12, 200, 36));
    // Before removal, the frame's top edge shows plenty of ink.
    QVERIFY(inkAt(QRect(0, 0, 240, 8)) > 100);

    RemoveRules(picture, 127, 48, 30);
    QCOMPARE(inkAt(QRect(0, 0, 240, 8)), 0);  // the top of the frame
    QCOMPARE(inkAt(QRect(0, 0, 10, 60)), 0);  // its left side
    QCOMPARE(inkAt(QRect(230, 0, 10, 60)), 0); // its right side
    // At least nine tenths of the text's ink must survive, so strokes of the letters are not taken
    // for rules.
    QVERIFY2(inkAt(QRect(15, 12, 200, 36)) > textInk * 9 / 10, "the text lost strokes");
}

void PanelReadingTest::outlineSeparatedByTextColour()
{
    // Light yellow strokes with a thick black outline on a dark blue panel:
    // by brightness the outline joins the panel, by the distance to the
    // text's colour both go to the ground and only the strokes stay ink.
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(QColor(30, 40, 90));
    QPainter painter(&picture);
    painter.fillRect(QRect(20, 20, 80, 20), Qt::black);     // the outline
    painter.fillRect(QRect(24, 26, 72, 8), QColor(250, 235, 160)); // the stroke
    painter.end();
    // The distance image is expected dark (below 64) where a pixel has the text's colour and
    // bright (above 192) where it does not.
    const QImage distance = TextColourDistance(picture);
    QVERIFY(qGray(distance.pixel(60, 30)) < 64);  // the stroke
    QVERIFY(qGray(distance.pixel(21, 21)) > 192); // the outline
    QVERIFY(qGray(distance.pixel(5, 5)) > 192);   // the panel
}

void PanelReadingTest::drawnPanelsReadBack_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");
    // answerAt is the zero-based place of the right option; it is checked as the letter 'A' +
    // answerAt.
    QTest::addColumn<int>("answerAt");
    QTest::addColumn<PanelStyle>("style");
    PanelStyle hei;
    hei.face = readingtest::Face::Hei;
    hei.pixelSize = 15;
    hei.seed = 3;
    QTest::newRow("Hei 15 px, a margin of the world")
        << "急救电话是多少？" << QStringList{"119", "120", "110", "114"} << 1 << hei;
    PanelStyle song;
    song.face = readingtest::Face::Song;
    song.pixelSize = 17;
    song.stroke = readingtest::Stroke::Outlined;
    song.numbering = readingtest::Numbering::Chapter;
    song.framing = readingtest::Framing::CutFrame;
    song.seed = 11;
    QTest::newRow("Song 17 px outlined, numbered, cut frame")
        << "赵州桥的设计建造者是谁？" << QStringList{"鲁班", "詹天佑", "李春", "张衡"} << 2 << song;
    PanelStyle kai;
    kai.face = readingtest::Face::Kai;
    kai.pixelSize = 15;
    kai.stroke = readingtest::Stroke::Shadowed;
    kai.numbering = readingtest::Numbering::Dot;
    kai.screenScale = 1.25;
    kai.jpeg = true;
    kai.seed = 5;
    QTest::newRow("Kai 15 px shadowed, two lines, stretched, JPEG")
        << "长江和黄河都发源于哪个省级行政区？" << QStringList{"四川省", "西藏自治区", "云南省", "青海省"} << 3
        << kai;
}

void PanelReadingTest::drawnPanelsReadBack()
{
    // Skipped, not failed, in builds without a recognizer.
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(int, answerAt);
    QFETCH(PanelStyle, style);
    // Static, so the recognizer is built once and reused by every row.
    static TextRecognizer recognizer;
    const PanelReading reading = ReadQuestion(recognizer, readingtest::DrawGamePanel(question, options, style));
    // Candidates and options joined together, shown whenever a check fails.
    const QString detail = reading.candidates.join(u'|') + QStringLiteral(" / ") + reading.optionTexts.join(u'|');
    QVERIFY2(!reading.candidates.isEmpty(), qPrintable(detail));
    // The title and the timer stay out of every candidate.
    for (const QString &candidate : reading.candidates)
        QVERIFY2(!candidate.contains(QStringLiteral("剩余")) && !candidate.contains(QStringLiteral("秒")),
                 qPrintable(detail));
    // The question is chosen as in strongestCandidateIsTheQuestion, then the drawn question must
    // be the first of five hits.
    const QString chosen = reading.candidates.at(StrongestCandidate(reading.candidates, [this](const QString &c) {
        const QList<LookupHit> hits = LookUpQuestions(bank_, c, 1);
        return hits.isEmpty() ? QString() : hits.first().question;
    }));
    const QList<LookupHit> hits = LookUpQuestions(bank_, chosen, 5);
    QVERIFY2(!hits.isEmpty() && hits.first().question == question, qPrintable(detail));
    // The four buttons, in order, name the option holding the answer.
    QCOMPARE(reading.optionTexts.size(), 4);
    const std::optional<AnswerOption> holding =
        OptionHoldingAnswer(OptionsFromTexts(reading.optionTexts), hits.first().answer);
    QVERIFY2(holding.has_value(), qPrintable(detail));
    QCOMPARE(holding->letter, QChar(u'A' + answerAt));
}

// preparations counts how many times the picture was prepared for recognition: once when the first
// reading is strong, twice for the thin serif row.
void PanelReadingTest::secondPreparationOnlyWhenWeak_data()
{
    QTest::addColumn<PanelStyle>("style");
    QTest::addColumn<int>("preparations");
    PanelStyle clear;
    clear.face = readingtest::Face::Hei;
    clear.pixelSize = 17;
    clear.seed = 2;
    QTest::newRow("Hei 17 px: strong at once") << clear << 1;
    PanelStyle thin;
    thin.face = readingtest::Face::SerifNoto;
    thin.pixelSize = 11;
    thin.stroke = readingtest::Stroke::Outlined;
    thin.traditional = true;
    thin.screenScale = 1.25;
    thin.jpeg = true;
    thin.seed = 9;
    QTest::newRow("serif 11 px outlined, traditional, JPEG: read twice") << thin << 2;
}

void PanelReadingTest::secondPreparationOnlyWhenWeak()
{
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    QFETCH(PanelStyle, style);
    QFETCH(int, preparations);
    static TextRecognizer recognizer;
    const QImage picture = readingtest::DrawGamePanel(QStringLiteral("世界上第一个进入太空的人是谁？"),
                                                      {"加加林", "阿姆斯特朗", "杨利伟", "哥伦布"}, style);
    QCOMPARE(ReadQuestion(recognizer, picture).preparations, preparations);
    // The second preparation scales the text's lines up further.
    const int first = TypicalLineHeight(PrepareForRecognition(picture));
    const int second = TypicalLineHeight(PrepareForRecognition(picture, kSecondPreparation));
    // The multiplication comes before the division by 5, so integer division does not throw away
    // the four fifths.
    QVERIFY2(second > first && second >= kSecondTextHeight * 4 / 5, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
}

QTEST_MAIN(PanelReadingTest)
#include "panel_reading_test.moc"
