#pragma once
// When and on which thread the service stand-ins answer: every answer is a task due a set
// number of display-link frames after its request, run on the services' own worker thread, as
// a device's services answer from threads of their own.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ServiceScheduler
{
public:
    // Created on first use and never destroyed (its worker lives as long as the process).
    static ServiceScheduler& Get();

    // Due at the frame step `delayFrames` steps after the next one (0: the next step). Any thread.
    void Schedule(int delayFrames, std::function<void()> task);
    // Once per display-link frame, before the engine's frame. Runs the due tasks on the worker in
    // the order they were scheduled and returns when they are done, so that what they queue for
    // the engine is there for this frame. Tasks scheduled meanwhile wait for later steps.
    void FrameStep();
    // Forgets every pending task (the services were configured anew).
    void Reset();
    size_t PendingCount();

private:
    ServiceScheduler();

    struct Task
    {
        uint64_t dueStep;
        uint64_t order;
        std::function<void()> run;
    };
    void WorkerLoop();

    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_WorkDone;
    std::vector<Task> m_Pending;
    std::vector<Task> m_Batch;  // handed to the worker by the current step
    bool m_BatchRunning = false;
    uint64_t m_Step = 0;
    uint64_t m_NextOrder = 0;
    std::thread m_Worker;
};
