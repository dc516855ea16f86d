#include "platform/work_thread.h"

#include <QDeadlineTimer>

namespace platform {

WorkThread::WorkThread(const QString &name, QThread::Priority priority)
    : thread_(new QThread), runner_(new QObject)
{
    thread_->setObjectName(name);
    runner_->moveToThread(thread_);
    // The runner goes on its own thread as the thread ends, with the pieces
    // of work never begun (their captures).
    QObject::connect(thread_, &QThread::finished, thread_, [runner = runner_] { delete runner; },
                     Qt::DirectConnection);
    thread_->start(priority);
}

WorkThread::~WorkThread()
{
    {
        const QMutexLocker lock(&shared_->mutex);
        shared_->ending = true;
    }
    thread_->quit();
    const QDeadlineTimer deadline =
        endingWait_ ? QDeadlineTimer(*endingWait_) : QDeadlineTimer(QDeadlineTimer::Forever);
    if (thread_->wait(deadline)) {
        delete thread_;
        return;
    }
    // Left to end on its own: the thread object goes once it has, by the
    // event loop of this thread if it still runs then, else with the process.
    QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    if (thread_->isFinished()) // it ended meanwhile, before the connection
        thread_->deleteLater();
}

} // namespace platform
