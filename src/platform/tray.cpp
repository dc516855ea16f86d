#include "platform/tray.h"


#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

// Top-level windows the user sees; pop-ups and tooltips close by themselves.
bool IsApplicationWindow(const QWidget *widget)
{
    if (!widget->isWindow() || !widget->isVisible())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

constexpr const char *kRestoringProperty = "orvalinRestoringFromTray";

} // namespace

bool TrayCanRestore(bool trayAvailable, bool iconVisible, const QRect &iconGeometry)
{
    return trayAvailable && iconVisible && !iconGeometry.isEmpty();
}

bool TrayIcon::IsRestoring(const QWidget *window)
{
    return window != nullptr && window->property(kRestoringProperty).toBool();
}

TrayIcon::TrayIcon(QWidget *mainWindow) : QObject(mainWindow), mainWindow_(mainWindow)
{
    // The main window's icon, which is the application's unless it has one
    // of its own.
    icon_ = new QSystemTrayIcon(mainWindow->windowIcon(), this);
    icon_->setObjectName(QStringLiteral("TrayIcon1"));
    // No menu and no tooltip; only a double-click does something.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) {
            RestoreApplication();
            return;
        }
        if (reason != QSystemTrayIcon::Context && reason != QSystemTrayIcon::MiddleClick)
            return;
        // A second right or middle click soon after the first is a double-click.
        const bool second = reason == lastClickReason_ && lastClick_.isValid()
                            && lastClick_.elapsed() <= QApplication::doubleClickInterval();
        if (second) {
            lastClickReason_ = QSystemTrayIcon::Unknown;
            RestoreApplication();
        } else {
            lastClickReason_ = reason;
            lastClick_.start();
        }
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->show();
    // The system's own minimize (e.g. a click on the taskbar entry) hides
    // into the tray as the title bar's minimize button does.
    mainWindow_->installEventFilter(this);
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainWindow_ && event->type() == QEvent::WindowStateChange && mainWindow_->isMinimized()
        && !hiddenInTray_ && Available()) {
        // Not inside the state change itself: hide once it is done.
        QTimer::singleShot(0, this, [this] {
            if (mainWindow_->isMinimized() && !hiddenInTray_ && Available())
                MinimizeApplication();
        });
    }
    return QObject::eventFilter(watched, event);
}

TrayIcon::~TrayIcon()
{
    icon_->hide();
}

bool TrayIcon::Available() const
{
    if (availabilityOverride_.has_value())
        return *availabilityOverride_;
    return TrayCanRestore(QSystemTrayIcon::isSystemTrayAvailable(), icon_->isVisible(), icon_->geometry());
}

void TrayIcon::OverrideAvailability(std::optional<bool> available)
{
    availabilityOverride_ = available;
}

void TrayIcon::MinimizeApplication()
{
    if (!Available()) {
        // Without a notification area hiding would leave no way back: an
        // ordinary minimize keeps the taskbar entry.
        mainWindow_->showMinimized();
        return;
    }
    if (hiddenInTray_)
        return;
    focusBeforeMinimize_ = QApplication::focusWidget();
    hiddenWindows_.clear();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (IsApplicationWindow(window))
            hiddenWindows_.append(window);
    for (const QPointer<QWidget> &window : hiddenWindows_)
        window->hide();
    hiddenInTray_ = true;
}

void TrayIcon::RestoreApplication()
{
    const bool wasHidden = hiddenInTray_;
    hiddenInTray_ = false;
    const QList<QPointer<QWidget>> windows = std::exchange(hiddenWindows_, {});
    auto showAgain = [wasHidden](QWidget *window) {
        window->setProperty(kRestoringProperty, wasHidden);
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->setProperty(kRestoringProperty, QVariant());
    };
    for (const QPointer<QWidget> &window : windows)
        if (!window.isNull() && window != mainWindow_)
            showAgain(window);
    showAgain(mainWindow_);
    mainWindow_->raise();
    // The focus goes back where it was, into whichever window held it.
    QWidget *focus = focusBeforeMinimize_.data();
    focusBeforeMinimize_.clear();
    QWidget *active = focus != nullptr ? focus->window() : mainWindow_;
    active->activateWindow();
    if (focus != nullptr && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
