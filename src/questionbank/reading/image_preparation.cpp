#include "questionbank/reading/image_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace questionbank {

namespace {

// Below this spread between the darkest and the lightest grey a picture is
// taken as blank: no text stands out that little from its ground.
constexpr int kMinContrast = 40;
// White added on every side: the recognizer finds lines touching the edge
// less reliably.
constexpr int kMargin = 12;

std::array<qint64, 256> Histogram(const QImage &grey)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    return histogram;
}

// Pixels above `threshold` become white (255), the others black (0).
void Binarize(QImage &grey, int threshold)
{
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = row[x] > threshold ? 255 : 0;
    }
}

// The threshold that keeps the strokes' edges: with dark text on a light
// ground, greys lighter than halfway between the threshold and the ground's
// mean become white (the ground's texture goes), greys darker than halfway
// between the threshold and the text's mean become black, and the greys
// between are stretched over the whole range. The recognizer reads the
// anti-aliased edges better than a hard black-and-white cut.
void ThresholdKeepingEdges(QImage &grey, const std::array<qint64, 256> &histogram, int threshold)
{
    double darkCount = 0, darkSum = 0, lightCount = 0, lightSum = 0;
    for (int level = 0; level < 256; ++level) {
        if (level <= threshold) {
            darkCount += double(histogram[level]);
            darkSum += double(level) * double(histogram[level]);
        } else {
            lightCount += double(histogram[level]);
            lightSum += double(level) * double(histogram[level]);
        }
    }
    const double black = (threshold + darkSum / std::max(1.0, darkCount)) / 2;
    const double white = (threshold + lightSum / std::max(1.0, lightCount)) / 2;
    const double stretch = 255.0 / std::max(1.0, white - black);
    std::array<uchar, 256> map{};
    for (int level = 0; level < 256; ++level)
        map[level] = uchar(std::clamp((level - black) * stretch, 0.0, 255.0));
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = map[row[x]];
    }
}

// The most pixels of a picture the preparation looks at: four 4K screens.
constexpr qint64 kMaxAnalysedPixels = 4 * 3840 * 2160;

// The smallest rectangle holding the ink of a black-and-white picture: the
// rows with ink as TypicalLineHeight counts them, and the columns with ink
// in those rows.
QRect InkBounds(const QImage &darkOnWhite)
{
    const int minInk = std::max(1, darkOnWhite.width() / 200);
    int top = -1;
    int bottom = -1;
    int left = darkOnWhite.width();
    int right = -1;
    for (int y = 0; y < darkOnWhite.height(); ++y) {
        const uchar *row = darkOnWhite.constScanLine(y);
        if (std::count_if(row, row + darkOnWhite.width(), [](uchar v) { return v < 128; }) < minInk)
            continue;
        top = top < 0 ? y : top;
        bottom = y;
        for (int x = 0; x < left; ++x) {
            if (row[x] < 128) {
                left = x;
                break;
            }
        }
        for (int x = darkOnWhite.width() - 1; x > right; --x) {
            if (row[x] < 128) {
                right = x;
                break;
            }
        }
    }
    return top < 0 ? darkOnWhite.rect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The largest scale at which a picture of `size`, framed by the margin,
// keeps within kMaxPreparedPixels.
double FittingScale(const QSize &size)
{
    // (w·s + 2m)(h·s + 2m) <= max, solved for s.
    const double w = size.width();
    const double h = size.height();
    const double m = 2.0 * kMargin;
    const double a = w * h;
    const double b = m * (w + h);
    const double c = m * m - double(kMaxPreparedPixels);
    return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
}

} // namespace

QImage ToGrey(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

int SplittingThreshold(const QImage &grey)
{
    const std::array<qint64, 256> histogram = Histogram(grey);
    const auto first = std::find_if(histogram.begin(), histogram.end(), [](qint64 n) { return n > 0; });
    const auto last = std::find_if(histogram.rbegin(), histogram.rend(), [](qint64 n) { return n > 0; });
    if (first == histogram.end())
        return -1;
    const int darkest = int(first - histogram.begin());
    const int lightest = 255 - int(last - histogram.rbegin());
    if (lightest - darkest < kMinContrast)
        return -1;

    // Otsu: the threshold with the largest variance between the two classes.
    double total = 0;
    double weightedTotal = 0;
    for (int level = 0; level < 256; ++level) {
        total += double(histogram[level]);
        weightedTotal += double(level) * double(histogram[level]);
    }
    double below = 0;
    double weightedBelow = 0;
    double bestVariance = -1;
    int best = darkest;
    for (int level = darkest; level < lightest; ++level) {
        below += double(histogram[level]);
        weightedBelow += double(level) * double(histogram[level]);
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double meanBelow = weightedBelow / below;
        const double meanAbove = (weightedTotal - weightedBelow) / above;
        const double variance = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (variance > bestVariance) {
            bestVariance = variance;
            best = level;
        }
    }
    return best;
}

bool IsLightOnDark(const QImage &grey, int threshold)
{
    const std::array<qint64, 256> histogram = Histogram(grey);
    qint64 dark = 0;
    qint64 light = 0;
    for (int level = 0; level < 256; ++level)
        (level <= threshold ? dark : light) += histogram[level];
    return dark > light;
}

int TypicalLineHeight(const QImage &darkOnWhite)
{
    // A row holds ink when enough of it is black that a few specks of a
    // textured ground do not count.
    const int minInk = std::max(1, darkOnWhite.width() / 200);
    std::vector<int> bands;
    int band = 0;
    for (int y = 0; y <= darkOnWhite.height(); ++y) {
        int ink = 0;
        if (y < darkOnWhite.height()) {
            const uchar *row = darkOnWhite.constScanLine(y);
            ink = int(std::count_if(row, row + darkOnWhite.width(), [](uchar v) { return v < 128; }));
        }
        if (ink >= minInk) {
            ++band;
        } else if (band > 0) {
            // Bands of one or two rows are underlines, rules or specks.
            if (band > 2)
                bands.push_back(band);
            band = 0;
        }
    }
    if (bands.empty())
        return 0;
    std::nth_element(bands.begin(), bands.begin() + bands.size() / 2, bands.end());
    return bands[bands.size() / 2];
}

QImage PrepareForRecognition(const QImage &picture)
{
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2)
        return {};
    QImage grey = ToGrey(picture);
    // A picture larger than any screen is brought down first, so that no
    // step works on more pixels than that.
    if (const double fit = std::sqrt(double(kMaxAnalysedPixels) / (double(grey.width()) * grey.height())); fit < 1.0)
        grey = grey.scaled(std::max(1, int(grey.width() * fit)), std::max(1, int(grey.height() * fit)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    const int threshold = SplittingThreshold(grey);
    if (threshold < 0)
        return {};
    const bool invert = IsLightOnDark(grey, threshold);
    if (invert)
        grey.invertPixels();
    const int splitAt = invert ? 254 - threshold : threshold;

    // How high the text is, measured on a black-and-white copy at the
    // picture's own size, decides the scale.
    QImage measured = grey.copy();
    Binarize(measured, splitAt);
    const int lineHeight = TypicalLineHeight(measured);
    if (lineHeight == 0)
        return {};
    double scale = std::clamp(double(kPreparedTextHeight) / lineHeight, 1.0, kMaxTextScale);
    // Too large at that scale: only the part holding text is kept (a line's
    // height around it), its text measured again (a line of a narrow part
    // shows more of its rows), and what is still too large is scaled less.
    if (scale > FittingScale(grey.size())) {
        const QRect ink = InkBounds(measured).adjusted(-lineHeight, -lineHeight, lineHeight, lineHeight);
        grey = grey.copy(ink.intersected(grey.rect()));
        measured = grey.copy();
        Binarize(measured, splitAt);
        if (const int again = TypicalLineHeight(measured); again > 0)
            scale = std::clamp(double(kPreparedTextHeight) / again, 1.0, kMaxTextScale);
        scale = std::min(scale, FittingScale(grey.size()));
    }

    // Scaling the grey picture smoothly before the threshold keeps the
    // strokes' edges smooth instead of blowing up their pixel steps.
    QImage scaled = scale != 1.0 ? grey.scaled(std::max(1, int(grey.width() * scale)),
                                               std::max(1, int(grey.height() * scale)), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation)
                                 : grey;
    scaled = scaled.convertToFormat(QImage::Format_Grayscale8);
    ThresholdKeepingEdges(scaled, Histogram(grey), splitAt);

    QImage framed(scaled.width() + 2 * kMargin, scaled.height() + 2 * kMargin, QImage::Format_Grayscale8);
    framed.fill(255);
    for (int y = 0; y < scaled.height(); ++y)
        std::copy_n(scaled.constScanLine(y), scaled.width(), framed.scanLine(y + kMargin) + kMargin);
    return framed;
}

} // namespace questionbank
