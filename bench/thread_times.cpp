/*
 * Reads the calling thread's running and runnable-waiting nanoseconds from
 * /proc/thread-self/schedstat as milliseconds, then splits a wall-clock span between two readings
 * into those two parts and a blocked remainder.
 */
#include "thread_times.h"

#include <algorithm>
#include <cstdio>

namespace benchtime {

ThreadTimes ReadThreadTimes()
{
    ThreadTimes times;
    // "running-ns waiting-ns timeslices"
    if (std::FILE *file = std::fopen("/proc/thread-self/schedstat", "r")) {
        unsigned long long running = 0, waiting = 0;
        // A missing file or a short read leaves both times at zero.
        if (std::fscanf(file, "%llu %llu", &running, &waiting) == 2) {
            times.runningMs = double(running) / 1e6;
            times.waitingMs = double(waiting) / 1e6;
        }
        std::fclose(file);
    }
    return times;
}

TimeSplit Split(const ThreadTimes &before, const ThreadTimes &after, double wallMs)
{
    TimeSplit split;
    split.runningMs = after.runningMs - before.runningMs;
    split.waitingMs = after.waitingMs - before.waitingMs;
    // Clamped at zero when running plus waiting exceed wallMs.
    split.blockedMs = std::max(0.0, wallMs - split.runningMs - split.waitingMs);
    return split;
}

} // namespace benchtime
