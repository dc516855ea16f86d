#include "questionbank/search/search_filler.h"

#include "platform/db/connection.h"
#include "platform/db/scoped_lock_wait.h"
#include "platform/handler_guard.h"
#include "platform/work_thread.h"
#include "questionbank/search/line_width.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_plan.h"
#include "questionbank/store/worker_connection.h"

#include <QElapsedTimer>
#include <future>
#include <limits>
#include <optional>
#include <utility>

namespace questionbank {

namespace {

// The question list scrolls sideways this far past its widest line.
constexpr int kExtentMargin = 20;
// Reading at a keystroke: the search may run this long, then a scan for the
// first screen this long more; the rest goes to the worker. The floor of
// checks (about 100 000 steps of the engine, well under a millisecond on an
// idle machine) completes the search of a small bank at once even when the
// clock runs slow for other programs.
constexpr SearchFiller::Allowance kSearchAllowance{200, 3000};
constexpr SearchFiller::Allowance kFirstScreenAllowance{200, 3000};
// The keystroke waits this long at most for a lock another connection holds.
constexpr int kLockWaitAtKeystroke = 3;

// A stop test for ReadSearchSlice that lets the read go on while the
// allowance lasts; the clock counts from `start` (nanoseconds on `clock`).
class AllowanceStop {
public:
    AllowanceStop(const QElapsedTimer &clock, SearchFiller::Allowance allowance)
        : clock_(clock), checksLeft_(allowance.checks),
          end_(clock.nsecsElapsed() + qint64(allowance.microseconds) * 1000)
    {
    }
    bool operator()()
    {
        if (checksLeft_ > 0) {
            --checksLeft_;
            return false;
        }
        return clock_.nsecsElapsed() >= end_;
    }

private:
    const QElapsedTimer &clock_;
    int checksLeft_;
    qint64 end_;
};
// A scan of the rest over at least this many rowids is read in two halves.
constexpr qint64 kSplitRowids = 20000;
// Results of at least this many lines are freed on the worker thread.
constexpr qsizetype kFreeOnWorkerLines = 2000;

} // namespace

// One thread's means of reading a part of a search: a connection to the
// bank and a line measurer of its own.
class PartReader {
public:
    platform::db::Connection &Open(const BankAddress &bank)
    {
        if (!connection_ || bank_ != bank) {
            connection_.reset();
            connection_ = OpenWorkerConnection(bank, WorkerUse::Reading);
            bank_ = bank;
        }
        return *connection_;
    }
    LineWidthMeter &Meter(const QFont &font)
    {
        if (!meter_ || meter_->Font() != font)
            meter_ = std::make_unique<LineWidthMeter>(font);
        return *meter_;
    }

private:
    BankAddress bank_;
    std::unique_ptr<platform::db::Connection> connection_;
    std::unique_ptr<LineWidthMeter> meter_;
};

// The rest of a search, read on the worker thread.
struct RestJob {
    quint64 generation;
    BankAddress bank;
    QString keyword;
    SearchPath path;
    qint64 after;
    qint64 split;             // the upper half begins after this rowid; `after`: one piece
    QuestionRows firstScreen; // the lines shown already
    QFont font;
    // False: the bank was locked at the keystroke, the worker plans the
    // whole search itself (path and split above unset) and reads it all.
    bool planned = true;
    qint64 splitRowids = 0;
};

// The whole result of a search (the first screen, then the rest) and the
// widest line of the rest.
struct WholeResult {
    QuestionRows rows;
    int widest = 0;
};

// The worker thread's side; used on that thread only.
class SearchWorker {
public:
    explicit SearchWorker(std::shared_ptr<std::atomic<quint64>> generation) : generation_(std::move(generation)) {}

    // Reads the rest of a search; nothing when a newer search began
    // meanwhile. The whole result is put together here, so that the window
    // takes it without copying a line. Errors of the engine raise
    // platform::Error.
    //
    // A scan of a large table is read in two halves of its rowids at once,
    // the upper one on a second thread with a connection of its own: a
    // keyword found in every row is read in about half the time.
    std::optional<WholeResult> Run(RestJob job)
    {
        std::atomic<bool> failed{false};
        const auto abandoned = [this, &job, &failed] {
            return failed.load() || generation_->load() != job.generation;
        };
        if (abandoned())
            return std::nullopt;
        const qsizetype first = job.firstScreen.questions.size();
        platform::db::Connection &lower = lower_.Open(job.bank);
        if (!job.planned) {
            const SearchPlan plan = PlanSearch(lower, job.keyword);
            job.path = plan.path;
            job.split = SplitPoint(plan, plan.path, job.after, job.splitRowids);
        }
        std::future<SearchSlice> upper;
        if (job.split > job.after) {
            upper = std::async(std::launch::async, [&] {
                try {
                    return ReadSearchSlice(upper_.Open(job.bank), job.keyword, job.path, job.split, -1, abandoned);
                } catch (...) {
                    failed = true;
                    throw;
                }
            });
        }
        SearchSlice low;
        try {
            low = ReadSearchSlice(lower, job.keyword, job.path, job.after, -1, abandoned,
                                  upper.valid() ? job.split : std::numeric_limits<qint64>::max());
        } catch (...) {
            failed = true;
            throw;
        }
        SearchSlice high;
        if (upper.valid())
            high = upper.get();
        else
            high.complete = true;
        if (!low.complete || !high.complete || abandoned())
            return std::nullopt;

        std::future<int> highWidest;
        if (!high.rows.questions.isEmpty()) {
            highWidest = std::async(std::launch::async, [&] {
                return upper_.Meter(job.font).WidestNumberedLine(high.rows.questions,
                                                                 first + low.rows.questions.size());
            });
        }
        WholeResult whole;
        whole.widest = lower_.Meter(job.font).WidestNumberedLine(low.rows.questions, first);
        if (highWidest.valid())
            whole.widest = qMax(whole.widest, highWidest.get());
        if (abandoned())
            return std::nullopt;

        // The lower half's lists become the whole result: the few lines of
        // the first screen go in front, the upper half's are moved in.
        whole.rows = std::move(low.rows);
        for (qsizetype k = first - 1; k >= 0; --k) {
            whole.rows.questions.prepend(job.firstScreen.questions.at(k));
            whole.rows.answers.prepend(job.firstScreen.answers.at(k));
            whole.rows.ids.prepend(job.firstScreen.ids.at(k));
        }
        whole.rows.questions.append(std::move(high.rows.questions));
        whole.rows.answers.append(std::move(high.rows.answers));
        whole.rows.ids.append(std::move(high.rows.ids));
        return whole;
    }

private:
    std::shared_ptr<std::atomic<quint64>> generation_;
    PartReader lower_;
    PartReader upper_;
};

SearchFiller::SearchFiller(platform::db::Connection &connection, Lists lists, QObject *parent)
    : QObject(parent),
      connection_(connection),
      lists_(lists),
      searchAllowance_(kSearchAllowance),
      firstScreenAllowance_(kFirstScreenAllowance),
      splitRowids_(kSplitRowids),
      generation_(std::make_shared<std::atomic<quint64>>(0)),
      worker_(std::make_unique<SearchWorker>(generation_)),
      thread_(std::make_unique<platform::WorkThread>(QStringLiteral("search worker")))
{
}

SearchFiller::~SearchFiller()
{
    Abandon();
    thread_.reset(); // before the worker: its thread has ended, nothing else touches it
}

void SearchFiller::Abandon()
{
    ++*generation_;
    busy_ = false;
}

void SearchFiller::Clear()
{
    QStringList questions = lists_.questions->Take();
    QStringList answers = lists_.answers->Take();
    QList<qint64> ids = std::exchange(ids_, {});
    Ended("empty lists");
    if (questions.size() < kFreeOnWorkerLines)
        return;
    thread_->Post([questions = std::move(questions), answers = std::move(answers), ids = std::move(ids)] {
        // Nothing to do: the lines are freed with this call, on the worker.
    });
}

void SearchFiller::Start(const QString &keyword)
{
    const quint64 generation = ++*generation_;
    busy_ = false;
    prefixWidest_ = 0;

    // The window never waits for a worker's write (a part of an index build,
    // a merge): when the bank stays locked beyond a moment, the whole search
    // is read on the worker, which may wait for it.
    std::optional<KeystrokeRead> first;
    {
        platform::db::ScopedLockWait wait(connection_, kLockWaitAtKeystroke);
        try {
            first = ReadAtKeystroke(keyword);
        } catch (const platform::Error &) {
            if (!wait.GaveUp())
                throw;
        }
    }
    if (!first) {
        RestJob job{generation, AddressOf(connection_), keyword, SearchPath::Scan, 0, 0, {},
                    lists_.questionView->font()};
        job.planned = false;
        job.splitRowids = splitRowids_;
        HandToWorker(std::move(job));
        return;
    }
    SearchSlice &read = first->read;

    const int widest = lists_.questionView->WidestNumberedLine(read.rows.questions);
    Ended("widest line");
    if (read.complete) {
        Complete(generation, read.rows, widest);
        return;
    }

    // The first screen now, with empty lines standing for the rest as far
    // as it can be told, so that the scroll bar shows about the whole result
    // at once; the extent comes with the rest.
    prefixWidest_ = widest;
    lists_.questions->SetTexts(read.rows.questions);
    lists_.answers->SetTexts(read.rows.answers);
    const qsizetype expectedRest = ExpectedRest(first->plan, read.rows.questions.size(), read.lastRowid);
    lists_.questions->SetPending(expectedRest);
    lists_.answers->SetPending(expectedRest);
    ids_ = read.rows.ids;
    Ended("show first screen");
    HandToWorker({generation,
                  AddressOf(connection_),
                  keyword,
                  first->restPath,
                  read.lastRowid,
                  SplitPoint(first->plan, first->restPath, read.lastRowid, splitRowids_),
                  read.rows,
                  lists_.questionView->font()});
}

SearchFiller::KeystrokeRead SearchFiller::ReadAtKeystroke(const QString &keyword)
{
    KeystrokeRead first{PlanSearch(connection_, keyword), {}, {}};
    Ended("plan");
    QElapsedTimer clock;
    clock.start();
    SearchSlice &read = first.read;
    read = ReadSearchSlice(connection_, keyword, first.plan.path, 0, -1, AllowanceStop(clock, searchAllowance_));
    Ended("search");
    first.restPath = first.plan.path;
    // The lines in view, and the one cut at the bottom.
    const qsizetype screen =
        lists_.questionView->viewport()->height() / qMax(1, lists_.questions->ItemHeight()) + 1;
    if (!read.complete && read.rows.questions.size() < screen) {
        // The index statement gathers all its rows before it gives the
        // first; a scan gives each as soon as it meets it.
        const qint64 from = read.lastRowid;
        SearchSlice more = ReadSearchSlice(connection_, keyword, ChooseScan(keyword), from,
                                           screen - read.rows.questions.size(),
                                           AllowanceStop(clock, firstScreenAllowance_));
        read.rows.questions.append(more.rows.questions);
        read.rows.answers.append(more.rows.answers);
        read.rows.ids.append(more.rows.ids);
        first.restPath = RestPath(first.plan, more.rows.questions.size(), more.lastRowid - from);
        read.lastRowid = more.lastRowid;
        read.complete = more.complete;
        Ended("first screen");
    }
    return first;
}

void SearchFiller::HandToWorker(RestJob job)
{
    busy_ = true;
    const quint64 generation = job.generation;
    thread_->RunThenCallback(
        this, [worker = worker_.get(), job = std::move(job)] { return worker->Run(job); },
        [this, generation](platform::Outcome<std::optional<WholeResult>> outcome) {
            if (outcome.Failed())
                Fail(generation, *outcome.error);
            else if (*outcome.value)
                Complete(generation, (*outcome.value)->rows, qMax(prefixWidest_, (*outcome.value)->widest));
        });
    Ended("hand the rest on");
}

void SearchFiller::Complete(quint64 generation, const QuestionRows &rows, int widest)
{
    if (generation != generation_->load())
        return;
    busy_ = false;
    // `rows` is the whole result, beginning with the lines shown already.
    const bool foundNothing = rows.questions.isEmpty();
    if (!foundNothing) {
        // The width goes in before the new lines: the layout that follows
        // places every item once, at its final width.
        lists_.questions->SetItemWidth(widest + kExtentMargin);
        Ended("extent");
        lists_.questions->Extend(rows.questions);
        lists_.answers->Extend(rows.answers);
        ids_ = rows.ids;
        Ended("extend lists");
    }
    emit Completed(foundNothing);
    Ended("completed");
}

void SearchFiller::Fail(quint64 generation, const platform::Error &error)
{
    if (generation != generation_->load())
        return;
    busy_ = false;
    // A failed search leaves the lists empty, as it does at a keystroke.
    Clear();
    platform::RunGuarded([&] { throw error; });
}

} // namespace questionbank
