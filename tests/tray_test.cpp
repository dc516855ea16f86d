// The tray icon: hiding the application into the notification area and
// bringing it back, and an ordinary minimize where there is no such area.
#include "app/app_identity.h"
#include "platform/application.h"
#include "platform/skin/skin.h"
#include "platform/tray.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// A window that counts its showings, as the dialogs reset themselves on each.
class CountingDialog : public platform::SkinWindow {
public:
    // Counts each run of the show handler; the restore test expects one, from the fixture's
    // show(), so coming back from the tray must not run it again.
    CountingDialog() : platform::SkinWindow(platform::SkinStyle::WinXP)
    {
        SetShowHandler([this] { ++showings; });
    }
    int showings = 0;
};

// A main window with an edit, and a modeless dialog; both shown.
struct TrayFixture {
    platform::SkinWindow main{platform::SkinStyle::DeepBlue};
    CountingDialog dialog;
    // Never shown: restoring from the tray must leave it hidden, since only windows shown before
    // hiding come back.
    platform::SkinWindow hiddenDialog{platform::SkinStyle::WinXP};
    // Edits sit in the windows' client areas; two in main let the test see which one regains
    // focus.
    platform::SkinEdit *first = new platform::SkinEdit(main.Client());
    platform::SkinEdit *second = new platform::SkinEdit(main.Client());
    platform::SkinEdit *dialogEdit = new platform::SkinEdit(dialog.Client());
    // Built on main; the tests see MinimizeApplication hide main and the dialog together and a
    // double-click bring both back.
    platform::TrayIcon *tray = new platform::TrayIcon(&main);

    TrayFixture()
    {
        first->setGeometry(10, 10, 100, 21);
        second->setGeometry(10, 40, 100, 21);
        main.setGeometry(50, 50, 395, 538);
        dialog.setGeometry(100, 100, 200, 100);
        hiddenDialog.setGeometry(120, 120, 200, 100);
        // Main's minimize button goes through the tray, which hides into the notification area
        // when one is available and otherwise minimizes as usual.
        main.SetMinimizeAction([this] { tray->MinimizeApplication(); });
        main.show();
        dialog.show();
        main.activateWindow();
        // Focus goes to second rather than first, so a restore that merely gave focus to the first
        // edit would fail the check.
        second->setFocus();
    }
    // Signals are public in Qt, so the test emits activated itself in place of a click on a real
    // icon.
    void Activate(QSystemTrayIcon::ActivationReason reason) const { emit tray->Icon()->activated(reason); }
};

} // namespace

class TrayTest : public QObject {
    Q_OBJECT
private slots:
    void iconShowsTheApplicationIconWithoutMenuOrTooltip();
    void withoutNotificationAreaMinimizeIsOrdinary();
    void hidesOnlyWhereTheIconCanBringTheWindowBack_data();
    void hidesOnlyWhereTheIconCanBringTheWindowBack();
    void hidesIntoTheTrayAndComesBackOnDoubleClick_data();
    void hidesIntoTheTrayAndComesBackOnDoubleClick();
    void systemMinimizeAlsoHidesIntoTheTray();
    void singleClicksDoNothing_data();
    void singleClicksDoNothing();
    void doubleClickWithAnyButtonRestores_data();
    void doubleClickWithAnyButtonRestores();
};

void TrayTest::iconShowsTheApplicationIconWithoutMenuOrTooltip()
{
    // The cache keys match only when the tray's icon shares the data of the window icon set here,
    // before the fixture is built.
    QApplication::setWindowIcon(app::ApplicationIcon());
    TrayFixture f;
    const QSystemTrayIcon *icon = f.tray->Icon();
    QVERIFY(icon != nullptr);
    QCOMPARE(icon->icon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(icon->contextMenu() == nullptr);
    QVERIFY(icon->toolTip().isEmpty());
}

void TrayTest::withoutNotificationAreaMinimizeIsOrdinary()
{
    TrayFixture f;
    // Offscreen there is no notification area, as on many Linux desktops.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!f.tray->Available());
    // Clicks the skinned title bar's minimize button, found by object name, so the minimize action
    // set in the fixture runs.
    QTest::mouseClick(f.main.findChild<QWidget *>(QStringLiteral("MinimizeButton")), Qt::LeftButton);
    QTRY_VERIFY(f.main.isMinimized());
    QVERIFY(f.main.isVisible()); // still on the taskbar, so it can be brought back
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.tray->HiddenInTray());

    // Without a tray a double-click still takes main out of its minimized state.
    f.Activate(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!f.main.isMinimized());
}

void TrayTest::hidesOnlyWhereTheIconCanBringTheWindowBack_data()
{
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("iconVisible");
    QTest::addColumn<QRect>("iconGeometry");
    QTest::addColumn<bool>("canRestore");
    // TrayCanRestore needs all three: an area, a visible icon and a non-empty place; the second
    // row shows that an empty QRect alone is enough for false.
    QTest::newRow("icon in the area") << true << true << QRect(1800, 0, 22, 22) << true;
    QTest::newRow("icon shown through D-Bus: no place, no double-click")
        << true << true << QRect() << false;
    QTest::newRow("area present, icon not shown") << true << false << QRect(1800, 0, 22, 22) << false;
    QTest::newRow("no area") << false << false << QRect() << false;
}

void TrayTest::hidesOnlyWhereTheIconCanBringTheWindowBack()
{
    QFETCH(bool, trayAvailable);
    QFETCH(bool, iconVisible);
    QFETCH(QRect, iconGeometry);
    QFETCH(bool, canRestore);
    QCOMPARE(platform::TrayCanRestore(trayAvailable, iconVisible, iconGeometry), canRestore);
}

void TrayTest::hidesIntoTheTrayAndComesBackOnDoubleClick_data()
{
    QTest::addColumn<bool>("focusInDialog");
    QTest::newRow("focus in the main window") << false;
    QTest::newRow("focus in the modeless dialog") << true;
}

void TrayTest::hidesIntoTheTrayAndComesBackOnDoubleClick()
{
    QFETCH(bool, focusInDialog);
    TrayFixture f;
    // Forces the tray path on, as the offscreen platform has no notification area.
    f.tray->OverrideAvailability(true);
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    QWidget *focus = f.second;
    // The dialog is activated first because QApplication::focusWidget reports only the focus
    // inside the active window.
    if (focusInDialog) {
        focus = f.dialogEdit;
        f.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        focus->setFocus();
    }
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    f.tray->MinimizeApplication(); // as the main window's minimize button does
    QVERIFY(f.tray->HiddenInTray());
    QVERIFY(f.main.isHidden());
    // Hiding into the tray takes the modeless dialog along, not only main.
    QVERIFY(f.dialog.isHidden());

    f.Activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(!f.tray->HiddenInTray());
    QVERIFY(f.main.isVisible());
    QVERIFY(!f.main.isMinimized());
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.dialog.showings, 1); // coming back from the tray is no new showing
    QVERIFY(f.hiddenDialog.isHidden()); // only what was shown comes back
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

void TrayTest::systemMinimizeAlsoHidesIntoTheTray()
{
    TrayFixture f;
    f.tray->OverrideAvailability(true);
    f.main.showMinimized(); // as a click on the taskbar entry does
    QTRY_VERIFY(f.tray->HiddenInTray());
    QVERIFY(f.main.isHidden());
    QVERIFY(f.dialog.isHidden());
    f.Activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.main.isVisible());
    QVERIFY(!f.main.isMinimized());
    QVERIFY(f.dialog.isVisible());
}

void TrayTest::singleClicksDoNothing_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::newRow("left click") << QSystemTrayIcon::Trigger;
    QTest::newRow("right click") << QSystemTrayIcon::Context;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick;
}

void TrayTest::singleClicksDoNothing()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    TrayFixture f;
    f.tray->OverrideAvailability(true);
    f.tray->MinimizeApplication();
    // One activation only; pairs of activations are tried in doubleClickWithAnyButtonRestores.
    f.Activate(reason);
    QVERIFY(f.tray->HiddenInTray());
    QVERIFY(f.main.isHidden());
    QVERIFY(f.dialog.isHidden());
}

void TrayTest::doubleClickWithAnyButtonRestores_data()
{
    QTest::addColumn<QList<QSystemTrayIcon::ActivationReason>>("clicks");
    QTest::addColumn<bool>("restored");
    using R = QSystemTrayIcon::ActivationReason;
    // Pairs of activations: Trigger then DoubleClick, or two alike presses of the right or middle
    // button, restore; Context then MiddleClick differ in button and leave the windows hidden.
    QTest::newRow("left double-click") << QList<R>{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick} << true;
    QTest::newRow("right double-click") << QList<R>{QSystemTrayIcon::Context, QSystemTrayIcon::Context} << true;
    QTest::newRow("middle double-click") << QList<R>{QSystemTrayIcon::MiddleClick, QSystemTrayIcon::MiddleClick}
                                         << true;
    QTest::newRow("right then middle") << QList<R>{QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick} << false;
}

void TrayTest::doubleClickWithAnyButtonRestores()
{
    QFETCH(QList<QSystemTrayIcon::ActivationReason>, clicks);
    QFETCH(bool, restored);
    TrayFixture f;
    f.tray->OverrideAvailability(true);
    f.tray->MinimizeApplication();
    // Activations are fed one after another, so the tray must remember the previous one to see a
    // pair of the same button.
    for (QSystemTrayIcon::ActivationReason click : clicks)
        f.Activate(click);
    // Both the tray's state and main's visibility must agree with the expected outcome.
    QCOMPARE(!f.tray->HiddenInTray(), restored);
    QCOMPARE(f.main.isVisible(), restored);
}

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
