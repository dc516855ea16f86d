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
};

Stats Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    if (samples.empty())
        return s;
    s.median = samples[samples.size() / 2];
    s.p95 = samples[std::min(samples.size() - 1, size_t(double(samples.size()) * 0.95))];
    return s;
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
    bool built = false;
};

// Builds the index of the open bank as the search page does for a bank
// without one, while a timer ticking every 5 ms records the longest pause of
// the event loop.
IndexBuild BuildIndexInBackground(const questionbank::BankAddress &bank)
{
    IndexBuild result;
    questionbank::IndexBuilder builder(bank);
    QElapsedTimer clock, sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        result.longestPauseMs = std::max(result.longestPauseMs, Milliseconds(sinceTick));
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

void RunBank(int size, bool withBaseline, bool playersOnly)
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
    // What a bank made before banks had an index costs on its first open.
    {
        platform::db::Query drop(*form.ADOConnection1);
        for (const char *statement :
             {"DROP TRIGGER faq_search_ai", "DROP TRIGGER faq_search_ad", "DROP TRIGGER faq_search_au",
              "DROP TABLE faq_search_terms", "DROP TABLE faq_search"})
            platform::db::RunCommandSequence(drop, QString::fromLatin1(statement));
    }
    form.suiPageControl1->ShowPage(form.suiTabSheet4);
    form.show();
    QApplication::processEvents();
    const IndexBuild build = BuildIndexInBackground(questionbank::AddressOf(*form.ADOConnection1));

    std::printf("\n%d questions: bank created with its index in %.0f ms (%.1f MB); the index "
                "built on its own thread, as the first open of an older bank builds it: %.0f ms%s, "
                "longest event-loop pause meanwhile %.1f ms\n",
                size, createMs, double(QFileInfo(path).size()) / 1048576.0, build.ms,
                build.built ? "" : " (NO INDEX: scanning)", build.longestPauseMs);
    std::printf("%-15s %7s %8s | %8s %8s | %8s %8s | %8s %8s | %9s %9s | %7s\n", "keyword", "hits",
                "query", "handler", "p95", "screen", "p95", "complete", "p95", "baseline", "p95",
                "speedup");

    BaselinePage baseline(*form.ADOConnection1);

    for (const KeywordCase &c : cases) {
        // The common keywords' full statement takes seconds at a million
        // questions: it is timed on two keystrokes only, and their naive
        // page not at all.
        const bool common = c.planted > 10000;
        if (playersOnly && !common)
            continue;
        const int repetitions = size >= 1000000 ? (common ? 15 : 25) : (common ? 15 : 60);
        const int baselineRepetitions = size >= 1000000 || common ? 5 : 15;
        const QString prefix = c.keyword.left(c.keyword.size() - 1);
        std::vector<double> handler, painted, complete, query, naive;
        int hits = 0;
        for (int r = 0; r < repetitions; ++r) {
            form.EdtFound->setText(prefix);
            QApplication::processEvents();
            timer.restart();
            form.EdtFound->setText(c.keyword);
            handler.push_back(Milliseconds(timer));
            QApplication::processEvents();
            painted.push_back(Milliseconds(timer));
            while (form.SearchFill->Busy())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QApplication::processEvents();
            complete.push_back(Milliseconds(timer));
            hits = form.QuestionLines->rowCount();

            if (r < (common ? 2 : repetitions)) {
                timer.restart();
                questionbank::FindQuestions(*form.ADOConnection1, c.keyword);
                query.push_back(Milliseconds(timer));
            }
        }
        if (hits != c.planted)
            std::printf("!! %s: %d hits, %d planted\n", qPrintable(c.label), hits, c.planted);
        Stats naiveStats;
        if (withBaseline && !playersOnly && !(common && size >= 1000000)) {
            for (int r = 0; r < baselineRepetitions; ++r) {
                baseline.Search(prefix);
                QApplication::processEvents();
                timer.restart();
                const int naiveHits = baseline.Search(c.keyword);
                QApplication::processEvents();
                naive.push_back(Milliseconds(timer));
                if (naiveHits != hits)
                    std::printf("!! baseline found %d, page %d\n", naiveHits, hits);
            }
            naiveStats = Summarise(naive);
        }
        const Stats h = Summarise(handler), p = Summarise(painted), q = Summarise(query);
        const Stats done = Summarise(complete);
        std::printf("%-15s %7d %8.2f | %8.2f %8.2f | %8.2f %8.2f | %8.2f %8.2f | %9.2f %9.2f | %6.0fx\n",
                    qPrintable(c.label), hits, q.median, h.median, h.p95, p.median, p.p95, done.median,
                    done.p95, naiveStats.median, naiveStats.p95,
                    naiveStats.median > 0 && done.median > 0 ? naiveStats.median / done.median : 0.0);
        std::fflush(stdout);
    }
    form.hide();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bool quick = qEnvironmentVariableIntValue("ORVALIN_BENCH_QUICK") != 0;
    bool players = false;
    int onlySize = 0;
    for (int i = 1; i < argc; ++i) {
        quick = quick || QByteArray(argv[i]) == "--quick";
        players = players || QByteArray(argv[i]) == "--players";
        if (QByteArray(argv[i]) == "--size" && i + 1 < argc)
            onlySize = QByteArray(argv[++i]).toInt();
    }

    std::printf("Search as you type: times in ms, median and 95th percentile per keystroke.\n"
                "query: the search statement with its rows read; handler: setting the\n"
                "keyword's text until the keystroke's handler returns (a small result is\n"
                "complete then); screen: the same plus the window's event processing, the\n"
                "first screen of lines painted; complete: until both lists hold every line\n"
                "and the extent is set, painted; baseline: LIKE scan + two QListWidgets +\n"
                "every line measured, painted (speedup: baseline / complete).\n");
    if (onlySize > 0) {
        RunBank(onlySize, true, players);
        return 0;
    }
    if (!players)
        RunBank(10000, true, players);
    RunBank(100000, true, players);
    if (!quick)
        RunBank(1000000, true, players);
    else
        std::printf("\n(--quick: the 1 000 000-question bank is skipped)\n");
    return 0;
}
