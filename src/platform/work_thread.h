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
// while the context lives; the context must outlive the WorkThread (make the
// WorkThread a member of it). Ending the WorkThread waits for the piece under
// way (tell it to stop first: a stop token) and drops the pieces not begun.

#include "platform/error.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// What a piece of work came to: the value it returned, or the error it
// raised (anything thrown that is not an Error arrives as an Error without
// text, as the handler guard shows it).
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
    } catch (const Error &error) {
        outcome.error.emplace(error);
    } catch (...) {
        outcome.error.emplace(QString());
    }
    return outcome;
}

class WorkThread {
public:
    explicit WorkThread(const QString &name, QThread::Priority priority = QThread::InheritPriority);
    // Waits for the piece of work under way; the pieces not begun are
    // dropped (their captures freed here).
    ~WorkThread();
    WorkThread(const WorkThread &) = delete;
    WorkThread &operator=(const WorkThread &) = delete;

    // Runs `work` on the thread, then `then(Outcome)` on `context`'s thread.
    template <typename Work, typename Then>
    void RunThenCallback(QObject *context, Work work, Then then)
    {
        Post([context, work = std::move(work), then = std::move(then)]() mutable {
            auto outcome = Attempt(work);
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
            [this, work = std::move(work)]() mutable {
                if (!ending_)
                    work();
            },
            Qt::QueuedConnection);
    }

    // Whether the calling code runs on this thread.
    bool IsCurrent() const { return QThread::currentThread() == &thread_; }

private:
    QThread thread_;
    std::atomic<bool> ending_{false};
    QObject *runner_; // lives on thread_; every piece of work is a queued call to it
};

} // namespace platform
