/*
 * Draws synthetic exam panels over a noisy landscape for text-recognition tests. DrawGamePanel
 * seeds one random generator from the style and takes every random choice from it in a fixed
 * order: world texture, panel colour, text colour, timer, crop. The same style therefore gives the
 * same picture. It numbers and optionally converts the question, wraps it with Wrapped, and lays
 * out the title, the lines and a 2 x 2 button grid. It draws the light text through DrawLightText,
 * then crops, scales and maybe round-trips the result through JPEG.
 */
#include "support/game_panels.h"

#include "support/question_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <memory>
#ifdef ORVALIN_TEST_HAS_ICU
#include <unicode/translit.h>
#endif
#include <vector>

namespace readingtest {

namespace {

// A world of grass, rock and water: smooth noise in a few colours with
// grain, as busy as a game's landscape behind its dialogs.
void PaintWorld(QImage &picture, QRandomGenerator &random)
{
    const int cell = 24;
    // Two extra cells in each direction, so the interpolation below can read the cell to the right
    // of and below the last pixel's cell. For a width of 100: cols is 6, and pixel 99 reads cells
    // 4 and 5.
    const int cols = picture.width() / cell + 2;
    const int rows = picture.height() / cell + 2;
    std::vector<double> grid(size_t(cols * rows));
    for (double &v : grid)
        v = random.generateDouble();
    // low and high take random hues; each pixel blends between them by t.
    const QColor low = QColor::fromHsv(int(random.bounded(360)), 120, 70);
    const QColor high = QColor::fromHsv(int(random.bounded(360)), 90, 200);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const int gy = y / cell;
        const double fy = double(y % cell) / cell;
        for (int x = 0; x < picture.width(); ++x) {
            const int gx = x / cell;
            const double fx = double(x % cell) / cell;
            // A bilinear blend of the four grid values around the pixel.
            const double top = grid[size_t(gy * cols + gx)] * (1 - fx) + grid[size_t(gy * cols + gx + 1)] * fx;
            const double bottom =
                grid[size_t((gy + 1) * cols + gx)] * (1 - fx) + grid[size_t((gy + 1) * cols + gx + 1)] * fx;
            // Adds up to ±0.125 of grain per pixel, then clamps t to 0..1.
            const double t = std::clamp(top * (1 - fy) + bottom * fy + (random.generateDouble() - 0.5) * 0.25, 0.0, 1.0);
            line[x] = qRgb(int(low.red() + (high.red() - low.red()) * t),
                           int(low.green() + (high.green() - low.green()) * t),
                           int(low.blue() + (high.blue() - low.blue()) * t));
        }
    }
}

// Lines of `text` no wider than `width` in `metrics`.
QStringList Wrapped(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    // Breaks by character, not by word, which suits Chinese text. A single character wider than
    // width still gets a line of its own.
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
            lines.append(line);
            line.clear();
        }
        line.append(c);
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// Light text in the style's stroke: an outline of dark around each glyph,
// a dark copy below and to the right, or none.
void DrawLightText(QPainter &painter, const QFont &font, const QPointF &at, const QString &text, Stroke stroke,
                   const QColor &colour)
{
    // Outline: the path is stroked with a dark, round-joined pen of at least 2 px (pixelSize/6, so
    // 3 px at 18 px). It is then filled with the colour, so only the outer half of the stroke
    // shows.
    if (stroke == Stroke::Outlined) {
        QPainterPath path;
        path.addText(at, font, text);
        painter.setPen(QPen(QColor(40, 20, 10), std::max(2.0, font.pixelSize() / 6.0), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(path);
        return;
    }
    painter.setFont(font);
    if (stroke == Stroke::Shadowed) {
        painter.setPen(QColor(10, 10, 10));
        // The shadow offset is pixelSize/10, at least 1 px: 1.4 px at the default size of 14.
        const double offset = std::max(1.0, font.pixelSize() / 10.0);
        painter.drawText(at + QPointF(offset, offset), text);
    }
    painter.setPen(colour);
    painter.drawText(at, text);
}

} // namespace

QString FaceFamily(Face face)
{
    switch (face) {
    case Face::Kai: return QStringLiteral("AR PL UKai CN");
    case Face::Song: return QStringLiteral("AR PL UMing CN");
    case Face::Hei: return QStringLiteral("WenQuanYi Micro Hei");
    case Face::SansNoto: return QStringLiteral("Noto Sans CJK SC");
    case Face::SerifNoto: return QStringLiteral("Noto Serif CJK SC");
    }
    // Reached only for a value outside the enum, which gets an empty family.
    return {};
}

QString FaceName(Face face)
{
    switch (face) {
    case Face::Kai: return QStringLiteral("Kai");
    case Face::Song: return QStringLiteral("Song");
    case Face::Hei: return QStringLiteral("Hei");
    case Face::SansNoto: return QStringLiteral("Noto Sans");
    case Face::SerifNoto: return QStringLiteral("Noto Serif");
    }
    return {};
}

QString Traditional(const QString &text)
{
#ifndef ORVALIN_TEST_HAS_ICU
    return text; // no transforms without ICU: the panel stays simplified
#else
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, status));
    // The transform is created once per process. When ICU cannot make it, the text comes back
    // unchanged.
    if (!transform)
        return text;
    // QString and UnicodeString both hold UTF-16, so the buffer goes across without conversion.
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    transform->transliterate(s);
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
#endif
}

QImage DrawGamePanel(const QString &question, const QStringList &options, const PanelStyle &style)
{
    // Every random call below draws from this one generator, so their order fixes the picture for
    // a given seed.
    QRandomGenerator random(style.seed);
    QFont font(FaceFamily(style.face));
    font.setPixelSize(style.pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    QFont titleFont = font;
    titleFont.setPixelSize(style.pixelSize + 2);
    const QFontMetrics titleMetrics(titleFont);

    QString shown = question;
    if (style.numbering == Numbering::Dot)
        shown = QStringLiteral("%1.").arg(style.number) + shown;
    else if (style.numbering == Numbering::Chapter)
        shown = QStringLiteral("第%1题：").arg(style.number) + shown;
    QStringList choices = options;
    // Numbering is added before conversion, so in traditional mode the chapter prefix is converted
    // too.
    if (style.traditional) {
        shown = Traditional(shown);
        for (QString &choice : choices)
            choice = Traditional(choice);
    }

    // The panel: wide enough for 22 characters, the question wrapped in it.
    const int pad = style.pixelSize;
    // Worked numbers at pixelSize 14: pad is 14, inner is 308 and buttons are 147 wide. The panel
    // is 336 wide, with a 42 px margin of world on each side.
    const int inner = 22 * style.pixelSize;
    const QStringList lines = Wrapped(shown, metrics, inner);
    const int lineStep = metrics.height() + style.pixelSize / 3;
    const int titleHeight = style.titleAndTimer ? titleMetrics.height() + pad : 0;
    const int buttonWidth = (inner - pad) / 2;
    const int buttonHeight = metrics.height() + style.pixelSize;
    const int panelWidth = inner + 2 * pad;
    // Height: top pad, title row, wrapped lines, a gap, then two button rows with half a pad
    // between them, then the bottom pad.
    const int panelHeight = pad + titleHeight + int(lines.size()) * lineStep + pad + 2 * buttonHeight + pad / 2 + pad;
    const int margin = 3 * style.pixelSize;
    QImage world(panelWidth + 2 * margin, panelHeight + 2 * margin, QImage::Format_RGB32);
    PaintWorld(world, random);

    QPainter painter(&world);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF panel(margin, margin, panelWidth, panelHeight);
    // An alpha of 205 lets the world show faintly through the panel.
    const QColor panelColour = QColor::fromHsv(int(random.bounded(360)), 140, 50 + int(random.bounded(30)), 205);
    painter.setPen(QPen(QColor(200, 160, 80), 3));
    painter.setBrush(panelColour);
    painter.drawRoundedRect(panel, 8, 8);

    // A hue of 0 to 59 at value 245 keeps the text light and warm against the dark panel.
    const QColor textColour = QColor::fromHsv(int(random.bounded(60)), 40 + int(random.bounded(60)), 245);
    double y = panel.top() + pad;
    if (style.titleAndTimer) {
        const QColor gold(235, 200, 110);
        // The title and the timer are always drawn plain in gold, whatever style.stroke says.
        DrawLightText(painter, titleFont, {panel.left() + pad, y + titleMetrics.ascent()}, QStringLiteral("科举考试"),
                      Stroke::Plain, gold);
        const QString timer = QStringLiteral("剩余%1秒").arg(10 + int(random.bounded(50)));
        DrawLightText(painter, titleFont,
                      {panel.right() - pad - titleMetrics.horizontalAdvance(timer), y + titleMetrics.ascent()}, timer,
                      Stroke::Plain, gold);
        y += titleHeight;
    }
    for (const QString &line : lines) {
        DrawLightText(painter, font, {panel.left() + pad, y + metrics.ascent()}, line, style.stroke, textColour);
        y += lineStep;
    }
    y += pad;
    // At most four options are drawn. i % 2 picks the column and i / 2 the row, so A and B sit on
    // top and C and D below.
    for (int i = 0; i < 4 && i < choices.size(); ++i) {
        const QRectF button(panel.left() + pad + (i % 2) * (buttonWidth + pad), y + (i / 2) * (buttonHeight + pad / 2),
                            buttonWidth, buttonHeight);
        painter.setPen(QPen(QColor(150, 120, 70), 1.5));
        painter.setBrush(QColor(90, 60, 30, 220));
        painter.drawRoundedRect(button, 4, 4);
        const QString label = QStringLiteral("%1. %2").arg(QChar(u'A' + i)).arg(choices.at(i));
        // The baseline is placed so that the ascent-to-descent box is centred vertically in the
        // button.
        DrawLightText(painter, font,
                      {button.left() + pad / 2.0, button.center().y() + (metrics.ascent() - metrics.descent()) / 2.0},
                      label, style.stroke, textColour);
    }
    painter.end();

    // What the player dragged: a margin of the world around the panel, or a
    // rectangle cutting into the panel's frame.
    QRect region;
    if (style.framing == Framing::WorldMargin) {
        // A margin of pixelSize to 3 * pixelSize - 1 around the panel: 14 to 41 px at size 14.
        const int around = style.pixelSize + int(random.bounded(2 * style.pixelSize));
        region = panel.toRect().adjusted(-around, -around, around, around);
    } else {
        // Cuts 1 to pad/2 px into the panel on every side: 1 to 7 px at size 14.
        const int cut = 1 + int(random.bounded(std::max(2, pad / 2)));
        region = panel.toRect().adjusted(cut, cut, -cut, -cut);
    }
    // Clipped to the world's bounds before copying.
    QImage picture = world.copy(region.intersected(world.rect()));
    // The new size is truncated: at 1.25, a picture 420 wide becomes 525 wide.
    if (style.screenScale != 1.0)
        picture = picture.scaled(int(picture.width() * style.screenScale), int(picture.height() * style.screenScale),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG goes through a save and reload at quality 75.
    return style.jpeg ? ThroughFile(picture, "JPEG", 75) : picture;
}

} // namespace readingtest
