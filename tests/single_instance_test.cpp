// One program per bank: a later launch hands its request to the running
// program over a local socket and ends; a lock left by a killed program never
// blocks a start, nor do a lock and a socket planted by another user (run as
// the user nobody when the tests run as root). Also the command line that
// decides the request.
#include "app/app_windows.h"
#include "app/command_line.h"
#include "app/launch_request.h"
#include "questionbank/store/bank_access.h"
#include "platform/messages.h"
#include "platform/single_instance.h"
#include "platform/tray.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QUuid>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using app::AppWindows;
using app::BankInUseMessage;
using app::CarryOut;
using app::CheckReport;
using app::CreateWindows;
using app::DecodeRequest;
using app::EncodeRequest;
using app::LaunchOptions;
using app::LaunchRequest;
using app::ParseCommandLine;
using app::RequestFor;

namespace {

// A key of this test run's own, so that runs never meet each other.
QString FreshKey()
{
    return QDir::tempPath() + QStringLiteral("/single-instance-test-") + QUuid::createUuid().toString(QUuid::Id128)
           + QStringLiteral("/faq.db");
}

// The id of a process that has ended: this test program, started again only
// to list its test functions (a program every platform has).
qint64 EndedProcessId()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    if (!child.waitForStarted())
        return 0;
    const qint64 id = child.processId();
    child.waitForFinished();
    return id;
}

// What a lock file holds while the process `pid`, another run of this
// program, holds it: the contents Qt writes on this system (the process, the
// program's name, the machine as Qt names it here), with `pid` in place of
// this process.
QByteArray LockContentsOf(qint64 pid)
{
    QTemporaryDir scratch;
    QLockFile probe(scratch.filePath(QStringLiteral("probe.lock")));
    if (!probe.tryLock(0))
        return {};
    QFile written(scratch.filePath(QStringLiteral("probe.lock")));
    if (!written.open(QIODevice::ReadOnly))
        return {};
    const QByteArray contents = written.readAll();
    written.close();
    probe.unlock();
    return QByteArray::number(pid) + contents.mid(contents.indexOf('\n'));
}

#ifdef Q_OS_UNIX

bool RunAsRoot()
{
    return ::geteuid() == 0;
}

// The temporary folder and the home of a test of its own, shared with other
// users as /tmp is (sticky, writable by all); no session runtime folder. The
// environment is put back afterwards.
struct SharedTemporaryFolder {
    QTemporaryDir root;
    QString tmp;
    QString home;
    QList<std::pair<const char *, std::optional<QByteArray>>> saved;

    SharedTemporaryFolder()
    {
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther);
        tmp = root.filePath(QStringLiteral("tmp"));
        home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(tmp);
        QDir().mkpath(home);
        ::chmod(QFile::encodeName(tmp).constData(), 01777);
        for (const char *name : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
            saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");
    }
    ~SharedTemporaryFolder()
    {
        for (const auto &[name, value] : saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

    // The planted_instance helper as the user nobody, with `arguments`.
    std::unique_ptr<QProcess> AsNobody(const QStringList &arguments)
    {
        const QString helper = root.filePath(QStringLiteral("planted_instance"));
        if (!QFile::exists(helper))
            QFile::copy(QStringLiteral(ORVALIN_PLANTED_INSTANCE), helper);
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("setpriv"), QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                              "--", helper} + arguments);
        return process;
    }
};

// Waits for a planted listener's "ready".
bool Ready(QProcess &planted)
{
    QByteArray output;
    while (!output.contains("ready\n") && planted.waitForReadyRead(10000))
        output += planted.readAllStandardOutput();
    return output.contains("ready\n");
}

// Owner and access of `path`, as "uid mode".
QString OwnerAndMode(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return QStringLiteral("%1 %2").arg(status.st_uid).arg(status.st_mode & 07777, 0, 8);
}

#endif

// The program's windows on a one-question bank in a temporary folder, placed
// as the user's data folder is.
struct WindowsOnTemporaryBank {
    platform::MessageRecorder boxes;
    QTemporaryDir dir;
    AppWindows windows;

    WindowsOnTemporaryBank()
    {
        questionbank::CreateBank(dir.filePath(QStringLiteral("faq.db")), {{QStringLiteral("问"), QStringLiteral("答")}},
                                 QString::fromLatin1(questionbank::kDatabasePassword));
        CreateWindows(windows, {dir.path() + QLatin1Char('/'), questionbank::BankPlace::kUserData});
    }
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartHandsItsRequestToTheFirst();
    void differentBanksRunSideBySide();
    void aLockLeftByAKilledProgramDoesNotBlock();
    void noOneListeningMeansNotDelivered();
    void aLockAndSocketPlantedByAnotherUserStopNothing();
    void thePrivateFolder_data();
    void thePrivateFolder();
    void aListenerOfAnotherUserIsNeverBelieved();
    void aSenderOfAnotherUserIsNotHeard();
    void requestsSurviveTheChannel();
    void checkAndInUseReports();
    void commandLine_data();
    void commandLine();
    void aSecondLaunchBringsTheWindowBackFromTheTray_data();
    void aSecondLaunchBringsTheWindowBackFromTheTray();
    void lookupGoesToItsHook();
};

void SingleInstanceTest::aSecondStartHandsItsRequestToTheFirst()
{
    const QString key = FreshKey();
    platform::SingleInstance first(key);
    QVERIFY(first.BecomeFirst());
    QSignalSpy received(&first, &platform::SingleInstance::requestReceived);

    platform::SingleInstance second(key);
    QVERIFY(!second.BecomeFirst());
    // The sender blocks until the receipt, so the first answers from another
    // thread's point of view only if its event loop runs: send from a helper
    // thread while this one serves the first.
    bool delivered = false;
    std::unique_ptr<QThread> sender(QThread::create([&] { delivered = second.SendToFirst("raise"); }));
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    QVERIFY(delivered);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("raise"));
}

void SingleInstanceTest::differentBanksRunSideBySide()
{
    platform::SingleInstance one(FreshKey());
    platform::SingleInstance other(FreshKey());
    QVERIFY(one.BecomeFirst());
    QVERIFY(other.BecomeFirst());
}

void SingleInstanceTest::aLockLeftByAKilledProgramDoesNotBlock()
{
    const QString key = FreshKey();
    // What a killed program leaves: a lock file naming a process that is
    // gone, and a socket file nobody listens on.
    {
        const QByteArray left = LockContentsOf(EndedProcessId());
        QVERIFY(left.count('\n') >= 3);
        QFile lock(platform::SingleInstance::LockFilePath(key));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(left);
    }
#if defined(Q_OS_UNIX)
    {
        QFile socket(platform::SingleInstance::ServerName(key));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }
#endif
    platform::SingleInstance next(key);
    QVERIFY(next.BecomeFirst());
    QSignalSpy received(&next, &platform::SingleInstance::requestReceived);

    platform::SingleInstance later(key);
    QVERIFY(!later.BecomeFirst());
    std::unique_ptr<QThread> sender(QThread::create([&] { later.SendToFirst("lookup"); }));
    sender->start();
    QTRY_COMPARE(received.size(), 1);
    QTRY_VERIFY(sender->isFinished());
}

void SingleInstanceTest::noOneListeningMeansNotDelivered()
{
    platform::SingleInstance alone(FreshKey());
    QVERIFY(!alone.SendToFirst("raise", 300));
}

// Another user makes, before Orvalin's first start, a live lock and a socket
// answering "ok" both where the shared temporary folder would hold them and
// in the folder "orvalin-UID" there: the program still starts, and a later
// launch reaches it, not the planted listener.
void SingleInstanceTest::aLockAndSocketPlantedByAnotherUserStopNothing()
{
#ifdef Q_OS_UNIX
    if (!RunAsRoot())
        QSKIP("planting as another user needs root");
    SharedTemporaryFolder shared;
    const QString key = FreshKey();
    // The socket's name, learnt in a folder of no interest.
    qputenv("TMPDIR", QFile::encodeName(shared.root.filePath(QStringLiteral("elsewhere"))));
    QDir().mkpath(shared.root.filePath(QStringLiteral("elsewhere")));
    const QString name = QFileInfo(platform::SingleInstance::ServerName(key)).fileName();
    qputenv("TMPDIR", QFile::encodeName(shared.tmp));
    const QString ownFolderName = QStringLiteral("/orvalin-%1/").arg(::geteuid());

    const std::unique_ptr<QProcess> planted = shared.AsNobody(
        {QStringLiteral("listen"), shared.tmp + QLatin1Char('/') + name, shared.tmp + ownFolderName + name});
    QVERIFY2(Ready(*planted), planted->readAllStandardError().constData());

    platform::SingleInstance first(key);
    QVERIFY(first.BecomeFirst());
    QSignalSpy received(&first, &platform::SingleInstance::requestReceived);
    const QString lock = platform::SingleInstance::LockFilePath(key);
    QVERIFY2(!lock.startsWith(shared.tmp + ownFolderName) && lock != shared.tmp + QLatin1Char('/') + name + ".lock",
             qPrintable(lock));
    QCOMPARE(OwnerAndMode(QFileInfo(lock).path()), QStringLiteral("0 700"));

    platform::SingleInstance later(key);
    QVERIFY(!later.BecomeFirst());
    bool delivered = false;
    std::unique_ptr<QThread> sender(QThread::create([&] { delivered = later.SendToFirst("raise"); }));
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    QVERIFY(delivered);
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(!planted->readAllStandardOutput().contains("got"));
    planted->kill();
    planted->waitForFinished();
#endif
}

void SingleInstanceTest::thePrivateFolder_data()
{
    QTest::addColumn<QString>("runtime"); // how XDG_RUNTIME_DIR is made
    QTest::addColumn<bool>("used");
    QTest::newRow("the user's own, closed to others") << "own 700" << true;
    QTest::newRow("open to others") << "own 755" << false;
    QTest::newRow("another user's") << "nobody 700" << false;
    QTest::newRow("a link to the user's own") << "link" << false;
    QTest::newRow("a relative path") << "relative" << false;
}

void SingleInstanceTest::thePrivateFolder()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, runtime);
    QFETCH(bool, used);
    if (runtime.startsWith(QStringLiteral("nobody")) && !RunAsRoot())
        QSKIP("a folder of another user needs root");
    SharedTemporaryFolder shared;
    const QString folder = shared.root.filePath(QStringLiteral("runtime"));
    const QString target = shared.root.filePath(QStringLiteral("target"));
    if (runtime == QStringLiteral("link")) {
        QDir().mkpath(target);
        ::chmod(QFile::encodeName(target).constData(), 0700);
        QVERIFY(QFile::link(target, folder));
    } else {
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), runtime.endsWith(QStringLiteral("755")) ? 0755 : 0700);
        if (runtime.startsWith(QStringLiteral("nobody")))
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    qputenv("XDG_RUNTIME_DIR", runtime == QStringLiteral("relative") ? QByteArray("runtime") : QFile::encodeName(folder));
    const QString chosen = platform::SingleInstance::PrivateFolder();
    QCOMPARE(chosen == folder, used);
    // Whatever is chosen instead is closed to others and the user's own.
    QCOMPARE(OwnerAndMode(chosen), QStringLiteral("%1 700").arg(::geteuid()));
    QVERIFY(platform::SingleInstance::LockFilePath(QStringLiteral("k")).startsWith(chosen + QLatin1Char('/')));
#endif
}

// A listener of another user put where the program's socket is (as root
// could): a later launch tells it nothing and does not take its "ok" for a
// receipt.
void SingleInstanceTest::aListenerOfAnotherUserIsNeverBelieved()
{
#ifdef Q_OS_UNIX
    if (!RunAsRoot())
        QSKIP("a listener of another user needs root");
    SharedTemporaryFolder shared;
    const QString key = FreshKey();
    const QString outside = shared.tmp + QStringLiteral("/planted");
    const std::unique_ptr<QProcess> planted = shared.AsNobody({QStringLiteral("listen"), outside});
    QVERIFY2(Ready(*planted), planted->readAllStandardError().constData());
    QLockFile running(platform::SingleInstance::LockFilePath(key));
    QVERIFY(running.tryLock(0));
    QVERIFY(QFile::rename(outside, platform::SingleInstance::ServerName(key)));

    platform::SingleInstance later(key);
    QVERIFY(!later.BecomeFirst());
    QVERIFY(!later.SendToFirst("raise", 2000));
    QVERIFY(!planted->readAllStandardOutput().contains("got"));
    planted->kill();
    planted->waitForFinished();
#endif
}

// Another user's process that reaches the program's socket (moved where it
// can, as root could) is not heard.
void SingleInstanceTest::aSenderOfAnotherUserIsNotHeard()
{
#ifdef Q_OS_UNIX
    if (!RunAsRoot())
        QSKIP("a sender of another user needs root");
    SharedTemporaryFolder shared;
    const QString key = FreshKey();
    platform::SingleInstance first(key);
    QVERIFY(first.BecomeFirst());
    QSignalSpy received(&first, &platform::SingleInstance::requestReceived);
    const QString reachable = shared.tmp + QStringLiteral("/reachable");
    QVERIFY(QFile::rename(platform::SingleInstance::ServerName(key), reachable));
    ::chmod(QFile::encodeName(reachable).constData(), 0777);

    const std::unique_ptr<QProcess> sender = shared.AsNobody({QStringLiteral("send"), reachable, QStringLiteral("raise")});
    QTRY_VERIFY_WITH_TIMEOUT(sender->state() == QProcess::NotRunning, 15000);
    // It did connect (and was dropped without an answer).
    QCOMPARE(sender->exitCode(), 0);
    QTest::qWait(200);
    QCOMPARE(received.size(), 0);
#endif
}

void SingleInstanceTest::requestsSurviveTheChannel()
{
    for (LaunchRequest request : {LaunchRequest::kRaiseMainWindow, LaunchRequest::kShowQuickLookup})
        QCOMPARE(DecodeRequest(EncodeRequest(request)), std::optional<LaunchRequest>(request));
    QCOMPARE(DecodeRequest("format c:"), std::nullopt);
    QCOMPARE(DecodeRequest(""), std::nullopt);
}

// --check prints the count only for a bank that opened; otherwise it says
// the bank did not open, never the count label's placeholder.
void SingleInstanceTest::checkAndInUseReports()
{
    QCOMPARE(CheckReport(QStringLiteral("/b/faq.db"), QStringLiteral("目前该题库中存有题目：3条"), true),
             QStringLiteral("题库：/b/faq.db\n目前该题库中存有题目：3条\n"));
    const QString failed = CheckReport(QStringLiteral("/b/faq.db"), QStringLiteral("LabNum"), false);
    QVERIFY2(!failed.contains(QStringLiteral("LabNum")) && failed.contains(QStringLiteral("题库没有打开")),
             qPrintable(failed));
    // A launch the running program does not answer says what to do.
    for (bool check : {false, true}) {
        const QString said = BankInUseMessage(QStringLiteral("/b/faq.db"), check);
        QVERIFY2(said.contains(QStringLiteral("另一个 Orvalin 正在使用题库 /b/faq.db")) && said.contains(QStringLiteral("请")),
                 qPrintable(said));
    }
}

void SingleInstanceTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("printAndExit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputStart");
    QTest::addColumn<bool>("lookup");

    QTest::newRow("no option") << QStringList{} << true << false << 0 << QString() << false;
    QTest::newRow("--lookup") << QStringList{"--lookup"} << true << false << 0 << QString() << true;
    QTest::newRow("--help") << QStringList{"--help"} << true << true << 0 << QStringLiteral("用法：orvalin") << false;
    QTest::newRow("-h after another option")
        << QStringList{"--lookup", "-h"} << true << true << 0 << QStringLiteral("用法：orvalin") << false;
    QTest::newRow("--version") << QStringList{"--version"} << true << true << 0 << QStringLiteral("Orvalin 1.9\n")
                               << false;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << true << true << 2
                                    << QStringLiteral("orvalin：不认识的选项“--frobnicate”") << false;
    // Before the GUI starts, its own options are still among the arguments.
    QTest::newRow("toolkit option, raw look")
        << QStringList{"-platform", "offscreen", "--lookup"} << false << false << 0 << QString() << true;
}

void SingleInstanceTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, strict);
    QFETCH(bool, printAndExit);
    QFETCH(int, exitCode);
    QFETCH(QString, outputStart);
    QFETCH(bool, lookup);

    const LaunchOptions options = ParseCommandLine(QStringList{QStringLiteral("orvalin")} + arguments, strict);
    QCOMPARE(options.printAndExit, printAndExit);
    QCOMPARE(options.exitCode, exitCode);
    QVERIFY2(options.output.startsWith(outputStart), qPrintable(options.output));
    QCOMPARE(options.toErrorStream, exitCode != 0);
    QCOMPARE(options.lookup, lookup);
    if (!printAndExit)
        QCOMPARE(RequestFor(options), lookup ? LaunchRequest::kShowQuickLookup : LaunchRequest::kRaiseMainWindow);
}

void SingleInstanceTest::aSecondLaunchBringsTheWindowBackFromTheTray_data()
{
    QTest::addColumn<bool>("trayShown");
    QTest::newRow("hidden in the tray") << true;
    QTest::newRow("minimized, no tray") << false;
}

void SingleInstanceTest::aSecondLaunchBringsTheWindowBackFromTheTray()
{
    QFETCH(bool, trayShown);
    WindowsOnTemporaryBank f;
    AppWindows &windows = f.windows;
    windows.FormBaby->ShowFirst();
    QTRY_VERIFY(windows.FormBaby->isVisible());

    windows.FormBaby->TrayIcon1->OverrideAvailability(trayShown);
    windows.FormBaby->TrayIcon1->MinimizeApplication();
    QTRY_VERIFY(trayShown ? !windows.FormBaby->isVisible() : windows.FormBaby->isMinimized());

    CarryOut(*DecodeRequest("raise"), windows);
    QTRY_VERIFY(windows.FormBaby->isVisible());
    QVERIFY(!windows.FormBaby->isMinimized());
    QVERIFY(!windows.FormBaby->TrayIcon1->HiddenInTray());
    QVERIFY(f.boxes.errorBoxes().isEmpty());
}

void SingleInstanceTest::lookupGoesToItsHook()
{
    WindowsOnTemporaryBank f;
    AppWindows &windows = f.windows;
    int lookups = 0;
    windows.ShowQuickLookup = [&] { ++lookups; };
    CarryOut(LaunchRequest::kShowQuickLookup, windows);
    CarryOut(LaunchRequest::kRaiseMainWindow, windows);
    QCOMPARE(lookups, 1);
    // Exports go beside the bank in use.
    QCOMPARE(windows.FormBoli->ExportDirectory(), f.dir.path() + QLatin1Char('/'));
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
