// The keys down under X11: the server's key map, asked through XCB.
#include "platform/keyboard/keyboard_state.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

std::optional<KeysDown> KeysDownNow()
{
    // Without a GUI application, or off X11, there is no connection to ask.
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    // Waits for the server's reply, a round trip on each call.
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (reply == nullptr)
        return std::nullopt;
    KeysDown down;
    // The 32 bytes hold 256 bits, one per key code, lowest bit first: bit 2 of byte 3 is key code
    // 26.
    for (int byte = 0; byte < 32; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (reply->keys[byte] & (1u << bit))
                down.set(size_t(byte * 8 + bit));
        }
    }
    // The reply is allocated by XCB and must be freed by the caller.
    std::free(reply);
    return down;
}

} // namespace platform
