/*
 * Computes the bubble's rectangle. Near the reading, it goes below the read area with an 8-pixel
 * gap. It goes above instead when below would pass the screen's bottom, and over the region's top
 * when neither fits. Corner places sit 24 pixels in from the screen's edges. Every result is then
 * clamped onto the screen. The kNames table turns places into the words kept in settings and back.
 */
#include "questionbank/quick_lookup/bubble_place.h"

#include <algorithm>
#include <array>
#include <utility>

namespace questionbank {

namespace {

// Between the bubble and the region read, and between a corner bubble and
// the screen's edges.
constexpr int kGap = 8;
constexpr int kCornerMargin = 24;

const std::array<std::pair<BubblePlace, const char *>, 5> kNames = {{
    {BubblePlace::NearReading, "near"},
    {BubblePlace::TopLeft, "topLeft"},
    {BubblePlace::TopRight, "topRight"},
    {BubblePlace::BottomLeft, "bottomLeft"},
    {BubblePlace::BottomRight, "bottomRight"},
}};

// The max keeps clamp's bounds ordered when the rectangle is wider or taller than the screen,
// which then pins it to the left or top edge. Example: screen 0..1919, width 500, left 1700
// becomes 1420.
QRect KeptOnScreen(QRect r, const QRect &screen)
{
    r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height() + 1)));
    return r;
}

} // namespace

QRect PlaceBubble(QSize size, BubblePlace place, const QRect &readArea, const QRect &screen)
{
    if (place == BubblePlace::NearReading && !readArea.isValid())
        place = BubblePlace::TopRight;
    QRect r(QPoint(), size);
    const QRect inner = screen.adjusted(kCornerMargin, kCornerMargin, -kCornerMargin, -kCornerMargin);
    switch (place) {
    case BubblePlace::NearReading:
        // For a read area with bottom 139 the bubble's top is 148.
        r.moveTopLeft({readArea.left(), readArea.bottom() + 1 + kGap});
        if (r.bottom() > screen.bottom())
            r.moveBottom(readArea.top() - 1 - kGap);
        if (r.top() < screen.top())
            r.moveTop(readArea.top()); // no room above or below: over the region's top
        break;
    case BubblePlace::TopLeft:
        r.moveTopLeft(inner.topLeft());
        break;
    case BubblePlace::TopRight:
        r.moveTopRight(inner.topRight());
        break;
    case BubblePlace::BottomLeft:
        r.moveBottomLeft(inner.bottomLeft());
        break;
    case BubblePlace::BottomRight:
        r.moveBottomRight(inner.bottomRight());
        break;
    }
    return KeptOnScreen(r, screen);
}

QString BubblePlaceName(BubblePlace place)
{
    for (const auto &[value, name] : kNames) {
        if (value == place)
            return QString::fromLatin1(name);
    }
    // A value missing from the table falls back to the first entry's word.
    return QString::fromLatin1(kNames.front().second);
}

BubblePlace BubblePlaceNamed(const QString &name)
{
    for (const auto &[value, known] : kNames) {
        if (name == QLatin1String(known))
            return value;
    }
    return BubblePlace::NearReading;
}

} // namespace questionbank
