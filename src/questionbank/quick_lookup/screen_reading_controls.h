#pragma once

// Reading the exam question off the game's screen from the quick-lookup
// window: a button "选取区域" that lets the player frame, once, where the game
// shows its question (remembered per screen), and a second global hotkey
// (Ctrl+Alt+R unless changed) that grabs that rectangle, reads it on the
// reader's thread and puts the text into "速查" with the ranked results.
// The window never waits for the reading; a press while one is running is
// ignored. Built without text recognition, none of it is shown.
//
// Its settings live in the QSettings of the window: the hotkey under
// "reading/", the regions under "questionRegion/".

#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <memory>

class LookupWindow;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QScreen;
class QSettings;

namespace platform {
class GlobalHotkey;
}
namespace questionbank {
class HotkeySetting;
class ScreenReader;
}

class ScreenReadingControls : public QObject {
    Q_OBJECT
public:
    static const QKeySequence kDefaultHotkey; // Ctrl+Alt+R

    // Adds the controls to `window`'s tool row; `settings` outlives them.
    // `modelDir` as for the recognizer (empty: where it is installed).
    ScreenReadingControls(LookupWindow &window, QSettings &settings, const QString &modelDir = {});
    ~ScreenReadingControls() override;

    // Whether the controls exist: this build reads text.
    static bool Built();

    // The reading key: the remembered region of the screen under the mouse
    // grabbed and read.
    void ReadScreen();
    // The same from a picture in hand. False when a reading is running (the
    // request is ignored).
    bool ReadPicture(const QImage &picture);

    bool SetHotkey(const QKeySequence &keys);
    platform::GlobalHotkey *Hotkey() const { return hotkey_; }
    questionbank::ScreenReader *Reader() const { return reader_; }

    // The controls (null in a build without text recognition).
    QPushButton *PickRegionButton = nullptr;
    QLabel *HotkeyLabel = nullptr;
    QKeySequenceEdit *HotkeyEdit = nullptr;

    // ---- handlers ----
    void PickRegionClick(QObject *Sender);
    void HotkeyEditFinished(QObject *Sender);

    // What a finished pick does: remembers `pixels` for `screen`.
    void RegionPicked(QScreen *screen, const QRect &pixels);

private:
    void BuildControls();
    void ShowPicker(QScreen *screen);
    void ShowWindowAgain();
    void TextRead(const QString &text);
    void Say(const QString &text);
    void ShowHotkeyState();

    LookupWindow &window_;
    QSettings &settings_;
    questionbank::ScreenReader *reader_ = nullptr;
    platform::GlobalHotkey *hotkey_ = nullptr;
    std::unique_ptr<questionbank::HotkeySetting> hotkeySetting_;
    QElapsedTimer readingClock_;
    QPoint placeBeforePick_;
};
