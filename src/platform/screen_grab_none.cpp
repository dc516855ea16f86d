/*
 * Systems without a native grab always get a null image, so callers fall back to Qt's grab.
 */
#include "platform/screen_grab_native.h"

namespace platform {

QImage GrabDesktopPixelsNatively(const QRect &)
{
    return {};
}

} // namespace platform
