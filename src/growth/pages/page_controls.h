#pragma once

// A helper the two growth pages use to place their controls.

#include "platform/skin/skin.h"

#include <QRect>
#include <QString>

namespace growth {

// A control of the page: object name, accessible name and geometry.
template <typename Control>
Control *Place(Control *control, const char *name, const QString &accessibleName, const QRect &geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    control->setGeometry(geometry);
    return control;
}

} // namespace growth
