#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "Runtime/Utilities/ThreadCpuClock.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr uint64_t kMillisecond = 1000000;

// Runs body on a thread of its own that the kernel refuses perf events, as a container's
// system call filter does (EPERM); the filter ends with the thread.
void OnThreadRefusingPerfEvents(const std::function<void()>& body)
{
    std::thread thread([&] {
        sock_filter rules[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_perf_event_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program = {static_cast<unsigned short>(std::size(rules)), rules};
        ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0) << std::strerror(errno);
        ASSERT_EQ(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0) << std::strerror(errno);
        body();
    });
    thread.join();
}

// Traces are the calling thread's: mode names the machine's answer to perf events.
void CountsWhatTheKernelCounts(const char* mode)
{
    SCOPED_TRACE(mode);
    struct Case
    {
        const char* name;
        uint64_t spin, sleep;  // nanoseconds
    };
    for (const Case& test : {Case{"spin", 20 * kMillisecond, 0}, Case{"sleep", 0, 20 * kMillisecond},
                             Case{"spin, sleep, spin", 10 * kMillisecond, 20 * kMillisecond}})
    {
        SCOPED_TRACE(test.name);
        ThreadCpuClock clock;
        const uint64_t kernelStart = ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID);
        const uint64_t monotonicStart = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
        const uint64_t start = clock.Read().nanoseconds;
        // Reads on the way, as a profiler's scopes make them.
        uint64_t last = start;
        auto spin = [&](uint64_t duration) {
            const uint64_t until = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC) + duration;
            while (ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC) < until)
            {
                const uint64_t now = clock.Read().nanoseconds;
                EXPECT_GE(now, last);
                last = now;
            }
        };
        spin(test.spin);
        if (test.sleep > 0)
        {
            const timespec pause = {0, long(test.sleep)};
            nanosleep(&pause, nullptr);
        }
        spin(test.spin);
        const uint64_t counted = clock.Read().nanoseconds - start;
        const uint64_t kernel = ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID) - kernelStart;
        const uint64_t passed = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC) - monotonicStart;
        const uint64_t slack = kMillisecond / 5;
        EXPECT_GE(counted + slack, kernel);
        EXPECT_LE(counted, passed);
        // The sleep is no CPU time: counted on by the monotonic clock across it, it would be.
        // (Interrupts and the time a virtual machine's host takes are left a margin.)
        EXPECT_LT(counted, passed - test.sleep / 2);
    }
}

// Between the kernel's own thread CPU clock and the monotonic clock read around it, whether the
// thread runs throughout (a spin), gives its processor up (a sleep) or both, with the switch
// reports and where perf events are refused.
TEST(ThreadCpuClock, CountsWhatTheKernelCountsAndNoTimeOffTheProcessor)
{
    CountsWhatTheKernelCounts("perf events as the machine allows them");
    OnThreadRefusingPerfEvents([] { CountsWhatTheKernelCounts("perf events refused"); });
}

// Where the switch reports are there, a run of reads makes no system call between switches.
TEST(ThreadCpuClock, ReadsBetweenSwitchesWithoutTheSystemCall)
{
    ThreadCpuClock clock;
    if (!clock.CountsBetweenSwitches())
        GTEST_SKIP() << "no perf events here: every read is the kernel's clock";
    int systemCalls = 0;
    const int kReads = 1000;
    for (int i = 0; i < kReads; ++i)
        systemCalls += clock.Read().systemCall ? 1 : 0;
    EXPECT_GE(systemCalls, 1);  // the first read takes the base
    EXPECT_LT(systemCalls, kReads / 10);
}

// Refused perf events leave every read to the kernel's clock, and the log says why.
TEST(ThreadCpuClock, FallsBackToTheKernelClockWithTheReasonLogged)
{
    TestLogCapture log;
    OnThreadRefusingPerfEvents([&] {
        ThreadCpuClock clock;
        EXPECT_FALSE(clock.CountsBetweenSwitches());
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE(clock.Read().systemCall);
    });
    EXPECT_EQ(log.Count(std::string("Thread CPU clock: no perf event for the thread's switches (") +
                        std::strerror(EPERM) + ")"),
              1);
}
}
