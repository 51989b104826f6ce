#pragma once
#include <atomic>
#include <memory>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/SemaphoreLock.h"
#include "Runtime/Threads/Thread.h"

// A pool of worker threads that runs batches (job groups) of small functions. The thread that
// submits a batch helps to run it while it waits, so no batch depends on a worker waking up.
//
// Per batch, on one thread: BeginGroup(n), at most n SubmitJob, then WaitForGroup; after the
// wait the group is free again.
class JobScheduler
{
public:
    using JobFunction = int (*)(void* userData);
    using JobGroupID = int;

    static constexpr int kMaxWorkerThreads = 128;
    static constexpr int kDefaultGroupCount = 4;

    // firstProcessor >= 0 asks worker i for processor firstProcessor + i (remembered only).
    JobScheduler(int workerThreads, int groupCount, int firstProcessor = -1);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A free group made ready for up to maxJobs jobs, or -1 (logged) when every group is in use:
    // the caller then runs its work itself.
    JobGroupID BeginGroup(int maxJobs);
    // result (may be null) receives the function's return value. Without workers the job runs at
    // once on this thread.
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result);
    // Runs the group's unclaimed jobs on this thread, waits for the rest and frees the group.
    bool WaitForGroup(JobGroupID group);

    int GetWorkerThreadCount() const { return m_WorkerThreadCount; }

private:
    struct Job
    {
        JobFunction function;
        void* userData;
        int* result;
    };

    struct JobGroup
    {
        JobGroup() : pending(-1), workerCount(0), nextJob(0), jobCount(0), jobs(kMemDynamicArray) {}

        std::atomic<int> pending;     // -1 free; 1 while filled and not waited for; +1 per unfinished job
        int workerCount;              // workers taking jobs from here; changed under the group lock
        std::atomic<int> nextJob;     // next job to claim
        std::atomic<int> jobCount;    // jobs published so far
        DynamicArray<Job> jobs;
        Semaphore done;               // posted when pending drops to 0
    };

    static void* WorkLoop(void* scheduler);
    JobGroupID BeginGroupInternal(int maxJobs, bool waitForWorkers);
    void AwakeIdleWorkers(int count);
    Job* FetchNextJob(int& currentGroup);
    Job* FetchJobInGroup(int group);
    void ProcessJob(Job& job, int group);
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }

    std::unique_ptr<JobGroup[]> m_Groups;
    int m_GroupCount;
    int m_WorkerThreadCount;
    std::unique_ptr<Thread[]> m_Threads;
    std::atomic<bool> m_Quit;
    SemaphoreLock m_GroupLock;        // guards group selection, worker counts and the active group
    Semaphore m_WorkerSemaphore;      // idle workers sleep on it
    std::atomic<int> m_IdleWorkerCount;
    std::atomic<int> m_ActiveGroup;   // the group workers look at first
};

// The engine's scheduler: processor count - 1 workers (at most 128), 4 groups.
void CreateJobScheduler();
// The same with the given number of workers (0: every job runs on the submitting thread).
void CreateJobScheduler(int workerThreads);
bool IsJobSchedulerCreated();
void DestroyJobScheduler();
// Valid between CreateJobScheduler and DestroyJobScheduler.
JobScheduler& GetJobScheduler();
