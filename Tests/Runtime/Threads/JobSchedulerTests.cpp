/*
 * Runs jobs through the scheduler in its fixed order: begin a group for a maximum number of jobs,
 * submit them, then wait, which also frees the group's slot. Job functions take a data pointer and
 * return an int that the scheduler stores in the caller's result slot. Shared atomic counters show
 * how often jobs ran, and the result slots show that each value reached its own place. The
 * remaining cases cover worker pickup, several submitting threads, refused calls with their
 * console messages, and a scheduler without workers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

using ::testing::HasSubstr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{
// The scheduler is given only a pointer to this, so the object must stay in place until its group
// has been waited for.
struct SquareJob
{
    int input;
    std::atomic<int>* runs;
};

int Square(void* data)
{
    SquareJob* job = static_cast<SquareJob*>(data);
    job->runs->fetch_add(1);
    return job->input * job->input;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int CountOccurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The fixed 7 differs from the 0 that the result slots start with, so a slot shows whether its job
// delivered.
int CountRun(void* data)
{
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
    return 7;
}

class JobSchedulerTest : public ::testing::Test
{
protected:
    static constexpr int kWorkers = 3;
    // Each test gets its own scheduler, so group slots left in use by one test cannot affect
    // another.
    JobScheduler m_Scheduler{kWorkers, JobScheduler::kDefaultGroupCount};
};

TEST_F(JobSchedulerTest, RunsAGroupAndDeliversEveryResult)
{
    const int kJobs = 300;  // more than one capacity step of the job array
    std::atomic<int> runs{0};
    std::vector<SquareJob> jobs(kJobs);
    // No square is -1, so a slot that was never written fails the comparison.
    std::vector<int> results(kJobs, -1);

    for (int round = 0; round < 3; ++round)
    {
        runs = 0;
        JobScheduler::JobGroupID group = m_Scheduler.BeginGroup(kJobs);
        ASSERT_NE(group, -1);
        for (int i = 0; i < kJobs; ++i)
        {
            // The input shifts with the round, so results left from the round before are caught:
            // job 5 must give 25, then 36, then 49.
            jobs[i] = SquareJob{i + round, &runs};
            ASSERT_TRUE(m_Scheduler.SubmitJob(group, Square, &jobs[i], &results[i]));
        }
        ASSERT_TRUE(m_Scheduler.WaitForGroup(group));
        EXPECT_EQ(runs.load(), kJobs);
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(results[i], (i + round) * (i + round)) << "round " << round << " job " << i;
    }
}

// ranOnSubmitter starts as true, the failing answer, so the test passes only if the job really ran
// and cleared it.
struct BlockingJob
{
    std::atomic<bool> started{false};
    ThreadID submitter;
    bool ranOnSubmitter = true;
    Semaphore release;
};

int BlockUntilReleased(void* data)
{
    BlockingJob* job = static_cast<BlockingJob*>(data);
    job->ranOnSubmitter = Thread::IsCurrentThread(job->submitter);
    // Set only after ranOnSubmitter is written, and before blocking, so the test knows that the
    // job is already held by some thread.
    job->started.store(true);
    job->release.WaitForSignal();
    return 1;
}

TEST_F(JobSchedulerTest, AWorkerPicksUpAJobBeforeTheWait)
{
    BlockingJob job;
    job.submitter = Thread::GetCurrentThreadID();
    int result = 0;
    JobScheduler::JobGroupID group = m_Scheduler.BeginGroup(1);
    ASSERT_TRUE(m_Scheduler.SubmitJob(group, BlockUntilReleased, &job, &result));
    // Only a worker can start it: this thread has not reached WaitForGroup.
    while (!job.started.load())
        std::this_thread::yield();
    // This must come before WaitForGroup, since the job cannot finish until it is released.
    job.release.Signal();
    ASSERT_TRUE(m_Scheduler.WaitForGroup(group));
    EXPECT_FALSE(job.ranOnSubmitter);
    EXPECT_EQ(result, 1);
}

// Each thread owns one of these. The test reads ok only after joining the thread, so a plain bool
// is enough.
struct StressSubmitter
{
    JobScheduler* scheduler;
    int batches;
    int seed;
    bool ok = true;
};

void* SubmitBatches(void* data)
{
    StressSubmitter* submitter = static_cast<StressSubmitter*>(data);
    std::atomic<int> runs{0};
    std::vector<SquareJob> jobs(64);
    std::vector<int> results(64);
    // Unsigned arithmetic makes the overflow in the generator below wrap in a defined way.
    unsigned state = static_cast<unsigned>(submitter->seed);
    for (int batch = 0; batch < submitter->batches && submitter->ok; ++batch)
    {
        state = state * 1103515245u + 12345u;
        // Gives 1 to 64 jobs, matching the size of the vectors. The higher bits are used because
        // the low bits of such a generator repeat quickly. Seed 17 gives 44 jobs in its first
        // batch.
        int count = 1 + static_cast<int>((state >> 16) % 64);
        runs = 0;
        JobScheduler::JobGroupID group = submitter->scheduler->BeginGroup(count);
        // Four submitters never hold more than the four groups.
        if (group == -1)
        {
            submitter->ok = false;
            break;
        }
        for (int i = 0; i < count; ++i)
        {
            jobs[i] = SquareJob{batch + i, &runs};
            results[i] = -1;
            // The &= keeps an earlier failure, and the loop stops after the batch in which one
            // occurred. That batch is still waited for, so no job outlives the local vectors.
            submitter->ok &= submitter->scheduler->SubmitJob(group, Square, &jobs[i], &results[i]);
        }
        submitter->ok &= submitter->scheduler->WaitForGroup(group);
        submitter->ok &= runs.load() == count;
        for (int i = 0; i < count; ++i)
            submitter->ok &= results[i] == (batch + i) * (batch + i);
    }
    return nullptr;
}

TEST_F(JobSchedulerTest, ManyGroupsFromSeveralThreadsAllComplete)
{
    const int kSubmitters = 4;
    StressSubmitter submitters[kSubmitters];
    Thread threads[kSubmitters];
    for (int i = 0; i < kSubmitters; ++i)
    {
        submitters[i].scheduler = &m_Scheduler;
        submitters[i].batches = 400;
        submitters[i].seed = 17 + i;
        threads[i].Run(SubmitBatches, &submitters[i]);
    }
    for (int i = 0; i < kSubmitters; ++i)
    {
        // Passing false joins without asking the thread to quit. All four must end before the
        // local arrays go out of scope.
        threads[i].WaitForExit(false);
        EXPECT_TRUE(submitters[i].ok) << "submitter " << i;
    }
}

TEST_F(JobSchedulerTest, AFifthGroupIsRefusedUntilOneIsFree)
{
    JobScheduler::JobGroupID groups[4];
    for (int i = 0; i < 4; ++i)
    {
        groups[i] = m_Scheduler.BeginGroup(1);
        ASSERT_NE(groups[i], -1);
    }
    CaptureStdout();
    EXPECT_EQ(m_Scheduler.BeginGroup(1), -1);
    EXPECT_THAT(GetCapturedStdout(), HasSubstr("JobScheduler: too many job groups\n \n(Filename: "));

    // No job was submitted to this group, yet the wait returns and frees its slot.
    ASSERT_TRUE(m_Scheduler.WaitForGroup(groups[2]));
    // Only one slot is free, so the new group must get the same ID. The loop below then waits for
    // it under groups[2].
    EXPECT_EQ(m_Scheduler.BeginGroup(1), groups[2]);
    for (JobScheduler::JobGroupID group : groups)
        EXPECT_TRUE(m_Scheduler.WaitForGroup(group));
}

TEST_F(JobSchedulerTest, RejectsGroupIDsOutsideTheGroups)
{
    std::atomic<int> runs{0};
    // Valid IDs are 0 to 3, so 4 is the first one past the end, and -1 is what a refused
    // BeginGroup returns.
    for (JobScheduler::JobGroupID group : {4, -1, -7, 1000})
    {
        CaptureStdout();
        EXPECT_FALSE(m_Scheduler.SubmitJob(group, CountRun, &runs, nullptr)) << group;
        EXPECT_FALSE(m_Scheduler.WaitForGroup(group)) << group;
        // One message comes from SubmitJob and one from WaitForGroup.
        EXPECT_EQ(CountOccurrences(GetCapturedStdout(), "Invalid job group ID\n \n(Filename: "), 2) << group;
    }
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(JobSchedulerTest, RefusesMoreJobsThanTheGroupWasBegunFor)
{
    std::atomic<int> runs{0};
    int results[3] = {0, 0, 0};
    JobScheduler::JobGroupID group = m_Scheduler.BeginGroup(2);
    EXPECT_TRUE(m_Scheduler.SubmitJob(group, CountRun, &runs, &results[0]));
    EXPECT_TRUE(m_Scheduler.SubmitJob(group, CountRun, &runs, &results[1]));
    CaptureStdout();
    EXPECT_FALSE(m_Scheduler.SubmitJob(group, CountRun, &runs, &results[2]));
    EXPECT_THAT(GetCapturedStdout(), HasSubstr("more jobs submitted than the job group was begun for"));
    ASSERT_TRUE(m_Scheduler.WaitForGroup(group));
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(results[0], 7);
    EXPECT_EQ(results[1], 7);
    // The refused job neither ran nor touched its result slot, and the two accepted jobs still
    // completed.
    EXPECT_EQ(results[2], 0);
}

TEST(JobSchedulerWithoutWorkersTest, RunsEveryJobAtSubmission)
{
    JobScheduler scheduler(0, JobScheduler::kDefaultGroupCount);
    EXPECT_EQ(scheduler.GetWorkerThreadCount(), 0);
    std::atomic<int> runs{0};
    int result = 0;
    for (int round = 0; round < 2; ++round)
    {
        JobScheduler::JobGroupID group = scheduler.BeginGroup(4);
        EXPECT_EQ(group, 0);
        ASSERT_TRUE(scheduler.SubmitJob(group, CountRun, &runs, &result));
        // The counter has already risen before the wait, because without workers the job runs
        // inside SubmitJob.
        EXPECT_EQ(runs.load(), round + 1);
        EXPECT_EQ(result, 7);
        EXPECT_TRUE(scheduler.WaitForGroup(group));
    }
    // No group is indexed on this path, so any ID simply runs the job.
    EXPECT_TRUE(scheduler.SubmitJob(4, CountRun, &runs, nullptr));
    EXPECT_EQ(runs.load(), 3);
}

TEST(JobSchedulerGlobalTest, OneWorkerPerProcessorBesidesTheMainThread)
{
    CreateJobScheduler();
    // The main thread takes one processor and the count is capped: 8 processors give 7 workers,
    // and 200 give 128.
    int expected = std::min(static_cast<int>(std::thread::hardware_concurrency()) - 1, 128);
    EXPECT_EQ(GetJobScheduler().GetWorkerThreadCount(), expected);
    DestroyJobScheduler();
}
}
