#pragma once

#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

namespace platform {

// The notification-area icon of the main window: present from the window's
// creation to its destruction, showing the application's icon, no menu, no
// tooltip. Minimizing hides the application into it (no taskbar entry); a
// double-click restores it with the focus back where it was; single clicks do
// nothing. Where the desktop has no notification area, the program still
// starts and minimizing is an ordinary minimize, so the window can never
// become unreachable.
// Whether a tray icon can bring a hidden window back: the desktop has a
// notification area, the icon stands in it, and the desktop says where it
// is. A desktop that shows icons through D-Bus reports no place for them and
// never sends double-clicks; one whose area is gone or not yet ready holds
// no icon at all. Hiding there would leave the window beyond reach.
bool TrayCanRestore(bool trayAvailable, bool iconVisible, const QRect &iconGeometry);

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QWidget *mainWindow);
    ~TrayIcon() override;

    // Whether minimizing hides into the notification area: the icon can
    // bring the window back (TrayCanRestore).
    bool Available() const;
    // Tests decide availability themselves (offscreen there is no
    // notification area); std::nullopt asks the desktop again.
    void OverrideAvailability(std::optional<bool> available);

    bool HiddenInTray() const { return hiddenInTray_; }

    // What the title bar's minimize button does.
    void MinimizeApplication();
    // What a double-click on the icon does.
    void RestoreApplication();

    QSystemTrayIcon *Icon() const { return icon_; }

    // True while `window` is being shown again by RestoreApplication. A
    // window whose show handler resets it checks this first: coming back
    // from the tray is not a new showing.
    static bool IsRestoring(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mainWindow_;
    QSystemTrayIcon *icon_ = nullptr;
    std::optional<bool> availabilityOverride_;
    QPointer<QWidget> focusBeforeMinimize_;
    QList<QPointer<QWidget>> hiddenWindows_;
    bool hiddenInTray_ = false;
    // The last right or middle click, to see a double-click with those
    // buttons (the desktop reports only the left button's double-clicks).
    QSystemTrayIcon::ActivationReason lastClickReason_ = QSystemTrayIcon::Unknown;
    QElapsedTimer lastClick_;
};

} // namespace platform
