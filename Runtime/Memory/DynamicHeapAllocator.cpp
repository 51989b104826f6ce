/*
 * Defines the per-thread block cache and hands its blocks back to the owning heap at thread exit.
 */
#include "Runtime/Memory/DynamicHeapAllocator.h"

thread_local constinit DynamicHeapThreadCache t_DynamicHeapCache;

namespace
{
struct DynamicHeapThreadCacheGuard
{
    bool armed = false;
    ~DynamicHeapThreadCacheGuard()
    {
        DynamicHeapThreadCache& cache = t_DynamicHeapCache;
        // Closed first, so later frees on this thread cannot register it again.
        cache.closed = true;
        if (BaseAllocator* owner = cache.owner.load(std::memory_order_acquire))
            cache.release(owner, cache);
    }
};
}

void ArmDynamicHeapThreadCache()
{
    static thread_local DynamicHeapThreadCacheGuard guard;
    guard.armed = true;
}

template class DynamicHeapAllocator<LowLevelAllocator>;
