#pragma once

// A global hotkey whose combination the player chooses in a key editor and
// that is remembered in the user's settings: the quick-lookup key and the
// reading key are each one of these, with texts of their own.

#include <QKeySequence>
#include <QString>

class QKeySequenceEdit;
class QSettings;

namespace platform {
class GlobalHotkey;
}

namespace questionbank {

class HotkeySetting {
public:
    // The lines shown to the player, UTF-8; %1 is the combination.
    struct Texts {
        const char *ready;         // registered: press it in any program
        const char *taken;         // another program holds it
        const char *needsModifier; // typed without Ctrl, Alt or Win
    };

    HotkeySetting(platform::GlobalHotkey &hotkey, QSettings &settings, QString settingsKey,
                  QKeySequence defaultKeys, Texts texts);

    // The combination remembered, or the default one.
    QKeySequence Stored() const;
    // Registers `keys`, remembering them when the desktop gave them.
    bool Set(const QKeySequence &keys);
    // Whether the combination held works, as a line for the player.
    QString StateText() const;
    // Takes the combination the player typed in `edit`: registers and
    // remembers it when it can be had, puts the combination held back in the
    // box, and returns the line to show (empty when nothing changed).
    QString TakeTyped(QKeySequenceEdit &edit);

    // A combination as the player reads it ("Ctrl+Alt+F").
    static QString KeysText(const QKeySequence &keys);
    // Makes `edit` just wide enough to show a combination of three keys
    // whole, so that the small window has room for it.
    static void FitEdit(QKeySequenceEdit &edit);

private:
    void Remember(const QKeySequence &keys);

    platform::GlobalHotkey &hotkey_;
    QSettings &settings_;
    QString settingsKey_;
    QKeySequence defaultKeys_;
    Texts texts_;
};

} // namespace questionbank
