/*
 * Supplies the program's icon from bundled PNG files, paints the badge logo at any requested size,
 * and passes the title and icon to the platform's application set-up. DrawLogo paints a rounded
 * badge shaded from top to bottom, a paw of five ellipses in a square at its left end, and the
 * title. The title is drawn only when the space right of the paw is at least one and a half badge
 * heights wide.
 */
#include "app/app_identity.h"

#include "platform/application.h"
#include "platform/skin/skin.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace app {

QIcon ApplicationIcon()
{
    // Drawn from data/icons/orvalin.svg at build time, in every size the
    // desktop asks for.
    QIcon icon;
    // There is one resource per size, for example 32 maps to :/icons/orvalin-32.png, each
    // registered with its own size.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/orvalin-%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap DrawLogo(const QSize &size)
{
    // expandedTo makes the pixmap at least 1x1, so an empty or negative size still gives a pixmap
    // that can be painted.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset keeps the 1-pixel outline inside the pixmap instead of half of it being
    // cut off at the edge.
    const QRectF badge = QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is 20% of the shorter side: a 200x50 pixmap gives a 199x49 badge and a
    // radius of 9.8.
    const qreal radius = std::min(badge.height(), badge.width()) * 0.2;
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0.0, QColor(70, 130, 240));
    fill.setColorAt(1.0, QColor(0, 44, 200));
    p.setPen(QPen(QColor(0, 30, 120), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(badge, radius, radius);

    // The paw, in a square at the left end.
    const qreal s = std::min(badge.width(), badge.height()) * 0.8;
    // The vertical margin is also used as the left margin, plus one pixel, so on a wide badge the
    // paw stays at the left end. For height 49, s is 39.2 and the margin is 4.9, which puts o at x
    // 6.4.
    const QPointF o(badge.left() + (badge.height() - s) / 2 + 1,
                    badge.top() + (badge.height() - s) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QRectF(o.x() + s * 0.30, o.y() + s * 0.45, s * 0.40, s * 0.34));
    p.drawEllipse(QRectF(o.x() + s * 0.12, o.y() + s * 0.28, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.31, o.y() + s * 0.12, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.53, o.y() + s * 0.12, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.72, o.y() + s * 0.28, s * 0.16, s * 0.19));

    // The name, where the badge is wide enough for it.
    const QRectF textArea(o.x() + s + 2, badge.top(), badge.right() - (o.x() + s + 2) - 2,
                          badge.height());
    // For a 200x50 logo the text starts at 47.6 and is 149.9 wide, against a threshold of 73.5, so
    // the name is drawn. For a 64x64 logo the width is 1.3, against 94.5, so only the paw shows.
    if (textArea.width() >= badge.height() * 1.5) {
        QFont font = platform::TitleFont();
        // The font is 42% of the badge height but never below 8 pixels; a height of 49 gives 20.
        font.setPixelSize(std::max(8, int(badge.height() * 0.42)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(textArea, Qt::AlignCenter, kApplicationTitle);
    }
    // The painter must be ended before the pixmap is returned by value.
    p.end();
    return pixmap;
}

void SetUpApplication(QApplication &app)
{
    platform::SetUpApplication(app, kApplicationTitle, ApplicationIcon());
    // The menu entry orvalin.desktop, so the desktop groups the windows under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalin"));
}

} // namespace app
