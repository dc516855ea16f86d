#pragma once

// Keeps a window where the program put it while the window manager maps it.
// A window manager may place a window it maps (again) as it likes: openbox
// centres a dialog on the screen and puts a window shown again where it
// finds room, whatever position the program asked for. For a moment after
// the request, every such move is undone, until the frame stands where it
// was asked to.

#include <QObject>
#include <QPoint>

class QTimer;
class QWidget;

namespace platform {

class PlaceHolder : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a top-level widget), whose child it becomes.
    explicit PlaceHolder(QWidget *window);

    // Moves the window's frame to `frameTopLeft` (Qt's global coordinates)
    // and holds it there through the window manager's first placements.
    void Hold(const QPoint &frameTopLeft);
    // Whether it is still waiting for the frame to stand there.
    bool Holding() const { return corrections_ > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Undoes a placement elsewhere once the window is on the screen;
    // `moved`: the window has just moved.
    void Check(bool moved);

    QWidget *window_;
    QObject *watchedHandle_ = nullptr; // the window's QWindow, for its exposure
    QTimer *settling_;
    QTimer *looking_;
    QPoint wanted_;
    int corrections_ = 0;
};

} // namespace platform
