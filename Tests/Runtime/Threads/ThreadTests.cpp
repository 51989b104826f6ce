/*
 * Starts engine threads and checks what they observe about themselves: their identity, their
 * temporary allocator, their quit flag and their scheduling priority. Each thread function
 * receives a pointer to a struct or to the Thread itself, and the test reads the answers only
 * after joining. That join is what makes the plain, non-atomic fields usable on both sides.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <thread>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Each flag starts as the opposite of what the first run must report, so a function that never ran
// cannot pass.
struct ThreadObservation
{
    ThreadID runnerID;
    bool ranOnMainThread = true;
    bool ranOnRunnerThread = true;
    bool hasTemporaryAllocator = false;
    int userValue = 0;
};

void* ObserveThread(void* data)
{
    ThreadObservation* observation = static_cast<ThreadObservation*>(data);
    observation->ranOnMainThread = CurrentThreadIsMainThread();
    observation->ranOnRunnerThread = Thread::IsCurrentThread(observation->runnerID);
    // The entry wrapper gives every engine thread its own temporary allocator.
    MemoryManager& manager = GetMemoryManager();
    observation->hasTemporaryAllocator = manager.GetAllocator(kMemDefaultTemp) != manager.GetAllocator(kMemDefault);
    observation->userValue += 1;
    return nullptr;
}

TEST(ThreadTest, RunsTheFunctionOnANewEngineThread)
{
    ASSERT_TRUE(CurrentThreadIsMainThread());
    ThreadObservation observation;
    observation.runnerID = Thread::GetCurrentThreadID();
    observation.userValue = 41;

    Thread thread;
    thread.SetName("Observer");
    thread.Run(ObserveThread, &observation);
    thread.WaitForExit(false);

    EXPECT_FALSE(thread.IsRunning());
    // The thread ended by itself, and WaitForExit(false) did not raise the quit flag.
    EXPECT_FALSE(thread.IsQuitSignaled());
    // Starting from 41, exactly one run gives 42.
    EXPECT_EQ(observation.userValue, 42);
    EXPECT_FALSE(observation.ranOnMainThread);
    EXPECT_FALSE(observation.ranOnRunnerThread);
    EXPECT_TRUE(observation.hasTemporaryAllocator);

    // A thread the engine did not start has no temporary allocator of its own.
    std::thread([&] { ObserveThread(&observation); }).join();
    EXPECT_FALSE(observation.hasTemporaryAllocator);
}

// It ends only when the quit flag is raised, so joining it without signalling would hang.
void* LoopUntilQuit(void* data)
{
    Thread* thread = static_cast<Thread*>(data);
    while (!thread->IsQuitSignaled())
        Thread::Sleep(0.001);
    return nullptr;
}

TEST(ThreadTest, WaitForExitSignalsQuitAndJoins)
{
    Thread thread;
    thread.Run(LoopUntilQuit, &thread);
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    // It can be run again once joined.
    thread.Run(LoopUntilQuit, &thread);
    // Run clears the flag left by the previous WaitForExit(true). Otherwise the loop would end at
    // once.
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
}

// The semaphore holds the thread back until the test has set its priority, and -1 marks a probe
// that never reported.
struct PriorityProbe
{
    Semaphore go;
    int priority = -1;
};

void* ReportOwnPriority(void* data)
{
    PriorityProbe* probe = static_cast<PriorityProbe*>(data);
    probe->go.WaitForSignal();
    int policy;
    sched_param param;
    // Asks the system for the thread's actual priority, so the test does not rely on what the
    // Thread object remembers.
    pthread_getschedparam(pthread_self(), &policy, &param);
    probe->priority = param.sched_priority;
    return nullptr;
}

// Under the default policy every priority is 0, so the mapping shows only under a real-time
// policy: the thread that starts the probes runs round-robin at priority 10.
TEST(ThreadTest, PrioritiesMapOntoThePolicyRange)
{
    const int kStartPriority = 10;
    const int minimum = sched_get_priority_min(SCHED_RR);
    const int maximum = sched_get_priority_max(SCHED_RR);
    struct Case
    {
        Thread::ThreadPriority priority;
        bool beforeRun;
        int expected;
    };
    // Below normal lies halfway between the minimum and the starter's priority, rounded down. With
    // Linux's range of 1 to 99 that is 1 + (10 - 1) / 2 = 5. The last case sets the priority
    // before the thread exists, so Run has to apply it.
    const Case cases[] = {
        {Thread::kBelowNormalPriority, false, minimum + (kStartPriority - minimum) / 2},
        {Thread::kHighPriority, false, maximum},
        {Thread::kLowPriority, false, minimum},
        {Thread::kHighPriority, true, maximum},
    };

    bool realTimeAllowed = true;
    int observed[std::size(cases)] = {};
    // A separate thread takes the real-time policy, so the thread running the tests keeps its own
    // scheduling.
    std::thread starter([&] {
        sched_param param{};
        param.sched_priority = kStartPriority;
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0)
        {
            // The flag carries the refusal out to the test body, which then skips instead of
            // failing.
            realTimeAllowed = false;
            return;
        }
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            PriorityProbe probe;
            Thread thread;
            if (cases[i].beforeRun)
                thread.SetPriority(cases[i].priority);
            thread.Run(ReportOwnPriority, &probe);
            if (!cases[i].beforeRun)
                thread.SetPriority(cases[i].priority);
            probe.go.Signal();
            // The probe must have finished before its priority is read and before both locals are
            // destroyed.
            thread.WaitForExit();
            observed[i] = probe.priority;
        }
    });
    starter.join();
    if (!realTimeAllowed)
        GTEST_SKIP() << "no permission for a real-time scheduling policy";

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(observed[i], cases[i].expected) << "case " << i;
    }
}
}
