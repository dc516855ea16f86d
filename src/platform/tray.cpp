#include "platform/tray.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace platform {

TrayIcon::TrayIcon(QWidget *mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}
TrayIcon::~TrayIcon() = default;
bool TrayIcon::Available() const { return false; }
void TrayIcon::MinimizeApplication() { mainWindow_->showMinimized(); }
void TrayIcon::RestoreApplication() { mainWindow_->showNormal(); }

} // namespace platform
