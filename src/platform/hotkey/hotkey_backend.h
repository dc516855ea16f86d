#pragma once

// The operating system's side of global hotkeys (global_hotkey.h): one
// backend holds at most one key grabbed for the whole desktop and reports
// its presses. The native one is chosen by the build and the display:
//   hotkey_x11.cpp      XCB passive key grabs on the root window (X11)
//   hotkey_windows.cpp  RegisterHotKey / WM_HOTKEY (Windows)
//   hotkey_none.cpp     nothing (other systems)
// Wayland and headless displays offer none; Available() says so.

#include <QKeySequence>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// One key with its modifiers.
struct HotkeyChord {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const HotkeyChord &) const = default;
};

// The first key of `keys` as a chord; nothing when the sequence is empty or
// the key carries neither Ctrl, Alt nor Meta (a hotkey without one of them
// would take an ordinary key away from every program).
std::optional<HotkeyChord> ChordFromSequence(const QKeySequence &keys);

class HotkeyBackend {
public:
    virtual ~HotkeyBackend() = default;
    // Whether this desktop lets a program grab keys for itself at all.
    virtual bool Available() const = 0;
    // Grabs `chord` (releasing any key held before) and calls `pressed` on the
    // user-interface thread at each press. False, holding nothing, when the
    // desktop refuses: another program holds the key, or a key it cannot map.
    virtual bool Grab(const HotkeyChord &chord, std::function<void()> pressed) = 0;
    virtual void Release() = 0;
};

// A backend for a desktop without global hotkeys.
std::unique_ptr<HotkeyBackend> CreateUnavailableHotkeyBackend();

// The backend of this system and display; defined by the one hotkey_*.cpp
// the build includes.
std::unique_ptr<HotkeyBackend> CreateNativeHotkeyBackend();

// The backend every GlobalHotkey gets: the native one, or what a test has
// put in place with a HotkeyBackendOverride.
std::unique_ptr<HotkeyBackend> CreateHotkeyBackend();

// Makes CreateHotkeyBackend use `factory` for the override's lifetime (tests
// fake the operating system's calls with it).
class HotkeyBackendOverride {
public:
    using Factory = std::function<std::unique_ptr<HotkeyBackend>()>;
    explicit HotkeyBackendOverride(Factory factory);
    ~HotkeyBackendOverride();
    HotkeyBackendOverride(const HotkeyBackendOverride &) = delete;
    HotkeyBackendOverride &operator=(const HotkeyBackendOverride &) = delete;

private:
    Factory factory_;
    HotkeyBackendOverride *previous_;
    friend std::unique_ptr<HotkeyBackend> CreateHotkeyBackend();
};

} // namespace platform
