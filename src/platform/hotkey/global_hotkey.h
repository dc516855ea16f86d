#pragma once

// A key combination that reaches this program while any other program has
// the keyboard focus. Each GlobalHotkey holds one combination; a program may
// hold several (each with its own object).
//
//   auto *hotkey = new platform::GlobalHotkey(this);
//   connect(hotkey, &platform::GlobalHotkey::activated, this, &Window::ShowUp);
//   if (!hotkey->SetKeys(QKeySequence(QStringLiteral("Ctrl+Alt+F")))) ...

#include <QKeySequence>
#include <QObject>
#include <memory>

namespace platform {

class HotkeyBackend;

// What became of a combination typed for a hotkey (GlobalHotkey::ChangeKeys).
enum class HotkeyChange {
    Unchanged,     // nothing typed, or the combination held already
    Changed,       // the new combination is registered
    NeedsModifier, // no Ctrl, Alt or Win: refused, the old one still held
    Taken,         // another program holds it: the old one still held
};

class GlobalHotkey : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotkey(QObject *parent = nullptr);
    ~GlobalHotkey() override;

    // Whether this desktop offers global hotkeys (not on Wayland, not
    // headless).
    bool Available() const;

    // Registers the first key of `keys` for the whole desktop, releasing the
    // combination held before. Returns false, holding none, when it cannot:
    // no global hotkeys here, a key without Ctrl, Alt or Meta, or one that
    // another program holds. An empty sequence just releases.
    bool SetKeys(const QKeySequence &keys);
    // Makes the first key of `typed` the combination, as a hotkey editor
    // asks: when the new one cannot be had, the one held before stays
    // registered.
    HotkeyChange ChangeKeys(const QKeySequence &typed);
    // The combination asked for last, registered or not.
    QKeySequence Keys() const { return keys_; }
    bool IsRegistered() const { return registered_; }

signals:
    // The combination was pressed (on the user-interface thread).
    void activated();

private:
    std::unique_ptr<HotkeyBackend> backend_;
    QKeySequence keys_;
    bool registered_ = false;
};

} // namespace platform
