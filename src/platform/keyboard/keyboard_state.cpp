/*
 * Keys down in now but not before: {5} then {5,9} is true.
 */
#include "platform/keyboard/keyboard_state.h"

namespace platform {

bool NewKeyDown(const KeysDown &before, const KeysDown &now)
{
    return (now & ~before).any();
}

} // namespace platform
