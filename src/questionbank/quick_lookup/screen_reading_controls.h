#pragma once

// Reading the exam question off the game's screen from the quick-lookup
// window: a button "选取区域" that lets the player frame, once, where the game
// shows its question (remembered per screen, with the window it lies in, so
// that it follows that window when it moves) and reads it at once; a second
// global hotkey (Ctrl+Alt+R unless changed) that grabs that rectangle, reads
// it on the reader's thread and puts the text into "速查" with the ranked
// results; "自动读题", which reads the rectangle whenever a new question
// shows there; and pictures copied to the clipboard while "跟随剪贴板" is on.
// The window never waits for a reading; a press while one is running is
// ignored; a reading never replaces text the player typed meanwhile. Built
// without text recognition, none of it is shown.
//
// Its settings live in the QSettings of the window: the hotkey and the
// automatic reading under "reading/", the regions under "questionRegion/"
// and their windows under "questionRegionWindow/".

#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class LookupWindow;
class QCheckBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QScreen;
class QSettings;

namespace platform {
class GlobalHotkey;
}
namespace questionbank {
class AutomaticReading;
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

    // The reading key: the remembered region of the screen under the mouse,
    // where it lies now, grabbed and read.
    void ReadScreen();
    // The same from a picture in hand. False when a reading is running (the
    // request is ignored).
    bool ReadPicture(const QImage &picture);

    bool SetHotkey(const QKeySequence &keys);
    platform::GlobalHotkey *Hotkey() const { return hotkey_; }
    questionbank::ScreenReader *Reader() const { return reader_; }

    // Where the region of `screen` lies on the desktop now (desktop pixels,
    // platform/screen_grab.h): at its place in the window it was picked in,
    // wherever that window moved, or where it was picked when the window is
    // gone. Nothing when no region was picked there.
    std::optional<QRect> RegionOnDesktop(QScreen *screen) const;

    // The controls (null in a build without text recognition).
    QPushButton *PickRegionButton = nullptr;
    QLabel *HotkeyLabel = nullptr;
    QKeySequenceEdit *HotkeyEdit = nullptr;
    QCheckBox *AutomaticBox = nullptr; // "自动读题"

    // ---- handlers ----
    void PickRegionClick(QObject *Sender);
    void HotkeyEditFinished(QObject *Sender);
    void AutomaticBoxToggle(QObject *Sender);

    // What a finished pick does: remembers `pixels` for `screen`, with the
    // window that shows there, and reads them at once, off `shown` (what the
    // picker showed there) or, without it, off the screen.
    void RegionPicked(QScreen *screen, const QRect &pixels, const QImage &shown = {});

protected:
    // Loads the model when the window first shows.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A reading found text and put it into 速查: `text` as read, `area` the
    // region it was read from in Qt's screen coordinates (empty for a
    // picture from the clipboard). The answer bubble shows near it.
    void QuestionRead(const QString &text, const QRect &area);

private:
    // Where the picture being read came from.
    enum class Source { Key, Pick, Automatic, Clipboard };
    struct Reading {
        Source source = Source::Key;
        QString typedBefore; // the search box when the reading started
        QRect desktopPixels; // the region read; empty for a picture in hand
        QRect pickedPixels;  // a new region: its rectangle on its screen
    };

    void BuildControls();
    void ShowPicker(QScreen *screen);
    void ShowWindowAgain();
    bool StartReading(const QImage &picture, const Reading &reading);
    void TextRead(const QString &whole, const QStringList &candidates, const QStringList &optionTexts);
    void ReadingFailed(const QString &message);
    void Say(const QString &text);
    void ShowHotkeyState();
    QString RegionSavedText(const QRect &pixels) const;
    // Why the reading key does not work, or nothing.
    QString ReadingKeyProblem() const;
    // Automatic reading's look: the watched region as it shows now, or a
    // null picture when there is none or a window of this program covers it.
    QImage LookAtRegion();
    QScreen *WatchedScreen() const;

    LookupWindow &window_;
    QSettings &settings_;
    questionbank::ScreenReader *reader_ = nullptr;
    platform::GlobalHotkey *hotkey_ = nullptr;
    std::unique_ptr<questionbank::HotkeySetting> hotkeySetting_;
    questionbank::AutomaticReading *automatic_ = nullptr;
    QElapsedTimer readingClock_;
    std::optional<Reading> reading_;
    QPoint placeBeforePick_;
    QRect lookedAt_; // the region automatic reading looked at last, desktop pixels
    bool saidCovered_ = false;
};
