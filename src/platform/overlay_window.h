#pragma once

// A window that floats above every other one, a focused full-screen window
// included, and never takes the keyboard from the window the player is in:
// frameless, always on top, shown without being activated. On X11 it is
// override-redirect (the window manager does not manage it, so it cannot
// stack a full-screen window above it); on Windows a topmost tool window
// that is never activated.

#include <QWidget>

namespace platform {

class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverlayWindow(QWidget *parent = nullptr);

    // Shows the window at the top of the stack, without activating it.
    void ShowWithoutFocus();
};

} // namespace platform
