#pragma once

// Picking a rectangle of the screen: a frozen picture of the whole screen,
// dimmed, covers it; the player drags a rectangle (shown undimmed) and lets
// go to pick it; Esc or the right button cancels. The rectangle is given in
// the picture's pixels, which are the screen's device pixels: on a scaled
// screen (device pixel ratio 1.25, 2, ...) they are not Qt's coordinates.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace platform {

// The rectangle of a picture of `pictureSize` pixels covered by `selection`,
// a rectangle dragged on a widget of `widgetSize` showing the whole picture.
// Edges go outwards to whole pixels, so nothing dragged over is left out; the
// result stays inside the picture. Empty when the selection covers no area.
QRect SelectionToPicturePixels(const QRect &selection, const QSize &widgetSize, const QSize &pictureSize);

// The other way: where a rectangle of picture pixels shows on the widget.
QRect PicturePixelsToSelection(const QRect &pixels, const QSize &widgetSize, const QSize &pictureSize);

class RegionPicker : public QWidget {
    Q_OBJECT
public:
    // Covers `screen` with `picture` (the whole screen in its pixels),
    // showing `hint` at the top and `current` (picture pixels, may be empty)
    // as the rectangle picked before. Deletes itself when closed.
    RegionPicker(QScreen *screen, const QImage &picture, const QString &hint, const QRect &current = {});

    // Shows the picker over the whole of its screen, with the keyboard.
    void Start();

signals:
    void Picked(const QRect &picturePixels);
    void Cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Finish(const QRect &picked);

    QPointer<QScreen> screen_;
    QImage picture_;
    QString hint_;
    QRect selection_; // widget coordinates
    QPoint anchor_;
    bool dragging_ = false;
    bool finished_ = false;
};

} // namespace platform
