// The DeepBlue drop-down list: white field, deep-blue border, a glossy blue
// button with a white arrow. The list allows no typing.
#include "platform/skin/skin.h"
#include "platform/skin/skin_look.h"

#include <QAbstractItemView>
#include <QPainter>

namespace platform {

namespace {
// The arrow button's width at the right edge; the text field ends 2 pixels before the button.
constexpr int kArrowButtonWidth = 16;
}

SkinComboBox::SkinComboBox(QWidget *parent) : QComboBox(parent)
{
    // With no editor, paintEvent draws currentText itself.
    setEditable(false);
    // WA_Hover repaints on enter and leave, so underMouse brightens the button at once.
    setAttribute(Qt::WA_Hover);
    QPalette pal = palette();
    // Used by paintEvent to fill the focused field as if selected.
    pal.setColor(QPalette::Highlight, look::DeepBlueMid);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);
}

void SkinComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    const bool enabled = isEnabled();
    painter.fillRect(all, enabled ? QColor(Qt::white) : QColor(236, 236, 236));

    // For a width of 100: right() is 99, so the button covers x 83 to 98, inside the border drawn
    // at 51.
    const QRect button(all.right() - kArrowButtonWidth, all.top() + 1, kArrowButtonWidth, all.height() - 2);
    QColor light = look::DeepBlueLight, mid = look::DeepBlueMid;
    if (underMouse() && enabled) {
        light = light.lighter(115);
        mid = mid.lighter(125);
    }
    painter.fillRect(button, look::GlossGradient(button.top(), button.height(), light, mid, look::DeepBlueDark));
    painter.setPen(look::DeepBlueDark);
    painter.drawLine(button.topLeft(), button.bottomLeft());

    // The arrow: a small white triangle, drawn row by row so it stays crisp.
    const QColor arrow = enabled ? QColor(Qt::white) : QColor(170, 170, 170);
    const int cx = button.center().x() + 1;
    const int top = button.center().y() - 1;
    // Rows of width 7, 5, 3 and 1, each starting one pixel further right, form a downward triangle
    // whose tip sits at cx.
    for (int row = 0; row < 4; ++row)
        painter.fillRect(QRect(cx - 3 + row, top + row, 7 - 2 * row, 1), arrow);

    painter.setPen(enabled ? look::DeepBlueMid : QColor(160, 160, 160));
    // adjusted(-1) because a 1-pixel drawRect covers one pixel beyond the rectangle's width and
    // height.
    painter.drawRect(all.adjusted(0, 0, -1, -1));

    // With the button at 83 this field spans x 2 to 80, 79 wide.
    const QRect field(all.left() + 2, all.top() + 2, button.left() - all.left() - 4, all.height() - 4);
    // The highlight shows only while the list is closed; while it is open, the field is drawn
    // plainly.
    if (hasFocus() && !view()->isVisible()) {
        painter.fillRect(field, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(enabled ? palette().color(QPalette::Text) : QColor(140, 140, 140));
    }
    painter.setFont(font());
    // The elide width matches the 2-pixel left and 1-pixel right insets.
    painter.drawText(field.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 3));
}

} // namespace platform
