#pragma once
// The calling thread's CPU time in nanoseconds, for profiling counters read many times a frame.
// The kernel's thread CPU clock is a system call, and on this kind of machine the return from any
// system call leaves the first-level data cache and the return predictions cold: a short scope
// between two such reads ran about a third slower than between two monotonic-clock reads. While
// the thread stays on its processor its CPU time advances with the monotonic clock (which needs
// no system call), so the clock reads the kernel's clock once, then counts on by the monotonic
// clock until the kernel reports that the thread was switched out, where it reads the kernel's
// clock again. Interrupts taken in between, and time a virtual machine's host takes, count as
// the thread's (the kernel may leave them out: its next reading then does not take the clock
// back). Where the switch report is not available (no perf events), every read is the system
// call.
#include <cstdint>
#include <ctime>

class ThreadCpuClock
{
public:
    struct Reading
    {
        uint64_t nanoseconds;
        bool systemCall;  // read from the kernel's clock: the read itself cost CPU time
    };

    // For the calling thread, which alone may read it.
    ThreadCpuClock();
    ~ThreadCpuClock();
    ThreadCpuClock(const ThreadCpuClock&) = delete;
    ThreadCpuClock& operator=(const ThreadCpuClock&) = delete;

    Reading Read();
    // One reading of a kernel clock (CLOCK_MONOTONIC, CLOCK_THREAD_CPUTIME_ID, ...), by its system
    // call where the clock needs one.
    static uint64_t KernelNanoseconds(clockid_t clock)
    {
        timespec now;
        clock_gettime(clock, &now);
        return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
    }
    // Whether reads between switches go without the system call.
    bool CountsBetweenSwitches() const { return m_Page != nullptr; }

private:
    int m_Event = -1;
    const volatile void* m_Page = nullptr;
    bool m_HaveBase = false;
    uint32_t m_BaseSequence = 0;
    uint64_t m_BaseCpu = 0;
    uint64_t m_BaseMonotonic = 0;
    uint64_t m_Last = 0;
};
