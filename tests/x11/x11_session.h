#pragma once

// A private X display for the tests that need a real window system: Xvfb on
// a display number it chooses itself, with openbox managing the windows as a
// player's desktop would. Made before the QApplication: Start() points this
// process (and the programs it starts) at the display.

#include <QString>
#include <sys/types.h>

namespace x11test {

class X11Session {
public:
    X11Session() = default;
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Starts Xvfb (1280 x 800) and openbox and sets DISPLAY and
    // QT_QPA_PLATFORM=xcb. False when Xvfb or openbox is not installed or
    // does not come up; Reason() says which.
    bool Start();
    QString Reason() const { return reason_; }
    // The X server's process, for measuring what the program costs it.
    pid_t ServerProcess() const { return xvfb_; }

    // The exit status ctest takes as "skipped".
    static constexpr int kSkipped = 77;

private:
    pid_t xvfb_ = -1;
    pid_t windowManager_ = -1;
    QString reason_;
};

} // namespace x11test
