// The link label's look, hover colours and click, and the picture button.
#include "app/app_identity.h"
#include "platform/skin/skin.h"
#include "platform/url_label.h"

#include <QEnterEvent>
#include <QTest>

using platform::UrlLabel;

namespace {

// Every open in these tests happens while a UrlOpenRecorder lives, which records the URL it is
// given.
const QString kAddress = QStringLiteral("https://orvalin.example.cn/test/");

// QLabel paints its text in the WindowText role, so the palette tells the link's colour.
QColor TextColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// Sends a synchronous enter event at (2,2), with window and global points mapped from it, so the
// hover colour changes without a real cursor.
void Enter(QWidget *widget)
{
    const QPointF inside(2, 2);
    QEnterEvent event(inside, widget->mapTo(widget->window(), inside),
                      widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

// Leave events carry no position, so a plain QEvent suffices.
void Leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class UrlLabelTest : public QObject {
    Q_OBJECT

private slots:
    void showsItsAddressAsALink();
    void turnsRedWhileTheMouseIsOver();
    void clickHandsTheAddressToTheDesktop_data();
    void clickHandsTheAddressToTheDesktop();
    void recordersNest();
    void imageButtonDrawsItsLogoAtItsSize();
};

void UrlLabelTest::showsItsAddressAsALink()
{
    UrlLabel link(kAddress);
    QCOMPARE(link.text(), kAddress);
    QCOMPARE(link.Address(), kAddress);
    QCOMPARE(link.textFormat(), Qt::PlainText);
    QVERIFY(link.font().underline());
    QCOMPARE(link.font().pixelSize(), 11);
    QCOMPARE(TextColor(&link), platform::colors::Blue);
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
}

void UrlLabelTest::turnsRedWhileTheMouseIsOver()
{
    QWidget window;
    auto *link = new UrlLabel(kAddress, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    Enter(link);
    QCOMPARE(TextColor(link), platform::colors::Red);
    QVERIFY(link->font().underline());
    Leave(link);
    QCOMPARE(TextColor(link), platform::colors::Blue);
    // Again, so the colour really follows the mouse rather than flipping once.
    Enter(link);
    QCOMPARE(TextColor(link), platform::colors::Red);
    Leave(link);
    QCOMPARE(TextColor(link), platform::colors::Blue);

    // The colour shows on screen, not just in the palette.
    Enter(link);
    // Each state is grabbed right after its event, so the image shows what the label paints in
    // that state.
    const QImage hovered = link->grab().toImage();
    Leave(link);
    const QImage normal = link->grab().toImage();
    auto hasPixel = [](const QImage &image, auto predicate) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (predicate(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // Strict thresholds: a pixel counts as red only with red above 200 and green and blue under
    // 80, so an edge blended from text and background counts as neither.
    auto reddish = [](const QColor &c) { return c.red() > 200 && c.blue() < 80 && c.green() < 80; };
    auto bluish = [](const QColor &c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    QVERIFY(hasPixel(hovered, reddish));
    // Each image must also lack the other colour, so a paint left over from the previous state
    // fails.
    QVERIFY(!hasPixel(hovered, bluish));
    QVERIFY(hasPixel(normal, bluish));
    QVERIFY(!hasPixel(normal, reddish));
}

void UrlLabelTest::clickHandsTheAddressToTheDesktop_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<bool>("opens");

    // Only a left press and release both inside the label opens; a right click or a release
    // outside does not.
    QTest::newRow("left click") << Qt::LeftButton << false << true;
    QTest::newRow("right click") << Qt::RightButton << false << false;
    QTest::newRow("left press, released outside") << Qt::LeftButton << true << false;
}

void UrlLabelTest::clickHandsTheAddressToTheDesktop()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releaseOutside);
    QFETCH(bool, opens);

    QWidget window;
    window.resize(400, 100);
    auto *link = new UrlLabel(kAddress, &window);
    // A height of 13 puts the release at (4,60) well outside the label, while (4,4) lies inside.
    link->setGeometry(10, 10, link->sizeHint().width(), 13);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Created before the press, so any open the click causes is recorded.
    platform::UrlOpenRecorder opened;
    QTest::mousePress(link, button, {}, QPoint(4, 4));
    // releaseOutside moves only the release point; the press is always at (4,4).
    QTest::mouseRelease(link, button, {}, releaseOutside ? QPoint(4, 60) : QPoint(4, 4));
    if (opens)
        QCOMPARE(opened.opened(), QList<QUrl>{QUrl(kAddress)});
    else
        QVERIFY(opened.opened().isEmpty());
}

void UrlLabelTest::recordersNest()
{
    // While the inner recorder lives it takes the open; once it ends, the outer one records only
    // the second, so outer holds one URL, not two.
    platform::UrlOpenRecorder outer;
    {
        platform::UrlOpenRecorder inner;
        QVERIFY(platform::OpenInDesktopBrowser(QUrl(kAddress)));
        QCOMPARE(inner.opened().size(), 1);
    }
    platform::OpenInDesktopBrowser(QUrl(kAddress));
    QCOMPARE(outer.opened(), QList<QUrl>{QUrl(kAddress)});
}

void UrlLabelTest::imageButtonDrawsItsLogoAtItsSize()
{
    platform::ImageButton button;
    button.SetPicture(app::DrawLogo);
    // Three sizes, wide, square and larger, each grabbed to an image of exactly that size.
    for (const QSize size : {QSize(88, 31), QSize(24, 24), QSize(120, 40)}) {
        button.resize(size);
        const QImage image = button.grab().toImage();
        QCOMPARE(image.size(), size);
        // The badge fills the button: its blue shows in the middle and near the corners.
        for (const QPoint p : {QPoint(size.width() / 2, size.height() / 2), QPoint(3, size.height() / 2),
                               QPoint(size.width() - 4, size.height() / 2)})
            QVERIFY(image.pixelColor(p).blue() > 150);
    }
}

QTEST_MAIN(UrlLabelTest)
#include "url_label_test.moc"
