#include "Runtime/Threads/Thread.h"

#include <cmath>
#include <ctime>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Room on an engine-mapped stack for the thread's static TLS (a few kilobytes here, close to a
// megabyte under the thread sanitizer); only the pages used are ever touched.
constexpr size_t kStaticTlsRoom = 2 * 1024 * 1024;

// Recorded before any other static initializer can allocate, so the memory manager already
// knows the main thread from its first allocation on.
struct MainThreadRecord
{
    pthread_t id = pthread_self();
};
MainThreadRecord g_MainThread __attribute__((init_priority(101)));
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), g_MainThread.id) != 0;
}

void SetCurrentThreadAsMainThread()
{
    g_MainThread.id = pthread_self();
}

Thread::Thread()
    : m_Thread()
    , m_HasThread(false)
    , m_DefaultPriority(0)
    , m_Processor(-1)
    , m_UserData(nullptr)
    , m_Function(nullptr)
    , m_Running(false)
    , m_QuitRequested(false)
    , m_Priority(kNormalPriority)
    , m_Name("")
{
}

Thread::~Thread()
{
    if (m_HasThread)
        ErrorString(FormatString("***Thread '%s' was not cleaned up!***", m_Name));
}

void Thread::Run(ThreadFunction function, void* userData, size_t stackSize, int processor)
{
    m_QuitRequested.store(false, std::memory_order_release);
    m_Function = function;
    m_UserData = userData;
    m_Running.store(true, std::memory_order_release);
    m_DefaultPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    if (m_AttachesToScripting)
    {
        size_t size = stackSize;
        if (size == 0)
            pthread_attr_getstacksize(&attributes, &size);
        // The thread library puts a thread's static TLS at the top of a stack it is given, where
        // its own stacks get it on top of the size asked for.
        m_Stack = ThreadStackPool::Acquire(size + kStaticTlsRoom);
        if (m_Stack.base != nullptr && pthread_attr_setstack(&attributes, m_Stack.base, m_Stack.size) != 0)
        {
            ErrorString(FormatString("Thread '%s' could not be given its own stack", m_Name));
            ThreadStackPool::Release(m_Stack);
            m_Stack = ThreadStackPool::Stack();
        }
    }
    int error = pthread_create(&m_Thread, &attributes, RunThreadWrapper, this);
    if (error != 0 && m_Stack.base != nullptr)
    {
        // Our stack refused (a static TLS larger than its room, as under a sanitizer): the thread
        // library's own stack rather than no thread at all.
        ErrorString(FormatString("Thread '%s' could not start on its own stack (error: %d); it runs on the "
                                 "thread library's", m_Name, error));
        ThreadStackPool::Release(m_Stack);
        m_Stack = ThreadStackPool::Stack();
        pthread_attr_destroy(&attributes);
        pthread_attr_init(&attributes);
        if (stackSize != 0)
            pthread_attr_setstacksize(&attributes, stackSize);
        error = pthread_create(&m_Thread, &attributes, RunThreadWrapper, this);
    }
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        ThreadStackPool::Release(m_Stack);
        m_Stack = ThreadStackPool::Stack();
        ErrorString(FormatString("Failed to create thread '%s' (error: %d)", m_Name, error));
        m_Running.store(false, std::memory_order_release);
        return;
    }
    m_HasThread = true;

    int policy;
    sched_param param;
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;
    m_Processor = processor;

    if (m_Priority != kNormalPriority)
    {
        // The new thread runs at normal priority; SetPriority acts only on a change from it.
        ThreadPriority requested = m_Priority;
        m_Priority = kNormalPriority;
        SetPriority(requested);
    }
}

void* Thread::RunThreadWrapper(void* threadObject)
{
    Thread* thread = static_cast<Thread*>(threadObject);
    GetMemoryManager().InitializeThread();
    void* result = thread->m_Function(thread->m_UserData);
    thread->m_Running.store(false, std::memory_order_release);
    GetMemoryManager().CleanupThread();
    return result;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load(std::memory_order_acquire) && signalQuit)
        m_QuitRequested.store(true, std::memory_order_release);
    if (!m_HasThread)
        return;

    int error = pthread_join(m_Thread, nullptr);
    if (error != 0)
        ErrorString(FormatString("Error joining threads: %d", error));
    else
    {
        ThreadStackPool::Release(m_Stack);
        m_Stack = ThreadStackPool::Stack();
    }
    if (m_Running.load(std::memory_order_acquire))
        ErrorString("Thread shouldn't be running anymore");
    m_Running.store(false, std::memory_order_release);
    m_HasThread = false;
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (m_HasThread && m_Running.load(std::memory_order_acquire) && priority != m_Priority)
    {
        int policy;
        sched_param param;
        if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
            ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        else
        {
            int minimum = sched_get_priority_min(policy);
            int maximum = sched_get_priority_max(policy);
            int newPriority;
            switch (priority)
            {
            case kHighPriority: newPriority = maximum; break;
            case kNormalPriority: newPriority = m_DefaultPriority; break;
            case kBelowNormalPriority: newPriority = minimum + (m_DefaultPriority - minimum) / 2; break;
            default: newPriority = minimum; break;
            }
            if (newPriority != param.sched_priority)
            {
                param.sched_priority = newPriority;
                if (pthread_setschedparam(m_Thread, policy, &param) != 0)
                    ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
            }
        }
    }
    m_Priority = priority;
}

void Thread::Sleep(double seconds)
{
    double wholeSeconds = std::floor(seconds);
    long microseconds = static_cast<long>((seconds - wholeSeconds) * 1000000.0);
    timespec duration;
    duration.tv_sec = static_cast<time_t>(wholeSeconds);
    duration.tv_nsec = microseconds * 1000;
    nanosleep(&duration, nullptr);
}

ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

bool Thread::IsCurrentThread(ThreadID thread)
{
    return pthread_equal(pthread_self(), thread) != 0;
}
