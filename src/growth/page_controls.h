#pragma once

// Small helpers the two growth pages use to place their controls.

#include "platform/skin/skin.h"

#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>

namespace growth {

// A plain label in the program's font and the given text colour.
inline QLabel *PlaceLabel(QWidget *page, const char *name, const QString &text, const QColor &color,
                          const QRect &geometry)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(platform::UiFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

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
