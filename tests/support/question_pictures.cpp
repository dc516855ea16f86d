/*
 * Renders plain question pictures for the reading tests. It also supplies two helpers shared with
 * the game-panel drawer: a lossy save-and-reload round trip and a builder for four-option lists.
 * RenderQuestionPicture sizes the picture to its widest line, paints the ground and draws each
 * line at a fixed step.
 */
#include "support/question_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace readingtest {

namespace {

constexpr int kPadding = 10;

// A ground with the unevenness of a game's panel: a gradient, faint
// diagonal strokes and grain, all well away from the text's colour.
void PaintTexturedGround(QImage &picture, bool dark)
{
    // Seeded from the picture's size, so a picture of the same size always gets the same grain.
    QRandomGenerator grain(picture.width() * 7919 + picture.height());
    const int base = dark ? 45 : 215;
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The gradient runs from -12 at the top to about +11 at the bottom, and every ninth
            // diagonal adds 14.
            const int gradient = (y * 24) / std::max(1, picture.height()) - 12;
            const int stroke = ((x + y) % 9 == 0) ? 14 : 0;
            const int noise = int(grain.bounded(17)) - 8;
            // The offsets brighten a dark ground and darken a light one, keeping the ground away
            // from the text's colour.
            const int v = std::clamp(base + (dark ? 1 : -1) * (gradient + stroke) + noise, 0, 255);
            // A slight warm tint: green sits 6 above the grey value and blue 10 below it.
            row[x] = qRgb(v, std::clamp(v + 6, 0, 255), std::clamp(v - 10, 0, 255));
        }
    }
}

} // namespace

QImage RenderQuestionPicture(const QString &question, const PictureStyle &style)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(style.pixelSize);
    const QFontMetrics metrics(font);
    const QStringList lines = QStringList{question} + style.options;
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height() + style.pixelSize / 3;
    QImage picture(width + 2 * kPadding, int(lines.size()) * lineHeight + 2 * kPadding, QImage::Format_RGB32);
    if (style.textured)
        PaintTexturedGround(picture, style.lightOnDark);
    else
        picture.fill(style.lightOnDark ? QColor(28, 34, 48) : QColor(246, 240, 226));

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(style.lightOnDark ? QColor(240, 226, 180) : QColor(30, 24, 20));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(kPadding, kPadding + i * lineHeight + metrics.ascent(), lines.at(i));
    painter.end();
    return picture;
}

QImage ThroughFile(const QImage &picture, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save leaves bytes empty, and the result is then a null image.
    picture.save(&buffer, format, quality);
    return QImage::fromData(bytes, format);
}

QStringList FourOptions(const QString &answer, const QStringList &others, int position)
{
    QStringList choices = others.mid(0, 3);
    // Fewer than three distractors are padded with "以上都不对", and any beyond three are dropped.
    while (choices.size() < 3)
        choices.append(QStringLiteral("以上都不对"));
    // position is clamped to 0..3, so a position of 5 puts the answer last, as D.
    choices.insert(std::clamp(position, 0, 3), answer);
    QStringList options;
    for (int i = 0; i < 4; ++i)
        options.append(QStringLiteral("%1. %2").arg(QChar(u'A' + i)).arg(choices.at(i)));
    return options;
}

} // namespace readingtest
