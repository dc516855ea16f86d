#include "questionbank/search/search_filler.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/handler_guard.h"
#include "questionbank/search/line_width.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/search_index.h"

#include <QElapsedTimer>
#include <QThread>
#include <future>
#include <limits>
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
// A keyword found in at least this share of the rows the first-screen scan
// passed is read to the end by the scan too: looking up that many rows in
// the index costs more than reading the whole table.
constexpr double kScanShare = 0.05;
// A scan of the rest over at least this many rowids is read in two halves.
constexpr qint64 kSplitRowids = 20000;
// Results of at least this many lines are freed on the worker thread.
constexpr qsizetype kFreeOnWorkerLines = 2000;

} // namespace

// One thread's means of reading a part of a search: a connection to the
// bank and a line measurer of its own.
class PartReader {
public:
    platform::db::Connection &Open(const QString &connectionString)
    {
        if (!connection_ || connection_->ConnectionString() != connectionString) {
            connection_ = std::make_unique<platform::db::Connection>();
            connection_->SetConnectionString(connectionString);
            connection_->SetOpenRules(BankOpenRules());
        }
        connection_->EnsureOpen();
        return *connection_;
    }
    LineWidthMeter &Meter(const QFont &font)
    {
        if (!meter_ || meter_->Font() != font)
            meter_ = std::make_unique<LineWidthMeter>(font);
        return *meter_;
    }

private:
    std::unique_ptr<platform::db::Connection> connection_;
    std::unique_ptr<LineWidthMeter> meter_;
};

// The worker thread's side. Lives on the worker thread; every call comes
// queued.
class SearchWorker : public QObject {
public:
    struct Job {
        quint64 generation;
        QString connectionString;
        QString keyword;
        SearchPath path;
        qint64 after;
        qint64 splitRowids; // a scan over this many rowids or more is read in halves
        QuestionRows firstScreen; // the lines shown already
        QFont font;
    };

    explicit SearchWorker(std::shared_ptr<std::atomic<quint64>> generation)
        : generation_(std::move(generation))
    {
    }

    // Reads the rest of a search, or gives up as soon as a newer one starts.
    // `deliver` is called (on this thread) with the whole result (the first
    // screen, then the rest) and the widest line of the rest, `fail` with an
    // error of the engine. The whole result is put together here, so that
    // the window takes it without copying a line.
    //
    // A scan of a large table is read in two halves of its rowids at once,
    // the upper one on a second thread with a connection of its own: a
    // keyword found in every row is read in about half the time.
    template <typename Deliver, typename Fail>
    void Run(const Job &job, Deliver deliver, Fail fail)
    {
        std::atomic<bool> failed{false};
        const auto abandoned = [this, &job, &failed] {
            return failed.load() || generation_->load() != job.generation;
        };
        if (abandoned())
            return;
        const qsizetype first = job.firstScreen.questions.size();
        try {
            platform::db::Connection &lower = lower_.Open(job.connectionString);
            const qint64 split = SplitPoint(lower.Handle(), job);
            std::future<SearchSlice> upper;
            if (split > job.after) {
                upper = std::async(std::launch::async, [&] {
                    try {
                        return ReadSearchSlice(upper_.Open(job.connectionString), job.keyword, job.path,
                                               split, -1, abandoned);
                    } catch (...) {
                        failed = true;
                        throw;
                    }
                });
            }
            SearchSlice low;
            try {
                low = ReadSearchSlice(lower, job.keyword, job.path, job.after, -1, abandoned,
                                      upper.valid() ? split : std::numeric_limits<qint64>::max());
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
                return;

            std::future<int> highWidest;
            if (!high.rows.questions.isEmpty()) {
                highWidest = std::async(std::launch::async, [&] {
                    return upper_.Meter(job.font).WidestNumberedLine(high.rows.questions,
                                                                     first + low.rows.questions.size());
                });
            }
            int widest = lower_.Meter(job.font).WidestNumberedLine(low.rows.questions, first);
            if (highWidest.valid())
                widest = qMax(widest, highWidest.get());
            if (abandoned())
                return;

            // The lower half's lists become the whole result: the few lines
            // of the first screen go in front, the upper half's are moved in.
            QuestionRows whole = std::move(low.rows);
            for (qsizetype k = first - 1; k >= 0; --k) {
                whole.questions.prepend(job.firstScreen.questions.at(k));
                whole.answers.prepend(job.firstScreen.answers.at(k));
                whole.ids.prepend(job.firstScreen.ids.at(k));
            }
            whole.questions.append(std::move(high.rows.questions));
            whole.answers.append(std::move(high.rows.answers));
            whole.ids.append(std::move(high.rows.ids));
            deliver(std::move(whole), widest);
        } catch (...) {
            fail(std::current_exception());
        }
    }

private:
    // The rowid after which the upper half of a scan begins, or the job's
    // own bound when the rest is read in one piece (an index search, or a
    // table too small for a second thread to pay).
    static qint64 SplitPoint(sqlite3 *db, const Job &job)
    {
        if (job.path != SearchPath::Scan && job.path != SearchPath::Substring)
            return job.after;
        platform::db::Statement highest(db, "SELECT max(rowid) FROM t_faq");
        if (!highest.Step())
            return job.after;
        const qint64 last = highest.ColumnInt(0);
        if (last - job.after < job.splitRowids)
            return job.after;
        return job.after + (last - job.after) / 2;
    }

    std::shared_ptr<std::atomic<quint64>> generation_;
    PartReader lower_;
    PartReader upper_;
};

SearchFiller::SearchFiller(platform::db::Query &query, Lists lists, QObject *parent)
    : QObject(parent),
      query_(query),
      lists_(lists),
      searchAllowance_(kSearchAllowance),
      firstScreenAllowance_(kFirstScreenAllowance),
      splitRowids_(kSplitRowids),
      generation_(std::make_shared<std::atomic<quint64>>(0)),
      thread_(new QThread(this)),
      worker_(new SearchWorker(generation_))
{
    thread_->setObjectName(QStringLiteral("search worker"));
    worker_->moveToThread(thread_);
    thread_->start();
}

SearchFiller::~SearchFiller()
{
    Abandon();
    thread_->quit();
    thread_->wait();
    delete worker_; // its thread has ended: nothing else touches it
}

void SearchFiller::Abandon()
{
    ++*generation_;
    busy_ = false;
}

namespace {

// How many more hits a search is likely to have, told from the rows read so
// far (every hit up to rowid `read.lastRowid`): as many per rowid in the rest
// of the table.
qsizetype ExpectedRest(sqlite3 *db, const SearchSlice &read)
{
    const qsizetype hits = read.rows.questions.size();
    if (hits == 0 || read.lastRowid <= 0)
        return 0;
    platform::db::Statement highest(db, "SELECT max(rowid) FROM t_faq");
    if (!highest.Step())
        return 0;
    const qint64 rest = highest.ColumnInt(0) - read.lastRowid;
    if (rest <= 0)
        return 0;
    return qsizetype(double(hits) / double(read.lastRowid) * double(rest) + 0.5);
}

} // namespace

void SearchFiller::Clear()
{
    QStringList questions = lists_.questions->Take();
    QStringList answers = lists_.answers->Take();
    QList<qint64> ids = std::exchange(ids_, {});
    if (questions.size() < kFreeOnWorkerLines)
        return;
    QMetaObject::invokeMethod(worker_, [questions = std::move(questions), answers = std::move(answers),
                                        ids = std::move(ids)] {
        // Nothing to do: the lines are freed with this call, on the worker.
    });
}

void SearchFiller::Start(const QString &keyword)
{
    const quint64 generation = ++*generation_;
    busy_ = false;

    query_.SetActive(false);
    platform::db::Connection &connection = query_.GetConnection();
    connection.EnsureOpen();
    const SearchPath path = ChooseSearchPath(keyword, HasSearchIndex(connection));

    QElapsedTimer clock;
    clock.start();
    SearchSlice read = ReadSearchSlice(connection, keyword, path, 0, -1,
                                       AllowanceStop(clock, searchAllowance_));
    SearchPath restPath = path;
    // The lines in view, and the one cut at the bottom.
    const qsizetype screen =
        lists_.questionView->viewport()->height() / qMax(1, lists_.questions->ItemHeight()) + 1;
    if (!read.complete && read.rows.questions.size() < screen) {
        // The index statement gathers all its rows before it gives the
        // first; a scan gives each as soon as it meets it.
        const qint64 from = read.lastRowid;
        SearchSlice more = ReadSearchSlice(connection, keyword, ChooseScan(keyword), from,
                                           screen - read.rows.questions.size(),
                                           AllowanceStop(clock, firstScreenAllowance_));
        read.rows.questions.append(more.rows.questions);
        read.rows.answers.append(more.rows.answers);
        read.rows.ids.append(more.rows.ids);
        const qint64 passed = more.lastRowid - from;
        if (passed > 0 && double(more.rows.questions.size()) >= kScanShare * double(passed))
            restPath = ChooseScan(keyword);
        read.lastRowid = more.lastRowid;
        read.complete = more.complete;
    }

    const int widest = lists_.questionView->WidestNumberedLine(read.rows.questions);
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
    const qsizetype expectedRest = ExpectedRest(connection.Handle(), read);
    lists_.questions->SetPending(expectedRest);
    lists_.answers->SetPending(expectedRest);
    ids_ = read.rows.ids;
    busy_ = true;
    const SearchWorker::Job job{generation,     connection.ConnectionString(),
                                keyword,        restPath,
                                read.lastRowid, splitRowids_,
                                read.rows,      lists_.questionView->font()};
    SearchWorker *worker = worker_;
    QMetaObject::invokeMethod(worker_, [this, worker, job] {
        worker->Run(
            job,
            [this, generation = job.generation](QuestionRows rows, int widest) {
                QMetaObject::invokeMethod(this, [this, generation, rows = std::move(rows), widest] {
                    Complete(generation, rows, qMax(prefixWidest_, widest));
                });
            },
            [this, generation = job.generation](std::exception_ptr error) {
                QMetaObject::invokeMethod(this, [this, generation, error] { Fail(generation, error); });
            });
    });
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
        lists_.questions->Extend(rows.questions);
        lists_.answers->Extend(rows.answers);
        ids_ = rows.ids;
    }
    emit Completed(foundNothing);
}

void SearchFiller::Fail(quint64 generation, std::exception_ptr error)
{
    if (generation != generation_->load())
        return;
    busy_ = false;
    // A failed search leaves the lists empty, as it does at a keystroke.
    Clear();
    platform::RunGuarded([&] { std::rethrow_exception(error); });
}

} // namespace questionbank
