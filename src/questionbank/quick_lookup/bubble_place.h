#pragma once

// Where the answer bubble stands on the screen: near the region the question
// was read from (below it, or above it when there is no room below), or in a
// corner of the screen the player chose.

#include <QRect>
#include <QSize>
#include <QString>

namespace questionbank {

enum class BubblePlace { NearReading, TopLeft, TopRight, BottomLeft, BottomRight };

// The bubble's rectangle of `size` on the screen `screen` (Qt's global
// coordinates) for `place`. Near the reading without a region read
// (`readArea` empty), it takes the top right corner.
QRect PlaceBubble(QSize size, BubblePlace place, const QRect &readArea, const QRect &screen);

// The place as the settings keep it, and back (an unknown word: near the
// reading).
QString BubblePlaceName(BubblePlace place);
BubblePlace BubblePlaceNamed(const QString &name);

} // namespace questionbank
