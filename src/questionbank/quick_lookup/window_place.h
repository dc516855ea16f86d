#pragma once

// Where 速查 comes back: the place the player left it, when a part of it
// that can be grabbed is still on one of the screens; otherwise a visible
// place (a screen was unplugged, the resolution changed).

#include <QList>
#include <QPoint>
#include <QRect>

namespace questionbank {

// The frame's top left corner for a window whose frame was `frame` when it
// was left, on screens whose work areas are `screens` (the first the
// primary): `frame`'s own when enough of its top strip (where it is grabbed)
// lies on a screen, else centred on the primary screen.
QPoint VisibleFramePlace(const QRect &frame, const QList<QRect> &screens);

} // namespace questionbank
