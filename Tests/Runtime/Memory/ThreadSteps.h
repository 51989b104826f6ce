#pragma once

#include <condition_variable>
#include <mutex>

// Steps that threads take in turn: one advances, another waits until that step is reached.
class ThreadSteps
{
public:
    void WaitFor(int step)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Step == step; });
    }

    void Advance()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Step;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Step = 0;
};
