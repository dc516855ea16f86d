/*
 * Stands in for the system's key grabs while a FakeHotkeyDesktop lives. Its override makes each
 * hotkey backend the program creates a Backend, which records its grabs in the desktop's shared
 * grabs_ list, tagged with itself as owner. Press finds a held chord and runs its callback, and
 * Held reports the chords held.
 */
#include "support/fake_hotkeys.h"

class FakeHotkeyDesktop::Backend : public platform::HotkeyBackend {
public:
    explicit Backend(FakeHotkeyDesktop &desktop) : desktop_(desktop) {}
    ~Backend() override { Release(); }

    bool Available() const override { return desktop_.available; }

    bool Grab(const platform::HotkeyChord &chord, std::function<void()> pressed) override
    {
        // A backend holds at most one chord: a new grab first drops the old one, even when the new
        // grab is then refused.
        Release();
        for (const QKeySequence &taken : desktop_.takenByOthers)
            if (platform::ChordFromSequence(taken) == chord)
                return false;
        desktop_.grabs_.append({this, chord, std::move(pressed)});
        return true;
    }

    void Release() override
    {
        desktop_.grabs_.removeIf([this](const HeldKey &grab) { return grab.owner == this; });
    }

private:
    FakeHotkeyDesktop &desktop_;
};

FakeHotkeyDesktop::FakeHotkeyDesktop()
    : override_(std::make_unique<platform::HotkeyBackendOverride>(
          [this] { return std::make_unique<Backend>(*this); }))
{
}

FakeHotkeyDesktop::~FakeHotkeyDesktop() = default;

QList<QKeySequence> FakeHotkeyDesktop::Held() const
{
    QList<QKeySequence> held;
    for (const HeldKey &grab : grabs_)
        held.append(QKeySequence(QKeyCombination(grab.chord.modifiers, grab.chord.key)));
    return held;
}

bool FakeHotkeyDesktop::Press(const QKeySequence &keys)
{
    const std::optional<platform::HotkeyChord> chord = platform::ChordFromSequence(keys);
    for (const HeldKey &grab : grabs_) {
        if (chord && grab.chord == *chord) {
            grab.pressed();
            return true;
        }
    }
    return false;
}
