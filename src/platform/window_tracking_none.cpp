// Window tracking where the windowing system tells programs nothing about
// other programs' windows (Wayland, other systems): nothing is ever found.
#include "platform/window_tracking.h"

namespace platform {

std::optional<TrackedWindow> WindowAt(const QPoint &)
{
    return std::nullopt;
}

std::optional<QRect> WindowArea(quint64, const QString &)
{
    return std::nullopt;
}

} // namespace platform
