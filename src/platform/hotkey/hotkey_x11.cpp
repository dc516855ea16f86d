// Global hotkeys under X11: a passive grab of the key on the root window,
// through XCB. The grab is made for every keycode that produces the key's
// symbol, and once more with Caps Lock and Num Lock on, so that those locks
// do not switch the hotkey off. Presses arrive as XCB events, which a native
// event filter picks out before Qt looks at them.
#include "platform/hotkey/hotkey_backend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Caps Lock and Num Lock: a grab is made with and without them.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr uint16_t kModifierMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The X key symbol of a Qt key; 0 for keys a hotkey does not offer.
xcb_keysym_t KeySymbol(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return xcb_keysym_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return xcb_keysym_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return xcb_keysym_t(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space: return 0x0020;
    case Qt::Key_Insert: return 0xff63;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_End: return 0xff57;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    case Qt::Key_Pause: return 0xff13;
    case Qt::Key_Print: return 0xff61;
    case Qt::Key_ScrollLock: return 0xff14;
    case Qt::Key_Comma: return 0x002c;
    case Qt::Key_Period: return 0x002e;
    case Qt::Key_Slash: return 0x002f;
    case Qt::Key_Semicolon: return 0x003b;
    case Qt::Key_Minus: return 0x002d;
    case Qt::Key_Equal: return 0x003d;
    default: return 0;
    }
}

uint16_t ModifierMask(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

class X11HotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter {
public:
    explicit X11HotkeyBackend(xcb_connection_t *connection) : connection_(connection)
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~X11HotkeyBackend() override { Release(); }

    bool Available() const override { return true; }

    bool Grab(const HotkeyChord &chord, std::function<void()> pressed) override
    {
        Release();
        const xcb_keysym_t symbol = KeySymbol(chord.key);
        if (symbol == 0)
            return false;
        keycodes_ = Keycodes(symbol);
        modifiers_ = ModifierMask(chord.modifiers);
        bool refused = keycodes_.empty();
        for (xcb_keycode_t keycode : keycodes_) {
            for (uint16_t lock : kLockMasks) {
                xcb_void_cookie_t cookie =
                    xcb_grab_key_checked(connection_, 1, root_, modifiers_ | lock, keycode,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                if (xcb_generic_error_t *error = xcb_request_check(connection_, cookie)) {
                    std::free(error); // BadAccess: another program holds this key
                    refused = true;
                }
            }
        }
        if (refused) {
            Ungrab();
            keycodes_.clear();
            return false;
        }
        pressed_ = std::move(pressed);
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    void Release() override
    {
        if (!pressed_)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        Ungrab();
        keycodes_.clear();
        pressed_ = nullptr;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
        if ((press->state & kModifierMask) != modifiers_
            || std::find(keycodes_.begin(), keycodes_.end(), press->detail) == keycodes_.end())
            return false;
        // Run after the event: a handler may show windows, which must not
        // happen inside the display's event processing. The event itself goes
        // on to Qt, which takes the press's time as the latest user action, so
        // that the window manager lets the window that shows take the focus.
        QTimer::singleShot(0, QCoreApplication::instance(), [pressed = pressed_] { pressed(); });
        return false;
    }

private:
    std::vector<xcb_keycode_t> Keycodes(xcb_keysym_t symbol) const
    {
        std::vector<xcb_keycode_t> keycodes;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection_);
        if (symbols == nullptr)
            return keycodes;
        if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, symbol)) {
            for (xcb_keycode_t *c = codes; *c != XCB_NO_SYMBOL; ++c)
                keycodes.push_back(*c);
            std::free(codes);
        }
        xcb_key_symbols_free(symbols);
        return keycodes;
    }

    void Ungrab()
    {
        for (xcb_keycode_t keycode : keycodes_)
            for (uint16_t lock : kLockMasks)
                xcb_ungrab_key(connection_, keycode, root_, modifiers_ | lock);
        xcb_flush(connection_);
    }

    xcb_connection_t *connection_;
    xcb_window_t root_ = 0;
    std::vector<xcb_keycode_t> keycodes_;
    uint16_t modifiers_ = 0;
    std::function<void()> pressed_;
};

} // namespace

std::unique_ptr<HotkeyBackend> CreateNativeHotkeyBackend()
{
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return CreateUnavailableHotkeyBackend(); // Wayland, offscreen, ...
    return std::make_unique<X11HotkeyBackend>(x11->connection());
}

} // namespace platform
