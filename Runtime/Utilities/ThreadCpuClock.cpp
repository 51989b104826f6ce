#include "Runtime/Utilities/ThreadCpuClock.h"

#include <time.h>

#include <algorithm>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Runtime/Utilities/Log.h"
#endif

namespace
{
#if defined(__linux__)
// The event page's sequence count: the kernel moves it on whenever it rewrites the page, which
// for a thread's software event is each time the thread is switched back in.
uint32_t PageSequence(const volatile void* page)
{
    const uint32_t sequence = static_cast<const volatile perf_event_mmap_page*>(page)->lock;
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    return sequence;
}
#endif
}

ThreadCpuClock::ThreadCpuClock()
{
#if defined(__linux__)
    // A software event of this thread alone, counting in user space only (allowed without
    // privileges): only its page's switch reports are used, never its count.
    perf_event_attr attributes;
    std::memset(&attributes, 0, sizeof(attributes));
    attributes.type = PERF_TYPE_SOFTWARE;
    attributes.size = sizeof(attributes);
    attributes.config = PERF_COUNT_SW_CONTEXT_SWITCHES;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    const long event = syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
    // Refused where perf events are not allowed (perf_event_paranoid, a container's system call
    // filter, a kernel without them): every read then goes to the kernel's clock.
    if (event < 0)
    {
        const int error = errno;
        LogString(std::string("Thread CPU clock: no perf event for the thread's switches (") + std::strerror(error) +
                  "): each read is the kernel's thread clock");
        return;
    }
    void* page = mmap(nullptr, size_t(sysconf(_SC_PAGESIZE)), PROT_READ, MAP_SHARED, int(event), 0);
    if (page == MAP_FAILED)
    {
        const int error = errno;
        LogString(std::string("Thread CPU clock: the perf event's page could not be mapped (") +
                  std::strerror(error) + "): each read is the kernel's thread clock");
        close(int(event));
        return;
    }
    m_Event = int(event);
    m_Page = page;
#endif
}

ThreadCpuClock::~ThreadCpuClock()
{
#if defined(__linux__)
    if (m_Page != nullptr)
        munmap(const_cast<void*>(m_Page), size_t(sysconf(_SC_PAGESIZE)));
    if (m_Event >= 0)
        close(m_Event);
#endif
}

ThreadCpuClock::Reading ThreadCpuClock::Read()
{
#if defined(__linux__)
    if (m_Page != nullptr)
    {
        const uint32_t before = PageSequence(m_Page);
        const uint64_t monotonic = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
        const uint32_t after = PageSequence(m_Page);
        if (m_HaveBase && before == m_BaseSequence && after == m_BaseSequence)
        {
            m_Last = m_BaseCpu + (monotonic - m_BaseMonotonic);
            return {m_Last, false};
        }
        // Switched out since the base (or the page was being rewritten): a new base, kept only
        // when no switch fell between its two clocks.
        const uint32_t sequence = PageSequence(m_Page);
        const uint64_t cpu = ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID);
        const uint64_t baseMonotonic = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
        m_HaveBase = (sequence & 1) == 0 && sequence == PageSequence(m_Page);
        m_BaseSequence = sequence;
        // Time the kernel leaves out of the thread's (taken by interrupts or by a virtual
        // machine's host) was counted on since the last base: the clock never goes back for it.
        m_BaseCpu = std::max(cpu, m_Last);
        m_BaseMonotonic = baseMonotonic;
        m_Last = m_BaseCpu;
        return {m_Last, true};
    }
#endif
    return {ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID), true};
}
