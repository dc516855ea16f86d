#include "questionbank/search/search_page.h"

#include "platform/db/change_notice.h"
#include "platform/db/connection.h"
#include "platform/gbk_text.h"
#include "platform/handler_guard.h"
#include "platform/skin/skin.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/search/index_builder.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/index_policy.h"
#include "questionbank/store/question_search.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QShortcut>

namespace questionbank {

namespace {

constexpr int kListItemHeight = 13;
// Keywords of this many GBK bytes or fewer run no search.
constexpr int kShortestKeywordBytes = 2;

struct LabelDef {
    QLabel *SearchPage::*member;
    const char *name;
    QRect geometry;
    QColor colour;
    QString text;
    bool heading = false; // red, bold, 13 pixels high
};

const QRect kEdtFoundGeometry{166, 31, 121, 19};
const QRect kBtnAddGeometry{305, 25, 76, 27};
const QRect kSuiButton2Geometry{393, 25, 76, 27};
const QRect kBtnLookupGeometry{481, 25, 76, 27};
const QRect kMemoQuestionGeometry{15, 110, 370, 261};
const QRect kMemoAnswerGeometry{388, 110, 193, 261};

const QString kIndexProgressText = QStringLiteral("正在建立索引 %1%");

const QString kCountPrefix = QStringLiteral("目前该题库中存有题目：");
const QString kCountSuffix = QStringLiteral("条");

} // namespace

SearchPage::SearchPage(platform::db::Connection &connection, QWidget *parent)
    : QWidget(parent), connection_(connection)
{
    BuildControls();
    BuildResultEditing();
}

SearchPage::~SearchPage() = default;

void SearchPage::SetDialogs(TFormAdd *formAdd, TFormBoli *formBoli)
{
    FormAdd = formAdd;
    FormBoli = formBoli;
    ResultEdit->SetEditForm(FormAdd);
}

void SearchPage::BuildControls()
{
    QWidget *page = this;
    // The labels, each into its member (the table reads the page's private members).
    const LabelDef labels[] = {
        {&SearchPage::Label17, "Label17", {11, 34, 156, 13}, platform::colors::Blue,
         QStringLiteral("输入两个或以上关键字：")},
        {&SearchPage::LabQ, "LabQ", {13, 63, 554, 13}, platform::colors::Green,
         QStringLiteral("很遗憾，没有你要查询的结果哦，赶快添加到题库里去吧，这样下次就有啦！")},
        {&SearchPage::Label18, "Label18", {14, 87, 41, 19}, platform::colors::Red, QStringLiteral("题目"), true},
        {&SearchPage::Label19, "Label19", {387, 87, 41, 19}, platform::colors::Red, QStringLiteral("答案"), true},
        {&SearchPage::LabNum, "LabNum", {14, 377, 345, 13}, platform::colors::Navy, QStringLiteral("LabNum")},
        // Shown while the search index is built, beside the count.
        {&SearchPage::LabIndex, "LabIndex", {360, 377, 221, 13}, platform::colors::Navy, QString()},
        {&SearchPage::Label20, "Label20", {16, 400, 57, 13}, platform::colors::Red, QStringLiteral("小窍门：")},
        {&SearchPage::Label21, "Label21", {73, 400, 500, 13}, platform::colors::Teal,
         QStringLiteral("现在很多游戏都有科举问答活动，你可以把你所玩的所有游戏的科举问答题目都")},
        {&SearchPage::Label22, "Label22", {13, 421, 564, 13}, platform::colors::Teal,
         QStringLiteral("加进来，用一个软件，回答所有问题.只是你要注意一点哦，添加其他游戏题目的时候，注")},
        {&SearchPage::Label23, "Label23", {13, 442, 563, 13}, platform::colors::Teal,
         QStringLiteral("意给所有题目前都加一个特别的标志，比如在题目前加个@，或者￥什么的 方便以后剥离")},
        {&SearchPage::Label24, "Label24", {13, 464, 556, 13}, platform::colors::Teal,
         QStringLiteral("避免Vexa科举题库升级的时候覆盖你原来的题库了。答案分离功能已经推出.")},
    };
    for (const LabelDef &def : labels) {
        this->*def.member = platform::MakeLabel(page, def.name, def.text, def.colour, def.geometry,
                                                def.heading ? platform::UiFont(13, true) : platform::UiFont());
    }
    LabQ->hide();
    LabIndex->hide();

    EdtFound = new platform::SkinEdit(page);
    EdtFound->setObjectName(QStringLiteral("EdtFound"));
    EdtFound->setGeometry(kEdtFoundGeometry);
    EdtFound->setAccessibleName(QStringLiteral("输入两个或以上关键字"));
    Label17->setBuddy(EdtFound);

    BtnAdd = new platform::SkinButton(QStringLiteral("增加题库"), page);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnAdd->setGeometry(kBtnAddGeometry);

    suiButton2 = new platform::SkinButton(QStringLiteral("剥离答案"), page);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton2->setGeometry(kSuiButton2Geometry);

    BtnLookup = new platform::SkinButton(QStringLiteral("速查"), page);
    BtnLookup->setObjectName(QStringLiteral("BtnLookup"));
    BtnLookup->setGeometry(kBtnLookupGeometry);

    auto makeList = [page](const char *name, const QString &accessibleName, const QRect &geometry,
                           SearchResultModel *model) {
        auto *list = new SearchListView(page);
        list->setObjectName(QString::fromLatin1(name));
        list->setAccessibleName(accessibleName);
        list->setGeometry(geometry);
        list->setFont(platform::UiFont());
        list->SetResultModel(model);
        return list;
    };
    QuestionLines = new SearchResultModel(kListItemHeight, this);
    QuestionLines->setObjectName(QStringLiteral("QuestionLines"));
    AnswerLines = new SearchResultModel(kListItemHeight, this);
    AnswerLines->setObjectName(QStringLiteral("AnswerLines"));
    MemoQuestion = makeList("MemoQuestion", QStringLiteral("题目"), kMemoQuestionGeometry, QuestionLines);
    MemoAnswer = makeList("MemoAnswer", QStringLiteral("答案"), kMemoAnswerGeometry, AnswerLines);
    // Long answers are cut at the right edge: the answer list never scrolls sideways.
    MemoAnswer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label18->setBuddy(MemoQuestion);
    Label19->setBuddy(MemoAnswer);

    SearchFill = new SearchFiller(connection_, {QuestionLines, AnswerLines, MemoQuestion}, this);
    SearchFill->setObjectName(QStringLiteral("SearchFill"));
    connect(SearchFill, &SearchFiller::Completed, this, [this](bool foundNothing) {
        if (foundNothing)
            LabQ->show();
    });

    // From the keyword box, Tab and Down go on to the results.
    QWidget::setTabOrder(EdtFound, MemoQuestion);
    QWidget::setTabOrder(MemoQuestion, MemoAnswer);
    QWidget::setTabOrder(MemoAnswer, BtnAdd);
    QWidget::setTabOrder(BtnAdd, suiButton2);
    QWidget::setTabOrder(suiButton2, BtnLookup);
    auto *down = new QShortcut(QKeySequence(Qt::Key_Down), EdtFound, nullptr, nullptr, Qt::WidgetShortcut);
    connect(down, &QShortcut::activated, this, [this] {
        MemoQuestion->setFocus(Qt::TabFocusReason);
        if (QuestionLines->rowCount() == 0 || MemoQuestion->selectionModel()->hasSelection())
            return;
        const QModelIndex current = MemoQuestion->currentIndex();
        MemoQuestion->selectionModel()->setCurrentIndex(current.isValid() ? current : QuestionLines->index(0),
                                                        QItemSelectionModel::ClearAndSelect);
    });

    platform::Bind(EdtFound, &QLineEdit::textChanged, this, &SearchPage::EdtFoundChange);
    // By keyboard or mouse; a click on the line already selected syncs again,
    // after the player has picked another answer line by hand.
    platform::Bind(MemoQuestion->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &SearchPage::MemoQuestionClick);
    platform::Bind(MemoQuestion, &QAbstractItemView::clicked, this, &SearchPage::MemoQuestionClick);
    platform::Bind(BtnAdd, &QPushButton::clicked, this, &SearchPage::BtnAddClick);
    platform::Bind(suiButton2, &QPushButton::clicked, this, &SearchPage::suiButton2Click);
    platform::Bind(BtnLookup, &QPushButton::clicked, this, &SearchPage::BtnLookupClick);
}

void SearchPage::Reset()
{
    LabQ->hide();
    EdtFound->clear();
    SearchFill->Abandon();
    SearchFill->Clear();
}

// The count of the bank, read when the window is first shown; every later
// change of the bank refreshes it. A bank opened for the first time by this
// version gets its search, key and lookup indexes here, once: a small bank at
// once, a larger one on a thread of its own while the page shows how far it
// has come, so that no keystroke has to wait for them.
void SearchPage::ShowQuestionCount()
{
    // A bank the preparation could not open has had its one error box; a
    // count would only show the same failure a second time.
    if (!connection_.Connected())
        return;
    RefreshQuestionCount();
    if (IndexBuild != nullptr)
        return;
    if (BringIndexesUpToDate(connection_) == IndexWork::Done)
        return;
    IndexBuild = new IndexBuilder(AddressOf(connection_), this);
    connect(IndexBuild, &IndexBuilder::Progress, this, [this](int percent) {
        LabIndex->setText(kIndexProgressText.arg(percent));
    });
    connect(IndexBuild, &IndexBuilder::Finished, LabIndex, &QLabel::hide);
    LabIndex->setText(kIndexProgressText.arg(0));
    LabIndex->show();
    IndexBuild->Start();
}

void SearchPage::FollowBankChange()
{
    const int line = MemoQuestion->currentIndex().row();
    if (line >= 0)
        SearchAgain(line);
    else
        EdtFoundChange(EdtFound);
    RefreshQuestionCount();
}

int SearchPage::QuestionExtent() const
{
    return QuestionLines->ItemWidth();
}

void SearchPage::EdtFoundChange(QObject *)
{
    SearchFill->Abandon();
    LabQ->hide();
    SearchFill->Clear();

    const QString keyword = EdtFound->text();
    if (platform::GbkByteLength(keyword) <= kShortestKeywordBytes)
        return;
    // Line k of each list is "k-" and the row's text (SearchResultModel);
    // the filler sets the question list's extent and shows LabQ when
    // nothing is found.
    SearchFill->Start(keyword);
}

// The answer on the same line as the selected question is selected and
// scrolled into view; the focus stays in the question list, so the arrow
// keys move both lists together.
void SearchPage::MemoQuestionClick(QObject *)
{
    const QModelIndexList selected = MemoQuestion->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QModelIndex answer = AnswerLines->index(selected.first().row());
    MemoAnswer->selectionModel()->setCurrentIndex(answer, QItemSelectionModel::ClearAndSelect);
    MemoAnswer->scrollTo(answer);
    MemoQuestion->setFocus();
}

void SearchPage::BtnAddClick(QObject *)
{
    if (FormAdd != nullptr)
        FormAdd->ShowModal();
}

void SearchPage::suiButton2Click(QObject *)
{
    if (FormBoli != nullptr)
        FormBoli->ShowModeless();
}

void SearchPage::BtnLookupClick(QObject *)
{
    emit QuickLookupRequested();
}

void SearchPage::BuildResultEditing()
{
    // Line k of both lists shows row SearchFill->Ids()[k].
    auto lineRow = [this](int line) -> std::optional<StoredQuestion> {
        if (line < 0 || line >= SearchFill->Ids().size())
            return std::nullopt;
        return StoredQuestion{
            SearchFill->Ids().at(line), {QuestionLines->Texts().value(line), AnswerLines->Texts().value(line)}};
    };
    ResultEdit = new ResultEditing(connection_, {MemoQuestion, MemoAnswer}, this, lineRow);
    // Every change of the bank, made here or anywhere else in the program
    // (the line a change was asked on is the selected one).
    connect(&connection_.Changes(), &platform::db::ChangeNotice::Changed, this,
            [this] { platform::RunGuarded([this] { FollowBankChange(); }); });
}

void SearchPage::RefreshQuestionCount()
{
    const int count = CountQuestions(connection_);
    LabNum->setText(kCountPrefix + QString::number(count) + kCountSuffix);
}

void SearchPage::SearchAgain(int line)
{
    EdtFoundChange(EdtFound);
    auto choose = [this, line, keyword = EdtFound->text()] {
        const int lines = QuestionLines->rowCount();
        if (lines == 0 || EdtFound->text() != keyword)
            return;
        const QModelIndex index = QuestionLines->index(qBound(0, line, lines - 1));
        MemoQuestion->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        MemoQuestion->scrollTo(index);
    };
    // A line beyond the first screen of a large result is chosen when the
    // rest of the result has arrived.
    if (SearchFill->Busy() && line >= QuestionLines->rowCount()) {
        connect(SearchFill, &SearchFiller::Completed, this, choose, Qt::SingleShotConnection);
        return;
    }
    choose();
}

} // namespace questionbank
