/*
 * Reads and steers X11 window state for tests through Qt's own XCB connection. Each query sends a
 * request, blocks on its reply and hands that reply to `Reply`, which frees it. Window lists come
 * either from root-window EWMH properties, which the window manager keeps, or from the server's
 * window tree. `TopLevelOf` climbs to the root's child, so geometry and stacking refer to what the
 * server actually draws. Requests to the window manager go out as client messages sent to the
 * root. `Connection` yields null unless Qt runs on the xcb platform.
 */
#include "window_manager/x11_windows.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {

namespace {

// XCB allocates replies with malloc, so they must be released with `std::free` rather than
// `delete`.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

Window Root()
{
    // Only the first screen's root is used.
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

xcb_atom_t Atom(const char *name)
{
    xcb_connection_t *c = Connection();
    // `only_if_exists` is 0, so an unknown name is created rather than refused; `XCB_ATOM_NONE`
    // comes back only when no reply arrives.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<Window> WindowList(Window window, const char *property)
{
    xcb_connection_t *c = Connection();
    // The length is counted in 32-bit units, so up to 4096 windows are read. An absent property
    // has format 0, which gives an empty list below.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(property), XCB_ATOM_WINDOW, 0, 4096), nullptr));
    QList<Window> windows;
    if (!reply || reply->format != 32)
        return windows;
    const auto *values = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes give 3 windows.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        windows.append(values[i]);
    return windows;
}

void SendToRoot(Window window, const char *message, const uint32_t (&data)[5])
{
    // Zero-initialised, so the fields not set here go out as zero.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(message);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // Sending to the root with substructure redirect and notify is how EWMH client messages reach
    // the window manager.
    xcb_send_event(Connection(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // No reply is awaited here, so the flush is what makes the request leave now.
    xcb_flush(Connection());
}

} // namespace

bool WaitForWindowManager(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The property appears once an EWMH window manager has started. `qWait` keeps Qt's event
        // loop running between checks.
        if (!WindowList(Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty())
            return true;
        QTest::qWait(50);
    }
    return false;
}

QList<Window> ClientStacking()
{
    return WindowList(Root(), "_NET_CLIENT_LIST_STACKING");
}

QList<Window> RootChildren()
{
    xcb_connection_t *c = Connection();
    Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, xcb_query_tree(c, Root()), nullptr));
    QList<Window> children;
    if (!reply)
        return children;
    const xcb_window_t *list = xcb_query_tree_children(reply.get());
    // The server lists children bottom to top, and the list keeps that order.
    for (int i = 0; i < xcb_query_tree_children_length(reply.get()); ++i)
        children.append(list[i]);
    return children;
}

Window WindowOf(const QWidget *widget)
{
    return Window(widget->winId());
}

Window TopLevelOf(Window window)
{
    xcb_connection_t *c = Connection();
    const Window root = Root();
    // Follows parents until the next one is the root. A client inside a frame yields the frame. A
    // failed query stops the climb and returns the window reached so far.
    while (window != XCB_WINDOW_NONE) {
        Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!reply || reply->parent == root || reply->parent == XCB_WINDOW_NONE)
            return window;
        window = reply->parent;
    }
    return window;
}

QRect FrameGeometry(Window window)
{
    xcb_connection_t *c = Connection();
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, TopLevelOf(window)), nullptr));
    if (!reply)
        return {};
    // The position is relative to the root. The border counts on both sides, so width 200 with
    // border 1 gives 202.
    return {reply->x, reply->y, reply->width + 2 * reply->border_width, reply->height + 2 * reply->border_width};
}

bool IsViewable(Window window)
{
    xcb_connection_t *c = Connection();
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool IsOverrideRedirect(Window window)
{
    xcb_connection_t *c = Connection();
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->override_redirect;
}

Window ActiveWindow()
{
    // Yields `XCB_WINDOW_NONE` when the property is absent.
    return WindowList(Root(), "_NET_ACTIVE_WINDOW").value(0, XCB_WINDOW_NONE);
}

Window FocusTopLevel()
{
    xcb_connection_t *c = Connection();
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!reply || reply->focus == XCB_WINDOW_NONE || reply->focus == Root())
        return XCB_WINDOW_NONE;
    return TopLevelOf(reply->focus);
}

bool StandsAbove(Window upper, Window lower)
{
    const QList<Window> children = RootChildren();
    const qsizetype up = children.indexOf(TopLevelOf(upper));
    const qsizetype low = children.indexOf(TopLevelOf(lower));
    // A higher index in the bottom-to-top list means higher on screen. If either window is missing
    // from the list, the result is false.
    return up >= 0 && low >= 0 && up > low;
}

void MoveFrame(Window window, const QPoint &topLeft)
{
    // North-west gravity: the position is the frame's; x and y given;
    // sent as a pager would.
    constexpr uint32_t kNorthWest = 1;
    constexpr uint32_t kXAndY = (1u << 8) | (1u << 9);
    constexpr uint32_t kFromPager = 2u << 12;
    // Width and height are zero, and the manager ignores them because their flag bits are not set.
    SendToRoot(window, "_NET_MOVERESIZE_WINDOW",
               {kNorthWest | kXAndY | kFromPager, uint32_t(topLeft.x()), uint32_t(topLeft.y()), 0, 0});
}

bool PressKeys(const char *keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
    // False on a 10-second timeout, a crash, a non-zero exit, or when the program does not start.
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit
           && xdotool.exitCode() == 0;
}

void Activate(Window window)
{
    // The first value says the request comes from a pager, the timestamp is CurrentTime, and no
    // currently active window is named.
    SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
}

QString Describe()
{
    xcb_connection_t *c = Connection();
    QStringList lines;
    for (Window window : ClientStacking()) {
        // Reads up to 1024 bytes of `UTF8_STRING`. A name of another type or an absent name gives
        // an empty title.
        Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256), nullptr));
        const QString title = name ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())),
                                                       xcb_get_property_value_length(name.get()))
                                   : QString();
        const QList<Window> owner = WindowList(window, "WM_TRANSIENT_FOR");
        const QRect frame = FrameGeometry(window);
        // Window ids are printed in hex. The owner is shown as 0 when the window has no
        // `WM_TRANSIENT_FOR`.
        lines << QStringLiteral("0x%1 \"%2\" owner 0x%3 frame %4,%5 %6x%7")
                     .arg(window, 0, 16)
                     .arg(title)
                     .arg(owner.value(0), 0, 16)
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
    }
    return QStringLiteral("stacking, bottom to top:\n") + lines.join(QLatin1Char('\n'));
}

} // namespace x11
