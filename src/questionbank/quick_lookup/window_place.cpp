#include "questionbank/quick_lookup/window_place.h"

#include <algorithm>

namespace questionbank {

namespace {

// The strip along the frame's top that must show: enough to grab and drag.
constexpr int kGrabHeight = 24;
constexpr int kGrabWidth = 80;

} // namespace

QPoint VisibleFramePlace(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return frame.topLeft();
    const QRect top(frame.topLeft(), QSize(frame.width(), std::min(kGrabHeight, frame.height())));
    for (const QRect &screen : screens) {
        const QRect shown = top.intersected(screen);
        if (shown.width() >= std::min(kGrabWidth, frame.width()) && shown.height() >= top.height())
            return frame.topLeft();
    }
    const QRect primary = screens.first();
    QRect centred(QPoint(), frame.size().boundedTo(primary.size()));
    centred.moveCenter(primary.center());
    return centred.topLeft();
}

} // namespace questionbank
