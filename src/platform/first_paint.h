#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs `work` from the event loop once `window`'s first paint has reached the
// screen (the first exposure of its native window, which paints it), before
// other work queued meanwhile. Call it after the window's show(). Nothing
// runs if the window is destroyed first.
void RunAfterFirstPaint(QWidget &window, std::function<void()> work);

// For start-up measurements made from outside the program: when the
// environment variable ORVALIN_REPORT_SHOWN is set, prints the line "shown"
// on the standard output once `window`'s first paint has reached the screen.
// Does nothing otherwise. Call it after the window's show(); of several
// calls for the same window made in turn, this one's line comes first when
// it is made last.
void ReportWhenShown(QWidget &window);

} // namespace platform
