// The skinned controls: the tab control's layout and its pageShown signal,
// memo lines, borders, and the button's accelerator.
#include "platform/skin/skin.h"
#include "support/type_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using platform::SkinPageControl;

namespace {

// A skinned main window holding a page control with three pages.
struct PagesFixture {
    // The window is declared before pages so it is built first; pages gets window.Client() as its
    // Qt parent, so the window deletes it and the fixture never does.
    platform::SkinWindow window{platform::SkinStyle::DeepBlue};
    SkinPageControl *pages = nullptr;
    PagesFixture()
    {
        // 395 × 538 is the main window size that the DeepBlue rows in skin_window_test also use.
        window.resize(395, 538);
        window.setFont(platform::UiFont());
        pages = new SkinPageControl(window.Client());
        for (const char *caption : {"查询成长", "资料收集", "查询必知"})
            pages->addTab(new QWidget, QString::fromUtf8(caption));
        // Showing the window lays out the page control, which the geometry checks in
        // pageControlLayout depend on.
        window.show();
    }
    void ClickTab(int index) const
    {
        // Clicking the centre of the tab's own rectangle, in tab-bar coordinates, hits the wanted
        // tab whatever the caption widths are.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
    }
};

} // namespace

class SkinControlsTest : public QObject {
    Q_OBJECT
private slots:
    void pageControlLayout();
    void pageShownOncePerBringToFront_data();
    void pageShownOncePerBringToFront();
    void memoLines_data();
    void memoLines();
    void appendLine_data();
    void appendLine();
    void readOnlyMemoStaysSelectable();
    void borders_data();
    void borders();
    void buttonAccelerator();
};

void SkinControlsTest::pageControlLayout()
{
    PagesFixture f;
    // It fills the frame below the title bar.
    QCOMPARE(f.pages->geometry(), QRect(QPoint(0, 0), f.window.Client()->size()));
    const QRect tabRow = f.pages->tabBar()->geometry();
    // The row is offset by kFirstTabLeft, but the first tab starts at 0 inside the bar, so the
    // whole offset comes from the bar's position.
    QCOMPARE(tabRow.left(), SkinPageControl::kFirstTabLeft);
    QCOMPARE(tabRow.top(), 0);
    QCOMPARE(tabRow.height(), SkinPageControl::kTabRowHeight);
    QCOMPARE(f.pages->tabBar()->tabRect(0).left(), 0);
    // The page in front: inside the pane's 1-pixel border, below the tab row.
    const QWidget *page = f.pages->currentWidget();
    // One pixel is taken on each side and at the bottom, and the page starts at y = 22, so its
    // height is the control's height minus 22 + 1 = 23.
    QCOMPARE(QRect(page->mapTo(f.pages, QPoint(0, 0)), page->size()),
             QRect(1, 22, f.pages->width() - 2, f.pages->height() - 23));
    QCOMPARE(f.pages->currentWidget()->palette().color(QPalette::Window), QColor(232, 232, 232));
    // All six captions of the main window fit its narrowest width (frame 385).
    f.pages->addTab(new QWidget, QStringLiteral("科举助手"));
    f.pages->addTab(new QWidget, QStringLiteral("关注灾区"));
    f.pages->addTab(new QWidget, QStringLiteral("更多帮助"));
    // The DeepBlue client is the window width minus 2, so a window 387 wide leaves the 385-pixel
    // frame that the comment above names.
    f.window.resize(387, 538);
    const QTabBar *bar = f.pages->tabBar();
    // The layout follows the resize asynchronously, so QTRY waits; tab 5 is the sixth and last
    // caption.
    QTRY_VERIFY(bar->tabRect(5).right() < bar->width());
}

void SkinControlsTest::pageShownOncePerBringToFront_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("target");
    QTest::newRow("click another tab") << "click" << 2;
    QTest::newRow("click the tab in front") << "click" << 0;
    QTest::newRow("ShowPage of another page") << "show" << 1;
    QTest::newRow("ShowPage of the page in front") << "show" << 0;
}

void SkinControlsTest::pageShownOncePerBringToFront()
{
    QFETCH(QString, how);
    QFETCH(int, target);
    PagesFixture f;
    // The spy is attached after setup, so only emissions caused by the click or ShowPage below are
    // counted.
    QSignalSpy shown(f.pages, &SkinPageControl::pageShown);
    if (how == QLatin1String("click"))
        f.ClickTab(target);
    else
        f.pages->ShowPage(f.pages->widget(target));
    // The rows with target 0 bring forward the page already in front, and still exactly one
    // pageShown is expected.
    QCOMPARE(shown.count(), 1);
    // This is the first argument of the first emission, which carries the page index.
    QCOMPARE(shown.at(0).at(0).toInt(), target);
    QCOMPARE(f.pages->currentIndex(), target);
}

void SkinControlsTest::memoLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QStringList{} << QString();
    QTest::newRow("one line") << QStringList{"题目+答案"} << "题目+答案";
    // Lines are joined with CRLF, not a bare line feed.
    QTest::newRow("two lines") << QStringList{"a", "b"} << "a\r\nb";
    QTest::newRow("empty line between") << QStringList{"a", "", "b"} << "a\r\n\r\nb";
    // An empty last line yields a trailing CRLF pair, so the text keeps that empty line when it is
    // read back.
    QTest::newRow("empty last line") << QStringList{"a", ""} << "a\r\n\r\n";
}

void SkinControlsTest::memoLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    platform::SkinMemo memo;
    memo.SetLines(lines);
    // SetLines and Lines must round-trip the list exactly, empty lines included.
    QCOMPARE(memo.Lines(), lines);
    QCOMPARE(memo.Text(), text);
}

void SkinControlsTest::appendLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("after");
    // On an empty memo the appended line becomes the only line, with no empty line before it.
    QTest::newRow("empty memo") << QString() << QStringList{"new"};
    QTest::newRow("after a line") << "a" << QStringList{"a", "new"};
    // A trailing line break does not leave an empty line before the appended one.
    QTest::newRow("after a final line break") << "a\n" << QStringList{"a", "new"};
}

void SkinControlsTest::appendLine()
{
    QFETCH(QString, before);
    QFETCH(QStringList, after);
    platform::SkinMemo memo;
    memo.setPlainText(before);
    memo.AppendLine(QStringLiteral("new"));
    QCOMPARE(memo.Lines(), after);
}

void SkinControlsTest::readOnlyMemoStaysSelectable()
{
    platform::SkinMemo memo;
    memo.SetLines({QStringLiteral("由于某些宝宝"), QStringLiteral("second")});
    // The memo is made read-only only after the lines are set, so SetLines itself is not blocked.
    memo.setReadOnly(true);
    memo.show();
    memo.setFocus();
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    // The copied text uses plain line feeds, unlike Text(), which uses CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("由于某些宝宝\nsecond"));
    // A typed key must not change a read-only memo; the check below covers this key and the
    // committed text together.
    QTest::keyClick(&memo, Qt::Key_X);
    // Text committed by an input method cannot replace the selection either.
    CommitText(&memo, QStringLiteral("改"));
    QCOMPARE(memo.Lines(), QStringList({QStringLiteral("由于某些宝宝"), QStringLiteral("second")}));
}

void SkinControlsTest::borders_data()
{
    QTest::addColumn<bool>("memo");
    QTest::addColumn<QColor>("border");
    QTest::newRow("edit, default black") << false << QColor();
    QTest::newRow("edit, grey") << false << QColor(104, 104, 104);
    QTest::newRow("memo, default black") << true << QColor();
    QTest::newRow("memo, grey") << true << QColor(104, 104, 104);
}

void SkinControlsTest::borders()
{
    QFETCH(bool, memo);
    QFETCH(QColor, border);
    // Both widget types go into one owning pointer, so either is deleted when the test ends.
    std::unique_ptr<QWidget> box;
    if (memo) {
        auto *m = new platform::SkinMemo;
        // Rows with an invalid colour skip SetBorderColor, which leaves the default border in
        // place.
        if (border.isValid())
            m->SetBorderColor(border);
        box.reset(m);
    } else {
        auto *e = new platform::SkinEdit;
        if (border.isValid())
            e->SetBorderColor(border);
        box.reset(e);
    }
    box->resize(120, 40);
    box->show();
    const QColor expected = border.isValid() ? border : QColor(Qt::black);
    const QImage picture = box->grab().toImage();
    // On a 120 × 40 box, x = 0, x = 119 and y = 0 are the outer left, right and top pixels.
    QCOMPARE(picture.pixelColor(0, 20), expected);
    QCOMPARE(picture.pixelColor(119, 20), expected);
    QCOMPARE(picture.pixelColor(60, 0), expected);
    // The pixel just inside the left edge is white, so the border is exactly one pixel wide.
    QCOMPARE(picture.pixelColor(1, 20), QColor(Qt::white));
}

void SkinControlsTest::buttonAccelerator()
{
    platform::SkinWindow window(platform::SkinStyle::WinXP);
    window.resize(300, 120);
    // The ampersand marks Z as the accelerator, and the accessible name drops it.
    auto *button = new platform::SkinButton(QStringLiteral("开始查询 &Z"), window.Client());
    button->setGeometry(10, 10, 100, 25);
    QCOMPARE(button->accessibleName(), QStringLiteral("开始查询 Z"));
    window.show();
    // The window must be active for the Alt+Z shortcut to reach the button.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The key goes to the window, not the button, so the accelerator works without focus.
    QTest::keyClick(&window, Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1); // the button shows itself pressed briefly first

    // Enter on the focused button presses it, Enter elsewhere does not.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 2);
    QTest::keyClick(button, Qt::Key_Enter);
    QCOMPARE(clicked.count(), 3);
    // Shift+Return must not press the button, so the count stays at 3.
    QTest::keyClick(button, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(clicked.count(), 3);
}

QTEST_MAIN(SkinControlsTest)
#include "skin_controls_test.moc"
