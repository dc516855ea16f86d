#pragma once

// Windows keep their controls private; tests read them by their object names,
// as the windows' own code names them.

#include <QObject>
#include <QString>

// The child of `parent` named `name`; null when there is none.
template <typename Control>
Control *Named(const QObject *parent, const char *name)
{
    return parent->findChild<Control *>(QString::fromLatin1(name));
}
