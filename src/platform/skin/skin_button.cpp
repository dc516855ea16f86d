// The WinXP button: rounded, light gradient, dark-blue border; an orange
// inner rim under the mouse, a blue one when it has the focus.
#include "platform/skin/skin.h"
#include "platform/skin/skin_look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace platform {

SkinButton::SkinButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Hover events let the widget repaint when the mouse enters or leaves, for the hot rim.
    setAttribute(Qt::WA_Hover);
    // The accessible name drops the accelerator marks: "&OK" becomes "OK".
    setAccessibleName(QString(caption).remove(QLatin1Char('&')).trimmed());
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // A checked button is drawn as pressed. While pressed, neither the hot rim nor the focus rim
    // is drawn. A default button counts as focused even without the keyboard focus.
    const bool pressed = isDown() || isChecked();
    const bool hot = enabled && underMouse() && !pressed;
    const bool focused = enabled && (hasFocus() || isDefault());

    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, so it is not
    // smeared over two pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(outer, 3, 3);

    QLinearGradient fill(0, 0, 0, height());
    if (!enabled) {
        fill.setColorAt(0, QColor(245, 244, 234));
        fill.setColorAt(1, QColor(245, 244, 234));
    } else if (pressed) {
        fill.setColorAt(0, QColor(222, 221, 214));
        fill.setColorAt(0.8, QColor(236, 235, 230));
        fill.setColorAt(1, QColor(244, 243, 238));
    } else {
        fill.setColorAt(0, look::WinXPButtonTop);
        fill.setColorAt(0.85, QColor(240, 239, 233));
        fill.setColorAt(1, look::WinXPButtonBottom);
    }
    painter.fillPath(body, fill);

    if (hot || (focused && !pressed)) {
        QLinearGradient rim(0, 0, 0, height());
        // When both apply, the hot rim wins over the focus rim.
        if (hot) {
            rim.setColorAt(0, QColor(255, 240, 207));
            rim.setColorAt(1, look::WinXPHot);
        } else {
            rim.setColorAt(0, QColor(206, 231, 255));
            rim.setColorAt(1, look::WinXPFocus);
        }
        QPainterPath inner;
        inner.addRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter.setPen(QPen(QBrush(rim), 2));
        painter.drawPath(inner);
    }
    painter.setPen(QPen(enabled ? look::WinXPButtonBorder : look::WinXPDisabledBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);

    // Text and the dotted rectangle are drawn without antialiasing so they stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pressed button shifts its text one pixel down and right.
    const QRect textRect = rect().adjusted(3, 2, -3, -2).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    painter.setFont(font());
    painter.setPen(enabled ? palette().color(QPalette::ButtonText) : look::WinXPDisabledText);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    // The dotted focus rectangle shows only with real keyboard focus, not for a default button.
    if (hasFocus()) {
        QPen dots(QColor(0, 0, 0), 1, Qt::DotLine);
        painter.setPen(dots);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void SkinButton::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Return or Enter clicks the button. Every other key, Space included, goes to
    // QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace platform
