#include "Runtime/Threads/ThreadStackPool.h"

#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct Kept
{
    std::mutex mutex;
    std::vector<ThreadStackPool::Stack> free;
};

Kept& KeptStacks()
{
    // Never destroyed: a thread may still be joined while static destructors run.
    static Kept* kept = new Kept;
    return *kept;
}
}

ThreadStackPool::Stack ThreadStackPool::Acquire(size_t size)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    size = (size + page - 1) / page * page;
    Kept& kept = KeptStacks();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        // The smallest kept stack that is large enough.
        size_t best = kept.free.size();
        for (size_t i = 0; i < kept.free.size(); ++i)
            if (kept.free[i].size >= size && (best == kept.free.size() || kept.free[i].size < kept.free[best].size))
                best = i;
        if (best != kept.free.size())
        {
            const Stack stack = kept.free[best];
            kept.free.erase(kept.free.begin() + long(best));
            return stack;
        }
    }
    void* mapping = mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
    {
        ErrorString(FormatString("Could not map a thread stack of %zu bytes", size));
        return Stack();
    }
    // The lowest page stays unmapped for access, so an overflow faults instead of writing below.
    mprotect(mapping, page, PROT_NONE);
    return Stack{static_cast<char*>(mapping) + page, size};
}

void ThreadStackPool::Release(const Stack& stack)
{
    if (stack.base == nullptr)
        return;
    Kept& kept = KeptStacks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.free.push_back(stack);
}
