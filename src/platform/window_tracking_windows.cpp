// Window tracking on Windows: the top-level windows in their stacking order
// (EnumWindows lists the topmost first), their client areas in physical
// pixels (Qt makes the process aware of each monitor's scaling, so Windows
// gives unscaled coordinates) and their class names.
#include "platform/window_tracking.h"

#include <windows.h>

#include <cstdint>

namespace platform {

namespace {

HWND Handle(quint64 id)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}

quint64 Id(HWND window)
{
    return static_cast<quint64>(reinterpret_cast<std::uintptr_t>(window));
}

QString ClassName(HWND window)
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return length > 0 ? QString::fromWCharArray(name, length) : QString();
}

std::optional<QRect> ClientArea(HWND window)
{
    RECT client{};
    if (!GetClientRect(window, &client))
        return std::nullopt;
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin))
        return std::nullopt;
    return QRect(origin.x, origin.y, client.right - client.left, client.bottom - client.top);
}

struct Search {
    POINT point{};
    DWORD ownProcess = 0;
    HWND found = nullptr;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<Search *>(data);
    if (!IsWindowVisible(window) || IsIconic(window))
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.ownProcess)
        return TRUE;
    // Click-through overlays (a frame rate counter, a recorder's mark) are
    // not where the game draws.
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0)
        return TRUE;
    RECT bounds{};
    if (!GetWindowRect(window, &bounds) || !PtInRect(&bounds, search.point))
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

std::optional<TrackedWindow> WindowAt(const QPoint &desktopPoint)
{
    Search search;
    search.point = POINT{desktopPoint.x(), desktopPoint.y()};
    search.ownProcess = GetCurrentProcessId();
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return std::nullopt;
    const std::optional<QRect> area = ClientArea(search.found);
    if (!area)
        return std::nullopt;
    return TrackedWindow{Id(search.found), ClassName(search.found), *area};
}

std::optional<QRect> WindowArea(quint64 id, const QString &className)
{
    const HWND window = Handle(id);
    if (id == 0 || !IsWindow(window) || ClassName(window) != className)
        return std::nullopt;
    return ClientArea(window);
}

} // namespace platform
