// The keys down on Windows: each virtual key's state, asked one by one (the
// mouse buttons left out).
#include "platform/keyboard/keyboard_state.h"

#include <windows.h>

namespace platform {

std::optional<KeysDown> KeysDownNow()
{
    KeysDown down;
    for (int key = VK_BACK; key < 256; ++key) {
        if (GetAsyncKeyState(key) & 0x8000)
            down.set(size_t(key));
    }
    return down;
}

} // namespace platform
