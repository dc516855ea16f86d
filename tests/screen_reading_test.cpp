// Reading an exam question off a picture of the screen: the preparation of
// the picture, the cleaning of the text, the recognizer with the model
// missing, the worker that reads off the window's thread, and questions
// drawn as a game shows them read back.
#include "platform/error.h"
#include "questionbank/reading/image_preparation.h"
#include "questionbank/reading/recognized_text.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/reading/question_reading.h"
#include "support/question_pictures.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace questionbank;
using readingtest::PictureStyle;
using readingtest::RenderQuestionPicture;

Q_DECLARE_METATYPE(readingtest::PictureStyle)

namespace {

// Share of the pixels of a grey picture that are darker than mid-grey, and
// of those that are neither black nor white.
std::pair<double, double> InkAndEdgeShares(const QImage &picture)
{
    qint64 ink = 0;
    qint64 edge = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *row = picture.constScanLine(y);
        ink += std::count_if(row, row + picture.width(), [](uchar v) { return v < 128; });
        edge += std::count_if(row, row + picture.width(), [](uchar v) { return v != 0 && v != 255; });
    }
    const double all = double(qint64(picture.width()) * picture.height());
    return {ink / all, edge / all};
}

} // namespace

class ScreenReadingTest : public QObject {
    Q_OBJECT

private slots:
    void cleaning_data();
    void cleaning();
    void preparationMakesDarkTextOnWhite_data();
    void preparationMakesDarkTextOnWhite();
    void preparedPicturesStayBounded_data();
    void preparedPicturesStayBounded();
    void blankPicturesHoldNothing_data();
    void blankPicturesHoldNothing();
    void questionLikeText_data();
    void questionLikeText();
    void picturesWithoutTextReadNothing_data();
    void picturesWithoutTextReadNothing();
    void missingModelIsToldInChinese();
    void readerReportsMissingModel();
    void readerReadsOffThreadAndIgnoresSecondRequest();
    void renderedQuestionsReadBack_data();
    void renderedQuestionsReadBack();
};

void ScreenReadingTest::cleaning_data()
{
    QTest::addColumn<QString>("recognized");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("blanks between Chinese") << "孙 悟空 的兵器 叫什么" << "孙悟空的兵器叫什么";
    QTest::newRow("question mark with blank") << "成年人全身共有多少块骨头 ?\n" << "成年人全身共有多少块骨头？";
    QTest::newRow("mark before a letter") << "造纸术的是谁?T" << "造纸术的是谁？T";
    QTest::newRow("other marks") << "下列哪个正确,选出来:甲(乙)!" << "下列哪个正确，选出来：甲（乙）！";
    QTest::newRow("ASCII text keeps its blanks") << "what is  Vexa ?" << "what is Vexa ?";
    QTest::newRow("mixed") << "Vexa 里 最强 的 宠物" << "Vexa里最强的宠物";
    QTest::newRow("lines joined") << "中国南方和北方的地理\n分界线是哪一条?\nA. 秦岭\nB. 长江\n"
                                  << "中国南方和北方的地理分界线是哪一条？A.秦岭B.长江";
    QTest::newRow("stray strokes") << "| 人民币的基本单位是什么 ? >" << "人民币的基本单位是什么？";
    QTest::newRow("stroke inside ASCII kept") << "a_b 测试" << "a_b测试";
    QTest::newRow("ideographic space") << "第一\u3000第二" << "第一第二";
    QTest::newRow("nothing") << " \n \n" << "";
}

void ScreenReadingTest::cleaning()
{
    QFETCH(QString, recognized);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanRecognizedText(recognized), cleaned);
}

void ScreenReadingTest::preparationMakesDarkTextOnWhite_data()
{
    QTest::addColumn<bool>("lightOnDark");
    QTest::addColumn<bool>("textured");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("light on dark, 12 px") << true << false << 12;
    QTest::newRow("dark on light, 12 px") << false << false << 12;
    QTest::newRow("light on dark, textured, 14 px") << true << true << 14;
    QTest::newRow("dark on light, textured, 18 px") << false << true << 18;
}

void ScreenReadingTest::preparationMakesDarkTextOnWhite()
{
    QFETCH(bool, lightOnDark);
    QFETCH(bool, textured);
    QFETCH(int, pixelSize);
    const QImage picture = RenderQuestionPicture(QStringLiteral("一年共有多少个节气？"),
                                                 PictureStyle{pixelSize, lightOnDark, textured, {}});
    const QImage grey = ToGrey(picture);
    const int threshold = SplittingThreshold(grey);
    QVERIFY(threshold >= 0);
    QCOMPARE(IsLightOnDark(grey, threshold), lightOnDark);

    const QImage prepared = PrepareForRecognition(picture);
    QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
    // White ground: the corners, and most of the picture. Text is a small
    // share, never the ground (which an inversion gone wrong would give).
    QCOMPARE(prepared.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(prepared.pixelColor(prepared.width() - 1, prepared.height() - 1), QColor(Qt::white));
    // The ground's texture is gone: what is not ink is white, except the
    // strokes' edges, a small share.
    const auto [ink, edge] = InkAndEdgeShares(prepared);
    QVERIFY2(ink > 0.03 && ink < 0.4, qPrintable(QString::number(ink)));
    QVERIFY2(edge < ink, qPrintable(QString::number(edge)));
    // Small text is scaled up to the height the recognizer reads best.
    const int lineHeight = TypicalLineHeight(prepared);
    QVERIFY2(std::abs(lineHeight - kPreparedTextHeight) <= kPreparedTextHeight / 5,
             qPrintable(QString::number(lineHeight)));
}

void ScreenReadingTest::preparedPicturesStayBounded_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("allOver"); // the question drawn all over the canvas, or once
    // Scaled up four times whole, the first would have 64 million pixels.
    QTest::newRow("small text in a large picture") << QSize(2000, 2000) << 8 << false;
    QTest::newRow("a large picture, text in a corner") << QSize(6000, 3000) << 14 << false;
    QTest::newRow("a large picture full of text") << QSize(4000, 3000) << 12 << true;
}

// Small text is scaled up, but a prepared picture never has more than
// kMaxPreparedPixels: a small file of a very large picture cannot make
// recognition take minutes and gigabytes.
void ScreenReadingTest::preparedPicturesStayBounded()
{
    QFETCH(QSize, canvas);
    QFETCH(int, pixelSize);
    QFETCH(bool, allOver);
    const QImage question =
        RenderQuestionPicture(QStringLiteral("一年共有多少个节气？"), PictureStyle{pixelSize, true, false, {}});
    QImage picture(canvas, QImage::Format_RGB32);
    picture.fill(question.pixelColor(0, 0)); // the question's own ground
    {
        QPainter painter(&picture);
        for (int y = 40; y == 40 || (allOver && y + question.height() < canvas.height()); y += question.height())
            for (int x = 40; x == 40 || (allOver && x + question.width() < canvas.width()); x += question.width())
                painter.drawImage(QPoint(x, y), question);
    }

    const QImage prepared = PrepareForRecognition(picture);
    QVERIFY(!prepared.isNull());
    QVERIFY2(qint64(prepared.width()) * prepared.height() <= kMaxPreparedPixels,
             qPrintable(QStringLiteral("%1×%2").arg(prepared.width()).arg(prepared.height())));
    QCOMPARE(prepared.pixelColor(0, 0), QColor(Qt::white));
    QVERIFY(InkAndEdgeShares(prepared).first > 0.01);
    if (allOver) {
        // No part to keep: the whole picture, its shape kept, at a smaller scale.
        QVERIFY(std::abs(double(prepared.width()) / prepared.height() - double(canvas.width()) / canvas.height())
                < 0.05);
    } else {
        // Only the text's part is kept, and its text is scaled up as always.
        const int lineHeight = TypicalLineHeight(prepared);
        QVERIFY2(std::abs(lineHeight - kPreparedTextHeight) <= kPreparedTextHeight / 5,
                 qPrintable(QString::number(lineHeight)));
    }
}

void ScreenReadingTest::blankPicturesHoldNothing_data()
{
    QTest::addColumn<QImage>("picture");
    QImage black(300, 40, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage grey(300, 40, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    // A ground with grain but no text: too little contrast to hold any.
    QImage grain(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, qRgb(100 + (x * 7 + y * 13) % 20, 100, 100));
    QTest::newRow("black") << black;
    QTest::newRow("grey") << grey;
    QTest::newRow("grain") << grain;
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    QTest::newRow("one pixel") << dot;
    QTest::newRow("null") << QImage();
}

void ScreenReadingTest::blankPicturesHoldNothing()
{
    QFETCH(QImage, picture);
    QVERIFY(PrepareForRecognition(picture).isNull());
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    TextRecognizer recognizer;
    QCOMPARE(ReadQuestionText(recognizer, picture), QString());
}

void ScreenReadingTest::questionLikeText_data()
{
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<bool>("question");
    QTest::newRow("question") << "唐朝的开国皇帝是谁？" << true;
    QTest::newRow("two characters") << "冬至" << true;
    QTest::newRow("letters and digits") << "Vexa 2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one character and marks") << "六”-" << false;
    QTest::newRow("two letters") << "IO" << false;
    QTest::newRow("marks only") << "…，。“”" << false;
}

void ScreenReadingTest::questionLikeText()
{
    QFETCH(QString, cleaned);
    QFETCH(bool, question);
    QCOMPARE(LooksLikeQuestion(cleaned), question);
}

void ScreenReadingTest::picturesWithoutTextReadNothing_data()
{
    QTest::addColumn<QImage>("picture");
    // A game's panel without its text: a frame, a button, a round icon.
    QImage panel(500, 120, QImage::Format_RGB32);
    panel.fill(QColor(40, 50, 70));
    {
        QPainter painter(&panel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 180, 120), 3));
        painter.drawRoundedRect(10, 10, 480, 100, 12, 12);
        painter.fillRect(40, 40, 100, 40, QColor(90, 90, 140));
        painter.drawEllipse(300, 30, 60, 60);
    }
    QTest::newRow("panel without text") << panel;
    // A frame with a rule across it.
    QImage frame(400, 80, QImage::Format_RGB32);
    frame.fill(QColor(48, 48, 48));
    {
        QPainter painter(&frame);
        painter.fillRect(10, 10, 380, 60, QColor(80, 80, 80));
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(0, 40, 400, 40);
    }
    QTest::newRow("frame and rule") << frame;
    // A region that cuts the line of text through its middle.
    const QImage question = RenderQuestionPicture(QStringLiteral("唐朝的开国皇帝是谁？"), {14, true, false, {}});
    QTest::newRow("text cut in half") << question.copy(0, 0, question.width(), question.height() / 2);
}

void ScreenReadingTest::picturesWithoutTextReadNothing()
{
    QFETCH(QImage, picture);
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    TextRecognizer recognizer;
    QCOMPARE(ReadQuestionText(recognizer, picture), QString());
}

void ScreenReadingTest::missingModelIsToldInChinese()
{
    QTemporaryDir emptyDir;
    try {
        TextRecognizer recognizer(emptyDir.path());
        QFAIL("a recognizer without its model was made");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().contains(QStringLiteral("识字")), qPrintable(error.message()));
        if (TextRecognitionBuilt())
            QVERIFY(error.message().contains(QLatin1String(kRecognitionModelFile)));
    }
}

void ScreenReadingTest::readerReportsMissingModel()
{
    QTemporaryDir emptyDir;
    ScreenReader reader(emptyDir.path());
    QSignalSpy read(&reader, &ScreenReader::TextRead);
    QSignalSpy failed(&reader, &ScreenReader::ReadFailed);
    QVERIFY(reader.Read(RenderQuestionPicture(QStringLiteral("一年共有多少个节气？"), {})));
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("识字")));
    QCOMPARE(read.count(), 0);
    QVERIFY(!reader.Busy());
    // It keeps saying so, and keeps working otherwise.
    QVERIFY(reader.Read(QImage()));
    QTRY_COMPARE(failed.count(), 2);
}

void ScreenReadingTest::readerReadsOffThreadAndIgnoresSecondRequest()
{
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    ScreenReader reader;
    QSignalSpy read(&reader, &ScreenReader::TextRead);
    QSignalSpy failed(&reader, &ScreenReader::ReadFailed);
    const QImage picture = RenderQuestionPicture(QStringLiteral("孙悟空的兵器叫什么？"), {});
    QVERIFY(reader.Read(picture));
    QVERIFY(reader.Busy());
    // Still busy: the result comes through the event loop at the earliest.
    QVERIFY(!reader.Read(picture));
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 20000);
    QVERIFY(read.at(0).at(0).toString().contains(QStringLiteral("兵器")));
    QVERIFY(!reader.Busy());
    // A blank picture: no text and no error.
    QImage blank(200, 30, QImage::Format_RGB32);
    blank.fill(Qt::black);
    QVERIFY(reader.Read(blank));
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 20000);
    QCOMPARE(read.at(1).at(0).toString(), QString());
    QCOMPARE(failed.count(), 0);
}

void ScreenReadingTest::renderedQuestionsReadBack_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<PictureStyle>("style");
    QTest::newRow("14 px light on dark") << "发现电磁感应现象的科学家是谁？" << PictureStyle{14, true, false, {}};
    QTest::newRow("12 px dark on light") << "成年人全身共有多少块骨头？" << PictureStyle{12, false, false, {}};
    QTest::newRow("16 px textured, with options")
        << "孙悟空的兵器叫什么？"
        << PictureStyle{16, true, true, readingtest::FourOptions("金箍棒", {"九齿钉耙", "降妖宝杖", "方天画戟"}, 2)};
}

void ScreenReadingTest::renderedQuestionsReadBack()
{
    if (!TextRecognitionBuilt())
        QSKIP("built without text recognition");
    QFETCH(QString, question);
    QFETCH(PictureStyle, style);
    static TextRecognizer recognizer;
    const QString text = ReadQuestionText(recognizer, RenderQuestionPicture(question, style));
    QVERIFY2(text.startsWith(question), qPrintable(text));
}

QTEST_MAIN(ScreenReadingTest)
#include "screen_reading_test.moc"
