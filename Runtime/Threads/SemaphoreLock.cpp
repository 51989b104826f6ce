/*
 * Lock counts the caller in, and an Unlock that leaves waiters hands over with one signal.
 */
#include "Runtime/Threads/SemaphoreLock.h"

void SemaphoreLock::Lock()
{
    if (m_Count.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
        m_Semaphore.WaitForSignal();
}

void SemaphoreLock::Unlock()
{
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
