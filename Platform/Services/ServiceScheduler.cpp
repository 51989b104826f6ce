#include "Platform/Services/ServiceScheduler.h"

#include <algorithm>
#include <utility>

ServiceScheduler& ServiceScheduler::Get()
{
    static ServiceScheduler* scheduler = new ServiceScheduler();
    return *scheduler;
}

ServiceScheduler::ServiceScheduler()
{
    m_Worker = std::thread([this] { WorkerLoop(); });
    m_Worker.detach();
}

void ServiceScheduler::Schedule(int delayFrames, std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint64_t delay = delayFrames > 0 ? uint64_t(delayFrames) : 0;
    m_Pending.push_back(Task{m_Step + 1 + delay, m_NextOrder++, std::move(task)});
}

void ServiceScheduler::FrameStep()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    ++m_Step;
    auto due = std::stable_partition(m_Pending.begin(), m_Pending.end(),
                                     [this](const Task& task) { return task.dueStep <= m_Step; });
    if (due == m_Pending.begin())
        return;
    m_Batch.assign(std::make_move_iterator(m_Pending.begin()), std::make_move_iterator(due));
    m_Pending.erase(m_Pending.begin(), due);
    m_BatchRunning = true;
    m_WorkReady.notify_one();
    m_WorkDone.wait(lock, [this] { return !m_BatchRunning; });
}

void ServiceScheduler::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pending.clear();
}

size_t ServiceScheduler::PendingCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Pending.size();
}

void ServiceScheduler::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_WorkReady.wait(lock, [this] { return m_BatchRunning; });
        std::vector<Task> batch = std::move(m_Batch);
        m_Batch.clear();
        // Tasks schedule more work through Schedule, which takes the lock.
        lock.unlock();
        for (Task& task : batch)
            task.run();
        lock.lock();
        m_BatchRunning = false;
        m_WorkDone.notify_all();
    }
}
