// Page "科举助手": the question search. Typing a keyword lists every question
// containing it, numbered, with its answer beside it in the other list.
#include "app/Frmbaby.h"

#include "platform/db/connection.h"
#include "platform/gbk_text.h"
#include "platform/handler_guard.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/search/index_builder.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/search_index.h"

#include <QItemSelectionModel>

namespace {

constexpr int kListItemHeight = 13;
// Keywords of this many GBK bytes or fewer run no search.
constexpr int kShortestKeywordBytes = 2;

struct LabelDef {
    QLabel *TFormBaby::*member;
    const char *name;
    QRect geometry;
    QColor colour;
    const char *text;
    bool heading = false; // red, bold, 13 pixels high
};

const LabelDef kLabels[] = {
    {&TFormBaby::Label17, "Label17", {11, 34, 156, 13}, platform::colors::Blue, "输入两个或以上关键字："},
    {&TFormBaby::LabQ, "LabQ", {13, 63, 554, 13}, platform::colors::Green,
     "很遗憾，没有你要查询的结果哦，赶快添加到题库里去吧，这样下次就有啦！"},
    {&TFormBaby::Label18, "Label18", {14, 87, 41, 19}, platform::colors::Red, "题目", true},
    {&TFormBaby::Label19, "Label19", {387, 87, 41, 19}, platform::colors::Red, "答案", true},
    {&TFormBaby::LabNum, "LabNum", {14, 377, 345, 13}, platform::colors::Navy, "LabNum"},
    // Shown while the search index is built, beside the count.
    {&TFormBaby::LabIndex, "LabIndex", {360, 377, 221, 13}, platform::colors::Navy, ""},
    {&TFormBaby::Label20, "Label20", {16, 400, 57, 13}, platform::colors::Red, "小窍门："},
    {&TFormBaby::Label21, "Label21", {73, 400, 500, 13}, platform::colors::Teal,
     "现在很多游戏都有科举问答活动，你可以把你所玩的所有游戏的科举问答题目都"},
    {&TFormBaby::Label22, "Label22", {13, 421, 564, 13}, platform::colors::Teal,
     "加进来，用一个软件，回答所有问题.只是你要注意一点哦，添加其他游戏题目的时候，注"},
    {&TFormBaby::Label23, "Label23", {13, 442, 563, 13}, platform::colors::Teal,
     "意给所有题目前都加一个特别的标志，比如在题目前加个@，或者￥什么的 方便以后剥离"},
    {&TFormBaby::Label24, "Label24", {13, 464, 556, 13}, platform::colors::Teal,
     "避免Vexa科举题库升级的时候覆盖你原来的题库了。答案分离功能已经推出."},
};

const QRect kEdtFoundGeometry{166, 31, 121, 19};
const QRect kBtnAddGeometry{305, 25, 76, 27};
const QRect kSuiButton2Geometry{393, 25, 76, 27};
const QRect kBtnLookupGeometry{481, 25, 76, 27};
const QRect kMemoQuestionGeometry{15, 110, 370, 261};
const QRect kMemoAnswerGeometry{388, 110, 193, 261};

// A bank without search index up to this many questions gets it at once
// (a few milliseconds); a larger one gets it on a thread of its own.
constexpr int kIndexAtOnceRows = 2000;
const QString kIndexProgressText = QStringLiteral("正在建立索引 %1%");

} // namespace

void TFormBaby::BuildSearchPage()
{
    QWidget *page = suiTabSheet4;
    for (const LabelDef &def : kLabels) {
        this->*def.member = platform::MakeLabel(page, def.name, QString::fromUtf8(def.text), def.colour,
                                                def.geometry,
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
    AnswerLines = new SearchResultModel(kListItemHeight, this);
    MemoQuestion = makeList("MemoQuestion", QStringLiteral("题目"), kMemoQuestionGeometry, QuestionLines);
    MemoAnswer = makeList("MemoAnswer", QStringLiteral("答案"), kMemoAnswerGeometry, AnswerLines);
    // Long answers are cut at the right edge: the answer list never scrolls sideways.
    MemoAnswer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label18->setBuddy(MemoQuestion);
    Label19->setBuddy(MemoAnswer);

    SearchFill = new questionbank::SearchFiller(
        *ADOTemp, {QuestionLines, AnswerLines, MemoQuestion}, this);
    connect(SearchFill, &questionbank::SearchFiller::Completed, this, [this](bool foundNothing) {
        if (foundNothing)
            LabQ->show();
    });

    QWidget::setTabOrder(EdtFound, BtnAdd);
    QWidget::setTabOrder(BtnAdd, MemoAnswer);
    QWidget::setTabOrder(MemoAnswer, MemoQuestion);
    QWidget::setTabOrder(MemoQuestion, suiButton2);
    QWidget::setTabOrder(suiButton2, BtnLookup);

    platform::Bind(EdtFound, &QLineEdit::textChanged, this, &TFormBaby::EdtFoundChange);
    // By keyboard or mouse; a click on the line already selected syncs again,
    // after the player has picked another answer line by hand.
    platform::Bind(MemoQuestion->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &TFormBaby::MemoQuestionClick);
    platform::Bind(MemoQuestion, &QAbstractItemView::clicked, this, &TFormBaby::MemoQuestionClick);
    platform::Bind(BtnAdd, &QPushButton::clicked, this, &TFormBaby::BtnAddClick);
    platform::Bind(suiButton2, &QPushButton::clicked, this, &TFormBaby::suiButton2Click);
    platform::Bind(BtnLookup, &QPushButton::clicked, this, &TFormBaby::BtnLookupClick);
    BuildResultEditing();
}

// The page as the main window first shows it: no keyword, no result, no
// no-result notice.
void TFormBaby::ResetSearchPage()
{
    LabQ->hide();
    EdtFound->clear();
    SearchFill->Abandon();
    SearchFill->Clear();
}

// The count of the bank, read when the window is first shown; every later
// change of the bank refreshes it (search_page_edit.cpp). A bank opened for
// the first time by this version gets its search and lookup indexes here,
// once: a small bank at once, a larger one on a thread of its own while the
// page shows how far it has come, so that no keystroke has to wait for them.
void TFormBaby::ShowQuestionCount()
{
    // A bank the preparation could not open has had its one error box; a
    // count would only show the same failure a second time.
    if (!ADOConnection1->Connected())
        return;
    RefreshQuestionCount();
    if (IndexBuild != nullptr)
        return;
    ADOConnection1->EnsureOpen();
    const bool lookupReady = questionbank::LookupIndexReady(ADOConnection1->Handle());
    if (lookupReady)
        questionbank::EnsureLookupIndex(*ADOConnection1); // the few noted rows
    if (questionbank::HasSearchIndex(*ADOConnection1) && lookupReady)
        return;
    if (questionbank::CountQuestions(*ADOTemp) <= kIndexAtOnceRows) {
        questionbank::EnsureSearchIndex(*ADOConnection1);
        questionbank::EnsureLookupIndex(*ADOConnection1);
        return;
    }
    IndexBuild = new questionbank::IndexBuilder(ADOConnection1->ConnectionString(), this);
    connect(IndexBuild, &questionbank::IndexBuilder::Progress, this, [this](int percent) {
        LabIndex->setText(kIndexProgressText.arg(percent));
    });
    connect(IndexBuild, &questionbank::IndexBuilder::Finished, LabIndex, &QLabel::hide);
    LabIndex->setText(kIndexProgressText.arg(0));
    LabIndex->show();
    IndexBuild->Start();
}

int TFormBaby::QuestionExtent() const
{
    return QuestionLines->ItemWidth();
}

void TFormBaby::EdtFoundChange(QObject *)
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
void TFormBaby::MemoQuestionClick(QObject *)
{
    const QModelIndexList selected = MemoQuestion->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QModelIndex answer = AnswerLines->index(selected.first().row());
    MemoAnswer->selectionModel()->setCurrentIndex(answer, QItemSelectionModel::ClearAndSelect);
    MemoAnswer->scrollTo(answer);
    MemoQuestion->setFocus();
}

void TFormBaby::BtnAddClick(QObject *)
{
    if (FormAdd != nullptr)
        FormAdd->ShowModal();
}

void TFormBaby::suiButton2Click(QObject *)
{
    if (FormBoli != nullptr)
        FormBoli->ShowModeless();
}

void TFormBaby::BtnLookupClick(QObject *)
{
    if (FormLookup != nullptr)
        FormLookup->ShowForTyping();
}
