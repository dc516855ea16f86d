#pragma once

class QWidget;

namespace platform {

// For start-up measurements made from outside the program: when the
// environment variable ORVALIN_REPORT_SHOWN is set, prints the line "shown"
// on the standard output once `window`'s first paint has reached the screen
// (the first exposure of its native window, which paints it). Does nothing
// otherwise. Call it after the window's show().
void ReportWhenShown(QWidget &window);

} // namespace platform
