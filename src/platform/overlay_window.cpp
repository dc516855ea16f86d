#include "platform/overlay_window.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_WIN
// Qt's flags ask for this already; set again so that no version of the
// windows platform can leave the window activatable or out of the topmost
// band.
void MakeTopmostNoActivate(QWidget &window)
{
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR extended = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    SetWindowLongPtrW(handle, GWL_EXSTYLE, extended | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
#endif

} // namespace

OverlayWindow::OverlayWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void OverlayWindow::ShowWithoutFocus()
{
    show();
    raise();
#ifdef Q_OS_WIN
    MakeTopmostNoActivate(*this);
#endif
}

} // namespace platform
