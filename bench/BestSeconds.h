#pragma once
// The shortest of a few timed runs of a function, in seconds: the run least disturbed by the
// rest of the machine.
#include <algorithm>
#include <chrono>

template <class Function>
double BestSeconds(int runs, Function function)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        function();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
