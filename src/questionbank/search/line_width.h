#pragma once

// The width in pixels of the widest of many numbered lines ("k-text", k
// counting from 0, or from the number of lines before them) in one font, as QFontMetrics::horizontalAdvance measures
// each line, without building or shaping every line: each line is first estimated from a table of character advances,
// which is exact for lines without kerning or ligatures, and only the lines
// whose estimate comes within a few pixels of the widest estimate are
// measured exactly. One meter serves one thread; another thread makes its own.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <vector>

class LineWidthMeter {
public:
    explicit LineWidthMeter(const QFont &font);

    // The lines numbered firstNumber, firstNumber + 1, ...
    int WidestNumberedLine(const QStringList &texts, qsizetype firstNumber = 0);
    const QFont &Font() const { return font_; }

    // The estimate for one text (sum of its characters' advances).
    qreal Estimate(const QString &text);
    qreal EstimateNumber(qsizetype k);

    // Lines measured exactly by the last WidestNumberedLine call.
    int ExactlyMeasured() const { return exactlyMeasured_; }

private:
    qreal Advance(char16_t unit);
    qreal PairAdvance(QChar high, QChar low);

    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    std::vector<float> bmpAdvances_; // negative: not measured yet
    QHash<char32_t, qreal> pairAdvances_;
    int exactlyMeasured_ = 0;
};
