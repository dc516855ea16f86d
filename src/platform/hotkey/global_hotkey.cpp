/*
 * Wraps a desktop-wide hotkey in a QObject that emits activated() when its combination is pressed,
 * leaving the operating-system work to a HotkeyBackend. The backend is picked once, at
 * construction, by CreateHotkeyBackend: a test's HotkeyBackendOverride if one is in place, else
 * the native one. SetKeys always releases the old grab before trying the new one. ChangeKeys
 * builds on SetKeys and re-grabs the previous combination when the new one fails.
 */
#include "platform/hotkey/global_hotkey.h"

#include "platform/hotkey/hotkey_backend.h"

#include <QPointer>

namespace platform {

namespace {

// The override a test has put in place, or null; only tests set it.
HotkeyBackendOverride *g_override = nullptr;

class UnavailableBackend : public HotkeyBackend {
public:
    bool Available() const override { return false; }
    bool Grab(const HotkeyChord &, std::function<void()>) override { return false; }
    void Release() override {}
};

} // namespace

std::optional<HotkeyChord> ChordFromSequence(const QKeySequence &keys)
{
    if (keys.isEmpty())
        return std::nullopt;
    const QKeyCombination combination = keys[0];
    // Keypad is dropped so that a keypad key keeps only its real modifiers. Then Shift+A gives
    // nothing (no Ctrl, Alt or Meta), while Ctrl+Shift+A gives a chord.
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    const Qt::Key key = combination.key();
    // A bare modifier key cannot be a hotkey's key, even with another modifier held.
    if (key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift
        || key == Qt::Key_Meta)
        return std::nullopt;
    return HotkeyChord{key, modifiers};
}

std::unique_ptr<HotkeyBackend> CreateUnavailableHotkeyBackend()
{
    return std::make_unique<UnavailableBackend>();
}

std::unique_ptr<HotkeyBackend> CreateHotkeyBackend()
{
    // The newest override wins. Each one keeps the one before it, so nested overrides form a
    // stack.
    if (g_override != nullptr)
        return g_override->factory_();
    return CreateNativeHotkeyBackend();
}

HotkeyBackendOverride::HotkeyBackendOverride(Factory factory)
    : factory_(std::move(factory)), previous_(g_override)
{
    g_override = this;
}

HotkeyBackendOverride::~HotkeyBackendOverride()
{
    // Putting back the one before assumes overrides are destroyed in reverse order of creation, as
    // scoped objects are.
    g_override = previous_;
}

GlobalHotkey::GlobalHotkey(QObject *parent) : QObject(parent), backend_(CreateHotkeyBackend()) {}

GlobalHotkey::~GlobalHotkey()
{
    backend_->Release();
}

bool GlobalHotkey::Available() const
{
    return backend_->Available();
}

HotkeyChange GlobalHotkey::ChangeKeys(const QKeySequence &typed)
{
    if (typed.isEmpty())
        return HotkeyChange::Unchanged;
    const QKeySequence keys(typed[0]);
    // Only an already registered combination counts as unchanged, so typing the same keys again
    // after a failed grab retries it.
    if (keys == keys_ && registered_)
        return HotkeyChange::Unchanged;
    // Checked before SetKeys, so a refused combination never releases the one held.
    if (!ChordFromSequence(keys))
        return HotkeyChange::NeedsModifier;
    const QKeySequence previous = keys_;
    if (!SetKeys(keys)) {
        // Regrabs the old combination; when it was empty this just leaves nothing held.
        SetKeys(previous);
        return HotkeyChange::Taken;
    }
    return HotkeyChange::Changed;
}

bool GlobalHotkey::SetKeys(const QKeySequence &keys)
{
    backend_->Release();
    registered_ = false;
    // Kept even when the grab fails, so Keys() reports what was asked for.
    keys_ = keys;
    if (keys.isEmpty())
        return true;
    const std::optional<HotkeyChord> chord = ChordFromSequence(keys);
    if (!chord || !backend_->Available())
        return false;
    // The backend may call the callback later from a queued timer, so a destroyed GlobalHotkey
    // must not be touched. QPointer turns null once it is gone.
    QPointer<GlobalHotkey> self(this);
    registered_ = backend_->Grab(*chord, [self] {
        if (self)
            emit self->activated();
    });
    return registered_;
}

} // namespace platform
