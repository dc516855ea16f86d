#pragma once

#include <QIcon>

class QApplication;

namespace platform {

// Process settings that must be made before QApplication exists (the web
// engine's needs, in a build with it: shared OpenGL contexts, no sandbox when
// running as root).
void PrepareProcess();

// The application's title (the caption of every message box) and icon, and
// Qt's own Chinese translations, so that standard buttons read "确定".
void SetUpApplication(QApplication &app, const QString &title, const QIcon &icon);

} // namespace platform
