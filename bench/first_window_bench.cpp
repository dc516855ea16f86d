// The program started as a player starts it, on a private X display (Xvfb
// with openbox), beside a Qt "hello world" built with it (hello_window):
//  - the time from starting the process to its first window painted on the
//    screen (the program prints "shown" then when ORVALIN_REPORT_SHOWN is
//    set), median of several starts taken in turns;
//  - the memory its processes hold 10 s after the start: the sum of the
//    proportional set sizes (Pss in /proc/PID/smaps_rollup) of the process
//    and every process it started (the web engine runs helpers).
//
//   first_window_bench [--runs N] [--hold SECONDS] [--holds N] [[NAME=]PROGRAM ...]
//
// --runs starts (default 7) are timed, then --holds starts (default 3) are
// held for --hold seconds (default 10) and their memory's median reported.
//
// Without programs it measures hello_window, this build's orvalin and, when
// it is built beside this one, build-noweb's orvalin; the first program is
// the yardstick the others are compared with. Each program is copied
// into a folder of its own with a copy of the bank it would use, and runs
// with a home, configuration and runtime folder of its own, so nothing of the
// developer's is touched and no running Orvalin answers in its place.
#include "x11_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

struct Program {
    QString label;
    QString executable; // the copy that runs
    QString home;
    QList<double> shownMs;
    QList<double> pssMb; // one per held start
    int processes = 0;
};

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The process `pid` and every process started from it, however deep.
QList<qint64> ProcessTree(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1)
            children[after.at(1).toLongLong()].append(child);
    }
    QList<qint64> tree{pid};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

// Pss of one process in kB (0 when it is gone).
qint64 PssKb(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

void EndTree(qint64 pid, QProcess &process)
{
    const QList<qint64> tree = ProcessTree(pid);
    for (const qint64 member : tree)
        ::kill(pid_t(member), SIGKILL);
    process.waitForFinished(5000);
    // The helpers end with their parent; wait until none is left.
    for (int i = 0; i < 100; ++i) {
        bool any = false;
        for (const qint64 member : tree)
            any = any || QFileInfo::exists(QStringLiteral("/proc/%1/stat").arg(member));
        if (!any)
            break;
        QThread::msleep(20);
    }
}

QProcessEnvironment EnvironmentFor(const Program &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVALIN_REPORT_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), program.home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), program.home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), program.home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), program.home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), program.home + QStringLiteral("/run"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Starts `program`, waits for "shown" and returns the milliseconds it took
// (negative when it never came). With `holdMs`, keeps it running that long
// after the start and measures its memory then. The program is ended after.
double RunOnce(Program &program, int holdMs)
{
    QProcess process;
    process.setProcessEnvironment(EnvironmentFor(program));
    process.setWorkingDirectory(program.home);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program.executable, {});
    if (!process.waitForStarted(10000))
        return -1;
    const qint64 pid = process.processId();
    double shown = -1;
    QByteArray output;
    while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        if (process.waitForReadyRead(100))
            output += process.readAllStandardOutput();
        if (output.contains("shown\n")) {
            shown = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (holdMs > 0 && shown >= 0) {
        while (clock.elapsed() < holdMs && process.state() == QProcess::Running)
            process.waitForFinished(int(std::max<qint64>(1, holdMs - clock.elapsed())));
        const QList<qint64> tree = ProcessTree(pid);
        qint64 kb = 0;
        for (const qint64 member : tree)
            kb += PssKb(member);
        program.pssMb.append(double(kb) / 1024.0);
        program.processes = std::max(program.processes, int(tree.size()));
    }
    EndTree(pid, process);
    return shown;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Copies `executable` into a folder of its own under `root`, with the bank
// that lies beside it, and makes the private home.
bool Prepare(Program &program, const QString &executable, const QString &root)
{
    const QString folder = root + QLatin1Char('/') + program.label;
    program.home = folder + QStringLiteral("/home");
    if (!QDir().mkpath(folder + QStringLiteral("/bin")) || !QDir().mkpath(program.home + QStringLiteral("/run")))
        return false;
    QFile::setPermissions(program.home + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    program.executable = folder + QStringLiteral("/bin/") + QFileInfo(executable).fileName();
    if (!QFile::copy(executable, program.executable))
        return false;
    const QString bank = QFileInfo(executable).dir().filePath(QStringLiteral("faq.db"));
    if (QFileInfo::exists(bank))
        QFile::copy(bank, folder + QStringLiteral("/bin/faq.db"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    auto option = [&arguments](const char *name, int fallback) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        if (at < 0 || at + 1 >= arguments.size())
            return fallback;
        const int value = arguments.at(at + 1).toInt();
        arguments.remove(at, 2);
        return value > 0 ? value : fallback;
    };
    const int runs = option("--runs", 7);
    const int holdMs = option("--hold", 10) * 1000;
    const int holds = option("--holds", 3);

    const QDir benchDir(QCoreApplication::applicationDirPath());
    QStringList executables = arguments;
    if (executables.isEmpty()) {
        executables << QStringLiteral("hello=") + benchDir.filePath(QStringLiteral("hello_window"))
                    << QStringLiteral("orvalin=") + benchDir.filePath(QStringLiteral("../bin/orvalin"));
        const QString noWeb = benchDir.filePath(QStringLiteral("../../build-noweb/bin/orvalin"));
        if (QFileInfo::exists(noWeb))
            executables << QStringLiteral("orvalin-noweb=") + noWeb;
    }

    x11test::X11Session display;
    if (!display.Start()) {
        // Like the tests that need a display: skipped, not failed.
        std::printf("skipped: %s\n", qPrintable(display.Reason()));
        return 0;
    }
    QTemporaryDir root;
    QList<Program> programs;
    for (const QString &named : executables) {
        Program program;
        const qsizetype equals = named.indexOf(QLatin1Char('='));
        const QString executable = equals < 0 ? named : named.mid(equals + 1);
        const QString path = QFileInfo(executable).canonicalFilePath();
        program.label = equals < 0 ? QStringLiteral("%1-%2").arg(programs.size()).arg(QFileInfo(executable).fileName())
                                   : named.left(equals);
        if (path.isEmpty() || !Prepare(program, path, root.path())) {
            std::fprintf(stderr, "cannot prepare %s\n", qPrintable(executable));
            return 1;
        }
        std::printf("%-16s %s\n", qPrintable(program.label), qPrintable(path));
        programs.append(program);
    }
    std::printf("load average before: %s\n", qPrintable(LoadAverage()));
    std::fflush(stdout);

    // A first start of each warms the disk cache; not counted.
    for (Program &program : programs)
        RunOnce(program, 0);
    for (int run = 0; run < runs; ++run) {
        for (Program &program : programs) {
            const double ms = RunOnce(program, 0);
            if (ms >= 0)
                program.shownMs.append(ms);
        }
    }
    for (int hold = 0; hold < holds; ++hold) {
        for (Program &program : programs)
            RunOnce(program, holdMs);
    }

    const double yardstick = Median(programs.front().shownMs);
    std::printf("\n%-16s %12s %20s %9s %16s\n", "program", "shown (med)", "min - max", "x first", "Pss after hold");
    for (const Program &program : programs) {
        const double median = Median(program.shownMs);
        const auto [low, high] = std::minmax_element(program.shownMs.begin(), program.shownMs.end());
        std::printf("%-16s %9.0f ms %9.0f - %6.0f ms %8.2fx %9.1f MB (up to %d processes)\n", qPrintable(program.label),
                    median, program.shownMs.isEmpty() ? -1.0 : *low, program.shownMs.isEmpty() ? -1.0 : *high,
                    yardstick > 0 ? median / yardstick : 0.0, Median(program.pssMb), program.processes);
    }
    std::printf("runs: %d each (in turns); memory %d s after the start, median of %d starts;"
                " load average after: %s\n",
                runs, holdMs / 1000, holds, qPrintable(LoadAverage()));
    return 0;
}
