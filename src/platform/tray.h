#pragma once

#include <QObject>

class QSystemTrayIcon;
class QWidget;

namespace platform {

// The notification-area icon of the main window: present from the window's
// creation to its destruction, showing the application's icon, no menu, no
// tooltip. Minimizing hides the application into it (no taskbar entry); a
// double-click restores it with the focus back where it was; single clicks do
// nothing. Where the desktop has no notification area, the program still
// starts and minimizing is an ordinary minimize, so the window can never
// become unreachable.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QWidget *mainWindow);
    ~TrayIcon() override;

    bool Available() const;

    // What the title bar's minimize button does.
    void MinimizeApplication();
    // What a double-click on the icon does.
    void RestoreApplication();

    QSystemTrayIcon *Icon() const { return icon_; }

private:
    QWidget *mainWindow_;
    QSystemTrayIcon *icon_ = nullptr;
    QWidget *focusBeforeMinimize_ = nullptr;
    bool hiddenInTray_ = false;
};

} // namespace platform
