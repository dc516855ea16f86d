/*
 * Finds the pixel width of the widest "k-text" line in two passes: each line is estimated by
 * summing cached per-character advances, then only lines within kEstimateMargin of the widest
 * estimate are measured exactly. Single UTF-16 units are cached in a 65536-slot table filled on
 * first use; surrogate pairs are cached by code point. The caches persist across calls.
 */
#include "questionbank/search/line_width.h"

namespace {

// Kerning and ligatures change a line's width by far less than this; lines
// estimated narrower than the widest estimate by more cannot be the widest.
constexpr qreal kEstimateMargin = 8.0;

} // namespace

LineWidthMeter::LineWidthMeter(const QFont &font)
    : font_(font), metrics_(font), metricsF_(font), bmpAdvances_(0x10000, -1.0f)
{
}

qreal LineWidthMeter::Advance(char16_t unit)
{
    // The reference writes the measured advance back into the table, so each unit is measured
    // once.
    float &advance = bmpAdvances_[unit];
    if (advance < 0)
        advance = static_cast<float>(metricsF_.horizontalAdvance(QChar(unit)));
    return advance;
}

qreal LineWidthMeter::PairAdvance(QChar high, QChar low)
{
    const char32_t codePoint = QChar::surrogateToUcs4(high, low);
    auto it = pairAdvances_.constFind(codePoint);
    if (it == pairAdvances_.constEnd()) {
        const QChar pair[2] = {high, low};
        it = pairAdvances_.insert(codePoint, metricsF_.horizontalAdvance(QString(pair, 2)));
    }
    return it.value();
}

qreal LineWidthMeter::Estimate(const QString &text)
{
    qreal width = 0;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        // A lone or unpaired surrogate falls to the else branch and is measured as a single unit.
        if (c.isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            width += PairAdvance(c, chars[i + 1]);
            ++i;
        } else {
            width += Advance(c.unicode());
        }
    }
    return width;
}

// "k-": the digits of k and the hyphen.
qreal LineWidthMeter::EstimateNumber(qsizetype k)
{
    qreal width = Advance(u'-');
    // The do-while adds "0" for k = 0; k = 205 adds the advances of 5, 0 and 2.
    do {
        width += Advance(char16_t(u'0' + k % 10));
        k /= 10;
    } while (k > 0);
    return width;
}

int LineWidthMeter::WidestNumberedLine(const QStringList &texts, qsizetype firstNumber)
{
    // Reset before the empty check, so an empty list reports zero lines measured.
    exactlyMeasured_ = 0;
    if (texts.isEmpty())
        return 0;
    std::vector<qreal> estimates;
    estimates.reserve(texts.size());
    qreal widestEstimate = 0;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        estimates.push_back(EstimateNumber(firstNumber + k) + Estimate(texts.at(k)));
        widestEstimate = qMax(widestEstimate, estimates.back());
    }
    int widest = 0;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        // With estimates 100, 95 and 90, 95 + 8 is not below 100 and is measured; 90 + 8 is
        // skipped.
        if (estimates[k] + kEstimateMargin < widestEstimate)
            continue;
        const QString line = QString::number(firstNumber + k) + QLatin1Char('-') + texts.at(k);
        widest = qMax(widest, metrics_.horizontalAdvance(line));
        ++exactlyMeasured_;
    }
    return widest;
}
