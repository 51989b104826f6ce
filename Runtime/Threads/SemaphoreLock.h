#pragma once
#include <atomic>

#include "Runtime/Threads/Semaphore.h"

// Non-recursive lock that is a plain counter until two threads contend; only then does a
// thread sleep on the semaphore.
class SemaphoreLock
{
public:
    SemaphoreLock() : m_Count(0) {}

    void Lock();
    void Unlock();

private:
    std::atomic<int> m_Count;   // 0 = free, 1 = taken, more = threads waiting
    Semaphore m_Semaphore;
};
