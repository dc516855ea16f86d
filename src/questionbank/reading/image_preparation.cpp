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
// The shortest run of ink taken for a rule rather than a stroke: longer than
// the strokes of characters up to some 40 pixels high.
constexpr int kLeastRule = 48;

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

// Colours within this much of the panel's colour (in every channel) are the
// panel: a partly transparent panel lets the world behind it show a little.
constexpr int kPanelTolerance = 40;
// The panel must cover this share of the picture to be taken for one.
constexpr double kLeastPanelShare = 0.2;
// The panel is looked for in a copy of at most this many pixels.
constexpr qint64 kPanelSearchPixels = 300 * 1000;

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kPanelTolerance && std::abs(qGreen(a) - qGreen(b)) <= kPanelTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= kPanelTolerance;
}

// The most frequent colour of a picture: the mean of the pixels near the
// fullest of its coarse colour bins.
QRgb DominantColour(const QImage &rgb)
{
    std::vector<int> bins(512, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++bins[size_t((qRed(row[x]) >> 5) << 6 | (qGreen(row[x]) >> 5) << 3 | (qBlue(row[x]) >> 5))];
    }
    const int bin = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
    const QRgb centre = qRgb(((bin >> 6) << 5) + 16, (((bin >> 3) & 7) << 5) + 16, ((bin & 7) << 5) + 16);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (Near(row[x], centre)) {
                r += qRed(row[x]);
                g += qGreen(row[x]);
                b += qBlue(row[x]);
                ++n;
            }
        }
    }
    return n == 0 ? centre : qRgb(int(r / n), int(g / n), int(b / n));
}

} // namespace

QRect PanelArea(const QImage &picture)
{
    if (picture.width() < 8 || picture.height() < 8)
        return picture.rect();
    const double shrink =
        std::min(1.0, std::sqrt(double(kPanelSearchPixels) / (double(picture.width()) * picture.height())));
    const QImage small = (shrink < 1.0 ? picture.scaled(std::max(1, int(picture.width() * shrink)),
                                                        std::max(1, int(picture.height() * shrink)),
                                                        Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       : picture)
                             .convertToFormat(QImage::Format_RGB32);
    const int w = small.width();
    const int h = small.height();
    const QRgb panel = DominantColour(small);

    // The pixel of the panel's colour nearest the centre, then the area of
    // that colour around it (4-connected).
    std::vector<uchar> near(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = 0; x < w; ++x)
            near[size_t(y) * size_t(w) + size_t(x)] = Near(row[x], panel) ? 1 : 0;
    }
    qint64 seed = -1;
    double seedDistance = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - w / 2.0, y - h / 2.0);
            if (near[size_t(y) * size_t(w) + size_t(x)] != 0 && (seed < 0 || d < seedDistance)) {
                seed = qint64(y) * w + x;
                seedDistance = d;
            }
        }
    }
    if (seed < 0)
        return picture.rect();
    std::vector<qint64> stack{seed};
    near[size_t(seed)] = 2;
    int left = w, right = -1, top = h, bottom = -1;
    qint64 area = 0;
    while (!stack.empty()) {
        const qint64 at = stack.back();
        stack.pop_back();
        const int x = int(at % w);
        const int y = int(at / w);
        ++area;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        const qint64 next[] = {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1,
                               y + 1 < h ? at + w : -1};
        for (const qint64 n : next) {
            if (n >= 0 && near[size_t(n)] == 1) {
                near[size_t(n)] = 2;
                stack.push_back(n);
            }
        }
    }
    const bool framed = left > 0 || top > 0 || right < w - 1 || bottom < h - 1;
    const double boxShare = double(right - left + 1) * double(bottom - top + 1) / (double(w) * h);
    if (!framed || boxShare < kLeastPanelShare || boxShare > 0.97)
        return picture.rect();
    // Back to the picture's own pixels, a pixel of the small copy more on
    // every side.
    const double grow = 1.0 / shrink;
    return QRect(QPoint(int((left - 1) * grow), int((top - 1) * grow)),
                 QPoint(int((right + 2) * grow) - 1, int((bottom + 2) * grow) - 1))
        .intersected(picture.rect());
}

void RemoveRules(QImage &darkOnLight, int inkLevel, int minRun)
{
    RemoveRules(darkOnLight, inkLevel, minRun, minRun);
}

void RemoveRules(QImage &darkOnLight, int inkLevel, int minAcross, int minDown)
{
    const int w = darkOnLight.width();
    const int h = darkOnLight.height();
    std::vector<uchar> rule(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const uchar *row = darkOnLight.constScanLine(y);
        for (int x = 0; x < w;) {
            int end = x;
            while (end < w && row[end] <= inkLevel)
                ++end;
            if (end - x >= minAcross)
                std::fill(rule.begin() + qsizetype(y) * w + x, rule.begin() + qsizetype(y) * w + end, 1);
            x = end + 1;
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h;) {
            int end = y;
            while (end < h && darkOnLight.constScanLine(end)[x] <= inkLevel)
                ++end;
            if (end - y >= minDown) {
                for (int k = y; k < end; ++k)
                    rule[size_t(k) * size_t(w) + size_t(x)] = 1;
            }
            y = end + 1;
        }
    }
    // The rules and the anti-aliased pixel on either side of them.
    for (int y = 0; y < h; ++y) {
        uchar *row = darkOnLight.scanLine(y);
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int yy = y + dy;
                    const int xx = x + dx;
                    near = yy >= 0 && yy < h && xx >= 0 && xx < w && rule[size_t(yy) * size_t(w) + size_t(xx)] != 0;
                }
            }
            if (near)
                row[x] = 255;
        }
    }
}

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
    // The lower median: of a question's line and two rows of taller
    // buttons, the question's.
    const size_t middle = (bands.size() - 1) / 2;
    std::nth_element(bands.begin(), bands.begin() + qsizetype(middle), bands.end());
    return bands[middle];
}

QImage TextColourDistance(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QImage grey = ToGrey(rgb);
    const int threshold = SplittingThreshold(grey);
    if (threshold < 0)
        return grey;
    const bool lightText = IsLightOnDark(grey, threshold);
    // The text's side of the threshold, and on it the pixels furthest from
    // it: the strokes' insides, not their blended edges.
    std::array<qint64, 256> histogram = Histogram(grey);
    qint64 textPixels = 0;
    for (int level = 0; level < 256; ++level) {
        if ((level > threshold) == lightText)
            textPixels += histogram[level];
    }
    int cut = lightText ? 255 : 0;
    for (qint64 taken = 0; taken < textPixels / 3 && cut >= 0 && cut <= 255; cut += lightText ? -1 : 1)
        taken += histogram[cut];
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const uchar *level = grey.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            if (lightText ? level[x] >= cut : level[x] <= cut) {
                r += qRed(row[x]);
                g += qGreen(row[x]);
                b += qBlue(row[x]);
                ++n;
            }
        }
    }
    if (n == 0)
        return grey;
    const QRgb text = qRgb(int(r / n), int(g / n), int(b / n));
    const QRgb ground = DominantColour(rgb);
    auto distance = [](QRgb a, QRgb c) {
        const int dr = qRed(a) - qRed(c), dg = qGreen(a) - qGreen(c), db = qBlue(a) - qBlue(c);
        return std::sqrt(double(dr * dr + dg * dg + db * db));
    };
    const double span = std::max(30.0, distance(text, ground));
    QImage out(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *o = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            o[x] = uchar(std::clamp(255.0 * distance(row[x], text) / span, 0.0, 255.0));
    }
    return out;
}

QImage PrepareForRecognition(const QImage &picture, const Preparation &how)
{
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2)
        return {};
    // A panel dragged with a margin of the world around it: the world's
    // texture is no text, and its bright and dark patches would hide the
    // panel's lines from the measuring below.
    const QImage panel = picture.copy(PanelArea(picture));
    QImage grey = how.byTextColour ? TextColourDistance(panel) : ToGrey(panel);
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
    // Frames around buttons hide their text from the recognizer and make
    // bands of ink as high as the buttons. Long rules first (no stroke of a
    // character at these sizes is this long), then, with the text's height
    // measured, the shorter sides of frames around a line of text.
    RemoveRules(grey, splitAt, kLeastRule);
    {
        QImage inked = grey.copy();
        Binarize(inked, splitAt);
        if (const int height = TypicalLineHeight(inked); height >= 6)
            RemoveRules(grey, splitAt, std::min(kLeastRule, 2 * height), std::min(kLeastRule, height * 3 / 2));
    }

    // How high the text is, measured on a black-and-white copy at the
    // picture's own size, decides the scale.
    QImage measured = grey.copy();
    Binarize(measured, splitAt);
    const int lineHeight = TypicalLineHeight(measured);
    if (lineHeight == 0)
        return {};
    double scale = std::clamp(double(how.textHeight) / lineHeight, 1.0, kMaxTextScale);
    // Too large at that scale: only the part holding text is kept (a line's
    // height around it), its text measured again (a line of a narrow part
    // shows more of its rows), and what is still too large is scaled less.
    if (scale > FittingScale(grey.size())) {
        const QRect ink = InkBounds(measured).adjusted(-lineHeight, -lineHeight, lineHeight, lineHeight);
        grey = grey.copy(ink.intersected(grey.rect()));
        measured = grey.copy();
        Binarize(measured, splitAt);
        if (const int again = TypicalLineHeight(measured); again > 0)
            scale = std::clamp(double(how.textHeight) / again, 1.0, kMaxTextScale);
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
