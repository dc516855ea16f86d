#include "platform/shown_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace platform {
namespace {

// Watches the native window for its first exposure. The window paints itself
// while handling that exposure, after this filter has seen it; the line is
// printed from an event of high priority posted here, which runs right after
// that paint and before work other objects queued on the same exposure.
class ShownReporter : public QObject {
public:
    explicit ShownReporter(QWindow *handle) : QObject(handle)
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

    void Post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority); }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        deleteLater();
        return true;
    }
};

} // namespace

void ReportWhenShown(QWidget &window)
{
    if (!qEnvironmentVariableIsSet("ORVALIN_REPORT_SHOWN"))
        return;
    if (QWindow *handle = window.windowHandle(); handle != nullptr)
        new ShownReporter(handle);
}

} // namespace platform
