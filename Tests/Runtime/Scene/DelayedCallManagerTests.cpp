#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// The point of the frame a pass runs at, as it appears in the trace.
std::string gPoint;

// What one scheduled call traces, and what it does when it runs.
struct CallRecord
{
    std::string label;
    std::function<void()> action = nullptr;
};

void RunCall(Object*, void* userData)
{
    CallRecord* record = static_cast<CallRecord*>(userData);
    Trace().push_back(gPoint + ":" + record->label);
    if (record->action)
        record->action();
}

void OtherCall(Object*, void* userData)
{
    Trace().push_back(gPoint + ":other " + static_cast<CallRecord*>(userData)->label);
}

void CleanupCall(void* userData)
{
    Trace().push_back(gPoint + ":~" + static_cast<CallRecord*>(userData)->label);
}

// Accepts the calls whose label is the argument's text; answers 2 for a label starting with '2'.
int MatchLabel(void* userData, void* argument)
{
    const std::string& label = static_cast<CallRecord*>(userData)->label;
    if (label != *static_cast<std::string*>(argument))
        return 0;
    return label[0] == '2' ? 2 : 1;
}

const int kInvokeMode = kRunFixedFrameRate | kRunDynamicFrameRate;
const int kCoroutineMode = kRunDynamicFrameRate | kWaitForNextFrame;
const int kStartCallMode = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;

struct CallOptions
{
    float repeatRate = 0;
    bool forOther = false;   // for the second object instead of the target
    bool cleanup = false;    // traces "~label" when the user data is released
    std::function<void()> action = nullptr;
};

// Fresh time and delayed-call managers in their slots, two objects to schedule calls for, and
// a frame loop that runs the delayed calls at the player loop's points.
class DelayedCallWorld
{
public:
    DelayedCallWorld()
    {
        EnsureSceneRuntime();
        m_SavedTime = GetManagerByIndexOrNull(kTimeManagerSlot);
        m_SavedCalls = GetManagerByIndexOrNull(kDelayedCallManagerSlot);
        time = static_cast<TimeManager*>(Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        calls = static_cast<DelayedCallManager*>(Object::CreateInstanceOfClass(DelayedCallManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        SetManagerByIndex(kTimeManagerSlot, time);
        SetManagerByIndex(kDelayedCallManagerSlot, calls);
        target = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        other = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        gPoint.assign(1, '0');
        TakeTrace();
    }
    ~DelayedCallWorld()
    {
        DeleteObject(calls);
        DeleteObject(time);
        DeleteObject(target);
        DeleteObject(other);
        SetManagerByIndex(kTimeManagerSlot, m_SavedTime);
        SetManagerByIndex(kDelayedCallManagerSlot, m_SavedCalls);
        TakeTrace();
    }

    CallRecord* Record(const std::string& label, std::function<void()> action = nullptr)
    {
        m_Records.push_back(CallRecord{label, std::move(action)});
        return &m_Records.back();
    }
    void Schedule(const std::string& label, float delay, int mode, CallOptions options = {})
    {
        ScheduleDelayedCall(&RunCall, PPtr<Object>(options.forOther ? other : target), delay, Record(label, std::move(options.action)),
                            options.repeatRate, options.cleanup ? &CleanupCall : nullptr, mode);
    }
    void DestroyOther()
    {
        DeleteObject(other);
        other = nullptr;
    }

    // Per frame: the start-up point (S), each fixed step (F), after the update (U) and the
    // late-update (L) behaviours, the end of a rendered frame (E). Frames are numbered from 1
    // and separated by "|"; "-" is a frame in which nothing ran.
    std::string RunFrames(const std::vector<double>& frameTimes)
    {
        std::string trace;
        for (double frameTime : frameTimes)
        {
            time->Update();
            time->SetTime(frameTime);
            const std::string frame = std::to_string(time->GetFrameCount());
            RunPass(frame + "S", kRunStartupFrame);
            while (time->StepFixedTime())
                RunPass(frame + "F", kRunFixedFrameRate);
            RunPass(frame + "U", kRunDynamicFrameRate);
            RunPass(frame + "L", kRunDynamicFrameRate);
            RunPass(frame + "E", kEndOfFrame);
            const std::string frameTrace = TakeTrace();
            trace += (trace.empty() ? "" : " | ") + (frameTrace.empty() ? "-" : frameTrace);
        }
        return trace;
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Object* target = nullptr;
    Object* other = nullptr;

private:
    void RunPass(const std::string& point, int mask)
    {
        gPoint = point;
        calls->Update(mask);
    }

    std::deque<CallRecord> m_Records;
    Object* m_SavedTime = nullptr;
    Object* m_SavedCalls = nullptr;
};

struct Scenario
{
    const char* name;
    std::function<void(DelayedCallWorld&)> arrange;
    std::vector<double> frameTimes;
    const char* expected;
};
}

TEST(DelayedCallManager, CallsRunAtThePointsTheirModesName)
{
    const Scenario scenarios[] = {
        {"calls due at the same time run first in, first out",
         [](DelayedCallWorld& w) {
             w.Schedule("a", 0.02f, kRunDynamicFrameRate);
             w.Schedule("b", 0.02f, kRunDynamicFrameRate);
             w.Schedule("c", 0.01f, kRunDynamicFrameRate);
             w.Schedule("d", 0.02f, kRunDynamicFrameRate);
         },
         {0.05}, "1U:c 1U:a 1U:b 1U:d"},
        {"each mode at its points; a start call (delay -10) comes before the other due calls",
         [](DelayedCallWorld& w) {
             w.Schedule("s", 0, kRunStartupFrame);
             w.Schedule("f", 0, kRunFixedFrameRate);
             w.Schedule("u", 0, kRunDynamicFrameRate);
             w.Schedule("e", 0, kEndOfFrame);
             w.Schedule("w", 0, kCoroutineMode);
             w.Schedule("start", -10, kStartCallMode);
         },
         {0.01}, "1S:start 1S:s 1F:f 1U:u 1U:w 1E:e"},
        {"not due before its time: an invoke after 0.05 s runs in the first fixed step that reaches it",
         [](DelayedCallWorld& w) { w.Schedule("i", 0.05f, kInvokeMode); }, {0.03, 0.07}, "- | 2F:i"},
        {"scheduled with delay 0 during a pass: not in that pass, in the next one that matches",
         [](DelayedCallWorld& w) {
             w.Schedule("a", 0, kRunDynamicFrameRate, {.action = [&w] {
                 w.Schedule("b", 0, kRunDynamicFrameRate);
                 w.Schedule("c", 0, kEndOfFrame);
             }});
             w.Schedule("x", 0, kRunDynamicFrameRate);
         },
         {0.01}, "1U:a 1U:x 1L:b 1E:c"},
        {"a coroutine step scheduled during frame n runs in frame n + 1",
         [](DelayedCallWorld& w) {
             w.Schedule("a", 0, kRunDynamicFrameRate, {.action = [&w] { w.Schedule("next", 0, kCoroutineMode); }});
         },
         {0.01, 0.02}, "1U:a | 2U:next"},
        {"a repeating call with a short rate runs once per matching pass",
         [](DelayedCallWorld& w) { w.Schedule("r", 0.01f, kRunDynamicFrameRate, {.repeatRate = 0.01f}); },
         {0.033, 0.066}, "1U:r 1L:r | 2U:r 2L:r"},
        {"with the next-frame bit it runs once per frame",
         [](DelayedCallWorld& w) { w.Schedule("r", 0.01f, kCoroutineMode, {.repeatRate = 0.01f}); },
         {0.033, 0.066}, "1U:r | 2U:r"},
        {"a repeating call rescheduled behind the next due call runs again in the same pass",
         [](DelayedCallWorld& w) {
             w.Schedule("r", 0.01f, kRunDynamicFrameRate, {.repeatRate = 0.01f});
             w.Schedule("x", 0.01f, kRunDynamicFrameRate);
         },
         {0.033}, "1U:r 1U:x 1U:r 1L:r"},
        {"cleanups run after a one-shot call, and for calls of objects that are gone",
         [](DelayedCallWorld& w) {
             w.Schedule("gone", 0, kRunDynamicFrameRate, {.forOther = true, .cleanup = true});
             ScheduleDelayedCall(&RunCall, PPtr<Object>(), 0, w.Record("none"), 0, &CleanupCall, kEndOfFrame);
             w.Schedule("kept", 0, kRunDynamicFrameRate, {.cleanup = true});
             w.DestroyOther();
         },
         {0.01}, "1U:~gone 1U:kept 1U:~kept 1E:~none"},
        {"cancelling the next call from inside a callback keeps the pass going",
         [](DelayedCallWorld& w) {
             w.Schedule("a", 0, kRunDynamicFrameRate, {.action = [&w] { w.calls->CancelCalls(PPtr<Object>(w.other), &RunCall); }});
             w.Schedule("b", 0, kRunDynamicFrameRate, {.forOther = true, .cleanup = true});
             w.Schedule("c", 0, kRunDynamicFrameRate);
         },
         {0.01}, "1U:a 1U:~b 1U:c"},
        {"a repeating call cancelled from its own callback",
         [](DelayedCallWorld& w) {
             w.Schedule("r", 0, kCoroutineMode,
                        {.repeatRate = 0.01f, .cleanup = true, .action = [&w] { w.calls->CancelCalls(PPtr<Object>(w.target), &RunCall); }});
         },
         {0.01, 0.02}, "1U:r 1U:~r | -"},
    };
    for (const Scenario& scenario : scenarios)
    {
        DelayedCallWorld world;
        scenario.arrange(world);
        EXPECT_EQ(world.RunFrames(scenario.frameTimes), scenario.expected) << scenario.name;
    }
}

TEST(DelayedCallManager, CancellingAndQueryingByObjectCallbackAndPredicate)
{
    DelayedCallWorld world;
    std::string one = "1st";
    std::string two = "2nd";
    ScheduleDelayedCall(&RunCall, PPtr<Object>(world.target), 1, world.Record("1st"), 0, &CleanupCall, kInvokeMode);
    ScheduleDelayedCall(&RunCall, PPtr<Object>(world.target), 1, world.Record("2nd"), 0, &CleanupCall, kInvokeMode);
    ScheduleDelayedCall(&OtherCall, PPtr<Object>(world.target), 1, world.Record("o"), 0.5f, &CleanupCall, kInvokeMode);
    ScheduleDelayedCall(&RunCall, PPtr<Object>(world.other), 1, world.Record("x"), 0, &CleanupCall, kInvokeMode);

    EXPECT_TRUE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall));
    EXPECT_TRUE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall, &MatchLabel, &two));
    EXPECT_FALSE(world.calls->HasDelayedCall(PPtr<Object>(world.other), &OtherCall));

    // Cancelling takes only an answer of exactly 1.
    world.calls->CancelCalls(PPtr<Object>(world.target), &RunCall, &MatchLabel, &two);
    EXPECT_EQ(TakeTrace(), "");
    world.calls->CancelCalls(PPtr<Object>(world.target), &RunCall, &MatchLabel, &one);
    EXPECT_EQ(TakeTrace(), "0:~1st");
    EXPECT_FALSE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall, &MatchLabel, &one));

    world.calls->CancelCallsWithEitherCallback(PPtr<Object>(world.target), &OtherCall, &RunCall);
    EXPECT_EQ(TakeTrace(), "0:~2nd 0:~o");
    EXPECT_FALSE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &OtherCall));
    EXPECT_TRUE(world.calls->HasDelayedCall(PPtr<Object>(world.other), &RunCall));
}

// A call that repeats, one that ran and one of a destroyed object each leave the object's calls
// as they are: what is still queued is found and cancelled, and an object whose calls all went
// has none.
TEST(DelayedCallManager, CallsThatRanOrRepeatStayFoundByTheirObject)
{
    DelayedCallWorld world;
    world.Schedule("r", 0, kRunDynamicFrameRate, {.repeatRate = 0.01f, .cleanup = true});
    world.Schedule("once", 0, kRunDynamicFrameRate, {.cleanup = true});
    world.Schedule("x", 0, kRunDynamicFrameRate, {.forOther = true, .cleanup = true});
    world.DestroyOther();
    world.RunFrames({0.01, 0.02, 0.03});
    gPoint.assign(1, '0');
    EXPECT_TRUE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall));
    world.calls->CancelCalls(PPtr<Object>(world.target), &RunCall);
    EXPECT_EQ(TakeTrace(), "0:~r");
    EXPECT_FALSE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall));
    world.Schedule("again", 5, kRunDynamicFrameRate, {.cleanup = true});
    EXPECT_TRUE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall));
    world.calls->CancelCalls(PPtr<Object>(world.target), &RunCall);
    EXPECT_EQ(TakeTrace(), "0:~again");
}

TEST(DelayedCallManager, ClearAllReleasesEveryCallWithoutRunningIt)
{
    DelayedCallWorld world;
    world.Schedule("a", 0, kRunDynamicFrameRate, {.cleanup = true});
    world.Schedule("r", 0, kCoroutineMode, {.repeatRate = 0.01f, .cleanup = true});
    world.Schedule("n", 0, kRunDynamicFrameRate);
    world.calls->ClearAll();
    EXPECT_EQ(TakeTrace(), "0:~a 0:~r");
    EXPECT_EQ(world.RunFrames({0.01}), "-");
    EXPECT_FALSE(world.calls->HasDelayedCall(PPtr<Object>(world.target), &RunCall));

    // The manager's destruction releases what is still queued.
    world.Schedule("left", 5, kRunDynamicFrameRate, {.cleanup = true});
    DeleteObject(world.calls);
    world.calls = nullptr;
    EXPECT_EQ(TakeTrace(), "1E:~left");
}

// Calls of many objects at a few times, scheduled out of time order and with a time that never
// comes (not a number), some objects' calls cancelled from the first, middle and last places of
// their time: the rest run in time order and, within a time, in scheduling order (a stable sort
// of what was scheduled), and each object answers whether it still has calls.
TEST(DelayedCallManager, ManyObjectsCallsRunInTimeThenSchedulingOrderAfterCancellations)
{
    DelayedCallWorld world;
    const float kTimes[] = {0.3f, 0.1f, 0.2f, 0.1f, 0.4f, std::nanf("")};
    std::vector<Object*> objects;
    struct Scheduled
    {
        float delay;
        std::string label;
        size_t object;
    };
    std::vector<Scheduled> scheduled;
    uint32_t draw = 12345;
    for (size_t i = 0; i < 300; ++i)
    {
        objects.push_back(Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        for (int k = 0; k < 1 + int(i % 3 == 1); ++k)
        {
            draw = draw * 1103515245u + 12345u;
            const float delay = kTimes[(draw >> 16) % 6];
            const std::string label = std::to_string(i) + "." + std::to_string(k);
            ScheduleDelayedCall(&RunCall, PPtr<Object>(objects[i]), delay, world.Record(label), 0, nullptr, kRunDynamicFrameRate);
            scheduled.push_back({delay, label, i});
        }
    }
    auto cancelled = [](size_t object) { return object % 4 == 2 || object % 7 == 0; };
    for (size_t i = objects.size(); i-- > 0;)
    {
        if (cancelled(i))
            world.calls->CancelCalls(PPtr<Object>(objects[i]), &RunCall);
    }
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const bool scheduledForIt = !cancelled(i);
        EXPECT_EQ(world.calls->HasDelayedCall(PPtr<Object>(objects[i]), &RunCall), scheduledForIt) << i;
    }

    std::vector<Scheduled> expected;
    for (const Scheduled& call : scheduled)
    {
        if (!cancelled(call.object) && !std::isnan(call.delay))
            expected.push_back(call);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Scheduled& a, const Scheduled& b) { return a.delay < b.delay; });
    std::string expectedTrace;
    for (const Scheduled& call : expected)
        expectedTrace += (expectedTrace.empty() ? "1U:" : " 1U:") + call.label;
    EXPECT_EQ(world.RunFrames({1.0}), expectedTrace);

    // What is left is the never-due calls of the objects not cancelled.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        bool waiting = false;
        for (const Scheduled& call : scheduled)
            waiting = waiting || (call.object == i && std::isnan(call.delay) && !cancelled(i));
        EXPECT_EQ(world.calls->HasDelayedCall(PPtr<Object>(objects[i]), &RunCall), waiting) << i;
    }
    world.calls->ClearAll();
    for (Object* object : objects)
        DeleteObject(object);
}

// A burst of calls for thousands of objects grows the per-object count table (to 8,192 slots,
// 64 KB, for 3,000 objects). Bursts that keep coming, every frame or every hundred frames, keep
// it; a quarter of a thousand frames and more without one give it back, and the objects whose
// calls still wait stay found through the smaller table.
TEST(DelayedCallManager, ABurstsCountTableIsGivenBackAfterQuietFramesButKeptWhileBurstsRecur)
{
    DelayedCallWorld world;
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
    std::vector<Object*> objects;
    for (int i = 0; i < 3000; ++i)
        objects.push_back(Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    static int ran;
    ran = 0;
    const DelayedCallback count = [](Object*, void*) { ++ran; };
    auto burst = [&] {
        for (Object* object : objects)
            ScheduleDelayedCall(count, PPtr<Object>(object), 0, nullptr, 0, nullptr, kRunDynamicFrameRate);
    };
    double clock = 0;
    auto runFrames = [&](int frames) {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i)
            times.push_back(clock += 0.01);
        world.RunFrames(times);
    };
    // Ten objects keep a call far off all along.
    for (int i = 0; i < 10; ++i)
        ScheduleDelayedCall(count, PPtr<Object>(objects[i * 300]), 1.0e6f, nullptr, 0, nullptr, kRunDynamicFrameRate);

    burst();
    runFrames(1);
    ASSERT_EQ(ran, 3000);
    const size_t held = allocator->GetAllocatedMemorySize();
    // Shrinking would give back at least half the table.
    const size_t halfTable = 4096 * 2 * sizeof(int);
    for (int round = 0; round < 8; ++round)
    {
        burst();
        runFrames(1);
        EXPECT_GT(allocator->GetAllocatedMemorySize() + halfTable, held) << "burst every frame, " << round;
    }
    for (int round = 0; round < 8; ++round)
    {
        burst();
        runFrames(100);
        EXPECT_GT(allocator->GetAllocatedMemorySize() + halfTable, held) << "burst every hundred frames, " << round;
    }
    EXPECT_EQ(ran, 3000 * 17);

    runFrames(600);
    EXPECT_LE(allocator->GetAllocatedMemorySize() + (8192 - 64) * 2 * sizeof(int), held);
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(world.calls->HasDelayedCall(PPtr<Object>(objects[i]), count), i % 300 == 0) << i;
    // The smaller table grows again for the next burst.
    burst();
    runFrames(1);
    EXPECT_EQ(ran, 3000 * 18);
    world.calls->ClearAll();
    for (Object* object : objects)
        DeleteObject(object);
}
