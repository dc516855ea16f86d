#pragma once

// Another program's window (the game's), found under a point of the desktop
// and followed when it moves, so that a rectangle picked inside it stays on
// the same part of the window.
//
// Positions are desktop pixels (screen_grab.h): the X11 root window's
// coordinates, the Windows virtual screen's physical pixels. Where the
// windowing system tells programs nothing about other windows (Wayland, the
// offscreen platform of the tests) nothing is found, and callers keep to
// screen positions.

#include <QRect>
#include <QString>
#include <optional>

namespace platform {

struct TrackedWindow {
    quint64 id = 0;    // the X11 window, the Windows HWND
    QString className; // the X11 WM_CLASS class, the Windows window class
    QRect area;        // the window's inside, without its frame, in desktop pixels
};

// The top-level window of another program that shows at `desktopPoint`: the
// topmost visible one holding it. This program's own windows, and windows
// the window manager does not manage (menus, tooltips, overlays), are looked
// through. Nothing when no such window is there or the system cannot tell.
std::optional<TrackedWindow> WindowAt(const QPoint &desktopPoint);

// Where the inside of window `id` is now. Nothing when the window is gone or
// its class is no longer `className` (the id was given to another window).
std::optional<QRect> WindowArea(quint64 id, const QString &className);

} // namespace platform
