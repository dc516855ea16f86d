/*
 * Covers one screen with a frozen, dimmed picture and lets the player drag a rectangle on it,
 * converting between widget coordinates and picture pixels. A left press sets an anchor, and each
 * move rebuilds selection_ from it; paintEvent draws that rectangle undimmed. On release, a drag
 * that is too small is discarded; otherwise the rectangle, scaled outwards to picture pixels, goes
 * to Finish. Finish emits Picked or Cancelled once and closes the widget, which deletes it.
 */
#include "platform/region_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A rectangle smaller than this (in widget coordinates) is a click, not a
// drag: it picks nothing.
constexpr int kMinimumSide = 4;

// `rect`, given on an area of `from` size, on an area of `to` size showing
// the same thing; edges move outwards to whole units.
QRect ScaleOutwards(const QRect &rect, const QSize &from, const QSize &to)
{
    // An empty size on either side would divide by zero or scale to nothing, so the result is
    // empty.
    if (rect.isEmpty() || from.isEmpty() || to.isEmpty())
        return {};
    const double sx = double(to.width()) / from.width();
    const double sy = double(to.height()) / from.height();
    // QRect's right() is its last column; the edge after it is x + width.
    const int left = int(std::floor(rect.x() * sx));
    const int top = int(std::floor(rect.y() * sy));
    // Example: x 10 and width 5, scaled from width 100 to 125, give sx 1.25; left is floor(12.5) =
    // 12 and right is ceil(18.75) = 19, so the result is columns 12 to 18, width 7.
    const int right = int(std::ceil((rect.x() + rect.width()) * sx));
    const int bottom = int(std::ceil((rect.y() + rect.height()) * sy));
    // Built from corner points, so each far corner sits one before the exclusive edge.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The rectangle with corners `a` and `b`, both inside it, whichever way the
// mouse went (QRect::normalized would leave the corners out).
QRect RectBetween(const QPoint &a, const QPoint &b)
{
    // Example: a press at (5,5) and a release at (2,8) give columns 2 to 5 and rows 5 to 8, a 4 by
    // 4 rectangle.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

QRect SelectionToPicturePixels(const QRect &selection, const QSize &widgetSize, const QSize &pictureSize)
{
    // Normalized first so that a rectangle with negative width still scales; the intersection
    // keeps the outward-rounded edges inside the picture.
    return ScaleOutwards(selection.normalized(), widgetSize, pictureSize)
        .intersected(QRect(QPoint(0, 0), pictureSize));
}

QRect PicturePixelsToSelection(const QRect &pixels, const QSize &widgetSize, const QSize &pictureSize)
{
    // This direction also rounds outwards, so the shown rectangle covers every pixel it stands
    // for; empty pixels give an empty selection.
    return ScaleOutwards(pixels, pictureSize, widgetSize);
}

RegionPicker::RegionPicker(QScreen *screen, const QImage &picture, const QString &hint, const QRect &current)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      screen_(screen), picture_(picture), hint_(hint)
{
    setObjectName(QStringLiteral("RegionPicker"));
    setAccessibleName(hint);
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
    if (screen != nullptr)
        setGeometry(screen->geometry());
    // Uses the size just taken from the screen's geometry. An empty current rectangle leaves the
    // selection empty, so the whole picture starts dimmed.
    selection_ = PicturePixelsToSelection(current, size(), picture_.size());
}

void RegionPicker::Start()
{
    if (screen_ != nullptr)
        setScreen(screen_);
    showFullScreen();
    raise();
    // Activated and focused so that Esc reaches keyPressEvent.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void RegionPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture, in device pixels, is scaled into the widget's rectangle, which is in Qt's
    // coordinates.
    painter.drawImage(rect(), picture_);
    // Dim everything but the rectangle.
    const QColor dim(0, 0, 0, 120);
    const QRect chosen = selection_.normalized();
    if (chosen.isEmpty()) {
        painter.fillRect(rect(), dim);
    } else {
        QRegion outside(rect());
        // The region left after cutting out the chosen rectangle is split into rectangles, and
        // each is dimmed.
        outside -= QRegion(chosen);
        for (const QRect &part : outside)
            painter.fillRect(part, dim);
        painter.setPen(QPen(QColor(255, 80, 0), 2));
        // Shrunk by one on the right and bottom so that the border lies on the rectangle's last
        // column and row.
        painter.drawRect(chosen.adjusted(0, 0, -1, -1));
    }
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    // The hint band, 40 pixels high across the top, is drawn over both the picture and the
    // selection.
    const QRect band(0, 0, width(), 40);
    painter.fillRect(band, QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, hint_);
}

void RegionPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right button cancels at any time, even in the middle of a drag.
        Finish({});
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    anchor_ = event->position().toPoint();
    selection_ = QRect(anchor_, anchor_);
    update();
}

void RegionPicker::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is off, so moves arrive only while a button is held; without a left press
    // they are ignored.
    if (!dragging_)
        return;
    selection_ = RectBetween(anchor_, event->position().toPoint());
    update();
}

void RegionPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    selection_ = RectBetween(anchor_, event->position().toPoint());
    // A click or a tiny drag clears the selection and leaves the picker open for another try,
    // emitting nothing.
    if (selection_.width() < kMinimumSide || selection_.height() < kMinimumSide) {
        selection_ = {};
        update();
        return;
    }
    Finish(SelectionToPicturePixels(selection_, size(), picture_.size()));
}

void RegionPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Finish({});
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegionPicker::Finish(const QRect &picked)
{
    // Only the first call emits a signal and closes; later calls do nothing.
    if (finished_)
        return;
    finished_ = true;
    if (picked.isEmpty())
        emit Cancelled();
    else
        emit Picked(picked);
    // WA_DeleteOnClose makes this close delete the widget.
    close();
}

} // namespace platform
