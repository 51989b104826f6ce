/*
 * Checks the three locking primitives from more than one thread. The mutex test has one thread
 * hold the lock while short-lived threads probe it, the semaphore test counts signals against
 * waits, and the last test hammers a plain counter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/SemaphoreLock.h"

namespace
{
TEST(MutexTest, IsRecursiveAndExcludesOtherThreads)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // The owner's own hold reads as not locked.
    EXPECT_FALSE(mutex.IsLocked());

    bool otherTook = true;
    bool otherSawLocked = false;
    // Joining at once makes the plain bools readable here without further locking.
    std::thread([&] {
        otherSawLocked = mutex.IsLocked();
        otherTook = mutex.TryLock();
    }).join();
    EXPECT_TRUE(otherSawLocked);
    EXPECT_FALSE(otherTook);

    mutex.Unlock();
    // Two holds need two unlocks; after only one, the other thread would still be shut out.
    mutex.Unlock();
    std::thread([&] {
        otherSawLocked = mutex.IsLocked();
        otherTook = mutex.TryLock();
        if (otherTook)
            mutex.Unlock();
    }).join();
    EXPECT_FALSE(otherSawLocked);
    EXPECT_TRUE(otherTook);
}

TEST(SemaphoreTest, EachSignalReleasesOneWait)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    // Both signals came before any wait, so the semaphore must remember them.
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    std::atomic<int> woken{0};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woken.fetch_add(1);
    });
    // Holds whether or not the waiter has started, since nothing has signalled yet.
    EXPECT_EQ(woken.load(), 0);
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(woken.load(), 1);
}

TEST(SemaphoreLockTest, ExcludesUnderContention)
{
    SemaphoreLock lock;
    long counter = 0;  // deliberately not atomic: only the lock protects it
    const int kThreads = 4;
    const int kIncrements = 20000;
    std::thread threads[kThreads];
    for (std::thread& thread : threads)
        thread = std::thread([&] {
            for (int i = 0; i < kIncrements; ++i)
            {
                lock.Lock();
                ++counter;
                lock.Unlock();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, long(kThreads) * kIncrements);
}
}
