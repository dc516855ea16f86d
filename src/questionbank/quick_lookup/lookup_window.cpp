#include "questionbank/quick_lookup/lookup_window.h"

#include "questionbank/quick_lookup/hotkey_setting.h"

#include "platform/db/change_notice.h"
#include "platform/db/connection.h"
#include "platform/handler_guard.h"
#include "platform/hotkey/global_hotkey.h"
#include "platform/place_holder.h"
#include "questionbank/answering/best_answer.h"
#include "questionbank/bank_care/bank_merge_action.h"
#include "questionbank/quick_lookup/clipboard_follower.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/bank_care/result_list_actions.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/quick_lookup/answer_bubble.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/window_place.h"
#include "questionbank/reading/question_choice.h"
#include "questionbank/store/question_lookup.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace questionbank {

namespace {

// ---- geometry ----
const QSize kDefaultSize{360, 240};
constexpr int kMargin = 4;
// The status line always holds this many lines, so that the rows above it
// stay where they are whatever it says.
constexpr int kStatusLines = 2;
// A moved or resized window's place is saved this long after it stops.
constexpr int kPlaceSavingMs = 300;

// ---- texts ----
const QString kCaption = QStringLiteral("速查");
const QString kSearchPlaceholder = QStringLiteral("输入或粘贴题目，也可输入拼音首字母");
const QString kSearchName = QStringLiteral("速查内容");
const QString kPinText = QStringLiteral("置顶");
const QString kPinTip = QStringLiteral("窗口总在其他窗口之上");
const QString kResultsName = QStringLiteral("速查结果");
const QString kFollowText = QStringLiteral("跟随剪贴板");
const QString kFollowTip = QStringLiteral("窗口显示时，查找复制的文字；复制的图片（截图）会被读题");
const QString kFollowSelectionText = QStringLiteral("跟随鼠标选中的文字");
const QString kHotkeyText = QStringLiteral("热键：");
const QString kHotkeyName = QStringLiteral("速查热键");
const QString kNothingFound = QStringLiteral("没有找到匹配的题目");
const QString kCopied = QStringLiteral("已复制答案：%1");
const QString kHotkeyReady = QStringLiteral("在任何程序中按 %1 打开速查");
const QString kHotkeyTaken = QStringLiteral("热键 %1 无法注册，可能已被其他程序占用，请换一个组合键");
const QString kHotkeyNeedsModifier = QStringLiteral("热键须包含 Ctrl、Alt 或 Win 键");
const QString kHotkeyUnavailable = QStringLiteral("此桌面不支持全局热键：可为命令 orvalin --lookup 设置一个桌面快捷键");
const QString kMenuText = QStringLiteral("菜单");
const QString kMenuTip = QStringLiteral("题库维护：合并题库（也可把题库或题目文件拖到本窗口）");
const QString kMerging = QStringLiteral("正在合并“%1”，完成后会告诉你新增了多少条……");
const QString kDeleted = QStringLiteral("已删除，Ctrl+Z 撤销");
const QString kAddQuestionText = QStringLiteral("把这道题加入题库");
const QString kAddQuestionTip = QStringLiteral("打开“增加题库”，题目就是搜索框里的文字");
const QString kAnswerLineName = QStringLiteral("最佳答案");
const QString kBubbleText = QStringLiteral("在游戏上显示答案气泡");
const QString kBubblePlaceText = QStringLiteral("答案气泡的位置");
const QString kCompactText = QStringLiteral("紧凑模式（只显示搜索框和最佳答案）");
struct PlaceText {
    BubblePlace place;
    QString text;
};
const PlaceText kBubblePlaceTexts[] = {
    {BubblePlace::NearReading, QStringLiteral("读题区域旁边")},
    {BubblePlace::TopLeft, QStringLiteral("屏幕左上角")},
    {BubblePlace::TopRight, QStringLiteral("屏幕右上角")},
    {BubblePlace::BottomLeft, QStringLiteral("屏幕左下角")},
    {BubblePlace::BottomRight, QStringLiteral("屏幕右下角")},
};

// ---- settings ----
const QString kGeometryKey = QStringLiteral("lookup/geometry"); // older versions' place and size
const QString kFramePlaceKey = QStringLiteral("lookup/framePlace");
const QString kSizeKey = QStringLiteral("lookup/size");
const QString kBubbleKey = QStringLiteral("lookup/bubble");
const QString kBubblePlaceKey = QStringLiteral("lookup/bubblePlace");
const QString kCompactKey = QStringLiteral("lookup/compact");
const QString kPinnedKey = QStringLiteral("lookup/pinned");
const QString kFollowKey = QStringLiteral("lookup/followClipboard");
const QString kFollowSelectionKey = QStringLiteral("lookup/followSelection");
const QString kHotkeyKey = QStringLiteral("lookup/hotkey");

QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

// Whether another program has the keyboard: none of this program's windows
// is the active one.
bool AnotherProgramHasFocus()
{
    return QApplication::activeWindow() == nullptr;
}

} // namespace

const QKeySequence LookupWindow::kDefaultHotkey{QStringLiteral("Ctrl+Alt+F")};

LookupWindow::LookupWindow(platform::db::Connection &connection, QSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), connection_(connection), settings_(settings)
{
    setObjectName(QStringLiteral("FormLookup"));
    setWindowTitle(kCaption);
    BuildControls();
    BuildBankCare();
    // A window of its own, not a child of this one: it shows while this
    // window is hidden or minimized too.
    bubble_ = new AnswerBubble;
    BuildMenu();
    placeSaving_ = new QTimer(this);
    placeSaving_->setSingleShot(true);
    placeSaving_->setInterval(kPlaceSavingMs);
    connect(placeSaving_, &QTimer::timeout, this, [this] { SavePlace(); });
    placeHolder_ = new platform::PlaceHolder(this);

    hotkey_ = new platform::GlobalHotkey(this);
    connect(hotkey_, &platform::GlobalHotkey::activated, this,
            [this] { platform::RunGuarded([this] { ToggleForTyping(); }); });
    hotkeySetting_ = std::make_unique<HotkeySetting>(
        *hotkey_, settings_, kHotkeyKey, kDefaultHotkey,
        HotkeySetting::Texts{kHotkeyReady, kHotkeyTaken, kHotkeyNeedsModifier});
    RestoreSettings();
}

LookupWindow::~LookupWindow()
{
    delete bubble_;
}

void LookupWindow::BuildControls()
{
    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchBox->setAccessibleName(kSearchName);
    SearchBox->setPlaceholderText(kSearchPlaceholder);
    SearchBox->setClearButtonEnabled(true);
    SearchBox->setMaxLength(std::numeric_limits<int>::max());

    PinButton = new QToolButton(this);
    PinButton->setObjectName(QStringLiteral("PinButton"));
    PinButton->setText(kPinText);
    PinButton->setAccessibleName(kPinText);
    PinButton->setToolTip(kPinTip);
    PinButton->setCheckable(true);

    Results = new LookupResultModel(this);
    Results->setObjectName(QStringLiteral("Results"));
    ResultList = new QListView(this);
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->setAccessibleName(kResultsName);
    ResultList->setModel(Results);
    ResultList->setItemDelegate(new LookupResultDelegate(ResultList));
    ResultList->setUniformItemSizes(true);
    ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    FollowClipboard = new QCheckBox(kFollowText, this);
    FollowClipboard->setObjectName(QStringLiteral("FollowClipboard"));
    FollowClipboard->setAccessibleName(kFollowText);
    FollowClipboard->setToolTip(kFollowTip);

    HotkeyLabel = new QLabel(kHotkeyText, this);
    HotkeyLabel->setObjectName(QStringLiteral("HotkeyLabel"));
    HotkeyEdit = new QKeySequenceEdit(this);
    HotkeyEdit->setObjectName(QStringLiteral("HotkeyEdit"));
    HotkeyEdit->setAccessibleName(kHotkeyName);
    HotkeySetting::FitEdit(*HotkeyEdit);
    HotkeyLabel->setBuddy(HotkeyEdit);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setWordWrap(true);
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = StatusLine->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    StatusLine->setPalette(palette);

    addQuestion_ = new QPushButton(kAddQuestionText, this);
    addQuestion_->setObjectName(QStringLiteral("AddQuestionButton"));
    addQuestion_->setAccessibleName(kAddQuestionText);
    addQuestion_->setToolTip(kAddQuestionTip);
    addQuestion_->setAutoDefault(false);
    addQuestion_->hide();

    answerLine_ = new QLabel(this);
    answerLine_->setObjectName(QStringLiteral("AnswerLine"));
    answerLine_->setAccessibleName(kAnswerLineName);
    answerLine_->setTextFormat(Qt::PlainText);
    QFont answerFont = answerLine_->font();
    answerFont.setBold(true);
    answerFont.setPointSizeF(answerFont.pointSizeF() * 1.3);
    answerLine_->setFont(answerFont);
    answerLine_->hide();

    MenuButton = new QToolButton(this);
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->setText(kMenuText);
    MenuButton->setAccessibleName(kMenuText);
    MenuButton->setToolTip(kMenuTip);
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    MenuButton->setMenu(new QMenu(MenuButton));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchBox, 1);
    searchRow->addWidget(PinButton);
    searchRow->addWidget(MenuButton);
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("ToolRow"));
    toolRow_ = new QHBoxLayout(toolBar_);
    toolRow_->setContentsMargins(0, 0, 0, 0);
    toolRow_->addWidget(FollowClipboard);
    toolRow_->addStretch(1);
    toolRow_->addWidget(HotkeyLabel);
    toolRow_->addWidget(HotkeyEdit);
    FollowClipboard->setParent(toolBar_);
    HotkeyLabel->setParent(toolBar_);
    HotkeyEdit->setParent(toolBar_);

    // The status line keeps its height whatever it says, so that nothing
    // above it moves when it fills or empties.
    statusRow_ = new QWidget(this);
    statusRow_->setObjectName(QStringLiteral("StatusRow"));
    auto *statusLayout = new QHBoxLayout(statusRow_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(StatusLine, 1);
    statusLayout->addWidget(addQuestion_, 0, Qt::AlignTop);
    StatusLine->setParent(statusRow_);
    addQuestion_->setParent(statusRow_);
    const int statusHeight =
        std::max(kStatusLines * StatusLine->fontMetrics().lineSpacing(), addQuestion_->sizeHint().height());
    StatusLine->setMinimumWidth(0);
    statusRow_->setFixedHeight(statusHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    layout->addLayout(searchRow);
    layout->addWidget(answerLine_);
    layout->addWidget(ResultList, 1);
    layout->addWidget(toolBar_);
    layout->addWidget(statusRow_);

    setTabOrder(SearchBox, ResultList);
    setTabOrder(ResultList, FollowClipboard);
    setTabOrder(FollowClipboard, HotkeyEdit);
    setTabOrder(HotkeyEdit, PinButton);
    setTabOrder(PinButton, MenuButton);

    SearchBox->installEventFilter(this);
    ResultList->installEventFilter(this);

    platform::Bind(SearchBox, &QLineEdit::textChanged, this, &LookupWindow::SearchBoxChange);
    platform::Bind(PinButton, &QToolButton::toggled, this, &LookupWindow::PinButtonToggle);
    platform::Bind(FollowClipboard, &QCheckBox::toggled, this, &LookupWindow::FollowClipboardToggle);
    platform::Bind(HotkeyEdit, &QKeySequenceEdit::editingFinished, this, &LookupWindow::HotkeyEditFinished);
    follower_ = new ClipboardFollower(QGuiApplication::clipboard(), [this] { return isVisible(); }, this);
    connect(follower_, &ClipboardFollower::TextCopied, this,
            [this](const QString &text) { platform::RunGuarded([&] { LookUpFound({text, {}, {}}); }); });
    connect(follower_, &ClipboardFollower::PictureCopied, this, &LookupWindow::PictureCopied);
    if (follower_->SelectionAvailable()) {
        FollowSelection = MenuButton->menu()->addAction(kFollowSelectionText);
        FollowSelection->setObjectName(QStringLiteral("FollowSelection"));
        FollowSelection->setCheckable(true);
        platform::Bind(FollowSelection, &QAction::toggled, this, &LookupWindow::FollowSelectionToggle);
    }
    platform::Bind(addQuestion_, &QPushButton::clicked, this, &LookupWindow::AddQuestionClick);
    connect(ResultList, &QAbstractItemView::doubleClicked, this,
            [this] { platform::RunGuarded([this] { CopySelectedAnswer(); }); });
}

// The menu "菜单": merging (with the bank care), undoing a delete, the
// answer bubble and its place, compact mode.
void LookupWindow::BuildMenu()
{
    QMenu *menu = MenuButton->menu();
    menu->addSeparator();
    bubbleAction_ = menu->addAction(kBubbleText);
    bubbleAction_->setObjectName(QStringLiteral("BubbleAction"));
    bubbleAction_->setCheckable(true);
    QMenu *places = menu->addMenu(kBubblePlaceText);
    places->setObjectName(QStringLiteral("BubblePlaceMenu"));
    bubblePlaces_ = new QActionGroup(places);
    for (const PlaceText &place : kBubblePlaceTexts) {
        QAction *action = places->addAction(place.text);
        action->setCheckable(true);
        action->setData(BubblePlaceName(place.place));
        bubblePlaces_->addAction(action);
    }
    menu->addSeparator();
    compactAction_ = menu->addAction(kCompactText);
    compactAction_->setObjectName(QStringLiteral("CompactAction"));
    compactAction_->setCheckable(true);

    connect(bubbleAction_, &QAction::toggled, this,
            [this](bool on) { platform::RunGuarded([&] { SetBubbleWanted(on); }); });
    connect(bubblePlaces_, &QActionGroup::triggered, this, [this](QAction *action) {
        platform::RunGuarded(
            [&] { SetBubblePlace(BubblePlaceNamed(action->data().toString())); });
    });
    connect(compactAction_, &QAction::toggled, this,
            [this](bool on) { platform::RunGuarded([&] { SetCompact(on); }); });
}

void LookupWindow::BuildBankCare()
{
    auto lineRow = [this](int line) -> std::optional<StoredQuestion> {
        if (line < 0 || line >= Results->Hits().size())
            return std::nullopt;
        const LookupHit &hit = Results->Hits().at(line);
        return StoredQuestion{hit.rowid, {hit.question, hit.answer}};
    };
    ResultEdit = new ResultEditing(connection_, {ResultList}, this, lineRow);
    ResultEdit->setObjectName(QStringLiteral("ResultEdit"));
    // Every change of the bank, made here or anywhere else in the program:
    // looked up again, the selected line (the one a change was asked on)
    // staying selected.
    connect(&connection_.Changes(), &platform::db::ChangeNotice::Changed, this, [this] {
        if (!SearchBox->text().trimmed().isEmpty())
            platform::RunGuarded([this] { SearchAgain(ResultList->currentIndex().row()); });
    });

    // After a delete, the window says how to undo it (the list has been
    // looked up again by then).
    connect(ResultEdit, &ResultEditing::Deleted, this, [this] { SetStatus(kDeleted); });

    Merge = new BankMergeAction(connection_, this);
    Merge->setObjectName(QStringLiteral("BankMerge"));
    ResultEdit->Actions()->AddMenuAction(Merge->Action());
    MenuButton->menu()->addAction(Merge->Action());
    MenuButton->menu()->addAction(ResultEdit->UndoAction());
    connect(Merge, &BankMergeAction::Started, this, [this](const QString &path) {
        SetStatus(kMerging.arg(QFileInfo(path).fileName()));
    });
    // Looked up again after every merge, which also puts the window's own
    // line back in the status line.
    connect(Merge, &BankMergeAction::Finished, this,
            [this] { platform::RunGuarded([this] { SearchAgain(ResultList->currentIndex().row()); }); });
    connect(Merge, &BankMergeAction::QuestionsChanged, &connection_.Changes(),
            &platform::db::ChangeNotice::Announce);
}

void LookupWindow::SetEditForm(TFormAdd *form)
{
    ResultEdit->SetEditForm(form);
    addForm_ = form;
}

void LookupWindow::SearchAgain(int line)
{
    SearchBoxChange(SearchBox);
    const int count = Results->rowCount();
    if (count > 0)
        ResultList->setCurrentIndex(Results->index(qBound(0, line, count - 1)));
}

void LookupWindow::RestoreSettings()
{
    RestorePlace();
    bubbleAction_->setChecked(settings_.value(kBubbleKey, true).toBool());
    const QString place = settings_.value(kBubblePlaceKey).toString();
    for (QAction *action : bubblePlaces_->actions())
        action->setChecked(action->data().toString() == BubblePlaceName(BubblePlaceNamed(place)));
    compactAction_->setChecked(settings_.value(kCompactKey, false).toBool());
    const bool pinned = settings_.value(kPinnedKey, true).toBool();
    PinButton->setChecked(pinned);
    ApplyPin(pinned);
    FollowClipboard->setChecked(settings_.value(kFollowKey, false).toBool());
    follower_->SetFollowClipboard(FollowClipboard->isChecked());
    if (FollowSelection != nullptr)
        FollowSelection->setChecked(settings_.value(kFollowSelectionKey, false).toBool());

    const QKeySequence keys = hotkeySetting_->Stored();
    HotkeyEdit->setKeySequence(keys);
    if (!hotkey_->Available()) {
        HotkeyEdit->setEnabled(false);
        SetStatus(kHotkeyUnavailable);
        return;
    }
    hotkey_->SetKeys(keys);
    ShowHotkeyState();
}

void LookupWindow::ShowHotkeyState()
{
    if (!hotkey_->Available()) {
        SetStatus(kHotkeyUnavailable);
        return;
    }
    // A key that does not work is said before any that does.
    QStringList problems;
    if (!hotkey_->IsRegistered())
        problems.append(hotkeySetting_->StateText());
    for (const auto &problem : keyProblems_) {
        const QString line = problem();
        if (!line.isEmpty())
            problems.append(line);
    }
    SetStatus(problems.isEmpty() ? hotkeySetting_->StateText() : problems.join(u'\n'));
}

void LookupWindow::AddKeyProblem(std::function<QString()> problem)
{
    keyProblems_.push_back(std::move(problem));
}

QString LookupWindow::SearchText() const
{
    return SearchBox->text();
}

void LookupWindow::Say(const QString &line)
{
    SetStatus(line);
}

QString LookupWindow::StatusText() const
{
    return StatusLine->text();
}

void LookupWindow::ShowForTyping()
{
    shownByKey_ = false;
    bubble_->hide();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    SearchBox->setFocus(Qt::ShortcutFocusReason);
    // All of it selected, so that typing replaces it, with the cursor at its
    // start: a long question read off the screen shows its beginning, not
    // the end of its options.
    const int length = int(SearchBox->text().size());
    SearchBox->setSelection(length, -length);
}

void LookupWindow::ToggleForTyping()
{
    // A second press hides it: when it is in front, or when the key showed
    // it and the player has not left it since (a window manager may keep
    // the keyboard where it was).
    if (isVisible() && !isMinimized() && (isActiveWindow() || shownByKey_)) {
        hide();
        return;
    }
    ShowForTyping();
    shownByKey_ = true;
}

void LookupWindow::LookUpFound(const FoundText &found)
{
    // Decided before this window shows: the program the player is in.
    const bool overAnotherProgram = AnotherProgramHasFocus();
    foundText_ = found.text;
    foundOptions_ = found.optionTexts;
    foundRead_ = found.read;
    if (SearchBox->text() == found.text)
        SearchBoxChange(SearchBox); // the same text again: look it up again
    else
        SearchBox->setText(found.text);
    // The question's start, not the options at its end, in view.
    SearchBox->setCursorPosition(0);
    if (!isVisible()) {
        // Shown without taking the keyboard from the game.
        setAttribute(Qt::WA_ShowWithoutActivating, overAnotherProgram);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    raise();
    if (overAnotherProgram && BubbleWanted())
        PresentBubble(found.screenArea);
}

QString LookupWindow::StrongestQuestion(const QStringList &candidates)
{
    if (candidates.size() < 2)
        return candidates.value(0);
    return candidates.at(questionbank::StrongestCandidate(candidates, [this](const QString &candidate) {
        const QList<questionbank::LookupHit> hits =
            questionbank::LookUpQuestions(connection_, candidate, 1, questionbank::TextOrigin::Read);
        return hits.isEmpty() ? QString() : hits.first().question;
    }));
}

void LookupWindow::PresentBubble(const QRect &readArea)
{
    const QList<LookupHit> &hits = Results->Hits();
    BubbleContent content = NothingFoundContent();
    if (!hits.isEmpty()) {
        const LookupHit &best = hits.first();
        content = BubbleContentFor(DescribeBestAnswer(
            SearchBox->text(), foundOptions_, best.question, best.answer, best.score));
    }
    const QAction *place = bubblePlaces_->checkedAction();
    bubble_->Present(content,
                     BubblePlaceNamed(place != nullptr ? place->data().toString() : QString()),
                     readArea);
}

bool LookupWindow::BubbleWanted() const
{
    return bubbleAction_->isChecked();
}

void LookupWindow::SetBubbleWanted(bool wanted)
{
    if (bubbleAction_->isChecked() != wanted)
        bubbleAction_->setChecked(wanted); // comes back here
    settings_.setValue(kBubbleKey, wanted);
    if (!wanted)
        bubble_->hide();
}

void LookupWindow::SetBubblePlace(BubblePlace place)
{
    const QString name = BubblePlaceName(place);
    for (QAction *action : bubblePlaces_->actions())
        action->setChecked(action->data().toString() == name);
    settings_.setValue(kBubblePlaceKey, name);
}

void LookupWindow::SetCompact(bool compact)
{
    if (compactAction_->isChecked() != compact) {
        compactAction_->setChecked(compact); // comes back here
        return;
    }
    settings_.setValue(kCompactKey, compact);
    if (compact_ == compact)
        return;
    compact_ = compact;
    if (compact)
        fullSize_ = size();
    ResultList->setVisible(!compact);
    toolBar_->setVisible(!compact);
    statusRow_->setVisible(!compact);
    ShowBestAnswer();
    if (compact) {
        // Only as high as the search box and the answer need.
        layout()->activate();
        resize(width(), minimumSizeHint().height());
    } else if (fullSize_.isValid()) {
        resize(fullSize_);
    }
}

bool LookupWindow::SetHotkey(const QKeySequence &keys)
{
    const bool registered = hotkeySetting_->Set(keys);
    ShowHotkeyState();
    return registered;
}

void LookupWindow::AddTool(QWidget *tool)
{
    toolRow_->insertWidget(1, tool);
}

void LookupWindow::SearchBoxChange(QObject *)
{
    const QString text = SearchBox->text();
    // Options a reader found belong to the text it found, not to a text typed.
    if (text != foundText_) {
        foundText_.clear();
        foundOptions_.clear();
        foundRead_ = false;
    }
    // Text read off the screen is ranked with the shapes the recognizer
    // confuses as near-equal; typed text as typed.
    const TextOrigin origin =
        foundRead_ ? TextOrigin::Read : TextOrigin::Typed;
    QList<LookupHit> hits;
    if (!text.trimmed().isEmpty())
        hits = LookUpQuestions(connection_, text, kLookupWindowLimit, origin);
    Results->SetHits(hits);
    const bool nothingFound = hits.isEmpty() && !text.trimmed().isEmpty();
    if (!hits.isEmpty()) {
        ResultList->setCurrentIndex(Results->index(0));
        ResultList->scrollToTop();
        SetStatus(QString());
    } else if (text.trimmed().isEmpty()) {
        ShowHotkeyState();
    } else {
        SetStatus(kNothingFound);
    }
    addQuestion_->setVisible(nothingFound && addForm_ != nullptr);
    ShowBestAnswer();
}

void LookupWindow::ShowBestAnswer()
{
    const QList<LookupHit> &hits = Results->Hits();
    if (hits.isEmpty()) {
        Results->SetBestIsGuess(false);
        answerLine_->setText(compact_ && !SearchBox->text().trimmed().isEmpty() ? kNothingFound : QString());
        answerLine_->setVisible(compact_);
        return;
    }
    const LookupHit &best = hits.first();
    const BestAnswer described = DescribeBestAnswer(
        SearchBox->text(), foundOptions_, best.question, best.answer, best.score);
    Results->SetBestIsGuess(described.guess);
    QString line = Headline(described);
    if (described.guess)
        line = GuessText() + QStringLiteral("：") + line;
    answerLine_->setText(line);
    QPalette palette = answerLine_->palette();
    palette.setColor(QPalette::WindowText, described.guess ? palette.color(QPalette::PlaceholderText)
                                                           : ResultList->palette().color(QPalette::Text));
    answerLine_->setPalette(palette);
    answerLine_->setToolTip(best.question);
    // Outside compact mode the list shows the answer; the line is there for
    // what the list does not say.
    answerLine_->setVisible(compact_ || !described.option.isEmpty() || described.guess);
}

void LookupWindow::SetStatus(const QString &text)
{
    StatusLine->setText(text);
    StatusLine->setToolTip(text);
}

void LookupWindow::AddQuestionClick(QObject *)
{
    if (addForm_ == nullptr)
        return;
    const QString question = SearchBox->text().trimmed();
    addForm_->ShowModalToAdd(question, this);
    // Found now, if it was stored.
    SearchAgain(0);
}

void LookupWindow::PinButtonToggle(QObject *)
{
    ApplyPin(PinButton->isChecked());
    settings_.setValue(kPinnedKey, PinButton->isChecked());
}

void LookupWindow::ApplyPin(bool pinned)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == pinned)
        return;
    // Changing a window's flags hides it; it comes back where it was.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
    if (visible)
        show();
}

void LookupWindow::FollowClipboardToggle(QObject *)
{
    follower_->SetFollowClipboard(FollowClipboard->isChecked());
    settings_.setValue(kFollowKey, FollowClipboard->isChecked());
}

void LookupWindow::FollowSelectionToggle(QObject *)
{
    follower_->SetFollowSelection(FollowSelection->isChecked());
    settings_.setValue(kFollowSelectionKey, FollowSelection->isChecked());
}

void LookupWindow::HotkeyEditFinished(QObject *)
{
    const QString said = hotkeySetting_->TakeTyped(*HotkeyEdit);
    if (!said.isEmpty())
        SetStatus(said);
}

bool LookupWindow::CopySelectedAnswer()
{
    if (Results->rowCount() == 0)
        return false;
    QModelIndex index = ResultList->currentIndex();
    if (!index.isValid())
        index = Results->index(0);
    const QString answer = index.data(LookupResultModel::AnswerRole).toString();
    follower_->CopiedHere(answer);
    QGuiApplication::clipboard()->setText(answer);
    SetStatus(kCopied.arg(answer));
    return true;
}

void LookupWindow::MoveSelection(int step)
{
    const int count = Results->rowCount();
    if (count == 0)
        return;
    const int current = ResultList->currentIndex().isValid() ? ResultList->currentIndex().row() : -1;
    const int row = std::clamp(current + step, 0, count - 1);
    ResultList->setCurrentIndex(Results->index(row));
}

bool LookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Z in the search box undoes its typing while there is any; after
    // that it puts the last deleted question back, as anywhere in the window.
    if (event->type() == QEvent::ShortcutOverride && watched == SearchBox
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo) && !SearchBox->isUndoAvailable())
        return true; // not taken by the box: the window's shortcut runs
    if (event->type() != QEvent::KeyPress || (watched != SearchBox && watched != ResultList))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        platform::RunGuarded([this] { CopySelectedAnswer(); });
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched != SearchBox)
            break; // the list moves its own selection
        {
            const int page = std::max(1, ResultList->viewport()->height()
                                             / std::max(1, ResultList->sizeHintForRow(0)));
            const int step = key->key() == Qt::Key_Up     ? -1
                             : key->key() == Qt::Key_Down ? 1
                             : key->key() == Qt::Key_PageUp ? -page
                                                            : page;
            MoveSelection(step);
        }
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LookupWindow::RestorePlace()
{
    const QVariant place = settings_.value(kFramePlaceKey);
    const QSize size = settings_.value(kSizeKey).toSize();
    if (place.isValid() && size.isValid()) {
        resize(size);
        framePlace_ = place.toPoint();
        placeKnown_ = true;
        return;
    }
    // A place saved by an older version.
    if (restoreGeometry(settings_.value(kGeometryKey).toByteArray())) {
        framePlace_ = pos();
        placeKnown_ = true;
        return;
    }
    // Nothing remembered: the window manager places it, wide enough for its
    // controls when first shown.
    sizedByDefault_ = true;
    resize(kDefaultSize);
}

void LookupWindow::SavePlace()
{
    placeSaving_->stop();
    if (!placeKnown_)
        return;
    settings_.setValue(kFramePlaceKey, framePlace_);
    // In compact mode, the height the window has outside it.
    settings_.setValue(kSizeKey, QSize(width(), compact_ && fullSize_.isValid() ? fullSize_.height() : height()));
    // Written now, so that a program killed later keeps it.
    settings_.sync();
}

void LookupWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Only where the player can see it: a hidden or minimized window's
    // place is not the one it was left at.
    if (!isVisible() || isMinimized())
        return;
    // Just shown: the window manager's own placement is being undone.
    if (placeHolder_->Holding())
        return;
    framePlace_ = frameGeometry().topLeft();
    placeKnown_ = true;
    placeSaving_->start();
}

void LookupWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && !isMinimized())
        placeSaving_->start();
}

void LookupWindow::showEvent(QShowEvent *event)
{
    // Shown the first time at the default size: wide enough for every
    // control of the tool row (the reading tools included, added after the
    // window was made) to show whole, measured now that they are polished.
    if (sizedByDefault_) {
        sizedByDefault_ = false;
        resize(qMax(width(), sizeHint().width()), height());
    }
    // Back where the player left it (a top-level window's move() places its
    // frame), or somewhere visible when that place is off every screen now.
    if (!event->spontaneous() && placeKnown_) {
        framePlace_ = VisibleFramePlace(QRect(framePlace_, frameGeometry().size()), ScreenAreas());
        placeHolder_->Hold(framePlace_);
    }
    QWidget::showEvent(event);
}

void LookupWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        shownByKey_ = false;
    QWidget::changeEvent(event);
}

void LookupWindow::hideEvent(QHideEvent *event)
{
    shownByKey_ = false;
    if (!event->spontaneous()) {
        // Shown where the window manager put it and never moved: that place.
        if (!placeKnown_) {
            framePlace_ = frameGeometry().topLeft();
            placeKnown_ = true;
        }
        SavePlace();
    }
    QWidget::hideEvent(event);
}

void LookupWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides it: the program goes on (also when the main window
    // waits in the tray, which closing the last shown window would end).
    event->ignore();
    hide();
}

} // namespace questionbank
