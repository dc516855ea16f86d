#pragma once

// Resizing a frameless window by its outer edges: which edges a point is on,
// the geometry a drag produces, and the thin strips along the edges that
// take the mouse there.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

// The edges `pos` (window coordinates) is on: within `margin` pixels of an
// edge; a corner also takes `cornerLength` pixels along each side.
Qt::Edges EdgesAt(const QPoint &pos, const QSize &windowSize, int margin, int cornerLength);

// The window's geometry after dragging `edges` by `delta` from `start`,
// keeping the opposite edges in place and the size within the limits.
QRect ResizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum,
                      const QSize &maximum);

Qt::CursorShape CursorForEdges(Qt::Edges edges);

// One strip along an edge of its window (a direct child of the window). A
// press starts the system's resize where there is one, else the strip
// resizes the window itself while the mouse is dragged.
class ResizeStrip : public QWidget {
    Q_OBJECT
public:
    ResizeStrip(Qt::Edge edge, QWidget *window);
    Qt::Edge Edge() const { return edge_; }
    // Puts the strip along its edge of the window, `margin` pixels thick.
    void Place(int margin);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::Edges EdgesUnder(const QPoint &stripPos) const;

    Qt::Edge edge_;
    QWidget *window_;
    bool dragging_ = false;
    Qt::Edges dragEdges_;
    QPoint pressGlobal_;
    QRect startGeometry_;
};

} // namespace platform
