#include "questionbank/quick_lookup/screen_reading_controls.h"

#include "questionbank/quick_lookup/hotkey_setting.h"

#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/hotkey/global_hotkey.h"
#include "platform/region_picker.h"
#include "platform/screen_grab.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/reading/question_region.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/reading/text_recognizer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

// ---- texts ----
const char *const kPickText = "选取区域";
const char *const kPickTip = "框出游戏显示考题的地方，之后按读题热键即可读题";
const char *const kHotkeyText = "读题：";
const char *const kHotkeyName = "读题热键";
const char *const kPickerHint = "拖动鼠标框出游戏显示考题的地方（可包括四个选项），Esc 取消";
const char *const kRegionSaved = "已记住题目区域（%1×%2）；在任何程序中按 %3 读题";
const char *const kNoRegion = "还没有选取题目区域：请先点“选取区域”，框出游戏显示考题的地方";
const char *const kNothingRead = "选取的区域里没有读到文字";
const char *const kReadTime = "读题用时 %1 毫秒";
const char *const kHotkeyReady = "在任何程序中按 %1 读题";
const char *const kHotkeyTaken = "读题热键 %1 无法注册，可能已被其他程序占用，请换一个组合键";
const char *const kHotkeyNeedsModifier = "读题热键须包含 Ctrl、Alt 或 Win 键";

// ---- settings ----
const QString kHotkeyKey = QStringLiteral("reading/hotkey");

// The lookup window is hidden before the screen is frozen for the picker;
// this long is enough for the window manager to take it off the screen.
constexpr int kHideBeforeGrabMs = 250;

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The screen the player is looking at: the one under the mouse.
QScreen *ScreenUnderMouse()
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

} // namespace

const QKeySequence ScreenReadingControls::kDefaultHotkey{QStringLiteral("Ctrl+Alt+R")};

bool ScreenReadingControls::Built()
{
    return questionbank::TextRecognitionBuilt();
}

ScreenReadingControls::ScreenReadingControls(LookupWindow &window, QSettings &settings, const QString &modelDir)
    : QObject(&window), window_(window), settings_(settings)
{
    setObjectName(QStringLiteral("ScreenReading"));
    if (!Built())
        return;
    BuildControls();
    // The model loads now, on the reader's thread, so that the first press
    // of the key does not wait for it.
    reader_ = new questionbank::ScreenReader(modelDir, this);
    connect(reader_, &questionbank::ScreenReader::TextRead, this,
            [this](const QString &text) { platform::RunGuarded([&] { TextRead(text); }); });
    connect(reader_, &questionbank::ScreenReader::ReadFailed, this, [this](const QString &message) {
        window_.ShowForTyping();
        Say(message);
    });

    hotkey_ = new platform::GlobalHotkey(this);
    connect(hotkey_, &platform::GlobalHotkey::activated, this,
            [this] { platform::RunGuarded([this] { ReadScreen(); }); });
    hotkeySetting_ = std::make_unique<questionbank::HotkeySetting>(
        *hotkey_, settings_, kHotkeyKey, kDefaultHotkey,
        questionbank::HotkeySetting::Texts{kHotkeyReady, kHotkeyTaken, kHotkeyNeedsModifier});
    const QKeySequence keys = hotkeySetting_->Stored();
    HotkeyEdit->setKeySequence(keys);
    const QString noGrab = platform::ScreenGrabUnavailableReason();
    if (!noGrab.isEmpty()) {
        PickRegionButton->setEnabled(false);
        HotkeyEdit->setEnabled(false);
        PickRegionButton->setToolTip(noGrab);
        return;
    }
    if (hotkey_->Available())
        hotkey_->SetKeys(keys);
    else
        HotkeyEdit->setEnabled(false);
}

ScreenReadingControls::~ScreenReadingControls() = default;

void ScreenReadingControls::BuildControls()
{
    PickRegionButton = new QPushButton(Text(kPickText), &window_);
    PickRegionButton->setObjectName(QStringLiteral("PickRegionButton"));
    PickRegionButton->setAccessibleName(Text(kPickText));
    PickRegionButton->setToolTip(Text(kPickTip));
    PickRegionButton->setAutoDefault(false);
    HotkeyLabel = new QLabel(Text(kHotkeyText), &window_);
    HotkeyLabel->setObjectName(QStringLiteral("ReadHotkeyLabel"));
    HotkeyEdit = new QKeySequenceEdit(&window_);
    HotkeyEdit->setObjectName(QStringLiteral("ReadHotkeyEdit"));
    HotkeyEdit->setAccessibleName(Text(kHotkeyName));
    // Wide enough for the whole combination.
    questionbank::HotkeySetting::FitEdit(*HotkeyEdit);
    HotkeyLabel->setBuddy(HotkeyEdit);
    window_.AddTool(HotkeyEdit);
    window_.AddTool(HotkeyLabel);
    window_.AddTool(PickRegionButton);
    platform::Bind(PickRegionButton, &QPushButton::clicked, this, &ScreenReadingControls::PickRegionClick);
    platform::Bind(HotkeyEdit, &QKeySequenceEdit::editingFinished, this, &ScreenReadingControls::HotkeyEditFinished);
}

void ScreenReadingControls::PickRegionClick(QObject *)
{
    QScreen *screen = window_.screen();
    // The picture must show the game, not this window; it comes back where
    // it was.
    placeBeforePick_ = window_.pos();
    window_.hide();
    QTimer::singleShot(kHideBeforeGrabMs, this, [this, screen] {
        platform::RunGuarded([&] {
            try {
                ShowPicker(screen);
            } catch (...) {
                ShowWindowAgain();
                throw;
            }
        });
    });
}

void ScreenReadingControls::ShowPicker(QScreen *screen)
{
    const QImage picture = platform::GrabWholeScreen(screen);
    const QRect current = questionbank::LoadQuestionRegion(settings_, questionbank::ScreenSettingsKey(screen))
                              .value_or(QRect());
    auto *picker = new platform::RegionPicker(screen, picture, Text(kPickerHint), current);
    connect(picker, &platform::RegionPicker::Picked, this, [this, screen](const QRect &pixels) {
        platform::RunGuarded([&] { RegionPicked(screen, pixels); });
    });
    connect(picker, &platform::RegionPicker::Cancelled, this, [this] { ShowWindowAgain(); });
    picker->Start();
}

void ScreenReadingControls::RegionPicked(QScreen *screen, const QRect &pixels)
{
    questionbank::SaveQuestionRegion(settings_, questionbank::ScreenSettingsKey(screen), pixels);
    ShowWindowAgain();
    Say(Text(kRegionSaved).arg(pixels.width()).arg(pixels.height()).arg(questionbank::HotkeySetting::KeysText(hotkey_->Keys())));
}

void ScreenReadingControls::ShowWindowAgain()
{
    if (!window_.isVisible() && !placeBeforePick_.isNull())
        window_.move(placeBeforePick_);
    window_.ShowForTyping();
}

void ScreenReadingControls::ReadScreen()
{
    if (reader_ == nullptr || reader_->Busy())
        return; // a second press while reading
    QScreen *screen = ScreenUnderMouse();
    const std::optional<QRect> region =
        questionbank::LoadQuestionRegion(settings_, questionbank::ScreenSettingsKey(screen));
    if (!region) {
        window_.ShowForTyping();
        Say(Text(kNoRegion));
        return;
    }
    QImage picture;
    try {
        picture = platform::GrabScreenRect(screen, *region);
    } catch (const platform::Error &error) {
        // Said in the window rather than in a box over the game.
        window_.ShowForTyping();
        Say(error.message());
        return;
    }
    ReadPicture(picture);
}

bool ScreenReadingControls::ReadPicture(const QImage &picture)
{
    if (reader_ == nullptr || !reader_->Read(picture))
        return false;
    readingClock_.start();
    return true;
}

void ScreenReadingControls::TextRead(const QString &text)
{
    if (text.isEmpty()) {
        window_.ShowForTyping();
        Say(Text(kNothingRead));
        return;
    }
    window_.LookUpText(text);
    // The question's start, not the options at its end, in view.
    window_.SearchBox->setCursorPosition(0);
    if (window_.StatusLine->text().isEmpty())
        Say(Text(kReadTime).arg(readingClock_.elapsed()));
}

void ScreenReadingControls::Say(const QString &text)
{
    window_.StatusLine->setText(text);
}

bool ScreenReadingControls::SetHotkey(const QKeySequence &keys)
{
    const bool registered = hotkeySetting_->Set(keys);
    ShowHotkeyState();
    return registered;
}

void ScreenReadingControls::ShowHotkeyState()
{
    Say(hotkeySetting_->StateText());
}

void ScreenReadingControls::HotkeyEditFinished(QObject *)
{
    const QString said = hotkeySetting_->TakeTyped(*HotkeyEdit);
    if (!said.isEmpty())
        Say(said);
}
