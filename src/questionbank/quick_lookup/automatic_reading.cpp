#include "questionbank/quick_lookup/automatic_reading.h"

#include "platform/handler_guard.h"

#include <utility>

namespace questionbank {

AutomaticReading::AutomaticReading(Hooks hooks, QObject *parent) : QObject(parent), hooks_(std::move(hooks))
{
    timer_.setSingleShot(true);
    // Looks a few times a second need no finer timer than the coarse one,
    // which lets the system bundle the wake-ups.
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { platform::RunGuarded([this] { LookNow(); }); });
    clock_.start();
}

void AutomaticReading::SetOn(bool on)
{
    if (on_ == on)
        return;
    on_ = on;
    // What was read before it went off is not read again.
    if (on) {
        timer_.start(0);
    } else {
        timer_.stop();
    }
}

void AutomaticReading::LookNow()
{
    if (!on_)
        return;
    // While a reading runs, and while there is nothing to look at (no
    // region yet, a window of this program over it), it looks again later.
    const int later = int(RegionWatcher::Timing{}.lookIntervalMs);
    if (waitingForText_ || hooks_.busy()) {
        timer_.start(later);
        return;
    }
    const QImage picture = hooks_.look();
    if (picture.isNull()) {
        timer_.start(later);
        return;
    }
    if (watcher_.Look(picture, clock_.elapsed())) {
        waitingForText_ = hooks_.read(picture);
        if (!waitingForText_)
            watcher_.ReadingGave(QString(), clock_.elapsed());
    }
    ScheduleNextLook();
}

void AutomaticReading::ScheduleNextLook()
{
    if (!on_)
        return;
    timer_.start(int(std::max<qint64>(1, watcher_.NextLookAt() - clock_.elapsed())));
}

void AutomaticReading::ReadingGave(const QString &text)
{
    if (!waitingForText_)
        return;
    waitingForText_ = false;
    watcher_.ReadingGave(text, clock_.elapsed());
    ScheduleNextLook();
}

void AutomaticReading::AlreadyRead(const QImage &picture)
{
    watcher_.AlreadyRead(picture);
}

void AutomaticReading::RegionChanged()
{
    watcher_.Reset();
    if (on_)
        timer_.start(0);
}

} // namespace questionbank
