/*
 * Builds and runs the main window. The constructor creates the bank connection first, then the six
 * pages, and points the window's named members at controls the page classes built. It then creates
 * the tray icon, and last runs the first page's sizing and the bank preparation, each inside a
 * guard. Tab changes arrive as pageShown indices, are mapped back to page widgets and go to
 * per-page handlers that resize the frame. ShowFirst runs the show sequence before it centres and
 * shows the window, and all resizing goes through SetFrameSize and its inverse FrameSize.
 */
#include "app/Frmbaby.h"

#include "app/app_identity.h"
#include "growth/pages/growth_query_page.h"
#include "growth/pages/report_page.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/tray.h"
#include "platform/url_label.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/search/search_page.h"
#include "questionbank/search/search_result_model.h"
#include "version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

namespace app {

namespace {

// The window's size before any page sets the frame; the first page's handler resizes it while the
// constructor runs.
constexpr int kDesignWidth = 403;
constexpr int kDesignHeight = 572;

struct PageSize {
    int width;
    int height;
};

// Frame sizes the pages give the window when they come to the front. The
// report page sets only the width and keeps the height the window has.
constexpr PageSize kGrowthQuerySize{393, 537};
constexpr int kReportWidth = 385;
constexpr PageSize kNotesSize{393, 537};
constexpr PageSize kSearchSize{592, 537};
constexpr PageSize kReliefSize{931, 709};
constexpr PageSize kHelpSize{393, 537};

// Points `member` at the child of `page` whose object name is `name`; the
// pages name every control they build.
template <typename Control>
void PointAt(const QObject *page, Control *&member, const char *name)
{
    // findChild searches recursively, so the control may sit at any depth under the page; a
    // control renamed or missing in the page stops the program with qFatal during construction.
    member = page->findChild<Control *>(QString::fromLatin1(name));
    if (member == nullptr)
        qFatal("The page %s has no control %s", qPrintable(page->objectName()), name);
}

} // namespace

TFormBaby::TFormBaby(const QString &bankFolder, QWidget *parent)
    : TFormBaby(questionbank::BankPlace{bankFolder, questionbank::BankPlace::kProgramFolder}, parent)
{
}

TFormBaby::TFormBaby(const questionbank::BankPlace &bank, QWidget *parent)
    : platform::SkinWindow(platform::SkinStyle::DeepBlue, parent), bank_(bank)
{
    setObjectName(QStringLiteral("FormBaby"));
    SetCaption(QStringLiteral("Orvalin ") + QString::fromLatin1(orvalin::kVersion));
    SetTitleButtons(true, true, true);
    setFont(platform::UiFont());
    setMinimumSize(125, 50);
    resize(kDesignWidth, kDesignHeight);

    // The connection must exist before BuildPages, since the search page is built on it; ADOTemp
    // is declared after ADOConnection1 in the class, so it is destroyed before the connection it
    // was built on.
    ADOConnection1 = std::make_unique<platform::db::Connection>();
    ADOTemp = std::make_unique<platform::db::Query>(*ADOConnection1);

    suiPageControl1 = new platform::SkinPageControl(Client());
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    BuildPages();

    TrayIcon1 = new platform::TrayIcon(this);
    SetMinimizeAction([this] { TrayIcon1->MinimizeApplication(); });

    connect(suiPageControl1, &platform::SkinPageControl::pageShown, this,
            [this](int index) { RunPageShowHandler(index); });

    // The first page is in front from creation on, and gives the frame its size.
    suiPageControl1->setCurrentWidget(suiTabSheet1);
    // Gives the frame the growth query size: a 393×537 frame, which is a 395×538 window.
    platform::RunGuarded([this] { suiTabSheet1Show(suiTabSheet1); });

    // All components exist: prepare and open the question bank.
    platform::RunGuarded([this] { FormCreate(this); });
}

TFormBaby::~TFormBaby() = default;

void TFormBaby::BuildPages()
{
    // Writes the built page into the member passed by reference and names it after that member;
    // RunPageShowHandler later compares widgets against these members.
    auto addPage = [this](QWidget *&page, QWidget *built, const char *name, const QString &caption) {
        page = built;
        page->setObjectName(QString::fromLatin1(name));
        page->setAutoFillBackground(true);
        suiPageControl1->addTab(page, caption);
    };
    growthQueryPage_ = new growth::GrowthQueryPage(Thresholds, app::DrawLogo);
    reportPage_ = new growth::ReportPage;
    searchPage_ = new questionbank::SearchPage(*ADOConnection1);
    // Tab order; note suiTabSheet6 is the fifth tab and suiTabSheet5 the sixth.
    addPage(suiTabSheet1, growthQueryPage_, "suiTabSheet1", QStringLiteral("查询成长"));
    addPage(suiTabSheet2, reportPage_, "suiTabSheet2", QStringLiteral("资料收集"));
    addPage(suiTabSheet3, new QWidget, "suiTabSheet3", QStringLiteral("查询必知"));
    addPage(suiTabSheet4, searchPage_, "suiTabSheet4", QStringLiteral("科举助手"));
    addPage(suiTabSheet6, new QWidget, "suiTabSheet6", QStringLiteral("关注灾区"));
    addPage(suiTabSheet5, new QWidget, "suiTabSheet5", QStringLiteral("更多帮助"));

    // The pointing must come before the Bind below, which would otherwise bind a null suiButton1.
    PointAtGrowthQueryControls();
    PointAtReportControls();
    BuildNotesPage();
    PointAtSearchControls();
    BuildReliefPage();
    BuildHelpPage();

    platform::Bind(suiButton1, &QPushButton::clicked, this, &TFormBaby::suiButton1Click);
}

void TFormBaby::PointAtGrowthQueryControls()
{
    const QObject *page = growthQueryPage_;
    PointAt(page, Label5, "Label5");
    PointAt(page, suiComboBox1, "suiComboBox1");
    PointAt(page, Label1, "Label1");
    PointAt(page, EdtZZ, "EdtZZ");
    PointAt(page, Label2, "Label2");
    PointAt(page, EdtGongji, "EdtGongji");
    PointAt(page, Label3, "Label3");
    PointAt(page, EdtLiliang, "EdtLiliang");
    PointAt(page, Label6, "Label6");
    PointAt(page, EdtRank, "EdtRank");
    PointAt(page, BtnFind, "BtnFind");
    PointAt(page, suiButton3, "suiButton3");
    PointAt(page, suiButton1, "suiButton1");
    PointAt(page, suiMemo1, "suiMemo1");
    PointAt(page, suiImageButton1, "suiImageButton1");
}

void TFormBaby::PointAtReportControls()
{
    const QObject *page = reportPage_;
    PointAt(page, Label4, "Label4");
    PointAt(page, suiComboBox2, "suiComboBox2");
    PointAt(page, Label7, "Label7");
    PointAt(page, EdtLX, "EdtLX");
    PointAt(page, Label8, "Label8");
    PointAt(page, EdtZizhi, "EdtZizhi");
    PointAt(page, Label9, "Label9");
    PointAt(page, EdtGJ, "EdtGJ");
    PointAt(page, Label10, "Label10");
    PointAt(page, EdtLL, "EdtLL");
    PointAt(page, Label12, "Label12");
    PointAt(page, EdtDJ, "EdtDJ");
    PointAt(page, Label13, "Label13");
    PointAt(page, suiComboBox3, "suiComboBox3");
    PointAt(page, BtnStar, "BtnStar");
    PointAt(page, Memo, "Memo");
}

void TFormBaby::PointAtSearchControls()
{
    const QObject *page = searchPage_;
    PointAt(page, Label17, "Label17");
    PointAt(page, EdtFound, "EdtFound");
    PointAt(page, BtnAdd, "BtnAdd");
    PointAt(page, suiButton2, "suiButton2");
    PointAt(page, BtnLookup, "BtnLookup");
    PointAt(page, LabQ, "LabQ");
    PointAt(page, Label18, "Label18");
    PointAt(page, Label19, "Label19");
    PointAt(page, MemoQuestion, "MemoQuestion");
    PointAt(page, MemoAnswer, "MemoAnswer");
    PointAt(page, QuestionLines, "QuestionLines");
    PointAt(page, AnswerLines, "AnswerLines");
    PointAt(page, SearchFill, "SearchFill");
    PointAt(page, LabNum, "LabNum");
    PointAt(page, LabIndex, "LabIndex");
    PointAt(page, Label20, "Label20");
    PointAt(page, Label21, "Label21");
    PointAt(page, Label22, "Label22");
    PointAt(page, Label23, "Label23");
    PointAt(page, Label24, "Label24");
}

void TFormBaby::SetDialogs(questionbank::TFormAdd *formAdd, questionbank::TFormBoli *formBoli)
{
    searchPage_->SetDialogs(formAdd, formBoli);
}

void TFormBaby::SetLookupWindow(questionbank::LookupWindow *formLookup)
{
    // A null window leaves the quick-lookup request unconnected.
    if (formLookup == nullptr)
        return;
    connect(searchPage_, &questionbank::SearchPage::QuickLookupRequested, formLookup,
            &questionbank::LookupWindow::ShowForTyping);
}

void TFormBaby::ShowFirst()
{
    // The show sequence sets the frame size first, so the centring below works on the final size.
    platform::RunGuarded([this] { FormShow(this); });
    CentreOnScreen();
    show();
    activateWindow();
}

void TFormBaby::BringToFront()
{
    TrayIcon1->RestoreApplication();
    // Only a modal widget other than this window is raised, so a dialog open over the restored
    // window comes to the front with it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void TFormBaby::SetFrameSize(int width, int height)
{
    // The window is the frame plus two pixels in width and one in height, cut to the screen's work
    // area: kReliefSize 931×709 gives 933×710, which becomes 800×600 on an 800×600 work area.
    QSize size(width + 2, height + 1);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    // The maximum follows the current screen's work area, or there is no limit when the window has
    // no screen.
    setMaximumSize(screen() != nullptr ? screen()->availableGeometry().size()
                                       : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The top-left corner is saved before resizing and restored after, so a size change never
    // moves the corner.
    const QPoint topLeft = pos();
    resize(size);
    move(topLeft);
}

QSize TFormBaby::FrameSize() const
{
    // This undoes SetFrameSize's padding: a 395×538 window reports a 393×537 frame, and a window
    // cut to the work area reports that size less the padding.
    return QSize(width() - 2, height() - 1);
}

void TFormBaby::RunPageShowHandler(int index)
{
    // Dispatch goes by widget rather than index, because the fifth tab is suiTabSheet6 and the
    // sixth is suiTabSheet5; an index that matches no page runs no handler.
    QWidget *page = suiPageControl1->widget(index);
    platform::RunGuarded([&] {
        if (page == suiTabSheet1)
            suiTabSheet1Show(page);
        else if (page == suiTabSheet2)
            suiTabSheet2Show(page);
        else if (page == suiTabSheet3)
            suiTabSheet3Show(page);
        else if (page == suiTabSheet4)
            suiTabSheet4Show(page);
        else if (page == suiTabSheet6)
            suiTabSheet6Show(page);
        else if (page == suiTabSheet5)
            suiTabSheet5Show(page);
    });
}

// The show sequence: puts the pages into their starting state. An error in a
// step ends the sequence there (the guard around it shows the error).
void TFormBaby::FormShow(QObject *)
{
    // Steps after a failing one, including the frame size and opening the relief page, are not
    // run; the frame then keeps the size the constructor gave it.
    growthQueryPage_->Reset();
    searchPage_->Reset();
    Thresholds = growth::kStandardThresholds;
    growthQueryPage_->FocusFirstEdit();
    searchPage_->ShowQuestionCount();
    SetFrameSize(kGrowthQuerySize.width, kGrowthQuerySize.height);
    OpenReliefPage();
}

void TFormBaby::suiTabSheet1Show(QObject *)
{
    SetFrameSize(kGrowthQuerySize.width, kGrowthQuerySize.height);
}

void TFormBaby::suiTabSheet2Show(QObject *)
{
    // Only the width changes: a 538-pixel-tall window reads as a 537 frame height and is set back
    // to 538.
    SetFrameSize(kReportWidth, FrameSize().height());
    reportPage_->Reset();
}

void TFormBaby::suiTabSheet3Show(QObject *)
{
    SetFrameSize(kNotesSize.width, kNotesSize.height);
}

void TFormBaby::suiTabSheet4Show(QObject *)
{
    SetFrameSize(kSearchSize.width, kSearchSize.height);
}

void TFormBaby::suiTabSheet5Show(QObject *)
{
    SetFrameSize(kHelpSize.width, kHelpSize.height);
}

void TFormBaby::suiTabSheet6Show(QObject *)
{
    SetFrameSize(kReliefSize.width, kReliefSize.height);
}

void TFormBaby::suiButton1Click(QObject *)
{
    suiPageControl1->ShowPage(suiTabSheet3);
}

int TFormBaby::QuestionExtent() const
{
    return searchPage_->QuestionExtent();
}

void TFormBaby::closeEvent(QCloseEvent *event)
{
    // Quitting the application's event loop ends the program even while the dialogs or the lookup
    // window are still open.
    event->accept();
    QCoreApplication::quit();
}

} // namespace app
