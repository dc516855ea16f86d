#include "app/Frmbaby.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/tray.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/bank_care/result_editing.h"
#include "version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

namespace {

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

    ADOConnection1 = std::make_unique<platform::db::Connection>();
    ADOTemp = std::make_unique<platform::db::Query>(*ADOConnection1);

    suiPageControl1 = new platform::SkinPageControl(Client());
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    auto addPage = [this](QWidget *&page, const char *name, const QString &caption) {
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        page->setAutoFillBackground(true);
        suiPageControl1->addTab(page, caption);
    };
    // Tab order; note suiTabSheet6 is the fifth tab and suiTabSheet5 the sixth.
    addPage(suiTabSheet1, "suiTabSheet1", QStringLiteral("查询成长"));
    addPage(suiTabSheet2, "suiTabSheet2", QStringLiteral("资料收集"));
    addPage(suiTabSheet3, "suiTabSheet3", QStringLiteral("查询必知"));
    addPage(suiTabSheet4, "suiTabSheet4", QStringLiteral("科举助手"));
    addPage(suiTabSheet6, "suiTabSheet6", QStringLiteral("关注灾区"));
    addPage(suiTabSheet5, "suiTabSheet5", QStringLiteral("更多帮助"));

    BuildGrowthQueryPage();
    BuildReportPage();
    BuildNotesPage();
    BuildSearchPage();
    BuildReliefPage();
    BuildHelpPage();

    TrayIcon1 = new platform::TrayIcon(this);
    SetMinimizeAction([this] { TrayIcon1->MinimizeApplication(); });

    connect(suiPageControl1, &platform::SkinPageControl::pageShown, this,
            [this](int index) { RunPageShowHandler(index); });

    // The first page is in front from creation on, and gives the frame its size.
    suiPageControl1->setCurrentWidget(suiTabSheet1);
    platform::RunGuarded([this] { suiTabSheet1Show(suiTabSheet1); });

    // All components exist: prepare and open the question bank.
    platform::RunGuarded([this] { FormCreate(this); });
}

TFormBaby::~TFormBaby() = default;

void TFormBaby::SetDialogs(TFormAdd *formAdd, TFormBoli *formBoli)
{
    FormAdd = formAdd;
    FormBoli = formBoli;
    ResultEdit->SetEditForm(FormAdd);
    // Every save and import (the import dialog reports through this one).
    if (FormAdd != nullptr)
        connect(FormAdd, &TFormAdd::QuestionsChanged, this,
                [this] { platform::RunGuarded([this] { RefreshQuestionCount(); }); });
}

void TFormBaby::SetLookupWindow(LookupWindow *formLookup)
{
    FormLookup = formLookup;
    // Its corrections, deletions, undos and merges: the page's lists show
    // the bank as it is now, and so does the count.
    if (FormLookup != nullptr)
        connect(FormLookup, &LookupWindow::QuestionsChanged, this, [this] {
            platform::RunGuarded([this] {
                EdtFoundChange(EdtFound);
                RefreshQuestionCount();
            });
        });
}

void TFormBaby::ShowFirst()
{
    platform::RunGuarded([this] { FormShow(this); });
    CentreOnScreen();
    show();
    activateWindow();
}

void TFormBaby::BringToFront()
{
    TrayIcon1->RestoreApplication();
    if (QWidget *modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void TFormBaby::SetFrameSize(int width, int height)
{
    QSize size(width + 2, height + 1);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    setMaximumSize(screen() != nullptr ? screen()->availableGeometry().size()
                                       : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const QPoint topLeft = pos();
    resize(size);
    move(topLeft);
}

QSize TFormBaby::FrameSize() const
{
    return QSize(width() - 2, height() - 1);
}

void TFormBaby::RunPageShowHandler(int index)
{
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
    ResetGrowthQueryPage();
    ResetSearchPage();
    Thresholds = growth::kStandardThresholds;
    EdtZZ->setFocus();
    ShowQuestionCount();
    SetFrameSize(kGrowthQuerySize.width, kGrowthQuerySize.height);
    OpenReliefPage();
}

void TFormBaby::suiTabSheet1Show(QObject *)
{
    SetFrameSize(kGrowthQuerySize.width, kGrowthQuerySize.height);
}

void TFormBaby::suiTabSheet2Show(QObject *)
{
    SetFrameSize(kReportWidth, FrameSize().height());
    ResetReportPage();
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

void TFormBaby::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}
