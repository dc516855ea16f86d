#pragma once

// What the X server and the window manager say about the program's windows,
// read through Qt's own XCB connection: the managed windows' stacking order
// (_NET_CLIENT_LIST_STACKING), the root's children in stacking order (frames
// and windows the manager does not manage), the active window, frames.

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace x11 {

using Window = quint32;

// Waits until a window manager has announced itself; false if none did.
bool WaitForWindowManager(int timeoutMs = 10000);

// The managed windows, bottom to top.
QList<Window> ClientStacking();
// The root window's children, bottom to top.
QList<Window> RootChildren();
// The window of `widget` (a top-level one), as the X server knows it.
Window WindowOf(const QWidget *widget);
// The child of the root holding `window`: its frame when it is managed, the
// window itself when it is not.
Window TopLevelOf(Window window);
// The place and size of `window`'s frame on the screen.
QRect FrameGeometry(Window window);
bool IsViewable(Window window);
bool IsOverrideRedirect(Window window);
// _NET_ACTIVE_WINDOW, and the window holding the keyboard focus (or its
// top-level).
Window ActiveWindow();
Window FocusTopLevel();
// Whether `upper` stands above `lower` among the root's children (the frames
// and unmanaged windows), where the X server draws them.
bool StandsAbove(Window upper, Window lower);
// Asks the window manager to move `window`'s frame to `topLeft`, as a
// pager or the player dragging it does.
void MoveFrame(Window window, const QPoint &topLeft);
// Presses `keys` ("ctrl+alt+f") on the keyboard, through xdotool; false
// when that did not work.
bool PressKeys(const char *keys);
// Asks the window manager to make `window` active.
void Activate(Window window);
// The managed windows bottom to top with their titles, transient owners and
// frames, for a failure message.
QString Describe();

} // namespace x11
