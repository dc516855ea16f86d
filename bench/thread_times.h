#pragma once

// Where the calling thread's time went, as the kernel counts it: running on
// a processor, or ready to run but waiting for one (the machine busy with
// other work). What a stretch of wall-clock time holds beyond both, the
// thread spent blocked: sleeping, waiting for a lock, a page from the disk.
// These tell a stall of the program's own work from one of a loaded machine.
// Zero where the kernel does not say (not Linux).

namespace benchtime {

struct ThreadTimes {
    double runningMs = 0;
    double waitingMs = 0; // runnable, waiting for a processor
};

ThreadTimes ReadThreadTimes();

// The share of `wallMs` between two readings.
struct TimeSplit {
    double runningMs = 0;
    double waitingMs = 0;
    double blockedMs = 0;
};

TimeSplit Split(const ThreadTimes &before, const ThreadTimes &after, double wallMs);

} // namespace benchtime
