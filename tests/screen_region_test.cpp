// Picking the question's region and grabbing it: the rectangle dragged on
// the frozen picture mapped to the screen's pixels (scaled screens too), the
// picker's mouse and keyboard, the region remembered per screen, and the grab
// of a rectangle of what the screen shows.
#include "platform/error.h"
#include "platform/region_picker.h"
#include "platform/screen_grab.h"
#include "questionbank/reading/question_region.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::PicturePixelsToSelection;
using platform::RegionPicker;
using platform::SelectionToPicturePixels;

namespace {

// A picker 400 x 300 on the screen over a picture of `pictureSize` pixels.
RegionPicker *ShownPicker(const QSize &pictureSize)
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    auto *picker = new RegionPicker(nullptr, picture, QStringLiteral("框出题目"));
    picker->resize(400, 300);
    picker->show();
    return picker;
}

} // namespace

class ScreenRegionTest : public QObject {
    Q_OBJECT

private slots:
    void selectionMapsToPixels_data();
    void selectionMapsToPixels();
    void pixelsShowWhereTheyWereDragged();
    void dragPicksPixels();
    void clickOrEscapePicksNothing();
    void regionRememberedPerScreen();
    void grabCutsTheRectangle();
};

void ScreenRegionTest::selectionMapsToPixels_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("pixels");
    const QSize full(1920, 1080);
    QTest::newRow("unscaled") << QRect(10, 20, 100, 50) << full << full << QRect(10, 20, 100, 50);
    QTest::newRow("ratio 2") << QRect(10, 20, 100, 50) << QSize(960, 540) << full << QRect(20, 40, 200, 100);
    // 12.5 -> 12 and 138.75 -> 139: edges go outwards.
    QTest::newRow("ratio 1.25") << QRect(10, 10, 101, 33) << QSize(1536, 864) << full << QRect(12, 12, 127, 42);
    QTest::newRow("ratio 1.5")
        << QRect(QPoint(10, 20), QPoint(110, 60)) << QSize(1280, 720) << full << QRect(15, 30, 152, 62);
    QTest::newRow("past the edge") << QRect(900, 500, 200, 100) << QSize(960, 540) << full
                                   << QRect(1800, 1000, 120, 80);
    QTest::newRow("nothing") << QRect() << QSize(960, 540) << full << QRect();
}

void ScreenRegionTest::selectionMapsToPixels()
{
    QFETCH(QRect, selection);
    QFETCH(QSize, widget);
    QFETCH(QSize, picture);
    QFETCH(QRect, pixels);
    QCOMPARE(SelectionToPicturePixels(selection, widget, picture), pixels);
}

void ScreenRegionTest::pixelsShowWhereTheyWereDragged()
{
    // A remembered rectangle shown again covers at least what was dragged.
    const QSize widget(1536, 864);
    const QSize picture(1920, 1080);
    for (const QRect &dragged : {QRect(10, 10, 101, 33), QRect(0, 0, 5, 5), QRect(1000, 700, 536, 164)}) {
        const QRect shown = PicturePixelsToSelection(SelectionToPicturePixels(dragged, widget, picture), widget, picture);
        QVERIFY2(shown.contains(dragged), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QVERIFY(shown.width() <= dragged.width() + 2 && shown.height() <= dragged.height() + 2);
    }
}

void ScreenRegionTest::dragPicksPixels()
{
    // The picture has twice the widget's pixels, as on a screen scaled by 2.
    RegionPicker *picker = ShownPicker(QSize(800, 600));
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    QSignalSpy picked(picker, &RegionPicker::Picked);
    QSignalSpy destroyed(picker, &QObject::destroyed);
    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseMove(picker, QPoint(100, 70));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(10, 10)); // dragged back past the start
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).toRect(), QRect(20, 20, 102, 62));
    QTRY_COMPARE(destroyed.count(), 1);
}

void ScreenRegionTest::clickOrEscapePicksNothing()
{
    RegionPicker *picker = ShownPicker(QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    QSignalSpy picked(picker, &RegionPicker::Picked);
    QSignalSpy cancelled(picker, &RegionPicker::Cancelled);
    // A click is not a rectangle: the picker stays for a real drag.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(picked.count(), 0);
    QVERIFY(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(picked.count(), 0);
}

void ScreenRegionTest::regionRememberedPerScreen()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QString screenKey = questionbank::ScreenSettingsKey(QGuiApplication::primaryScreen());
    {
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(questionbank::LoadQuestionRegion(settings, screenKey), std::nullopt);
        questionbank::SaveQuestionRegion(settings, screenKey, QRect(30, 40, 500, 120));
        questionbank::SaveQuestionRegion(settings, QStringLiteral("HDMI-2 2560x1440"), QRect(1, 2, 300, 40));
    }
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(questionbank::LoadQuestionRegion(settings, screenKey), QRect(30, 40, 500, 120));
    QCOMPARE(questionbank::LoadQuestionRegion(settings, QStringLiteral("HDMI-2 2560x1440")), QRect(1, 2, 300, 40));
    QCOMPARE(questionbank::LoadQuestionRegion(settings, QStringLiteral("HDMI-2 1920x1080")), std::nullopt);
}

void ScreenRegionTest::grabCutsTheRectangle()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setStyleSheet(QStringLiteral("background: rgb(200, 30, 30)"));
    window.setGeometry(100, 80, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const qreal ratio = screen->devicePixelRatio();
    const QRect inside = QRect(QPoint(120, 100) * ratio, QSize(40, 30) * ratio);
    QImage part;
    QTRY_VERIFY((part = platform::GrabScreenRect(screen, inside)).pixelColor(5, 5) == QColor(200, 30, 30));
    QCOMPARE(part.size(), inside.size());
    // A rectangle partly off the screen is cut at the edge; wholly off, it
    // is an error for the player.
    const QSize pixels = (QSizeF(screen->geometry().size()) * ratio).toSize();
    QCOMPARE(platform::GrabScreenRect(screen, QRect(pixels.width() - 10, 0, 50, 20)).size(), QSize(10, 20));
    QVERIFY_THROWS_EXCEPTION(platform::Error, platform::GrabScreenRect(screen, QRect(pixels.width() + 5, 0, 50, 20)));
}

QTEST_MAIN(ScreenRegionTest)
#include "screen_region_test.moc"
