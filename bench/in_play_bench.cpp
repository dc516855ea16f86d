// Playing with Orvalin over a full-screen game, on a virtual X display (Xvfb)
// with the openbox window manager, both started by the benchmark itself.
// The game is this same program started with --game: a full-screen window,
// focused, that shows an exam panel (a question of the shipped bank with
// four options) and, on command, shows the next question or copies one to
// the clipboard. Orvalin's windows run in the benchmark's own process on a
// bank of the shipped questions, with the question's region picked on the
// game's panel.
//
//   in_play_bench [--rounds N] [--idle-seconds S]
//
// Figures, each over N rounds (default 20), every round another question:
//  - a copied question (跟随剪贴板): from the game setting the clipboard to
//    the answer bubble painted over the game;
//  - the reading key: from the key reaching the program to the bubble
//    painted, split into the reading (grab and recognition) and what follows
//    it (lookup, 速查 and the bubble); and from xdotool being started, which
//    adds that program's own start;
//  - automatic reading ("自动读题"): from the game changing its question to
//    the bubble painted, with no key;
//  - the idle cost of automatic reading watching the unchanged panel: CPU
//    time of the whole program (every thread) over S seconds (default 20)
//    of wall-clock time, as a share of one core, and the X server's CPU
//    time over the same seconds, with the number of readings made meanwhile.
// Times are taken on the system's monotonic clock, which both processes
// share.

#include "app/app_windows.h"
#include "platform/hotkey/global_hotkey.h"
#include "platform/messages.h"
#include "questionbank/quick_lookup/answer_bubble.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/reading/text_recognizer.h"
#include "questionbank/store/question_lines.h"
#include "support/question_pictures.h"
#include "support/search_support.h"
#include "window_manager/x11_windows.h"
#include "x11/x11_session.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using questionbank::QuestionRow;

// ---- the game's panel ----
// Where the game shows its question, and so the region picked on it.
const QRect kPanel{120, 150, 760, 200};
constexpr int kPanelPadding = 16;
constexpr int kQuestionPixels = 16;
// 速查 stands away from the panel, as a player would put it.
const QRect kLookupPlace{860, 420, 400, 320};

// Long enough for a loaded machine; a round that takes longer is missed.
constexpr int kRoundTimeoutMs = 15000;
constexpr int kStartTimeoutMs = 60000;

// The monotonic clock, in milliseconds: the same in the game's process.
double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Question {
    QString question;
    QString answer;
    QStringList options;
};

// Questions of the shipped bank a game would ask, spread over the bank:
// short answers (the bubble shows them whole) and questions that fit the
// panel on one line, each answer different from the others.
QList<Question> GameQuestions(const QList<QuestionRow> &rows, int count)
{
    QList<QuestionRow> fitting;
    QStringList answers;
    for (const QuestionRow &row : rows) {
        const QString answer = row.answer.trimmed();
        if (row.question.size() < 6 || row.question.size() > 30 || answer.isEmpty() || answer.size() > 8
            || answers.contains(answer))
            continue;
        fitting.append(row);
        answers.append(answer);
    }
    QList<Question> questions;
    const qsizetype step = std::max<qsizetype>(1, fitting.size() / std::max(1, count));
    for (qsizetype i = 0; i < fitting.size() && questions.size() < count; i += step) {
        const QuestionRow &row = fitting.at(i);
        // The wrong options are answers of the neighbouring questions.
        QStringList others;
        for (qsizetype k = 1; others.size() < 3; ++k)
            others.append(fitting.at((i + k * 7) % fitting.size()).answer.trimmed());
        questions.append({row.question.trimmed(), row.answer.trimmed(),
                          readingtest::FourOptions(row.answer.trimmed(), others, int(questions.size() % 4))});
    }
    return questions;
}

QList<QuestionRow> ShippedRows()
{
    QFile source(QStringLiteral(ORVALIN_SOURCE_DIR "/data/questions.txt"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    return questionbank::ParseQuestionLines(QString::fromUtf8(source.readAll()),
                                            questionbank::LineWithoutPlus::Skipped);
}

// ---- the game ----

// A full-screen game: a textured world with the exam panel on it.
class GameWindow : public QWidget {
public:
    explicit GameWindow(const QList<Question> &questions) : questions_(questions)
    {
        setWindowTitle(QStringLiteral("Vexa"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void ShowQuestion(int index)
    {
        const Question &q = questions_.at(index % questions_.size());
        question_ = readingtest::RenderQuestionPicture(
            q.question, readingtest::PictureStyle{kQuestionPixels, true, false, q.options});
        repaint(kPanel);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (world_.size() != size())
            world_ = World(size());
        painter.drawImage(0, 0, world_);
        if (question_.isNull())
            return;
        painter.fillRect(kPanel, QColor(question_.pixel(0, 0)));
        painter.setPen(QPen(QColor(0xb0, 0x90, 0x50), 2));
        painter.drawRect(kPanel.adjusted(1, 1, -1, -1));
        painter.drawImage(kPanel.topLeft() + QPoint(kPanelPadding, kPanelPadding), question_);
    }

private:
    static QImage World(const QSize &size)
    {
        QImage world(size, QImage::Format_RGB32);
        QRandomGenerator grain(42);
        for (int y = 0; y < size.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(world.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const int wave = int(18 * std::sin(x / 37.0) * std::cos(y / 23.0));
                const int noise = int(grain.bounded(12));
                row[x] = qRgb(40 + wave / 2 + noise, 92 + wave + noise, 60 + noise);
            }
        }
        return world;
    }

    QList<Question> questions_;
    QImage question_;
    QImage world_;
};

QString CopiedText(const Question &q)
{
    return q.question + u'\n' + q.options.join(u'\n');
}

// The game's side: commands on its input, one a line ("show N", "copy N"),
// answered on its output with the moment the change was made.
int RunGame(const QList<Question> &questions)
{
    GameWindow game(questions);
    game.ShowQuestion(0);
    game.showFullScreen();
    auto *ready = new QTimer(&game);
    ready->setInterval(50);
    QObject::connect(ready, &QTimer::timeout, &game, [&game, ready] {
        if (!game.isActiveWindow() || game.geometry() != game.screen()->geometry())
            return;
        ready->stop();
        std::printf("ready %llu\n", static_cast<unsigned long long>(game.winId()));
        std::fflush(stdout);
    });
    ready->start();
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &game, [&] {
        char line[64] = {};
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            QApplication::quit();
            return;
        }
        int index = 0;
        if (std::sscanf(line, "show %d", &index) == 1) {
            const double at = NowMs();
            game.ShowQuestion(index);
            std::printf("done %.3f\n", at);
        } else if (std::sscanf(line, "copy %d", &index) == 1) {
            const double at = NowMs();
            QGuiApplication::clipboard()->setText(CopiedText(questions.at(index % questions.size())));
            std::printf("done %.3f\n", at);
        }
        std::fflush(stdout);
    });
    return QApplication::exec();
}

// ---- measuring ----

// Runs the event loop until `done` or `timeoutMs`; false on the timeout.
// The loop sleeps between events (a busy loop would be measured as the
// program's own idle cost); `done` is asked every few milliseconds, while
// the moments measured are taken where things happen.
bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// Runs the event loop for `ms`.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The game process and its answers.
class Game {
public:
    explicit Game(const QString &program)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, {QStringLiteral("--game")});
    }
    ~Game()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
    // The game's window once it is full-screen and focused; 0 when it did not come.
    quint32 WaitReady()
    {
        const QByteArray line = Answer();
        return line.startsWith("ready ") ? line.mid(6).trimmed().toUInt() : 0;
    }
    // Sends a command; the moment the game made the change (-1: no answer).
    double Command(const QByteArray &command)
    {
        process_.write(command + '\n');
        const QByteArray line = Answer();
        return line.startsWith("done ") ? line.mid(5).trimmed().toDouble() : -1;
    }

private:
    QByteArray Answer()
    {
        WaitFor([this] { return process_.canReadLine(); }, kStartTimeoutMs);
        return process_.readLine();
    }

    QProcess process_;
};

// The moment the next bubble is painted, and what it says. Armed by hiding
// the bubble: the next paint of a visible bubble is a new answer's.
class BubbleWatch {
public:
    explicit BubbleWatch(questionbank::AnswerBubble *bubble) : bubble_(bubble)
    {
        headline_ = bubble->findChild<QLabel *>(QStringLiteral("BubbleHeadline"));
        QObject::connect(bubble, &questionbank::AnswerBubble::Painted, bubble, [this] {
            if (!armed_ || !bubble_->isVisible())
                return;
            armed_ = false;
            paintedAt_ = NowMs();
            said_ = headline_->text();
        });
    }
    void Arm()
    {
        bubble_->hide();
        armed_ = true;
        paintedAt_ = -1;
        said_.clear();
    }
    bool Wait() { return WaitFor([this] { return paintedAt_ > 0; }, kRoundTimeoutMs); }
    double PaintedAt() const { return paintedAt_; }
    QString Said() const { return said_; }

private:
    questionbank::AnswerBubble *bubble_;
    QLabel *headline_ = nullptr;
    bool armed_ = false;
    double paintedAt_ = -1;
    QString said_;
};

// The moment the last key press reached the program, before the hotkey's
// own handling sees it (the filter installed last is asked first).
class KeyArrival : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "xcb_generic_event_t"
            && (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
            at = NowMs();
        return false;
    }
    double at = -1;
};

struct Figures {
    QList<double> values;
    void Add(double ms) { values.append(ms); }
    double Quantile(double q) const
    {
        if (values.isEmpty())
            return 0;
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(q * double(sorted.size()))));
    }
    double Median() const { return Quantile(0.5); }
    double P95() const { return Quantile(0.95); }
};

void PrintRow(const char *what, const Figures &figures, int right, int rounds, double target = -1)
{
    std::printf("%-44s %3d/%-3d %8.1f %8.1f", what, right, rounds, figures.Median(), figures.P95());
    if (target > 0)
        std::printf("   target median <= %.0f ms: %s", target, figures.Median() <= target ? "met" : "NOT MET");
    std::printf("\n");
}

// CPU time of a process from /proc, in milliseconds (user and system).
double ProcessCpuMs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime
    // are the 12th and 13th of them.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double OwnCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int ArgumentValue(const QStringList &args, const char *name, int fallback)
{
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at > 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : fallback;
}

int RunBench(QApplication &app, const QList<QuestionRow> &rows, const QList<Question> &questions, pid_t xServer)
{
    const QStringList args = app.arguments();
    const int rounds = ArgumentValue(args, "--rounds", 20);
    const int idleSeconds = ArgumentValue(args, "--idle-seconds", 20);
    if (!x11::WaitForWindowManager()) {
        std::fprintf(stderr, "openbox did not announce itself\n");
        return 1;
    }

    Game game(app.applicationFilePath());
    const quint32 gameWindow = game.WaitReady();
    if (gameWindow == 0) {
        std::fprintf(stderr, "the game did not come up full-screen\n");
        return 1;
    }

    searchtest::TempBank bank(rows);
    QTemporaryDir dir;
    AppWindows windows;
    windows.Settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("orvalin.ini")), QSettings::IniFormat);
    windows.Settings->setValue(QStringLiteral("lookup/framePlace"), kLookupPlace.topLeft());
    windows.Settings->setValue(QStringLiteral("lookup/size"), kLookupPlace.size());
    windows.Settings->setValue(QStringLiteral("lookup/followClipboard"), true);
    platform::MessageRecorder quiet;
    CreateWindows(windows, bank.Folder());
    LookupWindow *lookup = windows.FormLookup.get();
    ScreenReadingControls *reading = windows.ScreenReading;
    questionbank::ScreenReader *reader = reading->Reader();
    if (reader == nullptr) {
        std::fprintf(stderr, "no reader: %s\n", qPrintable(lookup->StatusText()));
        return 1;
    }
    if (!reading->Hotkey()->IsRegistered()) {
        std::fprintf(stderr, "the reading key is not registered: %s\n", qPrintable(lookup->StatusText()));
        return 1;
    }
    BubbleWatch bubble(lookup->Bubble());
    auto *keys = new KeyArrival;
    app.installNativeEventFilter(keys);
    double recognizedAt = -1;
    int readings = 0;
    QObject::connect(
        reader, &questionbank::ScreenReader::TextRead, reader,
        [&](const QString &) {
            recognizedAt = NowMs();
            ++readings;
        },
        Qt::DirectConnection);

    // The player frames the panel (which reads it at once, the model's first
    // reading), then goes back to the game.
    lookup->ShowForTyping();
    WaitFor([lookup] { return lookup->isVisible(); }, kStartTimeoutMs);
    reading->RegionPicked(QGuiApplication::primaryScreen(), kPanel);
    WaitFor([&] { return readings > 0 && !reader->Busy(); }, kStartTimeoutMs);
    auto giveTheGameTheKeyboard = [&] {
        x11::Activate(gameWindow);
        return WaitFor([&] { return x11::ActiveWindow() == gameWindow && QApplication::activeWindow() == nullptr; },
                       kStartTimeoutMs);
    };
    if (!giveTheGameTheKeyboard()) {
        std::fprintf(stderr, "the game did not get the keyboard back\n");
        return 1;
    }

    std::printf("in play over a full-screen game (Xvfb 1280x800 with openbox), %d rounds each\n", rounds);
    std::printf("%-44s %7s %8s %8s\n", "", "right", "median", "p95 ms");

    // A question copied in the game.
    Figures copied;
    int copiedRight = 0;
    for (int i = 0; i < rounds; ++i) {
        const Question &q = questions.at((i + 1) % questions.size());
        bubble.Arm();
        const double at = game.Command(QByteArray("copy ") + QByteArray::number((i + 1) % questions.size()));
        if (at < 0 || !bubble.Wait())
            continue;
        copied.Add(bubble.PaintedAt() - at);
        copiedRight += bubble.Said().contains(q.answer) ? 1 : 0;
    }
    PrintRow("copied question -> bubble painted", copied, copiedRight, rounds, 50);

    // The reading key.
    Figures keyToPaint;
    Figures xdotoolToPaint;
    Figures keyToText;
    Figures textToPaint;
    int keyRight = 0;
    for (int i = 0; i < rounds; ++i) {
        const int index = (i + 1) % questions.size();
        if (game.Command(QByteArray("show ") + QByteArray::number(index)) < 0)
            continue;
        Pause(100); // on the screen
        bubble.Arm();
        keys->at = -1;
        recognizedAt = -1;
        const double started = NowMs();
        QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+r")});
        if (!bubble.Wait() || keys->at < 0 || recognizedAt < 0)
            continue;
        xdotoolToPaint.Add(bubble.PaintedAt() - started);
        keyToPaint.Add(bubble.PaintedAt() - keys->at);
        keyToText.Add(recognizedAt - keys->at);
        textToPaint.Add(bubble.PaintedAt() - recognizedAt);
        keyRight += bubble.Said().contains(questions.at(index).answer) ? 1 : 0;
        // Let the key go before the next press.
        Pause(200);
    }
    PrintRow("reading key -> bubble painted", keyToPaint, keyRight, rounds);
    PrintRow("  of it: key -> text read (grab, recognition)", keyToText, keyRight, rounds);
    PrintRow("  of it: text read -> bubble painted", textToPaint, keyRight, rounds, 50);
    PrintRow("xdotool started -> bubble painted", xdotoolToPaint, keyRight, rounds);

    // Automatic reading.
    QCheckBox *automatic = reading->AutomaticBox;
    automatic->setChecked(true);
    Pause(1500);
    Figures changeToPaint;
    Figures changeToText;
    Figures changeToReading;
    int automaticRight = 0;
    // When the reader took up the picture: the moment it turned busy.
    double readingFrom = -1;
    QTimer busyWatch;
    busyWatch.setInterval(1);
    QObject::connect(&busyWatch, &QTimer::timeout, [&] {
        if (readingFrom < 0 && reader->Busy())
            readingFrom = NowMs();
    });
    QRandomGenerator phase(7);
    for (int i = 0; i < rounds; ++i) {
        const int index = (i + 2) % questions.size();
        // A question does not come in step with the looks.
        Pause(300 + int(phase.bounded(500)));
        bubble.Arm();
        recognizedAt = -1;
        readingFrom = -1;
        busyWatch.start();
        const double at = game.Command(QByteArray("show ") + QByteArray::number(index));
        const bool painted = at >= 0 && bubble.Wait();
        busyWatch.stop();
        if (!painted || recognizedAt < 0 || readingFrom < 0)
            continue;
        changeToPaint.Add(bubble.PaintedAt() - at);
        changeToReading.Add(readingFrom - at);
        changeToText.Add(recognizedAt - at);
        automaticRight += bubble.Said().contains(questions.at(index).answer) ? 1 : 0;
        // The reading done before the next question comes.
        WaitFor([&] { return !reader->Busy(); }, kRoundTimeoutMs);
    }
    PrintRow("automatic: question changed -> bubble painted", changeToPaint, automaticRight, rounds, 600);
    PrintRow("  of it: question changed -> reading begun", changeToReading, automaticRight, rounds);
    PrintRow("  of it: question changed -> text read", changeToText, automaticRight, rounds);

    // Idle: the last question stays; the bubble has gone.
    Pause(questionbank::AnswerBubble::kShownMs + questionbank::AnswerBubble::kFadeMs + 1000);
    const int readingsBefore = readings;
    const double ownBefore = OwnCpuMs();
    const double serverBefore = ProcessCpuMs(xServer);
    QElapsedTimer wall;
    wall.start();
    Pause(idleSeconds * 1000);
    const double wallMs = double(wall.elapsed());
    const double own = OwnCpuMs() - ownBefore;
    const double server = ProcessCpuMs(xServer) - serverBefore;
    std::printf("automatic reading watching an unchanged region for %.1f s (%d readings meanwhile):\n",
                wallMs / 1000.0, readings - readingsBefore);
    std::printf("  the program: CPU %.0f ms = %.2f %% of one core   target <= 2 %%: %s\n", own,
                100.0 * own / wallMs, 100.0 * own / wallMs <= 2.0 ? "met" : "NOT MET");
    std::printf("  the X server: CPU %.0f ms = %.2f %% of one core\n", server, 100.0 * server / wallMs);
    automatic->setChecked(false);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool isGame = argc > 1 && std::strcmp(argv[1], "--game") == 0;
    const QList<QuestionRow> rows = ShippedRows();
    if (rows.isEmpty()) {
        std::fprintf(stderr, "cannot read data/questions.txt\n");
        return 1;
    }
    const QList<Question> questions = GameQuestions(rows, 64);
    if (isGame) {
        QApplication app(argc, argv);
        return RunGame(questions);
    }
    if (!questionbank::TextRecognitionBuilt()) {
        std::printf("built without text recognition (ORVALIN_WITH_OCR=OFF): nothing to measure\n");
        return 0;
    }
    // Displays are picked while other programs start theirs: a display
    // number taken at the same moment makes a start fail now and then.
    std::optional<x11test::X11Session> session;
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.emplace();
        if (session->Start())
            break;
        std::fprintf(stderr, "%s; trying again\n", qPrintable(session->Reason()));
        session.reset();
    }
    if (!session) {
        std::printf("skipped: no virtual display with openbox came up\n");
        return 0;
    }
    QApplication app(argc, argv);
    return RunBench(app, rows, questions, session->ServerProcess());
}
