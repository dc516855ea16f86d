// Automatic reading's watcher, fed pictures of a region and a fake clock:
// each new question is read once, soon after it holds still; an unchanged
// region is looked at a few times a second and never read again; a
// countdown or a flickering ground beside the question costs at most a
// reading or two, and a question changing meanwhile is still read.
#include "questionbank/reading/region_watcher.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <functional>

using questionbank::RegionWatcher;

namespace {

constexpr QSize kRegion(320, 96);

// A "question": blocks standing for characters, laid out by `seed`, on a
// dark panel; a countdown's digits in the corner when `countdown` >= 0; the
// ground's brightness shifted by `ground`.
QImage Panel(int seed, int countdown = -1, int ground = 0)
{
    QImage picture(kRegion, QImage::Format_RGB32);
    picture.fill(QColor(30 + ground, 40 + ground, 60 + ground));
    QPainter painter(&picture);
    QRandomGenerator layout(quint32(seed) + 1);
    for (int i = 0; i < 14; ++i) {
        const int strokes = layout.bounded(2, 6);
        for (int s = 0; s < strokes; ++s)
            painter.fillRect(8 + i * 20 + layout.bounded(0, 12), 20 + layout.bounded(0, 10), layout.bounded(3, 8),
                             layout.bounded(3, 14), QColor(230, 230, 210));
    }
    if (countdown >= 0) {
        QRandomGenerator digits(quint32(countdown) + 1000);
        for (int s = 0; s < 4; ++s)
            painter.fillRect(290 + digits.bounded(0, 16), 70 + digits.bounded(0, 12), 3, 6, QColor(255, 200, 0));
    }
    return picture;
}

// What the screen shows at a time, and the text a reading of it gives.
struct Scene {
    std::function<QImage(qint64)> picture;
    std::function<QString(qint64)> text;
};

struct Run {
    QList<qint64> readAt; // when each reading started
    int looks = 0;
};

// Drives `watcher` on a fake clock from 0 to `endMs` as automatic reading
// does: a look whenever it is due (while no reading runs), a reading taking
// `readingMs`.
Run Drive(RegionWatcher &watcher, const Scene &scene, qint64 endMs, qint64 readingMs = 250)
{
    Run run;
    qint64 now = 0;
    while (now < endMs) {
        ++run.looks;
        if (watcher.Look(scene.picture(now), now)) {
            run.readAt.append(now);
            now += readingMs;
            watcher.ReadingGave(scene.text(now - readingMs), now);
        }
        now = std::max(now + 1, watcher.NextLookAt());
    }
    return run;
}

} // namespace

class RegionWatcherTest : public QObject {
    Q_OBJECT
private slots:
    void eachQuestionReadOnceSoonAfterItHoldsStill();
    void unchangedRegionIsOnlyLookedAt();
    void changeIsReadWhenItHoldsStill();
    void countdownCostsOneReading();
    void flickeringGroundSpacesReadingsOut();
    void pictureReadByTheKeyIsNotReadAgain();
    void resetReadsAgain();
};

void RegionWatcherTest::eachQuestionReadOnceSoonAfterItHoldsStill()
{
    RegionWatcher watcher;
    // A new question every 10 s.
    const Scene scene{[](qint64 t) { return Panel(int(t / 10000)); },
                      [](qint64 t) { return QStringLiteral("第%1题").arg(t / 10000); }};
    const Run run = Drive(watcher, scene, 60000);
    QCOMPARE(run.readAt.size(), 6);
    for (int i = 0; i < run.readAt.size(); ++i) {
        const qint64 shownFor = run.readAt.at(i) - i * 10000;
        // Seen at the next look, read at the one after it.
        QVERIFY2(shownFor >= 0 && shownFor <= 250 + 100 + 250, qPrintable(QString::number(shownFor)));
    }
}

void RegionWatcherTest::unchangedRegionIsOnlyLookedAt()
{
    RegionWatcher watcher;
    const QImage still = Panel(7);
    const Scene scene{[&](qint64) { return still; }, [](qint64) { return QStringLiteral("题"); }};
    const Run run = Drive(watcher, scene, 10 * 60 * 1000);
    QCOMPARE(run.readAt.size(), 1);
    // A few looks a second, each a picture summed into cells: no more.
    QVERIFY2(run.looks <= 10 * 60 * 4 + 2, qPrintable(QString::number(run.looks)));
    QVERIFY(run.looks >= 10 * 60 * 3);
    const RegionWatcher::Signature signature = RegionWatcher::SignatureOf(still);
    QCOMPARE(signature.columns, kRegion.width() / RegionWatcher::kCellSize);
    QCOMPARE(signature.rows, kRegion.height() / RegionWatcher::kCellSize);
}

void RegionWatcherTest::changeIsReadWhenItHoldsStill()
{
    RegionWatcher watcher;
    // The second question slides in during a second: a new picture at every
    // look from 5 s to 6 s, then still.
    const Scene scene{[](qint64 t) {
                          if (t < 5000)
                              return Panel(1);
                          if (t < 6000)
                              return Panel(int(100 + t / 50));
                          return Panel(2);
                      },
                      [](qint64 t) { return t < 5000 ? QStringLiteral("甲") : QStringLiteral("乙"); }};
    const Run run = Drive(watcher, scene, 12000);
    QCOMPARE(run.readAt.size(), 2);
    QVERIFY(run.readAt.at(1) >= 6000);
    QVERIFY(run.readAt.at(1) <= 6000 + 250 + 100);
}

void RegionWatcherTest::countdownCostsOneReading()
{
    RegionWatcher watcher;
    // A countdown ticking every second beside the question; the question
    // changes at 30 s.
    const Scene scene{[](qint64 t) { return Panel(t < 30000 ? 1 : 2, int(t / 1000) % 8); },
                      [](qint64 t) { return t < 30000 ? QStringLiteral("甲") : QStringLiteral("乙"); }};
    const Run run = Drive(watcher, scene, 60000);
    // The ticking cells, a small corner of the region, are left out.
    QVERIFY(watcher.IgnoredCells() > 0);
    QVERIFY(watcher.IgnoredCells() * 20 < (kRegion.width() / 4) * (kRegion.height() / 4));
    // A few readings show that the ticking carries no question; then none
    // until the question changes, which is read at once; then none again.
    QList<qint64> settled;
    qint64 readAfterChange = -1;
    int afterChange = 0;
    for (qint64 at : run.readAt) {
        if (at >= 15000 && at < 30000)
            settled.append(at);
        if (at >= 30000) {
            ++afterChange;
            if (readAfterChange < 0)
                readAfterChange = at;
        }
    }
    QVERIFY2(run.readAt.size() <= 8, qPrintable(QString::number(run.readAt.size())));
    QVERIFY(settled.isEmpty());
    QCOMPARE(afterChange, 1);
    QVERIFY(readAfterChange <= 30000 + 250 + 100);
}

void RegionWatcherTest::flickeringGroundSpacesReadingsOut()
{
    RegionWatcher watcher;
    // The whole ground shifts every 500 ms (an animated world behind a
    // see-through panel); the question stays.
    const Scene scene{[](qint64 t) { return Panel(3, -1, (t / 500) % 2 == 0 ? 0 : 40); },
                      [](qint64) { return QStringLiteral("甲"); }};
    const Run run = Drive(watcher, scene, 60000);
    // Readings spaced 1, 2, 4, 8, 8 ... seconds apart: about ten a minute,
    // not one every half second.
    QVERIFY2(run.readAt.size() <= 12, qPrintable(QString::number(run.readAt.size())));
    QCOMPARE(watcher.IgnoredCells(), 0);
}

void RegionWatcherTest::pictureReadByTheKeyIsNotReadAgain()
{
    RegionWatcher watcher;
    const QImage shown = Panel(4);
    watcher.AlreadyRead(shown);
    const Scene scene{[&](qint64) { return shown; }, [](qint64) { return QStringLiteral("甲"); }};
    QVERIFY(Drive(watcher, scene, 5000).readAt.isEmpty());
}

void RegionWatcherTest::resetReadsAgain()
{
    RegionWatcher watcher;
    const QImage shown = Panel(5);
    const Scene scene{[&](qint64) { return shown; }, [](qint64) { return QStringLiteral("甲"); }};
    QCOMPARE(Drive(watcher, scene, 3000).readAt.size(), 1);
    watcher.Reset();
    QCOMPARE(Drive(watcher, scene, 3000).readAt.size(), 1);
}

QTEST_GUILESS_MAIN(RegionWatcherTest)
#include "region_watcher_test.moc"
