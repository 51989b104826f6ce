#pragma once
#include <cstddef>

// Stacks for threads that enter the managed runtime. Its collector knows a thread by where its
// stack lies and keeps what it knew of a managed thread after that thread has ended, while the
// thread library hands the stacks of ended threads to new ones: a thread attaching later on such
// a recycled stack is taken for the dead one, and the collector crashes. A stack from here is
// mapped by the engine, reused only by threads given a stack from here, and never unmapped.
class ThreadStackPool
{
public:
    struct Stack
    {
        void* base = nullptr; // lowest usable address, above the guard page
        size_t size = 0;
    };

    // A stack of at least size bytes, a kept one where one is large enough; empty (and logged)
    // when the mapping fails.
    static Stack Acquire(size_t size);
    // Only after the thread that ran on the stack was joined.
    static void Release(const Stack& stack);
};
