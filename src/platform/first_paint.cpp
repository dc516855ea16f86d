#include "platform/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace platform {
namespace {

// Watches the native window for its first exposure. The window paints itself
// while handling that exposure, after this filter has seen it; the work runs
// from an event of high priority posted here, right after that paint and
// before work other objects queued on the same exposure. (Filters installed
// later see the exposure first, so of two, the later one's work runs first.)
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWindow *handle, std::function<void()> work) : QObject(handle), work_(std::move(work))
    {
        if (handle->isExposed())
            Post();
        else
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            Post();
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        deleteLater();
        work_();
        return true;
    }

private:
    void Post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority); }

    std::function<void()> work_;
};

} // namespace

void RunAfterFirstPaint(QWidget &window, std::function<void()> work)
{
    window.winId(); // the native window exists from here on
    if (QWindow *handle = window.windowHandle(); handle != nullptr)
        new FirstPaintWatcher(handle, std::move(work));
}

void ReportWhenShown(QWidget &window)
{
    if (!qEnvironmentVariableIsSet("ORVALIN_REPORT_SHOWN"))
        return;
    RunAfterFirstPaint(window, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
}

} // namespace platform
