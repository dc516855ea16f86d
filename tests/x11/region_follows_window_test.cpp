// Reading on a real X display (Xvfb with openbox, started by the test): a
// region picked over another program's window is kept at its place in that
// window and read there after the window moved, and falls back to its place
// on the screen when the window is gone; the window under a point is the
// other program's, looked through this program's own windows; the X11 grab
// of a rectangle shows what Qt's grab of the screen shows; the mouse
// selection made in another program is followed when asked.
#include "platform/db/connection.h"
#include "platform/screen_grab.h"
#include "platform/window_tracking.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/quick_lookup/screen_reading_controls.h"
#include "questionbank/reading/question_region.h"
#include "support/fake_hotkeys.h"
#include "support/question_pictures.h"
#include "support/search_support.h"
#include "x11/x11_session.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using questionbank::QuestionRow;

namespace {

const QList<QuestionRow> kRows = {
    {"唐朝的开国皇帝是谁？", "李渊"},
    {"宋朝的开国皇帝是谁？", "赵匡胤"},
    {"孙悟空的兵器叫什么？", "金箍棒"},
    {"猪八戒的兵器叫什么？", "九齿钉耙"},
    {"成年人全身共有多少块骨头？", "206块"},
};

const QKeySequence kCtrlAltR(QStringLiteral("Ctrl+Alt+R"));
const QSize kGameSize(440, 120);

// ---- the other program ----

// The game: this test program started again with --stand-in-game QUESTION X
// Y, showing the question in a window of its own at X, Y. It says "ready ID"
// once shown and takes commands on its standard input, one a line:
// "move X Y", "select TEXT" (made the mouse selection; it says "selected").
int RunStandInGame(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QLabel game;
    game.setWindowTitle(QStringLiteral("Vexa"));
    game.setAlignment(Qt::AlignCenter);
    game.setStyleSheet(QStringLiteral("background: rgb(28, 34, 48)"));
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(args.at(2), {16, true, false, {}})));
    game.setFixedSize(kGameSize);
    game.move(args.at(3).toInt(), args.at(4).toInt());
    game.show();
    if (!QTest::qWaitForWindowExposed(&game))
        return 1;

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(chunk, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QStringList words = line.split(u' ');
            if (words.value(0) == QLatin1String("move")) {
                game.move(words.value(1).toInt(), words.value(2).toInt());
            } else if (words.value(0) == QLatin1String("select")) {
                QGuiApplication::clipboard()->setText(line.section(u' ', 1), QClipboard::Selection);
                std::printf("selected\n");
                std::fflush(stdout);
            }
        }
    });
    std::printf("ready %llu\n", static_cast<unsigned long long>(game.winId()));
    std::fflush(stdout);
    return app.exec();
}

class StandInGame {
public:
    StandInGame(const QString &question, const QPoint &at) : place_(at)
    {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--stand-in-game"), question, QString::number(at.x()),
                               QString::number(at.y())});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        const QStringList ready = WaitFor("ready").split(u' ');
        id_ = ready.value(1).toULongLong();
    }
    ~StandInGame()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    quint64 Id() const { return id_; }
    // A point inside the window's picture.
    QPoint Inside() const { return place_ + QPoint(kGameSize.width() / 2, kGameSize.height() / 2); }

    void Move(const QPoint &to)
    {
        place_ = to;
        Send(QStringLiteral("move %1 %2").arg(to.x()).arg(to.y()));
    }
    bool Select(const QString &text)
    {
        Send(QStringLiteral("select ") + text);
        return !WaitFor("selected").isEmpty();
    }
    bool Quit()
    {
        process_.closeWriteChannel();
        return process_.waitForFinished(10000);
    }

private:
    void Send(const QString &line) { process_.write((line + u'\n').toUtf8()); }
    QString WaitFor(const QByteArray &word)
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith(word))
                    return QString::fromUtf8(line);
            }
            process_.waitForReadyRead(100);
        }
        return {};
    }

    QProcess process_;
    QPoint place_;
    quint64 id_ = 0;
};

// The window of another program under `point`, once the window manager has
// put `game` there.
std::optional<platform::TrackedWindow> GameWindowAt(const StandInGame &game, const QPoint &point)
{
    std::optional<platform::TrackedWindow> found;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        found = platform::WindowAt(point);
        if (found && found->id == game.Id())
            return found;
        QTest::qWait(20);
    }
    return found;
}

// ---- this program ----

struct Fixture {
    Fixture() : bank(kRows), settings(dir.filePath("settings.ini"), QSettings::IniFormat)
    {
        bank.Open(connection);
        window = std::make_unique<LookupWindow>(connection, settings);
        reading = new ScreenReadingControls(*window, settings);
        // Well away from the game's places, so that it never covers them.
        window->move(820, 480);
    }
    QTemporaryDir dir;
    FakeHotkeyDesktop desktop; // outlives the window
    searchtest::TempBank bank;
    platform::db::Connection connection;
    QSettings settings;
    std::unique_ptr<LookupWindow> window;
    ScreenReadingControls *reading = nullptr;

    QLineEdit *SearchBox() const { return window->findChild<QLineEdit *>(QStringLiteral("SearchBox")); }
    QString FirstAnswer() const
    {
        const QAbstractItemModel *results =
            window->findChild<QListView *>(QStringLiteral("ResultList"))->model();
        return results->rowCount() == 0 ? QString()
                                        : results->index(0, 0).data(LookupResultModel::AnswerRole).toString();
    }
};

} // namespace

class RegionFollowsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowUnderAPointIsTheOtherProgramsWindow();
    void grabShowsWhatTheScreenShows();
    void regionFollowsTheMovedWindow();
    void selectionOfAnotherProgramIsFollowed();
};

void RegionFollowsWindowTest::initTestCase()
{
    if (!ScreenReadingControls::Built())
        QSKIP("built without text recognition");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void RegionFollowsWindowTest::windowUnderAPointIsTheOtherProgramsWindow()
{
    StandInGame game(kRows.at(0).question, {60, 60});
    const std::optional<platform::TrackedWindow> found = GameWindowAt(game, game.Inside());
    QVERIFY(found);
    QCOMPARE(found->id, game.Id());
    QVERIFY(!found->className.isEmpty());
    // The inside of the window, without openbox's frame.
    QCOMPARE(found->area.size(), kGameSize);
    QVERIFY(found->area.contains(game.Inside()));
    QCOMPARE(platform::WindowArea(found->id, found->className), found->area);
    QVERIFY(!platform::WindowArea(found->id, QStringLiteral("SomethingElse")));

    // This program's own window over the same point is looked through.
    QWidget own(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    own.setGeometry(QRect(game.Inside() - QPoint(50, 30), QSize(100, 60)));
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    QCOMPARE(platform::WindowAt(game.Inside())->id, game.Id());

    // Bare desktop: no window there.
    QVERIFY(!platform::WindowAt(QPoint(1270, 10)));
    // Gone.
    QVERIFY(game.Quit());
    QTRY_VERIFY(!platform::WindowArea(found->id, found->className));
}

void RegionFollowsWindowTest::grabShowsWhatTheScreenShows()
{
    StandInGame game(kRows.at(1).question, {200, 150});
    const std::optional<platform::TrackedWindow> found = GameWindowAt(game, game.Inside());
    QVERIFY(found);
    const QRect rect = found->area.adjusted(-30, -30, 30, 10); // frame and ground too
    const QImage grabbed = platform::GrabDesktopRect(rect).convertToFormat(QImage::Format_RGB32);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), rect.size());
    QCOMPARE(grabbed, screen.copy(rect));
}

void RegionFollowsWindowTest::regionFollowsTheMovedWindow()
{
    Fixture f;
    QScreen *screen = QGuiApplication::primaryScreen();
    StandInGame game(kRows.at(2).question, {60, 60});
    const std::optional<platform::TrackedWindow> found = GameWindowAt(game, game.Inside());
    QVERIFY(found);

    // Picked over the game: read at once, the window remembered.
    const QRect region = found->area.adjusted(6, 6, -6, -6);
    f.reading->RegionPicked(screen, region, platform::GrabDesktopRect(region));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(2).answer, 20000);
    const QString key = questionbank::ScreenSettingsKey(screen);
    const std::optional<questionbank::RegionWindow> window = questionbank::LoadRegionWindow(f.settings, key);
    QVERIFY(window);
    QCOMPARE(window->id, game.Id());
    QCOMPARE(window->offset, region.topLeft() - found->area.topLeft());

    // The game moves; its old place is bare desktop now.
    game.Move({180, 470});
    std::optional<QRect> moved;
    QTRY_VERIFY((moved = platform::WindowArea(found->id, found->className)) && moved->topLeft() != found->area.topLeft());
    QTRY_COMPARE(platform::WindowArea(found->id, found->className)->topLeft().y() > 400, true);
    moved = platform::WindowArea(found->id, found->className);
    QCOMPARE(f.reading->RegionOnDesktop(screen), QRect(moved->topLeft() + window->offset, region.size()));

    // The reading key reads it where it is now.
    f.SearchBox()->clear();
    QCOMPARE(f.FirstAnswer(), QString());
    QVERIFY(f.desktop.Press(kCtrlAltR));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(2).answer, 20000);

    // Gone: the region is where it was picked on the screen.
    QVERIFY(game.Quit());
    QTRY_COMPARE(f.reading->RegionOnDesktop(screen), region);
}

void RegionFollowsWindowTest::selectionOfAnotherProgramIsFollowed()
{
    Fixture f;
    f.window->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto *follow = f.window->findChild<QAction *>(QStringLiteral("FollowSelection"));
    QVERIFY(follow != nullptr);
    QVERIFY(!follow->isChecked()); // off unless asked for
    StandInGame game(kRows.at(4).question, {60, 60});

    QVERIFY(game.Select(kRows.at(3).question));
    QTest::qWait(2 * 400);
    QCOMPARE(f.SearchBox()->text(), QString());

    follow->setChecked(true);
    QVERIFY(game.Select(kRows.at(4).question));
    QTRY_COMPARE(f.SearchBox()->text(), kRows.at(4).question);
    QCOMPARE(f.FirstAnswer(), kRows.at(4).answer);
    QCOMPARE(f.settings.value("lookup/followSelection").toBool(), true);

    // Text selected in the window itself is not looked up again.
    f.SearchBox()->setText(QStringLiteral("兵器"));
    f.SearchBox()->selectAll();
    QTest::qWait(2 * 400);
    QCOMPARE(f.SearchBox()->text(), QStringLiteral("兵器"));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--stand-in-game") == 0)
        return RunStandInGame(argc, argv);
    x11test::X11Session session;
    if (!session.Start()) {
        std::printf("SKIP: %s\n", qPrintable(session.Reason()));
        return x11test::X11Session::kSkipped;
    }
    QApplication app(argc, argv);
    RegionFollowsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "region_follows_window_test.moc"
