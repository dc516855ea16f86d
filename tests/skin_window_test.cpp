// The skinned window: title bar and border per style, its buttons, moving,
// resizing, maximizing and the modal show.
#include "platform/skin/frame_resize.h"
#include "platform/skin/skin.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::SkinStyle;
using platform::SkinWindow;

// Registering the enum lets SkinStyle serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(platform::SkinStyle)

namespace {

// A maximized window is compared against this area: the primary screen minus the space reserved by
// panels.
QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Buttons are found by object name, and the result is nullptr if none matches, which the callers
// check.
QAbstractButton *TitleButton(const SkinWindow &window, const char *name)
{
    return window.findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Sends a mouse event with an explicit global position, as a window manager
// less desktop delivers them while the button is held.
void SendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButtons held)
{
    // Move events report no changed button, while press and release report the left button; the
    // buttons still held are passed separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position is computed when the event is sent, from wherever the target is at that
    // moment.
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Drag(QWidget *target, const QPoint &from, const QPoint &by)
{
    SendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The widget may have moved; positions are relative to where it started.
    const QPoint globalFrom = target->mapToGlobal(from);
    // The target point is the starting global point plus the offset, mapped back through the
    // widget's current position.
    const QPoint to = target->mapFromGlobal(globalFrom + by);
    SendMouse(target, QEvent::MouseMove, to, Qt::LeftButton);
    // This is mapped again after the move, so if the window followed the mouse the release still
    // lands on the same global point.
    SendMouse(target, QEvent::MouseButtonRelease, target->mapFromGlobal(globalFrom + by), Qt::NoButton);
}

} // namespace

class SkinWindowTest : public QObject {
    Q_OBJECT
private slots:
    void titleButtonsSitFromTheRightEdgeInwards_data();
    void titleButtonsSitFromTheRightEdgeInwards();
    void clientAreaAndBorderPerStyle_data();
    void clientAreaAndBorderPerStyle();
    void closeButtonEmitsAndHides();
    void minimizeButtonRunsTheMinimizeAction();
    void maximizeToggles_data();
    void maximizeToggles();
    void doubleClickNeedsAMaximizeButton();
    void anotherSizeEndsMaximized();
    void titleBarDragMovesOnlyWhenNotMaximized();
    void edgeHitZones_data();
    void edgeHitZones();
    void edgeDragResizesWithinLimits_data();
    void edgeDragResizesWithinLimits();
    void showModalReturnsWhenHidden_data();
    void showModalReturnsWhenHidden();
    void centring();
};

void SkinWindowTest::titleButtonsSitFromTheRightEdgeInwards_data()
{
    QTest::addColumn<SkinStyle>("style");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("maximize");
    QTest::addColumn<bool>("close");
    QTest::newRow("main window") << SkinStyle::DeepBlue << true << true << true;
    QTest::newRow("dialog with all three") << SkinStyle::WinXP << true << true << true;
    QTest::newRow("dialog without maximize") << SkinStyle::WinXP << true << false << true;
    QTest::newRow("close only") << SkinStyle::DeepBlue << false << false << true;
}

void SkinWindowTest::titleButtonsSitFromTheRightEdgeInwards()
{
    QFETCH(SkinStyle, style);
    QFETCH(bool, minimize);
    QFETCH(bool, maximize);
    QFETCH(bool, close);
    SkinWindow window(style);
    window.resize(400, 300);
    window.SetTitleButtons(minimize, maximize, close);
    window.show();

    QAbstractButton *const buttons[] = {TitleButton(window, "CloseButton"), TitleButton(window, "MaximizeButton"),
                                        TitleButton(window, "MinimizeButton")};
    const bool wanted[] = {close, maximize, minimize};
    // The first visible button, the close button, must end left of the right resize margin; each
    // later visible button must end left of the one before it.
    int previousLeft = window.width() - SkinWindow::kResizeMargin;
    for (int i = 0; i < 3; ++i) {
        // All three buttons exist even when hidden; only their visibility follows SetTitleButtons.
        QVERIFY(buttons[i] != nullptr);
        QCOMPARE(buttons[i]->isVisible(), wanted[i]);
        // Hidden buttons are skipped, so the order is checked only among the visible ones and
        // previousLeft is not advanced.
        if (!wanted[i])
            continue;
        const QRect g = buttons[i]->geometry();
        QVERIFY2(g.right() < previousLeft, qPrintable(buttons[i]->objectName()));
        // Each button lies below the top resize margin and within the title bar's height.
        QVERIFY(g.top() >= SkinWindow::kResizeMargin && g.bottom() < SkinWindow::kTitleBarHeight);
        previousLeft = g.left();
    }
    // The control box is the main window's; dialogs show no icon.
    QAbstractButton *controlBox = TitleButton(window, "ControlBox");
    // A WinXP window may have no control box at all or a hidden one; only DeepBlue must show it.
    QCOMPARE(controlBox != nullptr && controlBox->isVisible(), style == SkinStyle::DeepBlue);
    if (controlBox != nullptr) {
        QSignalSpy closed(&window, &SkinWindow::closeButtonPressed);
        // Clicking the control box neither closes nor maximizes the window, and it does not emit
        // closeButtonPressed.
        QTest::mouseClick(controlBox, Qt::LeftButton);
        QVERIFY(window.isVisible());
        QVERIFY(!window.IsMaximized());
        QCOMPARE(closed.count(), 0);
    }
}

void SkinWindowTest::clientAreaAndBorderPerStyle_data()
{
    QTest::addColumn<SkinStyle>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("background");
    // The main window is one pixel wider than its frame on each side and one
    // pixel taller at the bottom; the title bar is its top edge.
    QTest::newRow("DeepBlue") << SkinStyle::DeepBlue << QSize(395, 538) << QRect(1, 32, 393, 505)
                              << QColor(0, 0, 0) << QColor(232, 232, 232);
    // The DeepBlue client is 395 − 2 = 393 wide and 538 − 32 − 1 = 505 tall. WinXP has 3-pixel
    // sides and bottom: 386 − 6 = 380 wide and 206 − 32 − 3 = 171 tall.
    QTest::newRow("WinXP") << SkinStyle::WinXP << QSize(386, 206) << QRect(3, 32, 380, 171)
                           << QColor(0, 44, 200) << QColor(239, 235, 222);
}

void SkinWindowTest::clientAreaAndBorderPerStyle()
{
    QFETCH(SkinStyle, style);
    QFETCH(QSize, size);
    QFETCH(QRect, client);
    QFETCH(QColor, border);
    QFETCH(QColor, background);
    SkinWindow window(style);
    window.resize(size);
    window.show();
    QCOMPARE(window.Client()->geometry(), client);

    const QImage picture = window.grab().toImage();
    const int mid = size.height() / 2;
    // Every column left of the client, and its mirror on the right, is checked at mid-height; for
    // WinXP that is x = 0–2 and 383–385.
    for (int x = 0; x < client.left(); ++x) {
        QCOMPARE(picture.pixelColor(x, mid), border);
        QCOMPARE(picture.pixelColor(size.width() - 1 - x, mid), border);
    }
    QCOMPARE(picture.pixelColor(size.width() / 2, size.height() - 1), border);
    // The client's first column already shows the background, so the border is exactly
    // client.left() pixels thick.
    QCOMPARE(picture.pixelColor(client.left(), mid), background);
    QCOMPARE(picture.pixelColor(client.center()), background);
    // The title bar is drawn, not left in the background colour.
    QVERIFY(picture.pixelColor(size.width() / 2, SkinWindow::kTitleBarHeight / 2) != background);
}

void SkinWindowTest::closeButtonEmitsAndHides()
{
    SkinWindow dialog(SkinStyle::WinXP);
    dialog.resize(386, 206);
    dialog.show();
    QSignalSpy pressed(&dialog, &SkinWindow::closeButtonPressed);
    QTest::mouseClick(TitleButton(dialog, "CloseButton"), Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    // The close button both emits closeButtonPressed and hides the window.
    QVERIFY(dialog.isHidden());
}

void SkinWindowTest::minimizeButtonRunsTheMinimizeAction()
{
    SkinWindow plain(SkinStyle::WinXP);
    plain.resize(300, 200);
    plain.show();
    QTest::mouseClick(TitleButton(plain, "MinimizeButton"), Qt::LeftButton);
    // Without an action the button minimizes the window; QTRY waits because the state changes
    // asynchronously.
    QTRY_VERIFY(plain.isMinimized());

    SkinWindow custom(SkinStyle::DeepBlue);
    custom.resize(300, 200);
    custom.show();
    int runs = 0;
    // Once an action is set, the button runs it once in place of minimizing the window.
    custom.SetMinimizeAction([&runs] { ++runs; });
    QTest::mouseClick(TitleButton(custom, "MinimizeButton"), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(!custom.isMinimized());
}

void SkinWindowTest::maximizeToggles_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("maximize button") << false;
    QTest::newRow("double-click on the title bar") << true;
}

void SkinWindowTest::maximizeToggles()
{
    QFETCH(bool, byDoubleClick);
    SkinWindow window(SkinStyle::DeepBlue);
    window.setGeometry(40, 50, 395, 538);
    window.show();
    const QRect normal = window.geometry();
    auto toggle = [&] {
        if (byDoubleClick)
            QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(120, 16));
        else
            QTest::mouseClick(TitleButton(window, "MaximizeButton"), Qt::LeftButton);
    };

    toggle();
    // IsMaximized is checked at once while the geometry is awaited, so the flag changes before the
    // window does.
    QVERIFY(window.IsMaximized());
    QTRY_COMPARE(window.geometry(), WorkArea());
    // When maximized, the 1-pixel sides and bottom stay around the client.
    QCOMPARE(window.Client()->geometry(), QRect(1, 32, window.width() - 2, window.height() - 33));
    toggle();
    QVERIFY(!window.IsMaximized());
    // Restoring returns to the geometry recorded before maximizing.
    QTRY_COMPARE(window.geometry(), normal);
}

void SkinWindowTest::doubleClickNeedsAMaximizeButton()
{
    SkinWindow dialog(SkinStyle::WinXP);
    dialog.SetTitleButtons(true, false, true);
    dialog.setGeometry(40, 50, 300, 200);
    dialog.show();
    // The dialog's maximize button is hidden, so a title-bar double-click must leave its geometry
    // unchanged.
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, QPoint(100, 16));
    QVERIFY(!dialog.IsMaximized());
    QCOMPARE(dialog.geometry(), QRect(40, 50, 300, 200));
}

void SkinWindowTest::anotherSizeEndsMaximized()
{
    SkinWindow window(SkinStyle::DeepBlue);
    window.setGeometry(40, 50, 395, 538);
    window.show();
    window.ToggleMaximized();
    QTRY_COMPARE(window.geometry(), WorkArea());
    QVERIFY(window.IsMaximized());
    window.resize(594, 538); // a page gives the window its size
    QTRY_COMPARE(window.size(), QSize(594, 538));
    QVERIFY(!window.IsMaximized());
    // A size other than the work area clears the maximized state, which brings the resize strips
    // back and lets a title-bar drag move the window again.
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("RightResizeStrip"))->isVisible());
    const QPoint before = window.pos();
    Drag(&window, QPoint(100, 16), QPoint(30, 20));
    QTRY_COMPARE(window.pos(), before + QPoint(30, 20));
}

void SkinWindowTest::titleBarDragMovesOnlyWhenNotMaximized()
{
    SkinWindow window(SkinStyle::DeepBlue);
    window.setGeometry(40, 50, 300, 200);
    window.show();
    Drag(&window, QPoint(100, 16), QPoint(30, 20));
    // The start (40, 50) plus the drag (30, 20) gives (70, 70).
    QTRY_COMPARE(window.pos(), QPoint(70, 70));

    // A twitch of the mouse while clicking is no move.
    Drag(&window, QPoint(100, 16), QPoint(2, 1));
    QCOMPARE(window.pos(), QPoint(70, 70));

    // Below the title bar a drag does nothing.
    Drag(&window, QPoint(100, 100), QPoint(30, 20));
    QCOMPARE(window.pos(), QPoint(70, 70));

    window.ToggleMaximized();
    QTRY_COMPARE(window.geometry(), WorkArea());
    Drag(&window, QPoint(100, 16), QPoint(30, 20));
    // Once maximized, dragging the title bar leaves the window filling the work area.
    QCOMPARE(window.geometry(), WorkArea());
    // And no edge takes the mouse while maximized.
    for (const char *strip : {"TopResizeStrip", "LeftResizeStrip", "RightResizeStrip", "BottomResizeStrip"})
        QVERIFY2(!window.findChild<QWidget *>(QString::fromLatin1(strip))->isVisible(), strip);
}

void SkinWindowTest::edgeHitZones_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("edges");
    // The flags are stored as plain ints so they fit an int data column and compare with the int
    // cast below.
    const int none = 0, left = Qt::LeftEdge, right = Qt::RightEdge, top = Qt::TopEdge, bottom = Qt::BottomEdge;
    // A 300 × 200 window, 5-pixel edges, corners 12 pixels along each side.
    QTest::newRow("inside") << QPoint(150, 100) << none;
    // The edge zone covers x = 0–4, so x = 5 is outside it; on the right the zone starts at 300 −
    // 5 = 295.
    QTest::newRow("just inside the left zone") << QPoint(5, 100) << none;
    QTest::newRow("left edge") << QPoint(0, 100) << left;
    QTest::newRow("left zone, innermost pixel") << QPoint(4, 100) << left;
    QTest::newRow("right edge") << QPoint(299, 100) << right;
    QTest::newRow("right zone, innermost pixel") << QPoint(295, 100) << right;
    QTest::newRow("just inside the right zone") << QPoint(294, 100) << none;
    QTest::newRow("top edge") << QPoint(150, 0) << top;
    QTest::newRow("bottom edge") << QPoint(150, 199) << bottom;
    QTest::newRow("top-left corner") << QPoint(0, 0) << (top | left);
    QTest::newRow("bottom-right corner") << QPoint(299, 199) << (bottom | right);
    // The corner zones reach 300 − 12 = 288 along the top, so x = 290 counts as a corner and x =
    // 280 only as top; likewise y = 190 ≥ 200 − 12 is a bottom-left corner.
    QTest::newRow("top-right along the top") << QPoint(290, 2) << (top | right);
    QTest::newRow("bottom-left along the side") << QPoint(2, 190) << (bottom | left);
    QTest::newRow("top, past the corner") << QPoint(280, 2) << top;
    // x = 300 lies past the last pixel, x = 299, so it gets no edge.
    QTest::newRow("outside") << QPoint(300, 100) << none;
}

void SkinWindowTest::edgeHitZones()
{
    QFETCH(QPoint, pos);
    QFETCH(int, edges);
    // The arguments are the point, the window size, the edge width of 5 and the corner length of
    // 12.
    QCOMPARE(int(platform::EdgesAt(pos, QSize(300, 200), 5, 12)), edges);
}

void SkinWindowTest::edgeDragResizesWithinLimits_data()
{
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("by");
    // The drag point is local to the strip. Dragging the right edge by (40, 9) adds 40 to the
    // width and ignores the vertical part.
    QTest::addColumn<QRect>("expected");
    // The window starts at 100, 100, 300 × 200; at least 125 × 50.
    QTest::newRow("right edge wider") << "RightResizeStrip" << QPoint(2, 80) << QPoint(40, 9)
                                      << QRect(100, 100, 340, 200);
    // Moving the left edge by −20 puts it at 80 and widens the window to 320, keeping the right
    // edge at 400.
    QTest::newRow("left edge keeps the right edge") << "LeftResizeStrip" << QPoint(2, 80) << QPoint(-20, 0)
                                                    << QRect(80, 100, 320, 200);
    // Near the right end of the bottom strip the drag acts as a corner and grows both the width
    // and the height.
    QTest::newRow("bottom-right corner") << "BottomResizeStrip" << QPoint(298, 2) << QPoint(10, 15)
                                         << QRect(100, 100, 310, 215);
    QTest::newRow("top-left corner") << "TopResizeStrip" << QPoint(1, 1) << QPoint(10, 10)
                                     << QRect(110, 110, 290, 190);
    // Dragging 250 pixels inward would leave a width of 50, so the width is clamped to the minimum
    // of 125.
    QTest::newRow("not below the minimum width") << "RightResizeStrip" << QPoint(2, 80) << QPoint(-250, 0)
                                                 << QRect(100, 100, 125, 200);
    // Dragging down 400 pixels clamps the height to 50, and the bottom stays at 300, so the top
    // lands at 250.
    QTest::newRow("minimum height from the top") << "TopResizeStrip" << QPoint(150, 1) << QPoint(0, 400)
                                                 << QRect(100, 250, 300, 50);
}

void SkinWindowTest::edgeDragResizesWithinLimits()
{
    QFETCH(QString, strip);
    QFETCH(QPoint, at);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);
    SkinWindow window(SkinStyle::WinXP);
    // The minimum is set before the geometry, so the drag rows can run into it.
    window.setMinimumSize(125, 50);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    QWidget *grip = window.findChild<QWidget *>(strip);
    // The strip must be visible, since the strips are hidden while the window is maximized.
    QVERIFY(grip != nullptr && grip->isVisible());
    Drag(grip, at, by);
    QTRY_COMPARE(window.geometry(), expected);
}

void SkinWindowTest::showModalReturnsWhenHidden_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hide from code") << "hide";
    QTest::newRow("close from code") << "close";
    QTest::newRow("title-bar close button") << "button";
}

void SkinWindowTest::showModalReturnsWhenHidden()
{
    QFETCH(QString, how);
    SkinWindow dialog(SkinStyle::WinXP);
    dialog.resize(386, 206);
    bool modalWhileShown = false;
    // A zero-delay timer fires only once ShowModal is processing events, so it sees the dialog
    // while it is shown and modal.
    QTimer::singleShot(0, &dialog, [&] {
        modalWhileShown = dialog.isVisible() && dialog.windowModality() == Qt::ApplicationModal;
        if (how == QLatin1String("hide"))
            dialog.hide();
        else if (how == QLatin1String("close"))
            dialog.close();
        else
            QTest::mouseClick(TitleButton(dialog, "CloseButton"), Qt::LeftButton);
    });
    // A guard in case ShowModal does not return: the test then fails instead of hanging.
    bool timedOut = false;
    QTimer::singleShot(5000, &dialog, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // ShowModal blocks here until the dialog is hidden by one of the three routes.
    dialog.ShowModal();
    QVERIFY(!timedOut);
    QVERIFY(modalWhileShown);
    QVERIFY(dialog.isHidden());
    // After returning, the dialog is no longer modal.
    QCOMPARE(dialog.windowModality(), Qt::NonModal);
}

void SkinWindowTest::centring()
{
    SkinWindow main(SkinStyle::DeepBlue);
    main.resize(395, 538);
    // The window is centred before it is shown; the one-pixel tolerance absorbs halving odd sizes
    // such as 395.
    main.CentreOnScreen();
    QVERIFY(qAbs(main.geometry().center().x() - WorkArea().center().x()) <= 1);
    QVERIFY(qAbs(main.geometry().center().y() - WorkArea().center().y()) <= 1);
    // The main window is moved away from the screen centre, so centring over it can be told apart
    // from centring on the screen.
    main.move(WorkArea().topLeft() + QPoint(10, 20));
    main.show();

    SkinWindow dialog(SkinStyle::WinXP);
    dialog.resize(200, 100);
    // The dialog is centred over the main window without being shown.
    dialog.CentreOver(&main);
    QVERIFY(qAbs(dialog.geometry().center().x() - main.geometry().center().x()) <= 1);
    QVERIFY(qAbs(dialog.geometry().center().y() - main.geometry().center().y()) <= 1);
}

QTEST_MAIN(SkinWindowTest)
#include "skin_window_test.moc"
