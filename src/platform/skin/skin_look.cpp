/*
 * Builds the vertical gloss gradient shared by title bar, title buttons, tabs and combo-box
 * button: light top, slightly darker band, mid, then dark bottom.
 */
#include "platform/skin/skin_look.h"

namespace platform::look {

QLinearGradient GlossGradient(qreal top, qreal height, const QColor &light, const QColor &mid,
                              const QColor &dark)
{
    QLinearGradient gradient(0, top, 0, top + height);
    gradient.setColorAt(0.0, light);
    gradient.setColorAt(0.12, light.darker(108));
    gradient.setColorAt(0.45, mid);
    gradient.setColorAt(1.0, dark);
    return gradient;
}

} // namespace platform::look
