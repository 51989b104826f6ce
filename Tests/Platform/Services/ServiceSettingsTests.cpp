/*
 * Checks that scheduled tasks run off the calling thread in a fixed order, and that a settings
 * text with faulty lines still yields its good ones. The scheduler and the game service are
 * process-wide singletons, so one test resets its singleton first and the other puts default
 * settings back at the end.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Services/GameService.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Tests/Support/TestLogCapture.h"

TEST(ServiceScheduler, TasksRunOnTheWorkerInOrderAtTheirFrame)
{
    ServiceScheduler& scheduler = ServiceScheduler::Get();
    scheduler.Reset();
    std::vector<int> ran;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Written by the tasks and read here without a lock, as is the list: the checks count on
    // FrameStep returning after its tasks have finished.
    bool onWorker = true;
    auto task = [&](int id) {
        return [&, id] {
            onWorker = onWorker && std::this_thread::get_id() != mainThread;
            ran.push_back(id);
        };
    };
    // A delay of n runs in step n + 1, ties in scheduling order: 3 is due in the third step, and
    // so is 5, scheduled during the second, hence 3 before 5.
    scheduler.Schedule(2, task(3));
    scheduler.Schedule(0, task(1));
    scheduler.Schedule(0, task(2));
    // A task that schedules another: it waits for a later step.
    scheduler.Schedule(1, [&] { scheduler.Schedule(0, task(5)); ran.push_back(4); });
    scheduler.FrameStep();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    scheduler.FrameStep();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
    scheduler.FrameStep();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3, 5}));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST(ServiceSettings, BadLinesAreReportedAndTheRestApplies)
{
    TestLogCapture log;
    ServiceSettings settings;
    // Comment and blank lines count in the reported numbers, so localPlayer is 4 and signin 8.
    EXPECT_FALSE(settings.Parse("no equals sign\n# comment\n\nlocalPlayer = G:7 Seven underage\nfail = nothing\n"
                                "delay = scores -1\nachievement = a b\nsignin = succeed\n"));
    EXPECT_EQ(log.Count("ServiceSettings.txt line 1: expected \"key = value\""), 1);
    EXPECT_EQ(log.Count("ServiceSettings.txt line 8: unknown key \"signin\""), 1);
    GameService::Get().Configure(settings);
    EXPECT_EQ(log.Count("ServiceSettings.txt line 7: expected <id> <percent>"), 1);
    EXPECT_EQ(log.Count("ServiceSettings.txt line 5: no such operation"), 1);
    EXPECT_EQ(log.Count("ServiceSettings.txt line 6: expected <operation> <frames>"), 1);
    GameService::Get().Authenticate([](const GameServiceError&) {});
    ServiceScheduler::Get().FrameStep();
    const GameServicePlayer player = GameService::Get().LocalPlayer();
    EXPECT_EQ(player.playerID, "G:7");
    EXPECT_EQ(player.alias, "Seven");
    EXPECT_TRUE(player.underage);
    // The service outlives this test; without this the player set above would carry over into
    // later ones.
    GameService::Get().Configure(ServiceSettings());
}
