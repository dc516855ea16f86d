// Search-as-you-type on the page "科举助手": the time from setting the
// keyword's text to the end of the keystroke's handler, to the first screen
// painted (the window having processed its events after it: layout and
// paint), and to the complete result (both lists holding every line and the
// question list's extent set, painted), for banks of 10 000, 100 000 and
// 1 000 000 generated questions and keywords of 2, 3 and 4 characters with
// few, many and no hits, and the keywords players hit: one found in every
// question and one in a third of them; beside it a naive baseline: an
// unindexed LIKE scan feeding two item-based QListWidgets and measuring every
// line with the font metrics. For each bank, the search index is built as a
// bank made before banks had one gets it, on its own thread, and the longest
// pause of the event loop meanwhile is recorded by a timer ticking every 5 ms.
//
//   search_bench [--quick] [--players] [--size N]
//      --quick (or ORVALIN_BENCH_QUICK=1) skips the 1 000 000-question bank
//      --players runs only the keywords players hit, without baseline
//      --size N runs only the bank of N questions
//
// Each keystroke is timed as typed: the keyword's text is first set to the
// keyword without its last character (untimed; it may run a search of its
// own), then to the whole keyword (timed).

#include "app/Frmbaby.h"
#include "generated_questions.h"
#include "thread_times.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/messages.h"
#include "questionbank/search/index_builder.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

// The planted keywords and the keywords found nowhere use characters outside
// the generated questions' (generated_questions.h), so their hit counts are
// exact.

struct KeywordCase {
    QString label; // "2 chars, few"
    QString keyword;
    int planted; // rows it was planted in; 0 for none
};

QString FromCodes(std::initializer_list<char16_t> codes)
{
    QString text;
    for (char16_t c : codes)
        text.append(QChar(c));
    return text;
}

std::vector<KeywordCase> KeywordCases(int bankSize)
{
    const int many = std::min(10000, bankSize / 2);
    const int few = 60;
    return {
        {"2 chars, few", FromCodes({0x9A6C, 0x8F66}), few},
        {"2 chars, many", FromCodes({0x9A6D, 0x8F67}), many},
        {"2 chars, none", FromCodes({0x9F00, 0x9F01}), 0},
        {"3 chars, few", FromCodes({0x9A70, 0x8F70, 0x9B00}), few},
        {"3 chars, many", FromCodes({0x9A71, 0x8F71, 0x9B01}), many},
        {"3 chars, none", FromCodes({0x9F02, 0x9F03, 0x9F04}), 0},
        {"4 chars, few", FromCodes({0x9A80, 0x8F80, 0x9B10, 0x9C00}), few},
        {"4 chars, many", FromCodes({0x9A81, 0x8F81, 0x9B11, 0x9C01}), many},
        {"4 chars, none", FromCodes({0x9F05, 0x9F06, 0x9F07, 0x9F08}), 0},
        {"every row", FromCodes({0x9D00, 0x9D01}), bankSize},
        {"a third", FromCodes({0x9D10, 0x9D11}), bankSize / 3},
    };
}

// Questions of 8-40 Chinese characters with some ASCII, answers of 1-12
// characters; each keyword case planted in its number of distinct rows.
QList<questionbank::QuestionRow> GenerateRows(int count, const std::vector<KeywordCase> &cases)
{
    QRandomGenerator random(benchbank::kSeed);
    QList<questionbank::QuestionRow> rows = benchbank::GenerateRows(count, random);
    for (const KeywordCase &c : cases) {
        std::vector<int> indices(count);
        for (int i = 0; i < count; ++i)
            indices[i] = i;
        for (int i = 0; i < c.planted; ++i) {
            std::swap(indices[i], indices[i + int(random.bounded(count - i))]);
            // At the start or the end, so that no planted keyword splits another.
            QString &question = rows[indices[i]].question;
            if (random.bounded(2) == 0)
                question.prepend(c.keyword);
            else
                question.append(c.keyword);
        }
    }
    return rows;
}

struct Stats {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

double Percentile(const std::vector<double> &sorted, double share)
{
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * share))];
}

Stats Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    if (samples.empty())
        return s;
    s.median = samples[samples.size() / 2];
    s.p95 = Percentile(samples, 0.95);
    s.p99 = Percentile(samples, 0.99);
    s.max = samples.back();
    return s;
}

// The worst of each figure over several runs.
Stats Worst(const Stats &a, const Stats &b)
{
    return {std::max(a.median, b.median), std::max(a.p95, b.p95), std::max(a.p99, b.p99), std::max(a.max, b.max)};
}

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The naive page: a LIKE scan, two QListWidgets, every line measured.
class BaselinePage {
public:
    explicit BaselinePage(platform::db::Connection &connection) : query_(connection)
    {
        questions_.setFont(font_);
        answers_.setFont(font_);
        questions_.resize(370, 261);
        answers_.resize(193, 261);
        questions_.show();
        answers_.show();
    }
    int Search(const QString &keyword)
    {
        questions_.clear();
        answers_.clear();
        platform::db::RunQuerySequence(
            query_, QStringLiteral("select * from t_faq where question like ?"),
            {platform::db::LikeContaining(keyword)});
        int k = 0;
        for (query_.First(); !query_.Eof(); query_.Next(), ++k) {
            questions_.addItem(QString::number(k) + QLatin1Char('-')
                               + query_.FieldAsString(QStringLiteral("question")));
            answers_.addItem(QString::number(k) + QLatin1Char('-')
                             + query_.FieldAsString(QStringLiteral("answer")));
        }
        const QFontMetrics metrics(questions_.font());
        int widest = 0;
        for (int i = 0; i < questions_.count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(questions_.item(i)->text()));
        extent_ = widest + 20;
        return k;
    }

private:
    platform::db::Query query_;
    QFont font_ = platform::UiFont();
    QListWidget questions_;
    QListWidget answers_;
    int extent_ = 0;
};

struct IndexBuild {
    double ms = 0;
    double longestPauseMs = 0;
    benchtime::TimeSplit longestPause; // the window thread's time in it
    bool built = false;
};

// Builds the index of the open bank as the search page does for a bank
// without one, while a timer ticking every 5 ms records the longest pause of
// the event loop and where the window thread's time went in it.
IndexBuild BuildIndexInBackground(const questionbank::BankAddress &bank)
{
    IndexBuild result;
    questionbank::IndexBuilder builder(bank);
    QElapsedTimer clock, sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    benchtime::ThreadTimes atTick = benchtime::ReadThreadTimes();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double pause = Milliseconds(sinceTick);
        const benchtime::ThreadTimes now = benchtime::ReadThreadTimes();
        if (pause > result.longestPauseMs) {
            result.longestPauseMs = pause;
            result.longestPause = benchtime::Split(atTick, now, pause);
        }
        atTick = now;
        sinceTick.restart();
    });
    bool finished = false;
    QObject::connect(&builder, &questionbank::IndexBuilder::Finished, [&](bool built) {
        result.built = built;
        finished = true;
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    builder.Start();
    while (!finished)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    result.ms = Milliseconds(clock);
    return result;
}

// What a bank made before banks had a search index lacks.
void DropSearchIndex(platform::db::Connection &connection)
{
    platform::db::Query drop(connection);
    for (const char *statement :
         {"DROP TRIGGER IF EXISTS faq_search_ai", "DROP TRIGGER IF EXISTS faq_search_ad",
          "DROP TRIGGER IF EXISTS faq_search_au", "DROP TABLE IF EXISTS faq_search_terms",
          "DROP TABLE IF EXISTS faq_search"})
        platform::db::RunCommandSequence(drop, QString::fromLatin1(statement));
}

// One timed keystroke: the window thread's steps (the filler's, then the
// window's events), each with the time since the keystroke when it ended,
// and where the thread's time went until the first screen was painted.
struct KeystrokeTrace {
    std::vector<std::pair<const char *, double>> steps;
    benchtime::TimeSplit split;
    double screenMs = 0;
};

void PrintTrace(const char *what, const QString &label, const KeystrokeTrace &trace)
{
    std::printf("  %-15s %s %.1f ms: running %.1f, waiting for a processor %.1f, blocked %.1f |", qPrintable(label),
                what, trace.screenMs, trace.split.runningMs, trace.split.waitingMs, trace.split.blockedMs);
    double previous = 0;
    for (const auto &[step, at] : trace.steps) {
        std::printf(" %s %.1f", step, at - previous);
        previous = at;
    }
    std::printf("\n");
}

// A class's figures in one run.
struct ClassFigures {
    int hits = 0;
    Stats query, handler, screen, complete;
    double longestRestPauseMs = 0; // the longest event-loop turn while the rest arrived
    KeystrokeTrace slowest;        // the keystroke with the slowest first screen
    Stats baseline;
};

struct Options {
    bool baseline = true;
    bool playersOnly = false;
    int runs = 3;
    int keystrokes = 100;
};

// Types each keyword `keystrokes` times on the page and times it.
ClassFigures TypeKeyword(TFormBaby &form, const KeywordCase &c, int keystrokes)
{
    ClassFigures figures;
    const bool common = c.planted > 10000;
    const QString prefix = c.keyword.left(c.keyword.size() - 1);
    std::vector<double> handler, painted, complete, query;
    QElapsedTimer timer;
    KeystrokeTrace trace;
    form.SearchFill->SetStepObserver([&](const char *step) { trace.steps.emplace_back(step, Milliseconds(timer)); });
    for (int r = 0; r < keystrokes; ++r) {
        form.EdtFound->setText(prefix);
        QApplication::processEvents();
        trace = {};
        const benchtime::ThreadTimes before = benchtime::ReadThreadTimes();
        timer.restart();
        form.EdtFound->setText(c.keyword);
        handler.push_back(Milliseconds(timer));
        QApplication::processEvents();
        painted.push_back(Milliseconds(timer));
        trace.screenMs = painted.back();
        trace.split = benchtime::Split(before, benchtime::ReadThreadTimes(), trace.screenMs);
        trace.steps.emplace_back("events", painted.back());
        if (trace.screenMs > figures.slowest.screenMs)
            figures.slowest = trace;
        while (form.SearchFill->Busy()) {
            const double turnStart = Milliseconds(timer);
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Waiting for events is no pause; the turn that hands the rest
            // over is, with the layout and paint that follow it.
            if (!form.SearchFill->Busy()) {
                QApplication::processEvents();
                figures.longestRestPauseMs = std::max(figures.longestRestPauseMs, Milliseconds(timer) - turnStart);
            }
        }
        QApplication::processEvents();
        complete.push_back(Milliseconds(timer));
        figures.hits = form.QuestionLines->rowCount();

        // The common keywords' full statement takes seconds at a million
        // questions: it is timed on two keystrokes only.
        if (r < (common ? 2 : 10)) {
            timer.restart();
            questionbank::FindQuestions(*form.ADOConnection1, c.keyword);
            query.push_back(Milliseconds(timer));
        }
    }
    form.SearchFill->SetStepObserver({});
    figures.query = Summarise(query);
    figures.handler = Summarise(handler);
    figures.screen = Summarise(painted);
    figures.complete = Summarise(complete);
    return figures;
}

Stats TimeBaseline(BaselinePage &baseline, const KeywordCase &c, int repetitions, int hits)
{
    const QString prefix = c.keyword.left(c.keyword.size() - 1);
    std::vector<double> naive;
    QElapsedTimer timer;
    for (int r = 0; r < repetitions; ++r) {
        baseline.Search(prefix);
        QApplication::processEvents();
        timer.restart();
        const int naiveHits = baseline.Search(c.keyword);
        QApplication::processEvents();
        naive.push_back(Milliseconds(timer));
        if (naiveHits != hits)
            std::printf("!! baseline found %d, page %d\n", naiveHits, hits);
    }
    return Summarise(naive);
}

void PrintFiguresHeader()
{
    std::printf("%-15s %7s %7s | %7s %7s | %7s %7s %7s %7s | %7s %7s %7s %7s | %6s | %8s %7s\n", "keyword", "hits",
                "query", "handler", "p95", "screen", "p95", "p99", "max", "complete", "p95", "p99", "max", "rest",
                "baseline", "speedup");
}

void PrintFigures(const QString &label, const ClassFigures &f)
{
    std::printf("%-15s %7d %7.2f | %7.2f %7.2f | %7.2f %7.2f %7.2f %7.2f | %8.2f %7.2f %7.2f %7.2f | %6.1f | "
                "%8.2f %6.0fx\n",
                qPrintable(label), f.hits, f.query.median, f.handler.median, f.handler.p95, f.screen.median,
                f.screen.p95, f.screen.p99, f.screen.max, f.complete.median, f.complete.p95, f.complete.p99,
                f.complete.max, f.longestRestPauseMs, f.baseline.median,
                f.baseline.median > 0 && f.complete.median > 0 ? f.baseline.median / f.complete.median : 0.0);
}

double LoadAverage()
{
    double load = 0;
    if (std::FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}

void RunBank(int size, const Options &options)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faq.db"));
    const std::vector<KeywordCase> cases = KeywordCases(size);

    QElapsedTimer timer;
    timer.start();
    questionbank::CreateBank(path, GenerateRows(size, cases), kPassword);
    const double createMs = Milliseconds(timer);

    platform::MessageRecorder recorder; // no box may block the run
    TFormBaby form(dir.path());
    form.suiPageControl1->ShowPage(form.suiTabSheet4);
    form.show();
    QApplication::processEvents();
    BaselinePage baseline(*form.ADOConnection1);
    std::printf("\n%d questions: bank created with its index in %.0f ms (%.1f MB)\n", size, createMs,
                double(QFileInfo(path).size()) / 1048576.0);

    std::vector<ClassFigures> worst(cases.size());
    IndexBuild worstBuild;
    for (int run = 1; run <= options.runs; ++run) {
        // What a bank made before banks had an index costs on its first open.
        DropSearchIndex(*form.ADOConnection1);
        const IndexBuild build = BuildIndexInBackground(questionbank::AddressOf(*form.ADOConnection1));
        std::printf("\nrun %d of %d (load average %.1f): the index built on its own thread, as the first open of "
                    "an older bank builds it: %.0f ms%s, longest event-loop pause meanwhile %.1f ms (window "
                    "thread running %.1f, waiting for a processor %.1f, blocked %.1f)\n",
                    run, options.runs, LoadAverage(), build.ms, build.built ? "" : " (NO INDEX: scanning)",
                    build.longestPauseMs, build.longestPause.runningMs, build.longestPause.waitingMs,
                    build.longestPause.blockedMs);
        if (build.longestPauseMs >= worstBuild.longestPauseMs)
            worstBuild = build;
        worstBuild.ms = std::max(worstBuild.ms, build.ms);
        PrintFiguresHeader();
        for (size_t k = 0; k < cases.size(); ++k) {
            const KeywordCase &c = cases[k];
            const bool common = c.planted > 10000;
            if (options.playersOnly && !common)
                continue;
            ClassFigures figures = TypeKeyword(form, c, options.keystrokes);
            if (figures.hits != c.planted)
                std::printf("!! %s: %d hits, %d planted\n", qPrintable(c.label), figures.hits, c.planted);
            // The naive page once, in the first run: it is the slow side.
            if (run == 1 && options.baseline && !options.playersOnly && !(common && size >= 1000000))
                figures.baseline = TimeBaseline(baseline, c, size >= 1000000 || common ? 5 : 15, figures.hits);
            PrintFigures(c.label, figures);
            std::fflush(stdout);

            ClassFigures &w = worst[k];
            w.hits = figures.hits;
            w.query = Worst(w.query, figures.query);
            w.handler = Worst(w.handler, figures.handler);
            w.screen = Worst(w.screen, figures.screen);
            w.complete = Worst(w.complete, figures.complete);
            w.longestRestPauseMs = std::max(w.longestRestPauseMs, figures.longestRestPauseMs);
            if (figures.slowest.screenMs > w.slowest.screenMs)
                w.slowest = figures.slowest;
            if (run == 1)
                w.baseline = figures.baseline;
        }
    }
    if (options.runs > 1) {
        std::printf("\n%d questions, the worst of %d runs: index built in at most %.0f ms, longest event-loop "
                    "pause meanwhile %.1f ms\n",
                    size, options.runs, worstBuild.ms, worstBuild.longestPauseMs);
        PrintFiguresHeader();
        for (size_t k = 0; k < cases.size(); ++k)
            if (!options.playersOnly || cases[k].planted > 10000)
                PrintFigures(cases[k].label, worst[k]);
    }
    std::printf("\nThe slowest first screen of each keyword (window thread's time; steps in ms):\n");
    for (size_t k = 0; k < cases.size(); ++k)
        if (!options.playersOnly || cases[k].planted > 10000)
            PrintTrace("slowest screen", cases[k].label, worst[k].slowest);
    std::fflush(stdout);
    form.hide();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bool quick = qEnvironmentVariableIntValue("ORVALIN_BENCH_QUICK") != 0;
    Options options;
    int onlySize = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        quick = quick || argument == "--quick";
        options.playersOnly = options.playersOnly || argument == "--players";
        if (argument == "--size" && i + 1 < argc)
            onlySize = QByteArray(argv[++i]).toInt();
        else if (argument == "--runs" && i + 1 < argc)
            options.runs = std::max(1, QByteArray(argv[++i]).toInt());
        else if (argument == "--keystrokes" && i + 1 < argc)
            options.keystrokes = std::max(1, QByteArray(argv[++i]).toInt());
    }

    std::printf("Search as you type: times in ms per keystroke, median, 95th and 99th percentile\n"
                "and maximum over %d keystrokes a keyword; %d runs, then the worst of each figure.\n"
                "query: the search statement with its rows read; handler: setting the\n"
                "keyword's text until the keystroke's handler returns (a small result is\n"
                "complete then); screen: the same plus the window's event processing, the\n"
                "first screen of lines painted; complete: until both lists hold every line\n"
                "and the extent is set, painted; rest: the longest turn of the event loop\n"
                "taking the rest of a result in, with its layout and paint; baseline: LIKE\n"
                "scan + two QListWidgets + every line measured, painted, first run only\n"
                "(speedup: baseline / complete).\n",
                options.keystrokes, options.runs);
    if (onlySize > 0) {
        RunBank(onlySize, options);
        return 0;
    }
    if (!options.playersOnly)
        RunBank(10000, options);
    RunBank(100000, options);
    if (!quick)
        RunBank(1000000, options);
    else
        std::printf("\n(--quick: the 1 000 000-question bank is skipped)\n");
    return 0;
}
