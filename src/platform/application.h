#pragma once

#include <QIcon>

class QApplication;

namespace platform {

// Process settings that must be made before QApplication exists (the web
// engine's needs: shared OpenGL contexts, no sandbox when running as root).
void PrepareProcess();

// Title "Orvalin", the application icon and Qt's own Chinese translations,
// so that standard buttons read "确定".
void SetUpApplication(QApplication &app);

// The program's icon, drawn by us; the tray icon shows the same picture.
QIcon ApplicationIcon();

} // namespace platform
