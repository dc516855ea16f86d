// Window tracking under X11, through Qt's XCB connection. The root window's
// children are the top-level windows in stacking order, bottom first; under
// a window manager each is a frame holding the program's own window, which
// carries the WM_STATE property. Windows that set override-redirect (menus,
// tooltips, overlays) are not managed and are looked through.
#include "platform/window_tracking.h"

#include "platform/x11_connection.h"

#include <QSet>
#include <QWindow>

#include <cstring>
#include <vector>

namespace platform {

namespace {

using x11::ReplyPtr;

xcb_atom_t WmStateAtom(xcb_connection_t *connection)
{
    static const char kName[] = "WM_STATE";
    const auto reply = x11::Answer(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName),
                                   xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool HasProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return false;
    const auto reply = x11::Answer(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 0), xcb_get_property_reply);
    return reply && reply->type != XCB_ATOM_NONE;
}

std::vector<xcb_window_t> Children(xcb_connection_t *connection, xcb_window_t window)
{
    const auto tree = x11::Answer(connection, xcb_query_tree(connection, window), xcb_query_tree_reply);
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The program's own window inside a top-level frame: the one carrying
// WM_STATE, at most a few levels down; the frame itself when none does (no
// window manager runs).
xcb_window_t ClientOf(xcb_connection_t *connection, xcb_window_t topLevel, xcb_atom_t wmState)
{
    std::vector<xcb_window_t> level{topLevel};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t window : level) {
            if (HasProperty(connection, window, wmState))
                return window;
            const std::vector<xcb_window_t> children = Children(connection, window);
            next.insert(next.end(), children.begin(), children.end());
        }
        level = std::move(next);
    }
    return topLevel;
}

QString ClassName(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = x11::Answer(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        xcb_get_property_reply);
    if (!reply)
        return {};
    // "instance\0class\0": the class names the program, the instance may be
    // chosen per start.
    const char *data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    const int instanceEnd = int(strnlen(data, size_t(length)));
    if (instanceEnd + 1 >= length)
        return QString::fromLocal8Bit(data, instanceEnd);
    return QString::fromLocal8Bit(data + instanceEnd + 1, int(strnlen(data + instanceEnd + 1, size_t(length - instanceEnd - 1))));
}

std::optional<QRect> Area(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_window_t root = x11::DefaultScreen(connection)->root;
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto originCookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    const auto geometry = x11::Answer(connection, geometryCookie, xcb_get_geometry_reply);
    const auto origin = x11::Answer(connection, originCookie, xcb_translate_coordinates_reply);
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QSet<xcb_window_t> OwnWindows()
{
    QSet<xcb_window_t> own;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr)
            own.insert(xcb_window_t(window->winId()));
    }
    return own;
}

} // namespace

std::optional<TrackedWindow> WindowAt(const QPoint &desktopPoint)
{
    xcb_connection_t *connection = x11::Connection();
    if (connection == nullptr)
        return std::nullopt;
    const std::vector<xcb_window_t> topLevels = Children(connection, x11::DefaultScreen(connection)->root);
    // Every window's attributes and geometry asked at once, then read.
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_geometry_cookie_t> geometryCookies;
    for (xcb_window_t window : topLevels) {
        attributeCookies.push_back(xcb_get_window_attributes(connection, window));
        geometryCookies.push_back(xcb_get_geometry(connection, window));
    }
    std::vector<ReplyPtr<xcb_get_window_attributes_reply_t>> attributes;
    std::vector<ReplyPtr<xcb_get_geometry_reply_t>> geometries;
    for (size_t i = 0; i < topLevels.size(); ++i) {
        attributes.push_back(x11::Answer(connection, attributeCookies[i], xcb_get_window_attributes_reply));
        geometries.push_back(x11::Answer(connection, geometryCookies[i], xcb_get_geometry_reply));
    }

    const xcb_atom_t wmState = WmStateAtom(connection);
    const QSet<xcb_window_t> own = OwnWindows();
    for (size_t i = topLevels.size(); i-- > 0;) {
        const auto &attribute = attributes[i];
        const auto &geometry = geometries[i];
        if (!attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE
            || attribute->override_redirect || attribute->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const int border = geometry->border_width;
        const QRect outer(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        if (!outer.contains(desktopPoint))
            continue;
        const xcb_window_t client = ClientOf(connection, topLevels[i], wmState);
        if (own.contains(client) || own.contains(topLevels[i]))
            continue;
        const std::optional<QRect> area = Area(connection, client);
        if (!area)
            continue;
        return TrackedWindow{client, ClassName(connection, client), *area};
    }
    return std::nullopt;
}

std::optional<QRect> WindowArea(quint64 id, const QString &className)
{
    xcb_connection_t *connection = x11::Connection();
    if (connection == nullptr || id == 0 || id > 0xffffffffu)
        return std::nullopt;
    const auto window = xcb_window_t(id);
    // A window that is gone answers with an error, and so has no area.
    const std::optional<QRect> area = Area(connection, window);
    if (!area || ClassName(connection, window) != className)
        return std::nullopt;
    return area;
}

} // namespace platform
