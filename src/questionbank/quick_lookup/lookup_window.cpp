#include "questionbank/quick_lookup/lookup_window.h"

#include "questionbank/quick_lookup/hotkey_setting.h"

#include "platform/handler_guard.h"
#include "platform/hotkey/global_hotkey.h"
#include "questionbank/bank_care/bank_merge_action.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/bank_care/result_list_actions.h"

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
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// ---- geometry ----
const QSize kDefaultSize{360, 240};
const QSize kMinimumSize{240, 160};
constexpr int kMargin = 4;

// ---- texts ----
const char *const kCaption = "速查";
const char *const kSearchPlaceholder = "输入或粘贴题目，也可输入拼音首字母";
const char *const kSearchName = "速查内容";
const char *const kPinText = "置顶";
const char *const kPinTip = "窗口总在其他窗口之上";
const char *const kResultsName = "速查结果";
const char *const kFollowText = "跟随剪贴板";
const char *const kHotkeyText = "热键：";
const char *const kHotkeyName = "速查热键";
const char *const kNothingFound = "没有找到匹配的题目";
const char *const kCopied = "已复制答案：%1";
const char *const kHotkeyReady = "在任何程序中按 %1 打开速查";
const char *const kHotkeyTaken = "热键 %1 无法注册，可能已被其他程序占用，请换一个组合键";
const char *const kHotkeyNeedsModifier = "热键须包含 Ctrl、Alt 或 Win 键";
const char *const kHotkeyUnavailable = "此桌面不支持全局热键：可为命令 orvalin --lookup 设置一个桌面快捷键";
const char *const kMenuText = "菜单";
const char *const kMenuTip = "题库维护：合并题库（也可把题库或题目文件拖到本窗口）";
const char *const kMerging = "正在合并“%1”，完成后会告诉你新增了多少条……";

// ---- settings ----
const QString kGeometryKey = QStringLiteral("lookup/geometry");
const QString kPinnedKey = QStringLiteral("lookup/pinned");
const QString kFollowKey = QStringLiteral("lookup/followClipboard");
const QString kHotkeyKey = QStringLiteral("lookup/hotkey");

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

const QKeySequence LookupWindow::kDefaultHotkey{QStringLiteral("Ctrl+Alt+F")};

LookupWindow::LookupWindow(platform::db::Connection &connection, QSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), connection_(connection), settings_(settings)
{
    setObjectName(QStringLiteral("FormLookup"));
    setWindowTitle(Text(kCaption));
    setMinimumSize(kMinimumSize);
    BuildControls();
    BuildBankCare();

    hotkey_ = new platform::GlobalHotkey(this);
    connect(hotkey_, &platform::GlobalHotkey::activated, this,
            [this] { platform::RunGuarded([this] { ShowForTyping(); }); });
    hotkeySetting_ = std::make_unique<questionbank::HotkeySetting>(
        *hotkey_, settings_, kHotkeyKey, kDefaultHotkey,
        questionbank::HotkeySetting::Texts{kHotkeyReady, kHotkeyTaken, kHotkeyNeedsModifier});
    RestoreSettings();
}

LookupWindow::~LookupWindow() = default;

void LookupWindow::BuildControls()
{
    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchBox->setAccessibleName(Text(kSearchName));
    SearchBox->setPlaceholderText(Text(kSearchPlaceholder));
    SearchBox->setClearButtonEnabled(true);
    SearchBox->setMaxLength(std::numeric_limits<int>::max());

    PinButton = new QToolButton(this);
    PinButton->setObjectName(QStringLiteral("PinButton"));
    PinButton->setText(Text(kPinText));
    PinButton->setAccessibleName(Text(kPinText));
    PinButton->setToolTip(Text(kPinTip));
    PinButton->setCheckable(true);

    Results = new LookupResultModel(this);
    ResultList = new QListView(this);
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->setAccessibleName(Text(kResultsName));
    ResultList->setModel(Results);
    ResultList->setItemDelegate(new LookupResultDelegate(ResultList));
    ResultList->setUniformItemSizes(true);
    ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    FollowClipboard = new QCheckBox(Text(kFollowText), this);
    FollowClipboard->setObjectName(QStringLiteral("FollowClipboard"));
    FollowClipboard->setAccessibleName(Text(kFollowText));

    HotkeyLabel = new QLabel(Text(kHotkeyText), this);
    HotkeyLabel->setObjectName(QStringLiteral("HotkeyLabel"));
    HotkeyEdit = new QKeySequenceEdit(this);
    HotkeyEdit->setObjectName(QStringLiteral("HotkeyEdit"));
    HotkeyEdit->setAccessibleName(Text(kHotkeyName));
    questionbank::HotkeySetting::FitEdit(*HotkeyEdit);
    HotkeyLabel->setBuddy(HotkeyEdit);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setWordWrap(true);
    QPalette palette = StatusLine->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    StatusLine->setPalette(palette);

    MenuButton = new QToolButton(this);
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->setText(Text(kMenuText));
    MenuButton->setAccessibleName(Text(kMenuText));
    MenuButton->setToolTip(Text(kMenuTip));
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    MenuButton->setMenu(new QMenu(MenuButton));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchBox, 1);
    searchRow->addWidget(PinButton);
    searchRow->addWidget(MenuButton);
    toolRow_ = new QHBoxLayout;
    toolRow_->addWidget(FollowClipboard);
    toolRow_->addStretch(1);
    toolRow_->addWidget(HotkeyLabel);
    toolRow_->addWidget(HotkeyEdit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    layout->addLayout(searchRow);
    layout->addWidget(ResultList, 1);
    layout->addLayout(toolRow_);
    layout->addWidget(StatusLine);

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
    platform::Bind(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LookupWindow::ClipboardChange);
    connect(ResultList, &QAbstractItemView::doubleClicked, this,
            [this] { platform::RunGuarded([this] { CopySelectedAnswer(); }); });
}

// The results' context menu and keys, the undo key, the merge in the menu
// and by dropping a file; each change looks the text up again.
void LookupWindow::BuildBankCare()
{
    auto lineRow = [this](int line) -> std::optional<questionbank::StoredQuestion> {
        if (line < 0 || line >= Results->Hits().size())
            return std::nullopt;
        const questionbank::LookupHit &hit = Results->Hits().at(line);
        return questionbank::StoredQuestion{hit.rowid, {hit.question, hit.answer}};
    };
    ResultEdit = new questionbank::ResultEditing(connection_, {ResultList}, this, lineRow);
    connect(ResultEdit, &questionbank::ResultEditing::Changed, this, [this](int line, bool) {
        platform::RunGuarded([&] {
            SearchAgain(line >= 0 ? line : ResultList->currentIndex().row());
            emit QuestionsChanged();
        });
    });

    Merge = new questionbank::BankMergeAction(connection_, this);
    ResultEdit->Actions()->AddMenuAction(Merge->Action());
    MenuButton->menu()->addAction(Merge->Action());
    connect(Merge, &questionbank::BankMergeAction::Started, this, [this](const QString &path) {
        StatusLine->setText(Text(kMerging).arg(QFileInfo(path).fileName()));
    });
    // Looked up again after every merge, which also puts the window's own
    // line back in the status line.
    connect(Merge, &questionbank::BankMergeAction::Finished, this,
            [this] { platform::RunGuarded([this] { SearchAgain(ResultList->currentIndex().row()); }); });
    connect(Merge, &questionbank::BankMergeAction::QuestionsChanged, this, &LookupWindow::QuestionsChanged);
}

void LookupWindow::SetEditForm(TFormAdd *form)
{
    ResultEdit->SetEditForm(form);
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
    sizedByDefault_ = !restoreGeometry(settings_.value(kGeometryKey).toByteArray());
    if (sizedByDefault_)
        resize(kDefaultSize);
    const bool pinned = settings_.value(kPinnedKey, true).toBool();
    PinButton->setChecked(pinned);
    ApplyPin(pinned);
    FollowClipboard->setChecked(settings_.value(kFollowKey, false).toBool());

    const QKeySequence keys = hotkeySetting_->Stored();
    HotkeyEdit->setKeySequence(keys);
    if (!hotkey_->Available()) {
        HotkeyEdit->setEnabled(false);
        StatusLine->setText(Text(kHotkeyUnavailable));
        return;
    }
    hotkey_->SetKeys(keys);
    ShowHotkeyState();
}

void LookupWindow::ShowHotkeyState()
{
    if (!hotkey_->Available())
        StatusLine->setText(Text(kHotkeyUnavailable));
    else
        StatusLine->setText(hotkeySetting_->StateText());
}

void LookupWindow::ShowForTyping()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    SearchBox->setFocus(Qt::ShortcutFocusReason);
    SearchBox->selectAll();
}

void LookupWindow::LookUpText(const QString &text)
{
    if (SearchBox->text() == text)
        SearchBoxChange(SearchBox); // the same text again: look it up again
    else
        SearchBox->setText(text);
    if (!isVisible())
        show();
    raise();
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
    QList<questionbank::LookupHit> hits;
    if (!text.trimmed().isEmpty())
        hits = questionbank::LookUpQuestions(connection_, text, questionbank::kLookupWindowLimit);
    Results->SetHits(hits);
    if (!hits.isEmpty()) {
        ResultList->setCurrentIndex(Results->index(0));
        ResultList->scrollToTop();
        StatusLine->clear();
    } else if (text.trimmed().isEmpty()) {
        ShowHotkeyState();
    } else {
        StatusLine->setText(Text(kNothingFound));
    }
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
    settings_.setValue(kFollowKey, FollowClipboard->isChecked());
}

void LookupWindow::HotkeyEditFinished(QObject *)
{
    const QString said = hotkeySetting_->TakeTyped(*HotkeyEdit);
    if (!said.isEmpty())
        StatusLine->setText(said);
}

void LookupWindow::ClipboardChange(QObject *)
{
    if (!FollowClipboard->isChecked() || !isVisible())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty() || text == copiedByUs_)
        return;
    LookUpText(text);
}

bool LookupWindow::CopySelectedAnswer()
{
    if (Results->rowCount() == 0)
        return false;
    QModelIndex index = ResultList->currentIndex();
    if (!index.isValid())
        index = Results->index(0);
    const QString answer = index.data(LookupResultModel::AnswerRole).toString();
    copiedByUs_ = answer;
    QGuiApplication::clipboard()->setText(answer);
    StatusLine->setText(Text(kCopied).arg(answer));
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

void LookupWindow::SaveGeometry()
{
    settings_.setValue(kGeometryKey, saveGeometry());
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
    QWidget::showEvent(event);
}

void LookupWindow::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        SaveGeometry();
    QWidget::hideEvent(event);
}

void LookupWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides it: the program goes on (also when the main window
    // waits in the tray, which closing the last shown window would end).
    event->ignore();
    hide();
}
