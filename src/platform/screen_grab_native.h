#pragma once

// The windowing system's own grab of a rectangle of the desktop, fetching
// just that rectangle (X11: GetImage on the root window), for the screen
// grabs outside Windows. A null image where the build or the session has
// none, or the system refused: the caller then takes Qt's grab.
//   screen_grab_x11.cpp   X11, through Qt's XCB connection
//   screen_grab_none.cpp  other systems

#include <QImage>
#include <QRect>

namespace platform {

QImage GrabDesktopPixelsNatively(const QRect &desktopPixels);

} // namespace platform
