// The main window as a container: pages, frame sizes, the show sequence.
#include "app/Frmbaby.h"
#include "app/app_windows.h"
#include "platform/db/query.h"
#include "platform/messages.h"
#include "platform/webview/webview.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/search/search_result_model.h"
#include "support/search_support.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The page indexes in tab order.
enum Page { Growth = 0, Report = 1, Notes = 2, Search = 3, Relief = 4, Help = 5 };

void ClickTab(TFormBaby &form, int index)
{
    QTabBar *bar = form.suiPageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The frame size a page asks for, cut to what the desktop's work area allows
// (the window is the frame plus 2 pixels across and 1 down).
QSize ExpectedFrame(int width, int height)
{
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    return QSize(qMin(width + 2, area.width()) - 2, qMin(height + 1, area.height()) - 1);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesInTabOrder();
    void firstPageSizesTheFrameAtCreation();
    void showSequenceOpensOnTheGrowthPage();
    void showSequenceResetsThePagesAndCountsTheBank();
    void failedCountEndsTheShowSequence();
    void pageSizes_data();
    void pageSizes();
    void clickingTheTabInFrontRunsItsShowHandlerAgain();
    void notesButtonBringsTheNotesPageForward();
    void sizeLimits();
    void dialogsAreCreatedHiddenOnTheMainWindowsConnection();
    void startMakesTheHiddenWindowsAfterTheFirstPaint();

private:
    // The windows' bank folder: empty, so their start-up finds no bank.
    QTemporaryDir noBank_;
    std::unique_ptr<platform::MessageRecorder> recorder_;
    std::unique_ptr<TFormBaby> form_;
};

void MainWindowTest::init()
{
    recorder_ = std::make_unique<platform::MessageRecorder>();
    form_ = std::make_unique<TFormBaby>(noBank_.path());
}

void MainWindowTest::cleanup()
{
    form_.reset();
    recorder_.reset();
}

void MainWindowTest::pagesInTabOrder()
{
    QCOMPARE(form_->Caption(), QStringLiteral("Orvalin 1.9"));
    const QStringList captions{QStringLiteral("查询成长"), QStringLiteral("资料收集"),
                               QStringLiteral("查询必知"), QStringLiteral("科举助手"),
                               QStringLiteral("关注灾区"), QStringLiteral("更多帮助")};
    const QStringList names{"suiTabSheet1", "suiTabSheet2", "suiTabSheet3",
                            "suiTabSheet4", "suiTabSheet6", "suiTabSheet5"};
    QCOMPARE(form_->suiPageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(form_->suiPageControl1->tabText(i), captions[i]);
        QCOMPARE(form_->suiPageControl1->widget(i)->objectName(), names[i]);
    }
}

void MainWindowTest::firstPageSizesTheFrameAtCreation()
{
    QCOMPARE(form_->suiPageControl1->currentIndex(), int(Growth));
    QCOMPARE(form_->FrameSize(), QSize(393, 537));
    QCOMPARE(form_->size(), QSize(395, 538));
}

void MainWindowTest::showSequenceOpensOnTheGrowthPage()
{
    // Disturb what the show sequence resets.
    form_->SetFrameSize(600, 400);
    form_->Thresholds = {};
    form_->ShowFirst();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    QCOMPARE(form_->suiPageControl1->currentIndex(), int(Growth));
    QCOMPARE(form_->Thresholds.first, 1.05);
    QCOMPARE(form_->Thresholds.second, 1.125);
    QCOMPARE(form_->Thresholds.third, 1.18);
    QCOMPARE(form_->Thresholds.fourth, 1.335);
    QCOMPARE(QApplication::focusWidget(), form_->EdtZZ);
    // Centred on the desktop with the size the sequence has just set.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((form_->frameGeometry().center() - centre).manhattanLength() <= 2);
}

void MainWindowTest::showSequenceResetsThePagesAndCountsTheBank()
{
    const searchtest::TempBank bank({{QStringLiteral("一年中白天最长的是哪一天？"), QStringLiteral("夏至")},
                                     {QStringLiteral("水的化学式是什么？T"), QStringLiteral("H2O")}});
    bank.Open(*form_->ADOConnection1);
    form_->suiComboBox1->setCurrentIndex(3);
    for (QLineEdit *edit : {static_cast<QLineEdit *>(form_->EdtZZ), static_cast<QLineEdit *>(form_->EdtGongji),
                            static_cast<QLineEdit *>(form_->EdtLiliang), static_cast<QLineEdit *>(form_->EdtRank)})
        edit->setText(QStringLiteral("12"));
    form_->EdtFound->setText(QStringLiteral("没有这样的题目"));
    QVERIFY(form_->LabQ->isVisibleTo(form_->suiTabSheet4));
    form_->SetFrameSize(600, 400);
    recorder_->clear();

    form_->ShowFirst();

    QCOMPARE(recorder_->shown(), QStringList());
    QCOMPARE(form_->suiComboBox1->currentIndex(), 0);
    QVERIFY(form_->EdtZZ->text().isEmpty() && form_->EdtGongji->text().isEmpty()
            && form_->EdtLiliang->text().isEmpty() && form_->EdtRank->text().isEmpty());
    QVERIFY(form_->EdtFound->text().isEmpty());
    QVERIFY(!form_->LabQ->isVisibleTo(form_->suiTabSheet4));
    QCOMPARE(form_->QuestionLines->rowCount(), 0);
    QCOMPARE(form_->AnswerLines->rowCount(), 0);
    QCOMPARE(form_->LabNum->text(), QStringLiteral("目前该题库中存有题目：2条"));
    QCOMPARE(form_->FrameSize(), QSize(393, 537));
    QCOMPARE(form_->CppWebBrowser1->Requests().size(), 1);
}

void MainWindowTest::failedCountEndsTheShowSequence()
{
    // No bank in the window's folder: the preparation has already failed
    // with its one error box; the count shows no second box for the same
    // failure, and the rest of the sequence runs.
    QCOMPARE(recorder_->errorBoxes().size(), 1);
    form_->SetFrameSize(600, 400);
    form_->ShowFirst();
    QCOMPARE(recorder_->errorBoxes().size(), 1);
    QCOMPARE(form_->LabNum->text(), QStringLiteral("LabNum"));
    QCOMPARE(form_->FrameSize(), QSize(393, 537));
    QCOMPARE(form_->CppWebBrowser1->Requests().size(), 1);
    // The steps before the count did run.
    QCOMPARE(form_->Thresholds.fourth, 1.335);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->EdtZZ);
}

void MainWindowTest::pageSizes_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("growth") << int(Search) << int(Growth) << ExpectedFrame(393, 537);
    QTest::newRow("notes") << int(Search) << int(Notes) << ExpectedFrame(393, 537);
    QTest::newRow("search") << int(Growth) << int(Search) << ExpectedFrame(592, 537);
    QTest::newRow("relief") << int(Growth) << int(Relief) << ExpectedFrame(931, 709);
    QTest::newRow("help") << int(Relief) << int(Help) << ExpectedFrame(393, 537);
    QTest::newRow("report after relief keeps the height")
        << int(Relief) << int(Report) << QSize(385, ExpectedFrame(931, 709).height());
    QTest::newRow("report after search") << int(Search) << int(Report) << QSize(385, 537);
}

void MainWindowTest::pageSizes()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QSize, frame);
    form_->show();
    ClickTab(*form_, from);
    QCOMPARE(form_->suiPageControl1->currentIndex(), from);
    const QPoint topLeft = form_->pos();
    ClickTab(*form_, to);
    QCOMPARE(form_->suiPageControl1->currentIndex(), to);
    QCOMPARE(form_->FrameSize(), frame);
    QCOMPARE(form_->pos(), topLeft); // setting a size keeps the top-left corner
}

void MainWindowTest::clickingTheTabInFrontRunsItsShowHandlerAgain()
{
    form_->show();
    ClickTab(*form_, Search);
    form_->SetFrameSize(500, 300); // as if the user had resized the window
    ClickTab(*form_, Search);
    QCOMPARE(form_->FrameSize(), QSize(592, 537));
    ClickTab(*form_, Search);
    QCOMPARE(form_->FrameSize(), QSize(592, 537));
}

void MainWindowTest::notesButtonBringsTheNotesPageForward()
{
    form_->show();
    ClickTab(*form_, Search);
    form_->suiButton1Click(form_->suiButton1);
    QCOMPARE(form_->suiPageControl1->currentWidget(), form_->suiTabSheet3);
    QCOMPARE(form_->FrameSize(), QSize(393, 537));
}

void MainWindowTest::sizeLimits()
{
    QCOMPARE(form_->minimumSize(), QSize(125, 50));
    form_->show();
    ClickTab(*form_, Relief);
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(form_->width() <= area.width());
    QVERIFY(form_->height() <= area.height());
}

void MainWindowTest::dialogsAreCreatedHiddenOnTheMainWindowsConnection()
{
    AppWindows windows;
    CreateWindows(windows, noBank_.path());
    const platform::db::Connection *shared = windows.FormBaby->ADOConnection1.get();
    QCOMPARE(&windows.FormBaby->ADOTemp->GetConnection(), shared);
    QCOMPARE(&windows.FormAdd->ADOQuestion->GetConnection(), shared);
    QCOMPARE(&windows.FormDao->ADOTemp->GetConnection(), shared);
    QCOMPARE(&windows.FormBoli->ADOTemp->GetConnection(), shared);
    QVERIFY(windows.FormAdd->isHidden());
    QVERIFY(windows.FormDao->isHidden());
    QVERIFY(windows.FormBoli->isHidden());
}

QTEST_MAIN(MainWindowTest)
// A start shows the main window first; the dialogs and 速查, which nobody
// sees first, are made once its first paint is on the screen, wired as the
// windows made in one step are. The recognition model, large and only needed
// for reading the screen, is not loaded by any of it.
void MainWindowTest::startMakesTheHiddenWindowsAfterTheFirstPaint()
{
    AppWindows windows;
    ShowAtStart(windows, {noBank_.path(), questionbank::BankPlace::kProgramFolder});
    QVERIFY(windows.FormBaby->isVisible());
    QVERIFY(windows.FormAdd == nullptr);
    QVERIFY(windows.FormLookup == nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(windows.FormBaby.get()));
    QTRY_VERIFY(windows.FormLookup != nullptr);
    const platform::db::Connection *shared = windows.FormBaby->ADOConnection1.get();
    QCOMPARE(&windows.FormAdd->ADOQuestion->GetConnection(), shared);
    QCOMPARE(&windows.FormBoli->ADOTemp->GetConnection(), shared);
    QVERIFY(windows.FormAdd->isHidden());
    QVERIFY(!windows.FormLookup->isVisible());
    QVERIFY(windows.ShowQuickLookup);
    // Made once: a later request (a second launch) finds them as they are.
    const TFormAdd *formAdd = windows.FormAdd.get();
    CreateOtherWindows(windows, {noBank_.path(), questionbank::BankPlace::kProgramFolder});
    QCOMPARE(windows.FormAdd.get(), formAdd);

    QTest::qWait(200);
    if (const questionbank::ScreenReader *reader = windows.ScreenReading->Reader(); reader != nullptr) {
        QVERIFY(!reader->ModelRequested());
        QVERIFY(!reader->ModelReady());
    }
}

#include "main_window_test.moc"
