#pragma once
#include <semaphore.h>

// Counting semaphore, starting at 0. Failures are logged and the caller carries on.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal();
    void WaitForSignal();

private:
    sem_t m_Semaphore;
};
