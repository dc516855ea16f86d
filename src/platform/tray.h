#pragma once

#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>
#include <QPointer>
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
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QWidget *mainWindow);
    ~TrayIcon() override;

    // Whether minimizing hides into the notification area: the desktop has
    // one and the icon stands in it.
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
