#include "platform/work_thread.h"

namespace platform {

WorkThread::WorkThread(const QString &name, QThread::Priority priority) : runner_(new QObject)
{
    thread_.setObjectName(name);
    runner_->moveToThread(&thread_);
    thread_.start(priority);
}

WorkThread::~WorkThread()
{
    ending_ = true;
    thread_.quit();
    thread_.wait();
    delete runner_; // its thread has ended: the queued pieces go with it
}

} // namespace platform
