// The program's windows under a real window manager (openbox on a virtual X
// display, started by run_under_openbox.sh): the answer bubble over a focused
// full-screen game while the game keeps the keyboard; the forms and boxes
// opened from the pinned 速查 and from the main window above the window they
// came from, centred on it; 速查 back where it was left after Esc and the
// hotkey and after a new start. Stacking is read from the X server
// (_NET_CLIENT_LIST_STACKING, the root's children), places from the frames.
#include "app/app_windows.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/quick_lookup/answer_bubble.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "support/search_support.h"
#include "support/when_shown.h"
#include "window_manager/x11_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using questionbank::QuestionRow;

namespace {

const QList<QuestionRow> kRows = {
    {"唐朝的开国皇帝是谁？", "李渊"},
    {"宋朝的开国皇帝是谁？", "赵匡胤"},
};

// A stand-in for the game: a plain window, full-screen and focused.
class Game : public QWidget {
public:
    Game()
    {
        setWindowTitle(QStringLiteral("Vexa"));
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x30));
        setPalette(palette);
    }
};

// The program's windows on a bank of kRows with settings of their own.
struct Program {
    QTemporaryDir dir;
    searchtest::TempBank bank{kRows};
    AppWindows windows;
    LookupWindow *lookup = nullptr;

    explicit Program(const QString &settingsFile = QString())
    {
        windows.Settings = std::make_unique<QSettings>(
            settingsFile.isEmpty() ? dir.filePath("settings.ini") : settingsFile, QSettings::IniFormat);
        CreateWindows(windows, bank.Folder());
        lookup = windows.FormLookup.get();
    }
};

// Long enough for a loaded machine to map a window.
constexpr int kWait = 20000;

bool Near(const QPoint &a, const QPoint &b, int slack)
{
    return (a - b).manhattanLength() <= slack;
}

// Runs `check` on the modal message box once it is up, then closes it with
// its last button.
void WhenBoxShown(std::function<void(QMessageBox *)> check)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        check(box);
        box->buttons().last()->click();
    });
    poll->start();
}

} // namespace

class WindowStackingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bubbleOverAFocusedFullScreenGame();
    void formsAboveThePinnedLookup();
    void formsAboveTheMainWindow();
    void placeKeptOverHideShowAndANewStart();
};

void WindowStackingTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager (run by run_under_openbox.sh)");
    QVERIFY2(x11::WaitForWindowManager(), "no window manager announced itself");
}

void WindowStackingTest::bubbleOverAFocusedFullScreenGame()
{
    Program program;
    LookupWindow *lookup = program.lookup;
    lookup->ShowForTyping(); // pinned by default
    QVERIFY(QTest::qWaitForWindowExposed(lookup, kWait));

    Game game;
    game.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&game, kWait));
    const x11::Window gameWindow = x11::WindowOf(&game);
    x11::Activate(gameWindow);
    QTRY_COMPARE(x11::ActiveWindow(), gameWindow);
    QTRY_COMPARE(x11::FrameGeometry(gameWindow), QRect(0, 0, 1280, 800));
    // The premise: a focused full-screen window stands above the pinned 速查.
    QTRY_VERIFY(x11::StandsAbove(gameWindow, x11::WindowOf(lookup)));
    QTRY_VERIFY(QApplication::activeWindow() == nullptr || QApplication::activeWindow() == &game);

    // The game is a window of this test program: as far as 速查 is concerned
    // it is another program's when none of 速查's windows is active.
    QApplication::setActiveWindow(nullptr);
    lookup->LookUpFound({"唐朝的开国皇帝是谁？A.李世民 B.杨坚 C.李渊 D.赵匡胤", {}, QRect(200, 300, 400, 80)});
    questionbank::AnswerBubble *bubble = lookup->Bubble();
    QVERIFY(bubble->isVisible());
    const x11::Window bubbleWindow = x11::WindowOf(bubble);
    QTRY_VERIFY(x11::IsViewable(bubbleWindow));
    QVERIFY(x11::IsOverrideRedirect(bubbleWindow));
    QTRY_VERIFY(x11::StandsAbove(bubbleWindow, gameWindow));
    // The game keeps the keyboard and stays full-screen.
    QTest::qWait(200);
    QCOMPARE(x11::ActiveWindow(), gameWindow);
    QCOMPARE(x11::FocusTopLevel(), x11::TopLevelOf(gameWindow));
    QCOMPARE(x11::FrameGeometry(gameWindow), QRect(0, 0, 1280, 800));
    QVERIFY(x11::StandsAbove(bubbleWindow, gameWindow));
    // Below the region read.
    const QRect frame = x11::FrameGeometry(bubbleWindow);
    QCOMPARE(frame.left(), 200);
    QVERIFY(frame.top() >= 380);
}

void WindowStackingTest::formsAboveThePinnedLookup()
{
    Program program;
    LookupWindow *lookup = program.lookup;
    lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(lookup, kWait));
    QVERIFY(lookup->windowFlags() & Qt::WindowStaysOnTopHint);
    x11::MoveFrame(x11::WindowOf(lookup), QPoint(500, 250));
    QTRY_COMPARE(x11::FrameGeometry(x11::WindowOf(lookup)).topLeft(), QPoint(500, 250));
    QTRY_COMPARE(lookup->frameGeometry().topLeft(), QPoint(500, 250)); // the program has heard of it
    lookup->LookUpText("开国皇帝");
    QCOMPARE(lookup->Results->rowCount(), 2);
    const x11::Window lookupWindow = x11::WindowOf(lookup);

    // 修改题目: above 速查, centred on it, the focus in the answer box.
    TFormAdd *form = program.windows.FormAdd.get();
    bool above = false;
    QPoint formCentre, lookupCentre;
    QWidget *focus = nullptr;
    WhenShown(form, [&] {
        // Checked in a function of its own: a failed check returns from it,
        // and the form is closed all the same.
        [&] {
            const x11::Window formWindow = x11::WindowOf(form);
            QTRY_VERIFY(x11::IsViewable(formWindow));
            QTRY_VERIFY2(x11::ClientStacking().indexOf(formWindow) > x11::ClientStacking().indexOf(lookupWindow),
                         qPrintable(x11::Describe()));
            above = x11::StandsAbove(formWindow, lookupWindow);
            QTRY_VERIFY(QApplication::focusWidget() == form->EdtA);
            focus = QApplication::focusWidget();
            formCentre = x11::FrameGeometry(formWindow).center();
            lookupCentre = x11::FrameGeometry(lookupWindow).center();
        }();
        form->EscapePress(); // nothing changed: closes without asking
    });
    lookup->ResultEdit->EditLine(0);
    QVERIFY(above);
    QCOMPARE(focus, form->EdtA);
    QVERIFY2(Near(formCentre, lookupCentre, 4), qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                               .arg(formCentre.x()).arg(formCentre.y())
                                                               .arg(lookupCentre.x()).arg(lookupCentre.y())));

    // The box asking before a delete: above 速查 and centred on it too.
    bool boxAbove = false;
    QPoint boxCentre;
    WhenBoxShown([&](QMessageBox *box) {
        const x11::Window boxWindow = x11::WindowOf(box);
        QTRY_VERIFY(x11::IsViewable(boxWindow));
        QTRY_VERIFY2(x11::StandsAbove(boxWindow, lookupWindow), qPrintable(x11::Describe()));
        boxAbove = x11::ClientStacking().indexOf(boxWindow) > x11::ClientStacking().indexOf(lookupWindow);
        boxCentre = x11::FrameGeometry(boxWindow).center();
    });
    lookup->ResultEdit->DeleteLine(0); // answered with "取消"
    QVERIFY(boxAbove);
    QVERIFY2(Near(boxCentre, lookupCentre, 4), qPrintable(QStringLiteral("%1,%2").arg(boxCentre.x()).arg(boxCentre.y())));
    QCOMPARE(lookup->Results->rowCount(), 2);
}

void WindowStackingTest::formsAboveTheMainWindow()
{
    Program program;
    TFormBaby *main = program.windows.FormBaby.get();
    // Pinned above the others: its forms still come above it.
    main->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main, kWait));
    const x11::Window mainWindow = x11::WindowOf(main);
    // Where the import dialog, larger than the add form, fits centred on it.
    x11::MoveFrame(mainWindow, QPoint(400, 120));
    QTRY_COMPARE(x11::FrameGeometry(mainWindow).topLeft(), QPoint(400, 120));
    QTRY_COMPARE(main->frameGeometry().topLeft(), QPoint(400, 120));

    TFormAdd *add = program.windows.FormAdd.get();
    TFormDao *import = program.windows.FormDao.get();
    bool addAbove = false, importAbove = false;
    QPoint addCentre, mainCentre, importCentre, addCentreForImport;
    WhenShown(import, [&] {
        [&] {
            const x11::Window importWindow = x11::WindowOf(import);
            QTRY_VERIFY(x11::IsViewable(importWindow));
            QTRY_VERIFY2(x11::StandsAbove(importWindow, x11::WindowOf(add)), qPrintable(x11::Describe()));
            importAbove = x11::StandsAbove(importWindow, mainWindow);
            importCentre = x11::FrameGeometry(importWindow).center();
            addCentreForImport = x11::FrameGeometry(x11::WindowOf(add)).center();
        }();
        import->close();
    });
    WhenShown(add, [&] {
        [&] {
            const x11::Window addWindow = x11::WindowOf(add);
            QTRY_VERIFY(x11::IsViewable(addWindow));
            QTRY_VERIFY2(x11::StandsAbove(addWindow, mainWindow), qPrintable(x11::Describe()));
            // Placed, and the program has heard where.
            QTRY_COMPARE(add->frameGeometry(), x11::FrameGeometry(addWindow));
            addAbove = true;
            addCentre = x11::FrameGeometry(addWindow).center();
            mainCentre = x11::FrameGeometry(mainWindow).center();
            add->suiButton4->click(); // 批量导入, modal over the add form
        }();
        add->close();
    });
    main->BtnAdd->click();
    QVERIFY(addAbove);
    QVERIFY(importAbove);
    QVERIFY2(Near(addCentre, mainCentre, 4), qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                            .arg(addCentre.x()).arg(addCentre.y())
                                                            .arg(mainCentre.x()).arg(mainCentre.y())));
    QVERIFY2(Near(importCentre, addCentreForImport, 4), qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                                       .arg(importCentre.x()).arg(importCentre.y())
                                                                       .arg(addCentreForImport.x())
                                                                       .arg(addCentreForImport.y())));
}

void WindowStackingTest::placeKeptOverHideShowAndANewStart()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.ini");
    const QPoint left(333, 222);
    {
        Program program(settings);
        LookupWindow *lookup = program.lookup;
        lookup->ShowForTyping();
        QVERIFY(QTest::qWaitForWindowExposed(lookup, kWait));
        const x11::Window window = x11::WindowOf(lookup);
        // The player puts it somewhere.
        x11::MoveFrame(window, left);
        QTRY_COMPARE(x11::FrameGeometry(window).topLeft(), left);
        QTRY_COMPARE(QSettings(settings, QSettings::IniFormat).value("lookup/framePlace").toPoint(), left);

        // Esc, then the hotkey pressed on the keyboard: shown, hidden, shown.
        QTest::keyClick(lookup->SearchBox, Qt::Key_Escape);
        QTRY_VERIFY(!x11::IsViewable(window));
        QVERIFY(x11::PressKeys("ctrl+alt+f"));
        QTRY_VERIFY(x11::IsViewable(window));
        QTRY_COMPARE(x11::FrameGeometry(window).topLeft(), left);
        QTRY_COMPARE(x11::ActiveWindow(), window);
        QVERIFY(x11::PressKeys("ctrl+alt+f"));
        QTRY_VERIFY(!x11::IsViewable(window));
        QVERIFY(x11::PressKeys("ctrl+alt+f"));
        QTRY_VERIFY(x11::IsViewable(window));
        QTest::qWait(300); // nothing moves it afterwards
        QCOMPARE(x11::FrameGeometry(window).topLeft(), left);
    }
    // A new start on the same settings, several times over.
    for (int start = 0; start < 3; ++start) {
        Program program(settings);
        program.lookup->ShowForTyping();
        QVERIFY(QTest::qWaitForWindowExposed(program.lookup, kWait));
        const x11::Window window = x11::WindowOf(program.lookup);
        QTRY_VERIFY(x11::IsViewable(window));
        QTest::qWait(300);
        QCOMPARE(x11::FrameGeometry(window).topLeft(), left);
        program.lookup->hide();
    }
    QCOMPARE(QSettings(settings, QSettings::IniFormat).value("lookup/framePlace").toPoint(), left);
}

QTEST_MAIN(WindowStackingTest)
#include "window_stacking_test.moc"
