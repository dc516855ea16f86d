// The keys down on a system this program cannot ask.
#include "platform/keyboard/keyboard_state.h"

namespace platform {

std::optional<KeysDown> KeysDownNow()
{
    return std::nullopt;
}

} // namespace platform
