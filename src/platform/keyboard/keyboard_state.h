#pragma once

// Which keys are held down right now, whichever program has the keyboard:
// the answer bubble over a game goes away at the player's next key without
// ever taking the keyboard from the game. Nothing is grabbed or hooked; the
// state is asked for when wanted.

#include <bitset>
#include <optional>

namespace platform {

// One bit per key code of the system (X11 key codes, Windows virtual keys).
using KeysDown = std::bitset<256>;

// The keys down now; none where the system does not tell (Wayland, the
// offscreen platform).
std::optional<KeysDown> KeysDownNow();

// Whether a key is down in `now` that was not down in `before`: a new press
// (keys let go, or held since before, do not count).
bool NewKeyDown(const KeysDown &before, const KeysDown &now);

} // namespace platform
