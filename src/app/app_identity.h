#pragma once

// The program's name and pictures: the title every box and window carries,
// the paw icon (window and tray), and the badge logo of the growth page.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QApplication;

namespace app {

inline const QString kApplicationTitle = QStringLiteral("Orvalin");

// The program's icon (data/icons/orvalin.svg); the tray icon shows the same picture.
QIcon ApplicationIcon();

// The logo: a blue badge with a paw and, when there is room, the program's
// name, drawn to fill `size`.
QPixmap DrawLogo(const QSize &size);

// The platform's application set-up (platform/application.h) with the
// program's title and icon.
void SetUpApplication(QApplication &app);

} // namespace app
