/*
 * Feeds scripted platform touch events into the touch intake and checks what each frame then
 * shows. Send packs a batch into ReceiveTouches, UpdateTouchSlots turns what has gathered since
 * the last frame into visible touches, and these are compared with the expected ones by index. The
 * touch table is global state that outlives a test, so it is reset before each test and again
 * before each script. Further tests use the same calls for the slot limit, lost fingers,
 * acceleration samples, a view without extent and the device hooks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Tests/Runtime/Input/InputTestSupport.h"

namespace
{
// Distinct identities for the platform's touch objects.
const char kFingers[17] = {};
// Only the address matters; the bytes are never read. The array has 17 elements so that a test can
// present one finger more than the sixteen that are tracked, which makes 0 to 16 the valid range
// of n.
const void* Finger(int n) { return &kFingers[n]; }

// One step of a script: a batch of events, or (frame = true) the frame's update, after which
// the visible touches must equal expected.
struct Event { int finger; int phase; float x, y, previousX, previousY; double time; };
// Values are in screen pixels with y pointing up, and deltaTime is in seconds. fingerId is the
// identifier the intake assigned, not the index into kFingers: once finger 0 has ended, finger 2
// appears under fingerId 0.
struct Expected { int fingerId; int phase; float x, y, deltaX, deltaY; float deltaTime; };
struct Step
{
    // Events and stillDown matter for a batch and expected for a frame; the other members stay
    // empty.
    std::vector<Event> events;
    std::vector<int> stillDown;  // the fingers of the whole platform event
    bool frame;
    std::vector<Expected> expected;
};
// The folding script, traced: x goes from 100 to 130 points in three moves, so the frame shows a
// delta of 30 * 2 = 60 pixels. y goes from 100 to 90, which is 10 points upwards and gives +20.
// The time is 1.3 - 1.0 = 0.3. The next frame has no events, so the touch turns stationary with
// zero deltas but keeps its deltaTime of 0.3.
struct Script { const char* name; std::vector<Step> steps; };

Step Batch(std::vector<Event> events, std::vector<int> stillDown) { return Step{events, stillDown, false, {}}; }
Step Frame(std::vector<Expected> expected) { return Step{{}, {}, true, expected}; }

// View 320 x 480 points, screen 640 x 960 pixels: x doubles, y = 960 - 2y.
const Script kScripts[] = {
    {"tap within one frame shows began then ended",
     {Batch({{0, kTouchBegan, 160, 120, 160, 120, 1.0}, {0, kTouchEnded, 160, 120, 160, 120, 1.01}}, {0}),
      Frame({{0, kTouchBegan, 320, 720, 0, 0, 0.01f}}),
      Frame({{0, kTouchEnded, 320, 720, 0, 0, 0.01f}}),
      Batch({}, {}),
      Frame({})}},
    {"moves between frames fold into one with summed deltas",
     {Batch({{0, kTouchBegan, 100, 100, 100, 100, 1.0}}, {0}),
      Frame({{0, kTouchBegan, 200, 760, 0, 0, 0}}),
      Batch({{0, kTouchMoved, 110, 100, 100, 100, 1.1}}, {0}),
      Batch({{0, kTouchMoved, 120, 90, 110, 100, 1.2}}, {0}),
      Batch({{0, kTouchMoved, 130, 90, 120, 90, 1.3}}, {0}),
      Frame({{0, kTouchMoved, 260, 780, 60, 20, 0.3f}}),
      Frame({{0, kTouchStationary, 260, 780, 0, 0, 0.3f}})}},
    {"stationary then moved reads moved; moved then stationary stays moved",
     {Batch({{0, kTouchBegan, 10, 10, 10, 10, 1.0}, {1, kTouchBegan, 20, 20, 20, 20, 1.0}}, {0, 1}),
      Frame({{0, kTouchBegan, 20, 940, 0, 0, 0}, {1, kTouchBegan, 40, 920, 0, 0, 0}}),
      Batch({{0, kTouchStationary, 10, 10, 10, 10, 1.5}, {1, kTouchMoved, 25, 20, 20, 20, 1.5}}, {0, 1}),
      Batch({{0, kTouchMoved, 15, 10, 10, 10, 1.6}, {1, kTouchStationary, 25, 20, 25, 20, 1.6}}, {0, 1}),
      Frame({{0, kTouchMoved, 30, 940, 10, 0, 0.6f}, {1, kTouchMoved, 50, 920, 10, 0, 0.6f}})}},
    {"finger identifiers are stable and reused",
     {Batch({{0, kTouchBegan, 10, 10, 10, 10, 1.0}}, {0}),
      Frame({{0, kTouchBegan, 20, 940, 0, 0, 0}}),
      Batch({{1, kTouchBegan, 50, 50, 50, 50, 1.1}}, {0, 1}),
      Frame({{0, kTouchStationary, 20, 940, 0, 0, 0}, {1, kTouchBegan, 100, 860, 0, 0, 0}}),
      Batch({{0, kTouchEnded, 10, 10, 10, 10, 1.2}}, {1}),
      Frame({{0, kTouchEnded, 20, 940, 0, 0, 0.2f}, {1, kTouchStationary, 100, 860, 0, 0, 0}}),
      Batch({{2, kTouchBegan, 60, 60, 60, 60, 1.3}}, {1, 2}),
      Frame({{0, kTouchBegan, 120, 840, 0, 0, 0}, {1, kTouchStationary, 100, 860, 0, 0, 0}})}},
    {"a touch object reused in the frame its touch ended gets a new slot",
     {Batch({{0, kTouchBegan, 10, 10, 10, 10, 1.0}}, {0}),
      Frame({{0, kTouchBegan, 20, 940, 0, 0, 0}}),
      Batch({{0, kTouchEnded, 10, 10, 10, 10, 1.1}}, {}),
      Batch({{0, kTouchBegan, 30, 30, 30, 30, 1.2}}, {0}),
      Frame({{0, kTouchEnded, 20, 940, 0, 0, 0.1f}, {1, kTouchBegan, 60, 900, 0, 0, 0}})}},
};

class TouchIntake : public ::testing::Test, public InputManagerFixtureBase
{
protected:
    void SetUp() override
    {
        // Twice the 320 x 480 view that Send reports, which gives the factor of two in the
        // expected values.
        GetScreenManager().SetScreenSize(640, 960);
        ResetTouches();
    }

    // Delivers one batch the way the platform does: the changed touches, plus the identities of
    // the fingers that belong to the whole event.
    void Send(const std::vector<Event>& events, const std::vector<int>& stillDown)
    {
        std::vector<PlatformTouch> touches;
        for (const Event& e : events)
            touches.push_back(PlatformTouch{Finger(e.finger), e.phase, e.x, e.y, e.previousX, e.previousY, 320, 480, 1, e.time});
        std::vector<const void*> all;
        for (int finger : stillDown)
            all.push_back(Finger(finger));
        // A finger that is also in stillDown is therefore listed twice. Without this loop a test
        // that leaves stillDown empty would report touches that the event itself does not contain.
        for (const Event& e : events)
            all.push_back(Finger(e.finger));  // touches of the event itself are part of it
        // An empty batch passes two counts of 0, and data() of an empty vector may be null.
        ReceiveTouches(touches.data(), static_cast<int>(touches.size()), all.data(), static_cast<int>(all.size()));
    }
};
}

TEST_F(TouchIntake, EventSequencesGiveTheExpectedFrames)
{
    for (const Script& script : kScripts)
    {
        // Some scripts end with a finger still down. Left in the table, it would occupy fingerId 0
        // and shift the identifiers of the next script.
        ResetTouches();
        int frame = 0;
        for (const Step& step : script.steps)
        {
            if (!step.frame)
            {
                Send(step.events, step.stillDown);
                continue;
            }
            // Several batches may have arrived by now; this call closes them into one frame.
            UpdateTouchSlots();
            ++frame;
            // A wrong count ends the whole test, later scripts included, because the comparison by
            // index below would match the wrong touches.
            ASSERT_EQ(CountVisibleTouches(), static_cast<int>(step.expected.size())) << script.name << " frame " << frame;
            for (size_t i = 0; i < step.expected.size(); ++i)
            {
                const Expected& want = step.expected[i];
                Touch touch{};
                ASSERT_TRUE(CopyVisibleTouch(static_cast<int>(i), touch));
                // The trace lasts until the end of this iteration, so a failure in any check below
                // names its script, frame and touch.
                SCOPED_TRACE(::testing::Message() << script.name << " frame " << frame << " touch " << i);
                EXPECT_EQ(touch.fingerId, want.fingerId);
                EXPECT_EQ(touch.phase, want.phase);
                EXPECT_FLOAT_EQ(touch.position[0], want.x);
                EXPECT_FLOAT_EQ(touch.position[1], want.y);
                EXPECT_FLOAT_EQ(touch.deltaPosition[0], want.deltaX);
                EXPECT_FLOAT_EQ(touch.deltaPosition[1], want.deltaY);
                // The times come from differences such as 1.6 - 1.0, so a tolerance of a tenth of
                // a millisecond is used.
                EXPECT_NEAR(touch.deltaTime, want.deltaTime, 1e-4f);
            }
            Touch past{};
            // The index equal to the count is the first invalid one and has to be refused.
            EXPECT_FALSE(CopyVisibleTouch(static_cast<int>(step.expected.size()), past));
        }
    }
}

TEST_F(TouchIntake, OnlySixteenTouchesAreTracked)
{
    std::vector<Event> events;
    std::vector<int> none;
    for (int finger = 0; finger < 17; ++finger)
        events.push_back(Event{finger, kTouchBegan, 10, 10, 10, 10, 1.0});
    // The empty list is enough here, since Send adds the fingers of the events themselves.
    Send(events, none);
    UpdateTouchSlots();
    // The seventeenth touch is dropped without disturbing the sixteen before it.
    EXPECT_EQ(CountVisibleTouches(), 16);
    EXPECT_EQ(CountActiveTouches(), 16);
}

TEST_F(TouchIntake, StaleTouchIsCanceled)
{
    Send({{0, kTouchBegan, 10, 10, 10, 10, 1.0}}, {0});
    UpdateTouchSlots();
    // A later event no longer contains finger 0, which never ended.
    Send({{1, kTouchBegan, 20, 20, 20, 20, 1.1}}, {1});
    // Finger 0 was already shown as began, so nothing about it is pending; it vanishes without a
    // visible ended or canceled frame.
    UpdateTouchSlots();
    Touch touch{};
    ASSERT_EQ(CountVisibleTouches(), 1);
    ASSERT_TRUE(CopyVisibleTouch(0, touch));
    // The new finger has identifier 1, so it did not take over slot 0 within the batch that
    // dropped finger 0.
    EXPECT_EQ(touch.fingerId, 1);
    EXPECT_EQ(CountActiveTouches(), 1);
}

TEST_F(TouchIntake, AccelerationSamplesBelongToTheirFrame)
{
    PushAccelerationEvent(0.1f, 0.2f, 0.3f, 5.0);
    PushAccelerationEvent(0.4f, 0.5f, 0.6f, 5.25);
    ASSERT_EQ(CountAccelerationEvents(), 2);
    AccelerationEvent sample{};
    CopyAccelerationEvent(0, sample);
    EXPECT_EQ(sample.deltaTime, 0.0f);  // the first sample after start
    CopyAccelerationEvent(1, sample);
    EXPECT_FLOAT_EQ(sample.deltaTime, 0.25f);
    EXPECT_FALSE(CopyAccelerationEvent(2, sample));
    EXPECT_FALSE(CopyAccelerationEvent(-1, sample));
    // Starts a new set of samples: the next one lands at index 0, and index 1, valid a moment ago,
    // is refused again.
    UpdateTouchSlots();
    PushAccelerationEvent(1.0f, 0.0f, 0.0f, 5.5);
    EXPECT_EQ(CountAccelerationEvents(), 1);
    EXPECT_FALSE(CopyAccelerationEvent(1, sample));
    float x, y, z;
    // Yields the sample pushed last, not a mix with the earlier ones.
    GetCurrentAcceleration(x, y, z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
}

// Mapping points to pixels divides by the extent of the view. With an extent of 0 the touch must
// still be tracked, but at 0 rather than at an infinite or NaN position.
TEST_F(TouchIntake, AViewWithoutExtentMapsTouchesToTheOrigin)
{
    const PlatformTouch touch{Finger(0), kTouchBegan, 10, 20, 10, 20, 0, 0, 1, 1.0};
    const void* all[] = {Finger(0)};
    ReceiveTouches(&touch, 1, all, 1);
    UpdateTouchSlots();
    Touch visible{};
    ASSERT_TRUE(CopyVisibleTouch(0, visible));
    for (float value : {visible.position[0], visible.position[1], visible.deltaPosition[0], visible.deltaPosition[1]})
        EXPECT_EQ(value, 0.0f);
}

namespace
{
// The hooks are lambdas without captures, so the state they share has to be static. It survives
// the test, which is why the test sets it before use.
struct FakeDevice
{
    static inline bool generating = false;
    static inline int begun = 0;
    static inline int ended = 0;
    static inline bool multiTouch = false;
};
}

TEST_F(TouchIntake, TheDeviceGeneratesOrientationNotificationsFromTheFirstQueryUntilShutdown)
{
    FakeDevice::generating = false;
    FakeDevice::begun = FakeDevice::ended = 0;
    FakeDevice::multiTouch = false;
    // The entries are positional: read the orientation, ask whether notifications run, begin them,
    // end them, then read and set multi-touch. The orientation is 3 only while notifications run,
    // so reading 3 proves that they were begun first.
    const DeviceInputHooks hooks = {
        [] { return FakeDevice::generating ? 3 : 0; },
        [] { return FakeDevice::generating; },
        [] { FakeDevice::generating = true, ++FakeDevice::begun; },
        [] { FakeDevice::generating = false, ++FakeDevice::ended; },
        [] { return FakeDevice::multiTouch; },
        [](bool enabled) { FakeDevice::multiTouch = enabled; },
    };
    SetDeviceInputHooks(&hooks);
    EXPECT_EQ(GetDeviceOrientation(), 3);
    EXPECT_EQ(GetDeviceOrientation(), 3);
    EXPECT_EQ(FakeDevice::begun, 1);
    SetMultiTouchEnabled(true);
    EXPECT_TRUE(IsMultiTouchEnabled());
    const uint32_t frame = GetTouchFrame();
    ShutdownInput();
    EXPECT_EQ(FakeDevice::ended, 1);
    EXPECT_EQ(GetTouchFrame(), frame);  // the shutdown keeps the frame counter
    // The hooks are a local object, so they are unregistered before it goes out of scope. Without
    // hooks the queries fall back to 0 and false.
    SetDeviceInputHooks(nullptr);
    EXPECT_EQ(GetDeviceOrientation(), 0);
    EXPECT_FALSE(IsMultiTouchEnabled());
}
