// The queue alone, without the scripting runtime, so that it also runs under ThreadSanitizer
// (scripts/test.sh, build-tsan):
// writers on other threads against the main thread's drains.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"

namespace
{
// push_back copies each message, so the result stays usable after the drain. The tests also call
// this first to clear what an earlier one left in the shared queue.
std::vector<PluginMessage> DrainAll()
{
    std::vector<PluginMessage> taken;
    PluginMessageQueue::Get().Drain([&](const PluginMessage& message) { taken.push_back(message); });
    return taken;
}
}

TEST(PluginMessageQueueThreads, MessagesFromSeveralThreadsArriveOnceEachInTheirThreadsOrder)
{
    DrainAll();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
    {
        writers.emplace_back([t, &running] {
            const std::string object = "Receiver" + std::to_string(t);
            for (int i = 0; i < kPerThread; ++i)
                PlatformSendMessage(object.c_str(), "OnEvent", std::to_string(i).c_str());
            // Counted down after the last post, so zero means that each writer's messages are in
            // the queue and one more drain will find them.
            running.fetch_sub(1);
        });
    }
    // The number expected next from each writer. After 0 and 1 from writer 2, only the text 2 is
    // accepted from it, so a lost, repeated or swapped message fails.
    std::vector<int> next(kThreads, 0);
    int drains = 0;
    auto take = [&] {
        for (const PluginMessage& message : DrainAll())
        {
            // Takes the writer's number from the name's last digit, Receiver3 giving 3, so it
            // works for up to ten writers.
            const int thread = message.objectName.back() - '0';
            // A failed ASSERT leaves just this lambda, so the test still reaches the joins below.
            ASSERT_EQ(message.methodName, "OnEvent");
            ASSERT_EQ(message.argument.kind, PluginMessageArgument::kString);
            ASSERT_EQ(message.argument.stringValue, std::to_string(next[thread])) << "thread " << thread;
            ++next[thread];
        }
        ++drains;
    };
    while (running.load() > 0)
        take();
    for (std::thread& writer : writers)
        writer.join();
    take();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kPerThread) << "thread " << t;
    EXPECT_EQ(PluginMessageQueue::Get().Count(), 0u);
}

TEST(PluginMessageQueueThreads, AMessageQueuedByAnotherThreadDuringADrainWaitsForTheNextOne)
{
    DrainAll();
    PlatformSendMessage("A", "First", "1");
    std::vector<std::string> delivered;
    std::thread writer;
    PluginMessageQueue::Get().Drain([&](const PluginMessage& message) {
        delivered.push_back(message.methodName);
        // Starts the writer on the first message only; assigning to a thread that is still
        // joinable would end the program.
        if (!writer.joinable())
        {
            writer = std::thread([] { PlatformSendMessage("A", "Late", "2"); });
            // The writer blocks on the lock the drain holds.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Joined only after Drain has returned: inside the handler, the join would wait for a writer
    // that itself waits for the drain's lock.
    writer.join();
    EXPECT_EQ(delivered, std::vector<std::string>{"First"});
    const std::vector<PluginMessage> next = DrainAll();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].methodName, "Late");
}

TEST(PluginMessageQueueThreads, NullStringsArriveEmptyAndTheArgumentIsAString)
{
    DrainAll();
    PlatformSendMessage(nullptr, nullptr, nullptr);
    const std::vector<PluginMessage> taken = DrainAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].objectName, "");
    EXPECT_EQ(taken[0].methodName, "");
    EXPECT_EQ(taken[0].argument.kind, PluginMessageArgument::kString);
    EXPECT_EQ(taken[0].argument.stringValue, "");
    // The fields a string argument does not use stay at -1 or empty.
    EXPECT_EQ(taken[0].argument.integerValue, -1);
    EXPECT_EQ(taken[0].argument.floatValue, -1.0f);
    EXPECT_TRUE(taken[0].argument.arrayValue.empty());
}
