/*
 * TitleButton paints the frame's caption buttons and the DeepBlue control-box orb, and
 * PaintTitleBar paints the bar behind them with the caption. A button's size comes from its kind
 * and style, and the window lays the buttons out from ButtonSize. Hover state is kept by
 * enterEvent and leaveEvent, and the pressed state comes from isDown. paintEvent picks the
 * colours, lightens them on hover and swaps light and dark when pressed, then hands a glyph area
 * to PaintGlyph. SetShowsRestore switches the maximize glyph and its accessible name.
 */
#include "platform/skin/title_bar.h"

#include "platform/skin/skin_look.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

TitleButton::TitleButton(TitleButtonKind kind, SkinStyle style, QWidget *parent)
    : QAbstractButton(parent), kind_(kind), style_(style)
{
    // NoFocus keeps a click on a title button from taking keyboard focus away from the window's
    // controls.
    setFocusPolicy(Qt::NoFocus);
    // Set on the button itself so it shows the arrow whatever cursor the window around it shows.
    setCursor(Qt::ArrowCursor);
    resize(kind == TitleButtonKind::ControlBox ? ControlBoxSize() : ButtonSize(style));
    // Both arrays are indexed by the kind's enum value, so their order must follow the order of
    // TitleButtonKind.
    static const char *const names[] = {"ControlBox", "MinimizeButton", "MaximizeButton", "CloseButton"};
    setObjectName(QString::fromLatin1(names[static_cast<int>(kind)]));
    static const QString captions[] = {QStringLiteral("控制菜单"), QStringLiteral("最小化"),
                                       QStringLiteral("最大化"), QStringLiteral("关闭")};
    setAccessibleName(captions[static_cast<int>(kind)]);
}

QSize TitleButton::ButtonSize(SkinStyle style)
{
    // The window centres these vertically in the title bar: (kTitleBarHeight - height) / 2.
    return style == SkinStyle::WinXP ? QSize(21, 21) : QSize(21, 19);
}

void TitleButton::SetShowsRestore(bool restore)
{
    showsRestore_ = restore;
    // The accessible name follows the glyph that PaintGlyph draws from showsRestore_.
    setAccessibleName(restore ? QStringLiteral("还原") : QStringLiteral("最大化"));
    update();
}

void TitleButton::enterEvent(QEnterEvent *event)
{
    // update() repaints so the hover colours in paintEvent take effect at once.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TitleButton::leaveEvent(QEvent *event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TitleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind_ == TitleButtonKind::ControlBox) {
        PaintControlBox(painter);
        return;
    }
    // The half-pixel inset puts the 1-pixel antialiased outline on pixel centres, so it stays
    // sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool pressed = isDown();
    QColor light, mid, dark, edge;
    if (style_ == SkinStyle::WinXP) {
        const bool close = kind_ == TitleButtonKind::Close;
        mid = close ? look::WinXPClose : QColor(38, 104, 238);
        light = mid.lighter(close ? 150 : 160);
        dark = mid.darker(125);
        edge = QColor(255, 255, 255);
    } else {
        mid = look::DeepBlueMid.lighter(125);
        light = look::DeepBlueHighlight;
        dark = look::DeepBlueDark;
        edge = QColor(10, 24, 60);
    }
    // Hover lightens only while not pressed, so a pressed button keeps its pressed colours under
    // the mouse.
    if (hovered_ && !pressed) {
        light = light.lighter(112);
        mid = mid.lighter(118);
    }
    // Swapping light and dark runs the gloss from dark at the top to light at the bottom, so the
    // button looks pushed in; the glyph also shifts 1 pixel at 1005.
    if (pressed)
        std::swap(light, dark);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    painter.fillPath(path, look::GlossGradient(0, height(), light, mid, dark));
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
    // For a 21x19 button this gives a 9x9 glyph area at (6, 5), or at (7, 6) when pressed.
    const QRectF glyphArea = QRectF(rect()).adjusted(6, 5, -6, -5).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    PaintGlyph(painter, glyphArea, Qt::white);
}

void TitleButton::PaintGlyph(QPainter &painter, const QRectF &area, const QColor &color) const
{
    // Only the close cross has diagonal lines; the other glyphs are pixel-aligned fills that
    // antialiasing would blur.
    painter.setRenderHint(QPainter::Antialiasing, kind_ == TitleButtonKind::Close);
    const QRect a = area.toRect();
    switch (kind_) {
    case TitleButtonKind::Minimize:
        // With the 9x9 area above, the bar spans x 6 to 12 and y 11 to 13: 3 pixels high along the
        // bottom, at most 7 wide.
        painter.fillRect(QRect(a.left(), a.bottom() - 2, qMin(a.width(), 7), 3), color);
        break;
    case TitleButtonKind::Maximize:
        painter.setPen(Qt::NoPen);
        if (showsRestore_) {
            // The restore glyph is two outlines, each 3 pixels smaller than the area: the back one
            // shifted right, the front one shifted down.
            const QRect back(a.left() + 3, a.top(), a.width() - 3, a.height() - 3);
            const QRect front(a.left(), a.top() + 3, a.width() - 3, a.height() - 3);
            for (const QRect &r : {back, front}) {
                // Each outline has a 2-pixel top edge, like a title bar, and 1-pixel sides and
                // bottom.
                painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), color);
                painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
                painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
                painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
            }
        } else {
            painter.fillRect(QRect(a.left(), a.top(), a.width(), 2), color);
            painter.fillRect(QRect(a.left(), a.top(), 1, a.height()), color);
            painter.fillRect(QRect(a.right(), a.top(), 1, a.height()), color);
            painter.fillRect(QRect(a.left(), a.bottom(), a.width(), 1), color);
        }
        break;
    case TitleButtonKind::Close: {
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap));
        // With the 2-pixel square-capped pen, the 1-pixel inset keeps the cross's ends inside the
        // glyph area.
        const QRectF x = QRectF(area).adjusted(1, 1, -1, -1);
        painter.drawLine(x.topLeft(), x.bottomRight());
        painter.drawLine(x.topRight(), x.bottomLeft());
        break;
    }
    case TitleButtonKind::ControlBox:
        // The control box never reaches here: paintEvent draws it with PaintControlBox and returns
        // first.
        break;
    }
}

// A glassy orb, the control box's picture.
void TitleButton::PaintControlBox(QPainter &painter) const
{
    const QRectF orb = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The radial centre sits a quarter of the height below the middle, so the orb is brightest low
    // down and darkens to the rim.
    QRadialGradient body(orb.center() + QPointF(0, orb.height() * 0.25), orb.width() * 0.7);
    body.setColorAt(0.0, QColor(170, 210, 255));
    body.setColorAt(0.6, QColor(60, 120, 210));
    body.setColorAt(1.0, QColor(20, 50, 120));
    painter.setPen(QPen(QColor(8, 22, 60), 1));
    painter.setBrush(body);
    painter.drawEllipse(orb);
    // The shine covers the top 42 percent of the orb, 60 percent of its width, fading from nearly
    // opaque white to faint.
    const QRectF shine(orb.left() + orb.width() * 0.2, orb.top() + 1.5, orb.width() * 0.6,
                       orb.height() * 0.42);
    QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 220));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawEllipse(shine);
}

void PaintTitleBar(QPainter &painter, const QRect &rect, SkinStyle style, const QString &caption,
                   int captionLeft, int captionRight)
{
    // save and restore leave the caller's pen, font and brush as they were.
    painter.save();
    const int h = rect.height();
    if (style == SkinStyle::WinXP) {
        QLinearGradient g(0, rect.top(), 0, rect.top() + h);
        g.setColorAt(0.0, QColor(61, 139, 255));
        g.setColorAt(0.10, QColor(10, 98, 238));
        g.setColorAt(0.45, QColor(0, 84, 227));
        g.setColorAt(0.85, QColor(0, 66, 210));
        g.setColorAt(1.0, look::WinXPBorder());
        painter.fillRect(rect, g);
        // A lighter line on the second row gives the bar its raised top edge.
        painter.fillRect(QRect(rect.left(), rect.top() + 1, rect.width(), 1), QColor(120, 175, 255));
    } else {
        painter.fillRect(rect, look::GlossGradient(rect.top(), h, look::DeepBlueLight, look::DeepBlueMid,
                                                   look::DeepBlueDark));
        painter.fillRect(QRect(rect.left(), rect.top() + 1, rect.width(), 1), look::DeepBlueHighlight);
        // The dark last row separates the bar from the client area below.
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), QColor(4, 14, 40));
    }

    painter.setFont(TitleFont());
    const QFontMetrics metrics(painter.font());
    // qMax keeps the width at zero when the buttons crowd past captionLeft, so elidedText gets no
    // negative width.
    const QRect textRect(captionLeft, rect.top(), qMax(0, captionRight - captionLeft), h);
    const QString text = metrics.elidedText(caption, Qt::ElideRight, textRect.width());
    // A dark shadow one pixel down-right keeps the white caption readable.
    painter.setPen(QColor(0, 0, 0, style == SkinStyle::WinXP ? 110 : 150));
    // The shadow goes down first, so the white text drawn next sits on top of it.
    painter.drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace platform
