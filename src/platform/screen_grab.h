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
QString ScreenGrabUnavailableReason();

// The whole of `screen`, one image pixel per device pixel.
QImage GrabWholeScreen(QScreen *screen);

// The part of `screen` inside `pixelRect` (device pixels from the screen's
// top left corner); a part of the rectangle off the screen is left out.
QImage GrabScreenRect(QScreen *screen, const QRect &pixelRect);

// Desktop pixels: the device pixels of the whole desktop, all screens
// together (the X11 root window's coordinates, the Windows virtual screen's
// physical pixels). A screen lies there with its top left corner where Qt
// places it and its size in device pixels.
QRect DesktopRect(QScreen *screen);

// A rectangle in Qt's coordinates (a window's frame) in desktop pixels, and
// back, scaled by the screen that shows its centre.
QRect ToDesktopPixels(const QRect &qtRect);
QRect FromDesktopPixels(const QRect &desktopPixels);

// The part of the desktop inside `desktopPixels`, taken from the screen that
// shows its centre (or most of it); a part off that screen is left out.
QImage GrabDesktopRect(const QRect &desktopPixels);

// All three raise platform::Error with a message for the player when no
// picture can be had (ScreenGrabUnavailableReason, or the system refused).

} // namespace platform
