// Global hotkeys on Windows: RegisterHotKey for the user-interface thread
// (no window handle), whose WM_HOTKEY messages a native event filter picks
// out of the thread's message queue.
#include "platform/hotkey/hotkey_backend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#ifndef MOD_NOREPEAT
// Defined only when the Windows headers lack it.
#define MOD_NOREPEAT 0x4000
#endif

namespace platform {

namespace {

// The virtual-key code of a Qt key; 0 for keys a hotkey does not offer.
UINT VirtualKey(Qt::Key key)
{
    // Virtual-key codes of letters and digits equal their uppercase ASCII codes, so Qt::Key_C
    // gives 'A' + 2 = 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    // F-keys are contiguous in both sets, so Qt::Key_F3 gives VK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return UINT(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    // A 0 here makes Grab refuse the chord before it reaches RegisterHotKey.
    default: return 0;
    }
}

UINT Modifiers(Qt::KeyboardModifiers modifiers)
{
    // MOD_NOREPEAT is always set, so holding the chord down sends one WM_HOTKEY rather than a
    // stream. Ctrl+Shift gives MOD_NOREPEAT | MOD_SHIFT | MOD_CONTROL.
    UINT mask = MOD_NOREPEAT;
    if (modifiers & Qt::ShiftModifier)
        mask |= MOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= MOD_ALT;
    if (modifiers & Qt::MetaModifier)
        mask |= MOD_WIN;
    return mask;
}

// Hotkey identifiers of an application lie in 0x0000..0xBFFF.
int NextIdentifier()
{
    static std::atomic<int> next{1};
    // The counter starts at 1, so the first identifier is 1 % 0xBFFF + 1 = 2. The modulo keeps
    // every result in 1..0xBFFF, and it wraps around after that many backends.
    return next.fetch_add(1) % 0xBFFF + 1;
}

class WindowsHotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter {
public:
    // Each backend gets its own identifier, so several GlobalHotkeys on one thread tell their
    // WM_HOTKEY messages apart by wParam.
    WindowsHotkeyBackend() : id_(NextIdentifier()) {}
    ~WindowsHotkeyBackend() override { Release(); }

    bool Available() const override { return true; }

    bool Grab(const HotkeyChord &chord, std::function<void()> pressed) override
    {
        // RegisterHotKey with the same identifier would fail while the old key is still held, so
        // that key is released first.
        Release();
        const UINT key = VirtualKey(chord.key);
        if (key == 0 || !RegisterHotKey(nullptr, id_, Modifiers(chord.modifiers), key))
            return false; // ERROR_HOTKEY_ALREADY_REGISTERED: another program holds it
        pressed_ = std::move(pressed);
        // The filter is installed only while a key is held, so an idle backend sees no messages.
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    void Release() override
    {
        // An empty callback means nothing is registered, so there is nothing to undo.
        if (!pressed_)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        UnregisterHotKey(nullptr, id_);
        pressed_ = nullptr;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // Other event types carry messages that are not MSG structures.
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != WPARAM(id_))
            return false;
        // The callback is copied into the queued call, so it still runs if Release clears pressed_
        // before the timer fires. Returning true keeps the WM_HOTKEY from reaching Qt.
        QTimer::singleShot(0, QCoreApplication::instance(), [pressed = pressed_] { pressed(); });
        return true;
    }

private:
    int id_;
    std::function<void()> pressed_;
};

} // namespace

std::unique_ptr<HotkeyBackend> CreateNativeHotkeyBackend()
{
    return std::make_unique<WindowsHotkeyBackend>();
}

} // namespace platform
