#pragma once
// Whether a call takes small blocks from the program's operator new.
#include <functional>
#include <iterator>
#include <numeric>
#include <thread>

#include "Runtime/Memory/IphoneNewLabelAllocator.h"

// Runs the call on a thread of its own, whose cache of freed small blocks starts empty and keeps
// each one freed there: a block taken and given back on the way shows as a cached block.
inline bool TakesASmallHeapBlock(const std::function<void()>& call)
{
    bool taken = false;
    std::thread([&] {
        const NewDeleteBlocks::SystemBlockCache& cache = NewDeleteBlocks::t_Cache;
        const auto held = [&] { return std::accumulate(std::begin(cache.lengths), std::end(cache.lengths), 0); };
        const int before = held();
        call();
        taken = held() != before;
    }).join();
    return taken;
}
