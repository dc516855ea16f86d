#pragma once

// Fills the search page's two lists with a search's result without making
// the window wait, whatever the number of hits.
//
// At each keystroke the user-interface thread reads for a few milliseconds
// at most: a result that small is complete at once, exactly as a plain
// search gives it. A larger one shows its first screen of lines right away
// (read by a scan of the table in rowid order, which meets the first hits of
// a common keyword at once), and the rest of it, with the widest line
// measured, is read on a worker thread over a connection of its own and
// joins the lists in one piece when complete. The next keystroke abandons
// the unfinished work of the previous one: the worker's statement is stopped
// and a late result is dropped.

#include "questionbank/store/question_search.h"
#include "questionbank/store/search_plan.h"

#include <QFont>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class SearchListView;
class SearchResultModel;

namespace platform {
class Error;
class WorkThread;
}

namespace platform::db {
class Connection;
}

namespace questionbank {

class SearchWorker;
struct RestJob;
struct WholeResult;

class SearchFiller : public QObject {
    Q_OBJECT
public:
    struct Lists {
        SearchResultModel *questions;
        SearchResultModel *answers;
        SearchListView *questionView; // its font measures the lines
    };
    // Searches run on `connection`, the rest of a large result on
    // connections of the worker's own to the same bank.
    SearchFiller(platform::db::Connection &connection, Lists lists, QObject *parent = nullptr);
    ~SearchFiller() override;

    // Abandons the unfinished part of the latest search, if any.
    void Abandon();
    // Empties the lists. A large result is freed on the worker thread:
    // freeing a million lines would hold up the keystroke that clears them.
    void Clear();
    // Searches for `keyword` and fills the lists, which the caller has
    // emptied (Clear). Raises platform::Error as the search does; the worker's
    // errors are shown in the standard error box when they arrive. A bank
    // that another connection's write (an index build, a merge) keeps locked
    // beyond a few milliseconds is searched wholly on the worker: the
    // keystroke does not wait for the write.
    void Start(const QString &keyword);
    // Whether the rest of the latest search is still being read.
    bool Busy() const { return busy_; }
    // The rowid of each line the lists hold, line k of both being Ids()[k].
    const QList<qint64> &Ids() const { return ids_; }

    // How much the user-interface thread may read at a keystroke: at least
    // `checks` of the engine's progress checks (a few hundred steps each,
    // with one more per row read), and beyond those until `microseconds`
    // have passed. The floor of work makes a small result complete at the
    // keystroke however busy the machine is; the clock bounds a large one.
    struct Allowance {
        int checks;
        int microseconds;
    };
    // First the search itself, then a scan for the first screen. Tests set
    // them to choose the way a result is filled ({0, 0} twice: all on the
    // worker).
    void SetAllowances(Allowance search, Allowance firstScreen)
    {
        searchAllowance_ = search;
        firstScreenAllowance_ = firstScreen;
    }

    // A scan over this many rowids or more is read in two halves at once
    // (tests make it small to see both halves).
    void SetSplitRowids(qint64 rowids) { splitRowids_ = rowids; }

    // Benchmarks follow the window thread's part of a search step by step:
    // `observer` is told the name of each step as it ends ("search", "first
    // screen", "extend lists", ...).
    using StepObserver = std::function<void(const char *step)>;
    void SetStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

signals:
    // The lists hold the whole result of the latest search.
    void Completed(bool foundNothing);

private:
    // What the keystroke reads itself: the plan, the rows read (the whole
    // result, or the first screen of it) and the way the rest is read.
    struct KeystrokeRead {
        SearchPlan plan;
        SearchSlice read;
        SearchPath restPath;
    };
    KeystrokeRead ReadAtKeystroke(const QString &keyword);
    // The rest of the search (all of it when nothing was read) on the worker.
    void HandToWorker(RestJob job);
    void Complete(quint64 generation, const QuestionRows &rows, int widest);
    void Fail(quint64 generation, const platform::Error &error);
    void Ended(const char *step) const
    {
        if (stepObserver_)
            stepObserver_(step);
    }

    platform::db::Connection &connection_;
    Lists lists_;
    Allowance searchAllowance_;
    Allowance firstScreenAllowance_;
    qint64 splitRowids_;
    std::shared_ptr<std::atomic<quint64>> generation_;
    bool busy_ = false;
    int prefixWidest_ = 0;
    QList<qint64> ids_;
    StepObserver stepObserver_;
    std::unique_ptr<SearchWorker> worker_; // used on thread_ only
    std::unique_ptr<platform::WorkThread> thread_;
};

} // namespace questionbank
