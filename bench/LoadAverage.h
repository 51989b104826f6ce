#pragma once
// The machine's load average as a benchmark prints it beside its ratios: the figures of a shared
// machine only mean something with the load they were taken at.
#include <cstdio>
#include <cstdlib>

inline void PrintLoadAverage(const char* when)
{
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}
