// One program per bank: a later launch hands its request to the running
// program over a local socket and ends; a lock left by a killed program never
// blocks a start. Also the command line that decides the request.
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
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QUuid>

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
    void requestsSurviveTheChannel();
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
        QFile lock(platform::SingleInstance::LockFilePath(key));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(EndedProcessId()) + "\norvalin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
#if defined(Q_OS_UNIX)
    {
        QFile socket(QDir::tempPath() + QLatin1Char('/') + platform::SingleInstance::ServerName(key));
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

void SingleInstanceTest::requestsSurviveTheChannel()
{
    for (LaunchRequest request : {LaunchRequest::kRaiseMainWindow, LaunchRequest::kShowQuickLookup})
        QCOMPARE(DecodeRequest(EncodeRequest(request)), std::optional<LaunchRequest>(request));
    QCOMPARE(DecodeRequest("format c:"), std::nullopt);
    QCOMPARE(DecodeRequest(""), std::nullopt);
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
