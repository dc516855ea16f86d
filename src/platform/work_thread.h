#pragma once

// Long work off the window's thread, in one way:
//
//   WorkThread thread(QStringLiteral("bank merge"));
//   thread.RunThenCallback(window, [=] { return MergeRows(...); },
//                          [=](Outcome<MergeResult> outcome) { ... outcome.Get() ... });
//
// A WorkThread is one thread of its own that runs the pieces of work given
// to it one after another, in the order given; each piece's outcome (what it
// returned, or the error it raised) is handed to its callback on the thread
// of the callback's context object, by that thread's event loop, and only
// while the context lives and the WorkThread has not ended; the context must
// outlive the WorkThread (make the WorkThread a member of it). Ending the
// WorkThread drops the pieces not begun and waits for the piece under way
// (tell it to stop first: a stop token), at most for the ending wait when one
// is set.

#include "platform/error.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// What a piece of work came to: the value it returned, or the error it
// raised (anything else thrown arrives as an Error with the message the
// handler guard would show, ExceptionMessage).
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<Error> error;

    bool Failed() const { return error.has_value(); }
    // The value; the error raised again when there is one (on the receiving
    // thread: an event handler's guard shows it in the standard error box).
    T &Get()
    {
        if (error)
            throw *error;
        return *value;
    }
};

// Runs `work` and keeps what it came to.
template <typename Work>
auto Attempt(Work &work) -> Outcome<std::invoke_result_t<Work &>>
{
    Outcome<std::invoke_result_t<Work &>> outcome;
    try {
        outcome.value.emplace(work());
    } catch (...) {
        outcome.error.emplace(ExceptionMessage(std::current_exception()));
    }
    return outcome;
}

class WorkThread {
public:
    explicit WorkThread(const QString &name, QThread::Priority priority = QThread::InheritPriority);
    // Drops the pieces not begun (their captures freed on the thread) and
    // waits for the piece under way; see SetEndingWait.
    ~WorkThread();
    WorkThread(const WorkThread &) = delete;
    WorkThread &operator=(const WorkThread &) = delete;

    // Ending waits at most this long for the piece under way (one that
    // cannot be told to stop at once, reading a large file say); a piece
    // still running then is left to end on its own, the thread with it, and
    // its outcome is never handed over. It must then touch nothing that the
    // context owns: share what it needs (std::shared_ptr). Unset: ending
    // waits as long as the piece runs.
    void SetEndingWait(int milliseconds) { endingWait_ = milliseconds; }

    // Runs `work` on the thread, then `then(Outcome)` on `context`'s thread.
    template <typename Work, typename Then>
    void RunThenCallback(QObject *context, Work work, Then then)
    {
        Post([shared = shared_, context, work = std::move(work), then = std::move(then)]() mutable {
            auto outcome = Attempt(work);
            // Under the lock the WorkThread has not ended, so the context
            // lives; once posted, the call goes with the context if it dies.
            const QMutexLocker lock(&shared->mutex);
            if (shared->ending)
                return;
            QMetaObject::invokeMethod(
                context,
                [then = std::move(then), outcome = std::move(outcome)]() mutable { then(std::move(outcome)); },
                Qt::QueuedConnection);
        });
    }

    // Runs `work` on the thread; nothing comes back. Its captures are freed
    // there too (a large result freed without holding up the window).
    template <typename Work>
    void Post(Work work)
    {
        QMetaObject::invokeMethod(
            runner_,
            [shared = shared_, work = std::move(work)]() mutable {
                bool ending;
                {
                    const QMutexLocker lock(&shared->mutex);
                    ending = shared->ending;
                }
                if (!ending)
                    work();
            },
            Qt::QueuedConnection);
    }

private:
    // What the pieces of work share with the WorkThread, which may end
    // before a piece left to end on its own.
    struct Shared {
        QMutex mutex;
        bool ending = false; // no piece begins, no outcome is handed over
    };

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QThread *thread_;
    QObject *runner_; // lives on thread_; every piece of work is a queued call to it
    std::optional<int> endingWait_;
};

} // namespace platform
