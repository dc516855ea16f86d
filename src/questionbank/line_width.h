#pragma once

// The width in pixels of the widest of many text lines in one font, as
// QFontMetrics::horizontalAdvance measures each line, without shaping every
// line: each line is first estimated from a table of character advances,
// which is exact for lines without kerning or ligatures, and only the lines
// whose estimate comes within a few pixels of the widest estimate are
// measured exactly.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <vector>

class LineWidthMeter {
public:
    explicit LineWidthMeter(const QFont &font);

    int Widest(const QStringList &lines);
    const QFont &Font() const { return font_; }

    // The estimate for one line (sum of its characters' advances).
    qreal Estimate(const QString &line);

    // Lines measured exactly by the last Widest call.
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
