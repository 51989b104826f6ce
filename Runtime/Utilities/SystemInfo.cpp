/*
 * Reports seconds elapsed on the monotonic clock and the number of online processors, both read
 * directly from the system.
 */
#include "Runtime/Utilities/SystemInfo.h"

#include <ctime>
#include <unistd.h>

static double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double GetTimeSinceStartup()
{
    // Set once, before the subtraction below takes its own reading, so the first call gives
    // roughly 0.
    static const double start = MonotonicSeconds();
    return MonotonicSeconds() - start;
}

int GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure, which becomes 1 here.
    return count > 0 ? static_cast<int>(count) : 1;
}
