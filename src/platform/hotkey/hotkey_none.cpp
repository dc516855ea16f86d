// Global hotkeys on a system this program has no backend for.
#include "platform/hotkey/hotkey_backend.h"

namespace platform {

std::unique_ptr<HotkeyBackend> CreateNativeHotkeyBackend()
{
    return CreateUnavailableHotkeyBackend();
}

} // namespace platform
