#pragma once

// Automatic reading ("自动读题"): while it is on, the question's region is
// looked at a few times a second, and when its picture changes and then
// holds still it is read, with no key press. What is looked at and how a
// picture is read belong to the caller (the screen-reading controls); this
// class keeps the clock and asks the watcher (region_watcher.h) when to read.

#include "questionbank/reading/region_watcher.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

namespace questionbank {

class AutomaticReading : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Whether a reading runs now: no look is taken meanwhile.
        std::function<bool()> busy;
        // A picture of the region as it is now; null when there is nothing to
        // look at (no region, a window of this program over it).
        std::function<QImage()> look;
        // Starts reading `picture`; false when it cannot start.
        std::function<bool(const QImage &picture)> read;
    };

    AutomaticReading(Hooks hooks, QObject *parent = nullptr);

    void SetOn(bool on);
    bool IsOn() const { return on_; }

    // The reading it started gave `text` (empty: none, or it failed).
    void ReadingGave(const QString &text);
    // `picture` was read by other means: it is not read again.
    void AlreadyRead(const QImage &picture);
    // The region changed: start afresh.
    void RegionChanged();

    // Whether the reading now running was started here.
    bool ReadingStarted() const { return waitingForText_; }

private:
    void LookNow();
    void ScheduleNextLook();

    Hooks hooks_;
    RegionWatcher watcher_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool on_ = false;
    bool waitingForText_ = false;
};

} // namespace questionbank
