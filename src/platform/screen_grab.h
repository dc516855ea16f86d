#pragma once

// Pictures of what a screen shows, in the screen's own pixels (device pixels,
// which differ from Qt's coordinates on a scaled screen).

#include <QImage>
#include <QRect>
#include <QString>

class QScreen;

namespace platform {

// Why this session cannot read the screen's pixels, for the player; empty
// when it can. A Wayland session gives programs no picture of other windows.
// Callers add what the player can do instead.
QString ScreenGrabUnavailableReason();

// The whole of `screen`, one image pixel per device pixel.
QImage GrabWholeScreen(QScreen *screen);

// The part of `screen` inside `pixelRect` (device pixels from the screen's
// top left corner); a part of the rectangle off the screen is left out.
QImage GrabScreenRect(QScreen *screen, const QRect &pixelRect);

// Both raise platform::Error with a message for the player when no picture
// can be had (ScreenGrabUnavailableReason, or the system refused).

} // namespace platform
