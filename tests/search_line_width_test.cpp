// The widest numbered line ("k-text") as the question list measures it: the
// estimate from character advances must never change the answer that
// measuring every whole line with QFontMetrics gives.
#include "platform/skin/skin.h"
#include "questionbank/search/line_width.h"

#include <QFontMetrics>
#include <QTest>

namespace {

int WidestMeasuredLine(const QFont &font, const QStringList &texts)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (qsizetype k = 0; k < texts.size(); ++k)
        widest = qMax(widest, metrics.horizontalAdvance(QString::number(k) + QLatin1Char('-') + texts.at(k)));
    return widest;
}

} // namespace

class SearchLineWidthTest : public QObject {
    Q_OBJECT
private slots:
    void widestLineIsTheMeasuredOne_data();
    void widestLineIsTheMeasuredOne();
    void onlyNearlyWidestLinesAreMeasured();
};

void SearchLineWidthTest::widestLineIsTheMeasuredOne_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("texts");
    const QFont list = platform::UiFont();
    QTest::newRow("no lines") << list << QStringList{};
    QTest::newRow("Chinese of equal length, numbers decide")
        << list << QStringList{"中国的首都", "中国的首都", "中国的首都", "中国的首都", "中国的首都",
                               "中国的首都", "中国的首都", "中国的首都", "中国的首都", "中国的首都", "中国的首都"};
    QTest::newRow("kerning pairs") << QFont(QStringLiteral("DejaVu Sans"), 12)
                                   << QStringList{"AVAVAVAVAVAV To Ty", "WWWWWWWWWWWW", "iiiiiiiiiiiiiiiiiiii"};
    QTest::newRow("narrow ASCII against fewer wide characters")
        << list << QStringList{"iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "题目题目题目题目", "MMMMMMMMMM"};
    QTest::newRow("characters outside the BMP") << list << QStringList{"𠀀𠀁𠀂𠀃", "中国中国", "ab"};
    QTest::newRow("full-width punctuation and spaces")
        << list << QStringList{"题目：（一）  答案？", "\"引号\"里的'字'", "Vexa 科举 1.9"};
}

void SearchLineWidthTest::widestLineIsTheMeasuredOne()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, texts);
    LineWidthMeter meter(font);
    QCOMPARE(meter.WidestNumberedLine(texts), WidestMeasuredLine(font, texts));
}

// The point of the estimate: on a long result only the lines that may be the
// widest are laid out.
void SearchLineWidthTest::onlyNearlyWidestLinesAreMeasured()
{
    QStringList texts;
    for (int i = 0; i < 5000; ++i)
        texts.append(QString(8 + i % 30, QChar(0x4E00 + i % 500)));
    const QFont font = platform::UiFont();
    LineWidthMeter meter(font);
    QCOMPARE(meter.WidestNumberedLine(texts), WidestMeasuredLine(font, texts));
    QVERIFY2(meter.ExactlyMeasured() < 500, qPrintable(QString::number(meter.ExactlyMeasured())));
}

QTEST_MAIN(SearchLineWidthTest)
#include "search_line_width_test.moc"
