/*
 * Runs batches of jobs on worker threads and on the thread that waits for them. BeginGroup
 * reserves a group, SubmitJob publishes jobs into its array and wakes sleepers, and both the
 * workers and WaitForGroup claim jobs through the shared nextJob counter. The group's pending
 * count ties this together: the submitter holds 1 until it waits, an unfinished job holds 1 more,
 * and the job that brings it to 0 signals the waiter. The free functions at the end manage one
 * shared instance.
 */
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
constexpr int kJobCapacityStep = 256;
JobScheduler* g_JobScheduler = nullptr;

// A host that exits without cleaning up the engine still has the workers joined before the
// memory manager takes its allocators down under them.
const bool kJobSchedulerCleanup = (RegisterInitializeAndCleanupCallbacks(nullptr, &DestroyJobScheduler), true);
}

JobScheduler::JobScheduler(int workerThreads, int groupCount, int firstProcessor)
    : m_Groups(new JobGroup[groupCount])
    , m_GroupCount(groupCount)
    , m_WorkerThreadCount(std::max(workerThreads, 0))
    , m_Quit(false)
    , m_IdleWorkerCount(0)
    , m_ActiveGroup(0)
{
    if (m_WorkerThreadCount == 0)
        return;
    m_Threads.reset(new Thread[m_WorkerThreadCount]);
    for (int i = 0; i < m_WorkerThreadCount; ++i)
    {
        m_Threads[i].SetName("KorvaWorker");
        m_Threads[i].Run(WorkLoop, this, 0, firstProcessor >= 0 ? firstProcessor + i : -1);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerThreadCount == 0)
        return;
    // m_Quit must be set before the signals, or a woken worker could see it unset and go back to
    // sleep. The semaphore counts, so a worker that is just about to wait still gets its signal.
    m_Quit.store(true, std::memory_order_release);
    for (int i = 0; i < m_WorkerThreadCount; ++i)
        m_WorkerSemaphore.Signal();
    for (int i = 0; i < m_WorkerThreadCount; ++i)
        m_Threads[i].WaitForExit(true);
}

JobScheduler::JobGroupID JobScheduler::BeginGroup(int maxJobs)
{
    // Prefer a group no worker still looks at; only then wait for one to move on.
    JobGroupID group = BeginGroupInternal(maxJobs, false);
    if (group == -1)
        group = BeginGroupInternal(maxJobs, true);
    if (group == -1)
        ErrorString("JobScheduler: too many job groups");
    return group;
}

JobScheduler::JobGroupID JobScheduler::BeginGroupInternal(int maxJobs, bool waitForWorkers)
{
    m_GroupLock.Lock();
    for (int index = 0; index < m_GroupCount; ++index)
    {
        JobGroup& group = m_Groups[index];
        if (group.pending.load(std::memory_order_acquire) != -1 || (!waitForWorkers && group.workerCount != 0))
            continue;

        // Reserves the group before the lock is dropped below, so no other BeginGroup takes it.
        // The 1 also keeps pending above 0 while jobs are being submitted, however fast the
        // workers finish them.
        group.pending.store(1, std::memory_order_release);
        // Workers that still count themselves on this group may read its job array: let them leave.
        while (group.workerCount != 0)
        {
            // A leaving worker needs this lock to lower workerCount.
            m_GroupLock.Unlock();
            m_GroupLock.Lock();
        }
        // The lock is held and no worker counts itself here, so none can claim a job during the
        // reset.
        group.nextJob.store(0, std::memory_order_relaxed);
        group.jobCount.store(0, std::memory_order_relaxed);
        // Capacity grows in steps of 256: 300 jobs reserve 512. The size is exactly maxJobs, the
        // limit SubmitJob checks.
        group.jobs.reserve((maxJobs + kJobCapacityStep - 1) / kJobCapacityStep * kJobCapacityStep);
        group.jobs.resize(maxJobs);
        m_GroupLock.Unlock();
        return index;
    }
    m_GroupLock.Unlock();
    return -1;
}

bool JobScheduler::SubmitJob(JobGroupID groupID, JobFunction function, void* userData, int* result)
{
    if (m_WorkerThreadCount == 0)
    {
        int value = function(userData);
        if (result)
            *result = value;
        return true;
    }
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupID];
    int index = group.jobCount.load(std::memory_order_relaxed);
    if (index >= static_cast<int>(group.jobs.size()))
    {
        ErrorString("JobScheduler: more jobs submitted than the job group was begun for");
        return false;
    }
    // Counted before it is published: a worker may finish the job at once, and its decrement must
    // find it counted.
    group.pending.fetch_add(1, std::memory_order_acq_rel);
    group.jobs[index] = Job{function, userData, result};
    // Publishes the job written above.
    group.jobCount.store(index + 1, std::memory_order_release);
    // Asks for one worker per unclaimed job: with 3 published and 1 claimed, that is 2.
    AwakeIdleWorkers(index + 1 - group.nextJob.load(std::memory_order_acquire));
    return true;
}

bool JobScheduler::WaitForGroup(JobGroupID groupID)
{
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupID];
    // Drops the 1 that BeginGroup set; what remains are unfinished jobs.
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0)
    {
        m_GroupLock.Lock();
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        m_GroupLock.Unlock();
        while (Job* job = FetchJobInGroup(groupID))
            ProcessJob(*job, groupID);
        // pending reaches 0 once per batch, so one signal arrives, even when this thread ran the
        // last job itself.
        group.done.WaitForSignal();
    }
    // From 0 to -1, which marks the group free.
    group.pending.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

void JobScheduler::AwakeIdleWorkers(int count)
{
    for (int i = 0; i < count && m_IdleWorkerCount.load(std::memory_order_acquire) > 0; ++i)
    {
        // The signaller lowers the idle count on the sleeper's behalf. Two submitters may both see
        // the last idle worker; the one that gets below 0 undoes its step and sends nothing.
        if (m_IdleWorkerCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 0)
        {
            m_IdleWorkerCount.fetch_add(1, std::memory_order_acq_rel);
            break;
        }
        m_WorkerSemaphore.Signal();
    }
}

void* JobScheduler::WorkLoop(void* schedulerObject)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(schedulerObject);
    int currentGroup = -1;
    while (!scheduler->m_Quit.load(std::memory_order_acquire))
    {
        if (Job* job = scheduler->FetchNextJob(currentGroup))
            scheduler->ProcessJob(*job, currentGroup);
        else
        {
            // A job published just before this count may wake nobody; the thread waiting for its
            // group can still run it.
            scheduler->m_IdleWorkerCount.fetch_add(1, std::memory_order_acq_rel);
            scheduler->m_WorkerSemaphore.WaitForSignal();
        }
    }
    return nullptr;
}

JobScheduler::Job* JobScheduler::FetchNextJob(int& currentGroup)
{
    // Staying on the active group needs no lock: this worker's count keeps it from being reset.
    if (currentGroup != -1 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed))
    {
        if (Job* job = FetchJobInGroup(currentGroup))
            return job;
    }

    m_GroupLock.Lock();
    if (currentGroup != -1)
        m_Groups[currentGroup].workerCount--;
    int activeGroup = m_ActiveGroup.load(std::memory_order_relaxed);
    // Starts at the active group and wraps round: with 4 groups and group 2 active the order is 2,
    // 3, 0, 1.
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int index = (activeGroup + i) % m_GroupCount;
        if (Job* job = FetchJobInGroup(index))
        {
            m_Groups[index].workerCount++;
            m_ActiveGroup.store(index, std::memory_order_relaxed);
            currentGroup = index;
            m_GroupLock.Unlock();
            return job;
        }
    }
    currentGroup = -1;
    m_GroupLock.Unlock();
    return nullptr;
}

JobScheduler::Job* JobScheduler::FetchJobInGroup(int groupID)
{
    JobGroup& group = m_Groups[groupID];
    int index = group.nextJob.load(std::memory_order_acquire);
    while (index < group.jobCount.load(std::memory_order_acquire))
    {
        // A failed exchange reloads index, so the loop checks the new value against jobCount
        // before trying again.
        if (group.nextJob.compare_exchange_weak(index, index + 1, std::memory_order_acq_rel))
            return &group.jobs[index];
    }
    return nullptr;
}

void JobScheduler::ProcessJob(Job& job, int groupID)
{
    int value = job.function(job.userData);
    if (job.result)
        *job.result = value;
    // The result is stored before the count drops, so the waiter sees it.
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
        group.done.Signal();
}

void CreateJobScheduler()
{
    // Leaves one processor for the submitting thread; with a single processor there are no workers
    // and jobs run inside SubmitJob.
    CreateJobScheduler(GetProcessorCount() - 1);
}

void CreateJobScheduler(int workerThreads)
{
    // The old scheduler joins its workers before the new one starts its own.
    delete g_JobScheduler;
    g_JobScheduler = new JobScheduler(std::min(workerThreads, JobScheduler::kMaxWorkerThreads),
                                      JobScheduler::kDefaultGroupCount);
}

bool IsJobSchedulerCreated()
{
    return g_JobScheduler != nullptr;
}

void DestroyJobScheduler()
{
    delete g_JobScheduler;
    g_JobScheduler = nullptr;
}

JobScheduler& GetJobScheduler()
{
    return *g_JobScheduler;
}
