#include "questionbank/quick_lookup/screen_reading_controls.h"

#include "questionbank/quick_lookup/automatic_reading.h"
#include "questionbank/quick_lookup/hotkey_setting.h"

#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/hotkey/global_hotkey.h"
#include "platform/region_picker.h"
#include "platform/screen_grab.h"
#include "platform/window_tracking.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/reading/question_region.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/reading/text_recognizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace questionbank {

namespace {

// ---- texts ----
const QString kPickText = QStringLiteral("选取区域");
const QString kPickTip = QStringLiteral("框出游戏显示考题的地方，框好立即读题，之后按读题热键即可再读");
const QString kHotkeyText = QStringLiteral("读题：");
const QString kHotkeyName = QStringLiteral("读题热键");
const QString kAutomaticText = QStringLiteral("自动读题");
const QString kAutomaticTip = QStringLiteral("题目区域出现新题时自动读题，不用按键");
const QString kPickerHint = QStringLiteral("拖动鼠标框出游戏显示考题的地方（可包括四个选项），Esc 取消");
const QString kRegionSaved = QStringLiteral("已记住题目区域（%1×%2）；在任何程序中按 %3 读题");
const QString kNoRegion = QStringLiteral("还没有选取题目区域：请先点“选取区域”，框出游戏显示考题的地方");
const QString kNothingRead = QStringLiteral("没有读到文字");
const QString kReadTime = QStringLiteral("读题用时 %1 毫秒");
const QString kTypedKept = QStringLiteral("读到“%1”，没有替换你读题时输入的文字");
const QString kCovered = QStringLiteral("自动读题暂停：速查窗口挡住了题目区域，请把它移开");
const QString kHotkeyReady = QStringLiteral("在任何程序中按 %1 读题");
const QString kHotkeyTaken = QStringLiteral("读题热键 %1 无法注册，可能已被其他程序占用，请换一个组合键");
const QString kHotkeyNeedsModifier = QStringLiteral("读题热键须包含 Ctrl、Alt 或 Win 键");
// After the platform's reason why the screen cannot be read here.
const QString kReadFromPicture = QStringLiteral("，无法从屏幕读题；可以截图后用 orvalin-bank read-screen 读图片里的题目");
const QString kLoadingModel = QStringLiteral("正在载入识字模型…");

// ---- settings ----
const QString kHotkeyKey = QStringLiteral("reading/hotkey");
const QString kAutomaticKey = QStringLiteral("reading/automatic");
// The screen whose region automatic reading watches: the one picked last.
const QString kWatchedScreenKey = QStringLiteral("reading/watchedScreen");

// The lookup window is hidden before the screen is frozen for the picker;
// this long is enough for the window manager to take it off the screen.
constexpr int kHideBeforeGrabMs = 250;

// Why the screen cannot be read in this session, with what the player can do
// instead; empty when it can be read.
QString NoScreenReadingReason()
{
    const QString reason = platform::ScreenGrabUnavailableReason();
    return reason.isEmpty() ? reason : reason + kReadFromPicture;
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
    return TextRecognitionBuilt();
}

ScreenReadingControls::ScreenReadingControls(LookupWindow &window, QSettings &settings, const QString &modelDir)
    : QObject(&window), window_(window), settings_(settings)
{
    setObjectName(QStringLiteral("ScreenReading"));
    if (!Built())
        return;
    BuildControls();
    // Without the model nothing can be read: said from the start, on the
    // controls and in the status line, rather than at the first press of a
    // key that cannot work. Looking for its file loads nothing.
    if (FindRecognitionModel(modelDir).isEmpty()) {
        const QString missing = RecognitionModelMissingMessage();
        for (QWidget *control : {static_cast<QWidget *>(PickRegionButton), static_cast<QWidget *>(HotkeyEdit),
                                 static_cast<QWidget *>(AutomaticBox)}) {
            control->setEnabled(false);
            control->setToolTip(missing);
        }
        Say(missing);
        return;
    }
    // The model is large and many players never read the screen: it loads
    // on the reader's thread when 速查 first shows (where the reading
    // controls are) or at the first reading, not at start.
    reader_ = new ScreenReader(modelDir, this);
    if (window_.isVisible())
        reader_->LoadModel();
    else
        window_.installEventFilter(this);
    connect(reader_, &ScreenReader::TextRead, this,
            [this](const QString &text, const QStringList &candidates, const QStringList &optionTexts) {
                platform::RunGuarded([&] { TextRead(text, candidates, optionTexts); });
            });
    connect(reader_, &ScreenReader::ReadFailed, this,
            [this](const QString &message) { platform::RunGuarded([&] { ReadingFailed(message); }); });
    connect(&window_, &LookupWindow::PictureCopied, this, [this](const QImage &picture) {
        platform::RunGuarded([&] { StartReading(picture, Reading{Source::Clipboard, {}, {}, {}}); });
    });

    automatic_ = new AutomaticReading(
        {[this] { return reader_->Busy(); }, [this] { return LookAtRegion(); },
         [this](const QImage &picture) {
             return StartReading(picture, Reading{Source::Automatic, {}, lookedAt_, {}});
         }},
        this);

    hotkey_ = new platform::GlobalHotkey(this);
    connect(hotkey_, &platform::GlobalHotkey::activated, this,
            [this] { platform::RunGuarded([this] { ReadScreen(); }); });
    hotkeySetting_ = std::make_unique<HotkeySetting>(
        *hotkey_, settings_, kHotkeyKey, kDefaultHotkey,
        HotkeySetting::Texts{kHotkeyReady, kHotkeyTaken, kHotkeyNeedsModifier});
    const QKeySequence keys = hotkeySetting_->Stored();
    HotkeyEdit->setKeySequence(keys);
    window_.AddKeyProblem([this] { return ReadingKeyProblem(); });
    const QString noGrab = NoScreenReadingReason();
    if (!noGrab.isEmpty()) {
        PickRegionButton->setEnabled(false);
        HotkeyEdit->setEnabled(false);
        AutomaticBox->setEnabled(false);
        PickRegionButton->setToolTip(noGrab);
        AutomaticBox->setToolTip(noGrab);
        return;
    }
    if (hotkey_->Available())
        hotkey_->SetKeys(keys);
    else
        HotkeyEdit->setEnabled(false);
    // A reading key another program holds is said at once, as 速查's own.
    window_.ShowHotkeyState();
    AutomaticBox->setChecked(settings_.value(kAutomaticKey, false).toBool());
}

ScreenReadingControls::~ScreenReadingControls() = default;

bool ScreenReadingControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::Show) {
        window_.removeEventFilter(this);
        reader_->LoadModel();
    }
    return QObject::eventFilter(watched, event);
}

void ScreenReadingControls::BuildControls()
{
    PickRegionButton = new QPushButton(kPickText, &window_);
    PickRegionButton->setObjectName(QStringLiteral("PickRegionButton"));
    PickRegionButton->setAccessibleName(kPickText);
    PickRegionButton->setToolTip(kPickTip);
    PickRegionButton->setAutoDefault(false);
    HotkeyLabel = new QLabel(kHotkeyText, &window_);
    HotkeyLabel->setObjectName(QStringLiteral("ReadHotkeyLabel"));
    HotkeyEdit = new QKeySequenceEdit(&window_);
    HotkeyEdit->setObjectName(QStringLiteral("ReadHotkeyEdit"));
    HotkeyEdit->setAccessibleName(kHotkeyName);
    // Wide enough for the whole combination.
    HotkeySetting::FitEdit(*HotkeyEdit);
    HotkeyLabel->setBuddy(HotkeyEdit);
    AutomaticBox = new QCheckBox(kAutomaticText, &window_);
    AutomaticBox->setObjectName(QStringLiteral("AutomaticReadingBox"));
    AutomaticBox->setAccessibleName(kAutomaticText);
    AutomaticBox->setToolTip(kAutomaticTip);
    window_.AddTool(HotkeyEdit);
    window_.AddTool(HotkeyLabel);
    window_.AddTool(AutomaticBox);
    window_.AddTool(PickRegionButton);
    platform::Bind(PickRegionButton, &QPushButton::clicked, this, &ScreenReadingControls::PickRegionClick);
    platform::Bind(HotkeyEdit, &QKeySequenceEdit::editingFinished, this, &ScreenReadingControls::HotkeyEditFinished);
    platform::Bind(AutomaticBox, &QCheckBox::toggled, this, &ScreenReadingControls::AutomaticBoxToggle);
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
    if (const QString reason = NoScreenReadingReason(); !reason.isEmpty())
        platform::RaiseError(reason);
    const QImage picture = platform::GrabWholeScreen(screen);
    const QRect current = LoadQuestionRegion(settings_, ScreenSettingsKey(screen))
                              .value_or(QRect());
    auto *picker = new platform::RegionPicker(screen, picture, kPickerHint, current);
    // The rectangle is read at once off the frozen picture: what the player
    // framed is what is read.
    connect(picker, &platform::RegionPicker::Picked, this, [this, screen, picture](const QRect &pixels) {
        platform::RunGuarded([&] { RegionPicked(screen, pixels, picture.copy(pixels)); });
    });
    connect(picker, &platform::RegionPicker::Cancelled, this, [this] { ShowWindowAgain(); });
    picker->Start();
}

void ScreenReadingControls::RegionPicked(QScreen *screen, const QRect &pixels, const QImage &shown)
{
    if (hotkey_ == nullptr)
        return; // no reading without the model
    const QString key = ScreenSettingsKey(screen);
    SaveQuestionRegion(settings_, key, pixels);
    // The window showing the region's middle is the game's: the region is
    // kept at its place in that window.
    const QRect desktop = pixels.translated(platform::DesktopRect(screen).topLeft());
    std::optional<RegionWindow> window;
    if (const std::optional<platform::TrackedWindow> found = platform::WindowAt(desktop.center()))
        window = RegionWindow{found->id, found->className, desktop.topLeft() - found->area.topLeft()};
    SaveRegionWindow(settings_, key, window);
    settings_.setValue(kWatchedScreenKey, key);
    ShowWindowAgain();
    Say(RegionSavedText(pixels));
    QImage picture = shown;
    if (picture.isNull()) {
        try {
            picture = platform::GrabDesktopRect(desktop);
        } catch (const platform::Error &error) {
            Say(error.message());
            return;
        }
    }
    automatic_->RegionChanged();
    if (StartReading(picture, Reading{Source::Pick, {}, desktop, pixels}))
        automatic_->AlreadyRead(picture);
}

std::optional<QRect> ScreenReadingControls::RegionOnDesktop(QScreen *screen) const
{
    if (screen == nullptr)
        return std::nullopt;
    const QString key = ScreenSettingsKey(screen);
    const std::optional<QRect> region = LoadQuestionRegion(settings_, key);
    if (!region)
        return std::nullopt;
    const std::optional<RegionWindow> window = LoadRegionWindow(settings_, key);
    const std::optional<QRect> windowArea =
        window ? platform::WindowArea(window->id, window->className) : std::nullopt;
    return RegionNow(region->translated(platform::DesktopRect(screen).topLeft()), window,
                                   windowArea);
}

QString ScreenReadingControls::RegionSavedText(const QRect &pixels) const
{
    return kRegionSaved
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(HotkeySetting::KeysText(hotkey_->Keys()));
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
    const std::optional<QRect> region = RegionOnDesktop(ScreenUnderMouse());
    if (!region) {
        window_.ShowForTyping();
        Say(kNoRegion);
        return;
    }
    if (const QString reason = NoScreenReadingReason(); !reason.isEmpty()) {
        window_.ShowForTyping();
        Say(reason);
        return;
    }
    QImage picture;
    try {
        picture = platform::GrabDesktopRect(*region);
    } catch (const platform::Error &error) {
        // Said in the window rather than in a box over the game.
        window_.ShowForTyping();
        Say(error.message());
        return;
    }
    // Automatic reading need not read what the key reads.
    if (StartReading(picture, Reading{Source::Key, {}, *region, {}}))
        automatic_->AlreadyRead(picture);
}

bool ScreenReadingControls::ReadPicture(const QImage &picture)
{
    return StartReading(picture, Reading{Source::Key, {}, {}, {}});
}

bool ScreenReadingControls::StartReading(const QImage &picture, const Reading &reading)
{
    if (reader_ == nullptr || !reader_->Read(picture))
        return false;
    // Only a reading right after the start can find the model still loading;
    // a new region stays said beside it.
    if (!reader_->ModelReady())
        Say(reading.source == Source::Pick ? RegionSavedText(reading.pickedPixels) + u'\n' + kLoadingModel
                                           : kLoadingModel);
    reading_ = reading;
    // What the search box holds now: text typed while the reader works is
    // the player's, and the reading does not replace it.
    reading_->typedBefore = window_.SearchText();
    readingClock_.start();
    return true;
}

void ScreenReadingControls::TextRead(const QString &whole, const QStringList &candidates,
                                     const QStringList &optionTexts)
{
    // The line or lines of the panel that are the question, as the bank
    // knows it best; without a question read, nothing.
    const QString text = whole.isEmpty() ? whole : window_.StrongestQuestion(candidates);
    const Reading done = reading_.value_or(Reading{});
    reading_.reset();
    if (done.source == Source::Automatic)
        automatic_->ReadingGave(text);
    if (text.isEmpty()) {
        // Automatic reading says nothing over the game when the region holds
        // no question now (between two questions).
        if (done.source == Source::Automatic)
            return;
        window_.ShowForTyping();
        Say(done.source == Source::Pick ? RegionSavedText(done.pickedPixels) + u'\n' + kNothingRead
                                        : kNothingRead);
        return;
    }
    if (window_.SearchText() != done.typedBefore) {
        Say(kTypedKept.arg(text));
        return;
    }
    const QRect area = done.desktopPixels.isEmpty() ? QRect() : platform::FromDesktopPixels(done.desktopPixels);
    window_.LookUpFound({text, optionTexts, area, true});
    emit QuestionRead(text, area);
    if (!window_.StatusText().isEmpty())
        return; // nothing found, said by the window
    if (done.source == Source::Pick)
        Say(RegionSavedText(done.pickedPixels));
    else
        Say(kReadTime.arg(readingClock_.elapsed()));
}

void ScreenReadingControls::ReadingFailed(const QString &message)
{
    const Reading done = reading_.value_or(Reading{});
    reading_.reset();
    if (done.source == Source::Automatic) {
        automatic_->ReadingGave({});
        // It would fail the same way a few times a second.
        AutomaticBox->setChecked(false);
    }
    window_.ShowForTyping();
    Say(message);
}

QImage ScreenReadingControls::LookAtRegion()
{
    const std::optional<QRect> region = RegionOnDesktop(WatchedScreen());
    if (!region)
        return {};
    // A window of this program standing over the region would be read, and
    // its new text read again: the region is not looked at meanwhile.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const bool above = window == &window_ || window->windowType() == Qt::ToolTip
                           || window->windowFlags().testAnyFlags(Qt::WindowStaysOnTopHint
                                                                 | Qt::X11BypassWindowManagerHint);
        if (!above || !window->isVisible() || window->isMinimized()
            || !platform::ToDesktopPixels(window->frameGeometry()).intersects(*region))
            continue;
        if (window == &window_ && !saidCovered_) {
            saidCovered_ = true;
            Say(kCovered);
        }
        return {};
    }
    saidCovered_ = false;
    lookedAt_ = *region;
    try {
        return platform::GrabDesktopRect(*region);
    } catch (const platform::Error &) {
        return {}; // off the screen now; looked at again later
    }
}

QScreen *ScreenReadingControls::WatchedScreen() const
{
    const QString key = settings_.value(kWatchedScreenKey).toString();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (ScreenSettingsKey(screen) == key)
            return screen;
    }
    return ScreenUnderMouse();
}

void ScreenReadingControls::AutomaticBoxToggle(QObject *)
{
    const bool on = AutomaticBox->isChecked();
    settings_.setValue(kAutomaticKey, on);
    automatic_->SetOn(on);
    if (on && !RegionOnDesktop(WatchedScreen()))
        Say(kNoRegion);
}

QString ScreenReadingControls::ReadingKeyProblem() const
{
    if (hotkey_ == nullptr || !hotkey_->Available() || hotkey_->IsRegistered() || hotkey_->Keys().isEmpty()
        || !platform::ScreenGrabUnavailableReason().isEmpty())
        return {};
    return hotkeySetting_->StateText();
}

void ScreenReadingControls::Say(const QString &text)
{
    window_.Say(text);
}

bool ScreenReadingControls::SetHotkey(const QKeySequence &keys)
{
    if (!hotkeySetting_)
        return false; // no reading without the model, and no key for it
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
    if (!hotkeySetting_)
        return;
    const QString said = hotkeySetting_->TakeTyped(*HotkeyEdit);
    if (!said.isEmpty())
        Say(said);
}

} // namespace questionbank
