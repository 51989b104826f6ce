#pragma once
#include <atomic>
#include <cstddef>
#include <pthread.h>

#include "Runtime/Threads/ThreadStackPool.h"

using ThreadID = pthread_t;

// The main thread is the one that ran static initialization, until the engine start records
// its own calling thread.
bool CurrentThreadIsMainThread();
void SetCurrentThreadAsMainThread();

// Runs one function on a new engine thread, with the per-thread memory set-up around it.
class Thread
{
public:
    enum ThreadPriority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };
    using ThreadFunction = void* (*)(void* userData);

    Thread();
    // Logs when the thread still runs or was never joined.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 = system default; processor is remembered, not applied.
    void Run(ThreadFunction function, void* userData, size_t stackSize = 0, int processor = -1);
    // Joins the thread; signalQuit sets the quit request first so a loop can see it.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    // Sets the quit request without joining, for a thread that sleeps on a wake-up of its own:
    // the caller wakes it after this, and it sees the request at once.
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }
    // Polled by thread functions that loop until asked to stop.
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }

    // Applied at once when the thread runs, else when it is started.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // For a thread that attaches to the managed runtime: it runs on a stack no ended thread of the
    // runtime ran on (see ThreadStackPool). Takes effect at the next Run.
    void SetAttachesToScripting(bool attaches) { m_AttachesToScripting = attaches; }

    // Not owned: the text must outlive the thread object.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    static void Sleep(double seconds);
    static ThreadID GetCurrentThreadID();
    static bool IsCurrentThread(ThreadID thread);

private:
    static void* RunThreadWrapper(void* thread);

    pthread_t m_Thread;
    bool m_HasThread;                    // m_Thread is a started, not yet joined thread
    int m_DefaultPriority;               // scheduler priority right after creation
    int m_Processor;
    void* m_UserData;
    ThreadFunction m_Function;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    ThreadPriority m_Priority;
    const char* m_Name;
    bool m_AttachesToScripting = false;
    ThreadStackPool::Stack m_Stack;      // from the pool while such a thread runs
};
