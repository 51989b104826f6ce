/*
 * Wraps a POSIX semaphore: Signal raises the count and WaitForSignal blocks until it can take one,
 * so a signal sent before the wait is not lost.
 */
#include "Runtime/Threads/Semaphore.h"

#include <cerrno>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

// Must run right after the failed call, before anything else can overwrite errno.
static void ReportSemaphoreFailure(const char* action)
{
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", action, errno));
}

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open");
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close");
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to");
}

void Semaphore::WaitForSignal()
{
    // A signal handler interrupting the wait is not a failure: keep waiting.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on");
            return;
        }
    }
}
