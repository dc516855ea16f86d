#pragma once

// The X server connection Qt's xcb platform holds, shared by the X11 parts of
// the platform layer; null under any other platform (Wayland, offscreen).

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

inline xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_screen_t *DefaultScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// A reply XCB allocated, freed with it.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The reply to `cookie`, or null when the server answered with an error (a
// window that is gone): the error is dropped here rather than reported to
// Qt, which would log it.
template <typename Reply, typename Cookie>
ReplyPtr<Reply> Answer(xcb_connection_t *connection, Cookie cookie,
                       Reply *(*fetch)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    ReplyPtr<Reply> reply(fetch(connection, cookie, &error));
    std::free(error);
    return reply;
}

} // namespace platform::x11
