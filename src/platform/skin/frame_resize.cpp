/*
 * Decides which window edges a point near the border belongs to, computes the geometry a drag of
 * those edges gives, and picks the matching cursor. Each ResizeStrip covers one margin of its
 * window and maps mouse positions into window coordinates before asking EdgesAt. A strip near a
 * corner can therefore report two edges. On press the strip first offers the resize to the
 * platform. Only when that is refused does it record the press point and the starting geometry and
 * resize the window itself on each move until release.
 */
#include "platform/skin/frame_resize.h"

#include "platform/skin/skin.h"

#include <QMouseEvent>
#include <QWindow>

namespace platform {

namespace {
// How far along a side, from the corner, a point still counts as the corner.
constexpr int kCornerLength = 12;
}

Qt::Edges EdgesAt(const QPoint &pos, const QSize &windowSize, int margin, int cornerLength)
{
    const int w = windowSize.width();
    const int h = windowSize.height();
    // Points outside the window give no edges, and so do points away from every margin.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= w || pos.y() >= h)
        return {};
    const bool nearLeft = pos.x() < margin, nearRight = pos.x() >= w - margin;
    const bool nearTop = pos.y() < margin, nearBottom = pos.y() >= h - margin;
    if (!nearLeft && !nearRight && !nearTop && !nearBottom)
        return {};
    Qt::Edges edges;
    // Horizontal edges count when the point is on them, or on a side edge
    // within the corner length of them (and the other way round).
    const bool onSide = nearLeft || nearRight;
    const bool onTopOrBottom = nearTop || nearBottom;
    // Top is tested before bottom and left before right, so a window smaller than two margins
    // reports only top or left. With margin 5 and corner 12 on a 400x300 window, (2,8) is within
    // the left margin and above 12, giving top and left; (2,150) gives left only.
    if (nearTop || (onSide && pos.y() < cornerLength))
        edges |= Qt::TopEdge;
    else if (nearBottom || (onSide && pos.y() >= h - cornerLength))
        edges |= Qt::BottomEdge;
    if (nearLeft || (onTopOrBottom && pos.x() < cornerLength))
        edges |= Qt::LeftEdge;
    else if (nearRight || (onTopOrBottom && pos.x() >= w - cornerLength))
        edges |= Qt::RightEdge;
    return edges;
}

QRect ResizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum,
                      const QSize &maximum)
{
    int left = start.left(), top = start.top();
    // Right and bottom are kept exclusive (left + width) rather than taken from QRect::right(),
    // which is one less. This keeps span arithmetic exact.
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    // When the maximum is below the minimum, the minimum wins.
    auto clampSpan = [](int span, int lo, int hi) { return qBound(lo, span, qMax(lo, hi)); };
    if (edges & Qt::LeftEdge)
        left = right - clampSpan(right - (left + delta.x()), minimum.width(), maximum.width());
    if (edges & Qt::RightEdge)
        right = left + clampSpan(right + delta.x() - left, minimum.width(), maximum.width());
    if (edges & Qt::TopEdge)
        top = bottom - clampSpan(bottom - (top + delta.y()), minimum.height(), maximum.height());
    if (edges & Qt::BottomEdge)
        bottom = top + clampSpan(bottom + delta.y() - top, minimum.height(), maximum.height());
    return QRect(left, top, right - left, bottom - top);
}

Qt::CursorShape CursorForEdges(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top-left and bottom-right share the falling diagonal; the other two corners take the
        // rising one.
        const bool topLeftOrBottomRight = ((edges & Qt::LeftEdge) && (edges & Qt::TopEdge))
                                          || ((edges & Qt::RightEdge) && (edges & Qt::BottomEdge));
        return topLeftOrBottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

ResizeStrip::ResizeStrip(Qt::Edge edge, QWidget *window) : QWidget(window), edge_(edge), window_(window)
{
    static const char *const names[] = {"TopResizeStrip", "LeftResizeStrip", "RightResizeStrip",
                                        "BottomResizeStrip"};
    // Any edge other than top, left or right is named as the bottom strip.
    const int index = edge == Qt::TopEdge ? 0 : edge == Qt::LeftEdge ? 1 : edge == Qt::RightEdge ? 2 : 3;
    setObjectName(QString::fromLatin1(names[index]));
    // Tracking delivers moves without a button held, so the cursor can follow the edge under the
    // mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ResizeStrip::Place(int margin)
{
    const int w = window_->width(), h = window_->height();
    switch (edge_) {
    case Qt::TopEdge: setGeometry(0, 0, w, margin); break;
    case Qt::BottomEdge: setGeometry(0, h - margin, w, margin); break;
    // Side strips run between the top and bottom strips. Their height stays at zero or more for
    // windows shorter than two margins.
    case Qt::LeftEdge: setGeometry(0, margin, margin, qMax(0, h - 2 * margin)); break;
    case Qt::RightEdge: setGeometry(w - margin, margin, margin, qMax(0, h - 2 * margin)); break;
    }
    // Keeps the strip above its sibling widgets so it gets the mouse in the margin.
    raise();
}

Qt::Edges ResizeStrip::EdgesUnder(const QPoint &stripPos) const
{
    // Mapping into window coordinates lets a side strip detect corners, because those lie outside
    // the strip's own span.
    return EdgesAt(mapTo(window_, stripPos), window_->size(), SkinWindow::kResizeMargin, kCornerLength);
}

void ResizeStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::Edges edges = EdgesUnder(event->position().toPoint());
    if (!edges)
        return;
    QWindow *handle = window_->windowHandle();
    // startSystemResize returns false where the platform cannot do it. Only then does the strip
    // drag by hand.
    if (handle != nullptr && handle->startSystemResize(edges))
        return;
    // No window manager to do it (e.g. a bare X server): resize by hand.
    dragging_ = true;
    dragEdges_ = edges;
    // Moves are measured from the press point against the starting geometry, not step by step, so
    // clamping never accumulates drift.
    pressGlobal_ = event->globalPosition().toPoint();
    startGeometry_ = window_->geometry();
}

void ResizeStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_) {
        // With no drag under way, a move only updates the cursor.
        setCursor(CursorForEdges(EdgesUnder(event->position().toPoint())));
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - pressGlobal_;
    window_->setGeometry(ResizedGeometry(startGeometry_, dragEdges_, delta, window_->minimumSize(),
                                         window_->maximumSize()));
}

void ResizeStrip::mouseReleaseEvent(QMouseEvent *)
{
    // Any button's release ends a manual drag.
    dragging_ = false;
}

} // namespace platform
