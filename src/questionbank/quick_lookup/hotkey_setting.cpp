/*
 * Ties one global hotkey to a settings key. Stored reads the saved text or the default. Set and
 * TakeTyped register through the hotkey and write the combination back only when registration
 * succeeded. Saved values use PortableText, while the player's lines and the key names use
 * NativeText. Status lines are built from the caller's UTF-8 texts, with the combination put in
 * for %1.
 */
#include "questionbank/quick_lookup/hotkey_setting.h"

#include "platform/hotkey/global_hotkey.h"

#include <QKeySequenceEdit>
#include <QSettings>
#include <utility>

namespace questionbank {

HotkeySetting::HotkeySetting(platform::GlobalHotkey &hotkey, QSettings &settings, QString settingsKey,
                             QKeySequence defaultKeys, Texts texts)
    : hotkey_(hotkey), settings_(settings), settingsKey_(std::move(settingsKey)),
      defaultKeys_(std::move(defaultKeys)), texts_(texts)
{
}

QKeySequence HotkeySetting::Stored() const
{
    // The default is turned into a string so both paths go through the same QKeySequence parsing.
    return QKeySequence(settings_.value(settingsKey_, defaultKeys_.toString()).toString());
}

bool HotkeySetting::Set(const QKeySequence &keys)
{
    // A combination the desktop refused is not saved, so Stored keeps giving the last one that
    // worked.
    const bool registered = hotkey_.SetKeys(keys);
    if (registered)
        Remember(keys);
    return registered;
}

QString HotkeySetting::StateText() const
{
    return QString::fromUtf8(hotkey_.IsRegistered() ? texts_.ready : texts_.taken).arg(KeysText(hotkey_.Keys()));
}

QString HotkeySetting::TakeTyped(QKeySequenceEdit &edit)
{
    const QKeySequence typed = edit.keySequence();
    QString said;
    switch (hotkey_.ChangeKeys(typed)) {
    case platform::HotkeyChange::Changed:
        // The hotkey's keys are saved rather than the typed sequence, so the setting matches what
        // is registered.
        Remember(hotkey_.Keys());
        said = StateText();
        break;
    case platform::HotkeyChange::NeedsModifier:
        said = QString::fromUtf8(texts_.needsModifier);
        break;
    case platform::HotkeyChange::Taken:
        // The message names only the typed sequence's first combination.
        said = QString::fromUtf8(texts_.taken).arg(KeysText(QKeySequence(typed[0])));
        break;
    case platform::HotkeyChange::Unchanged:
        break;
    }
    // The box shows the combination held: the old one when the new one was refused.
    edit.setKeySequence(hotkey_.Keys());
    return said;
}

QString HotkeySetting::KeysText(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::NativeText);
}

void HotkeySetting::FitEdit(QKeySequenceEdit &edit)
{
    // Width of a sample three-key combination in the edit's font, plus 16 pixels.
    edit.setFixedWidth(edit.fontMetrics().horizontalAdvance(QStringLiteral("Ctrl+Alt+W")) + 16);
}

void HotkeySetting::Remember(const QKeySequence &keys)
{
    settings_.setValue(settingsKey_, keys.toString(QKeySequence::PortableText));
}

} // namespace questionbank
