#pragma once

// A desktop for the hotkey tests: stands in for the operating system's key
// grabs (platform::HotkeyBackend) while it lives, records which key
// combinations the program holds, refuses the ones "another program" holds,
// and presses them.

#include "platform/hotkey/hotkey_backend.h"

#include <QKeySequence>
#include <QList>
#include <functional>
#include <memory>

class FakeHotkeyDesktop {
public:
    FakeHotkeyDesktop();
    ~FakeHotkeyDesktop();

    // Whether the desktop offers global hotkeys at all (true unless set).
    bool available = true;
    // Combinations another program holds: grabbing them fails.
    QList<QKeySequence> takenByOthers;

    // The combinations the program holds now.
    QList<QKeySequence> Held() const;
    // Presses `keys`; false when the program does not hold them.
    bool Press(const QKeySequence &keys);

private:
    class Backend;
    struct HeldKey {
        const Backend *owner;
        platform::HotkeyChord chord;
        std::function<void()> pressed;
    };
    QList<HeldKey> grabs_;
    std::unique_ptr<platform::HotkeyBackendOverride> override_;
};
