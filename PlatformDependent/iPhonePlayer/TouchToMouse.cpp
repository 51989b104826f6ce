/*
 * Turns the frame's touches into mouse state and GUI events. The number of held touches sets the
 * button keys, the average touch position sets the pointer, and the result is compared with what
 * was last posted to decide which events to send. One global record carries the previous frame's
 * values, so movement and releases are measured from one call to the next.
 */
#include "PlatformDependent/iPhonePlayer/TouchToMouse.h"

#include <algorithm>
#include <limits>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Input/InputManager.h"

namespace
{
struct EmulationState
{
    int previousHeldCount = 0;
    float lastAverage[2] = {0, 0};
    // What the GUI was last told, kept apart from the input manager's keys so that each press or
    // release is posted once.
    bool downPosted[2] = {false, false};  // mouse buttons 0 and 1
    EmulatedMouseEventSink sink = nullptr;
};

EmulationState gEmulation;

void Post(const EmulatedMouseEvent& event)
{
    if (gEmulation.sink != nullptr)
        gEmulation.sink(event);
}

EmulatedMouseEvent MakeEmulatedMouseEvent(const InputManager& input, int type, int button)
{
    EmulatedMouseEvent event{};
    event.type = type;
    event.button = button;
    event.position[0] = input.mousePosition[0];
    // The input manager measures y from the bottom and the event from the top: at height 960, a y
    // of 200 becomes 760.
    event.position[1] = static_cast<float>(GetScreenManager().GetHeight()) - input.mousePosition[1];
    event.delta[0] = input.mouseDelta[0];
    event.delta[1] = input.mouseDelta[1];
    event.pressure = 1.0f;
    int clickCount = 1;
    const int held = CountActiveTouches();
    Touch touch;
    // Takes the highest tap count among the touches, and at least 1.
    for (int i = 0; i < held && CopyVisibleTouch(i, touch); ++i)
        clickCount = std::max(clickCount, static_cast<int>(touch.tapCount));
    event.clickCount = clickCount;
    return event;
}

void PostMouseButtonEvent(const InputManager& input, int button, bool down)
{
    Post(MakeEmulatedMouseEvent(input, down ? kEmulatedMouseDown : kEmulatedMouseUp, button));
    if (down)
        return;
    // Moves the pointer away so nothing stays under it: no movement, no press, no clicks.
    EmulatedMouseEvent away{};
    away.type = kEmulatedMouseUp;
    away.position[0] = away.position[1] = std::numeric_limits<float>::max();
    Post(away);
}

void PostEmulatedMouseEvents(const InputManager& input)
{
    const float* delta = input.mouseDelta;
    // Compares the squared length, so movement of up to 0.001 posts nothing.
    if (delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2] > 1e-6f)
    {
        EmulatedMouseEvent motion = MakeEmulatedMouseEvent(input, kEmulatedMouseMove, 0);
        // A drag needs a press the GUI already knows about. On the frame a finger lands,
        // downPosted is still false, so the GUI gets a move to the new place, then the press;
        // drags start on a later frame.
        if (input.IsKeyHeldOrDown(kMouseButton0Key) && gEmulation.downPosted[0])
            motion.type = kEmulatedMouseDrag;
        if (input.IsKeyHeldOrDown(kMouseButton0Key + 1) && gEmulation.downPosted[1])
        {
            motion.type = kEmulatedMouseDrag;
            motion.button |= 1;
        }
        Post(motion);
    }
    // The GUI hears of two buttons only; the third changes just the input manager's key.
    for (int button = 0; button < 2; ++button)
    {
        const bool down = input.IsKeyHeldOrDown(kMouseButton0Key + button);
        if (down != gEmulation.downPosted[button])
        {
            PostMouseButtonEvent(input, button, down);
            gEmulation.downPosted[button] = down;
        }
    }
}
}

void SetEmulatedMouseEventSink(EmulatedMouseEventSink sink)
{
    gEmulation.sink = sink;
}

void ResetMouseEmulation()
{
    const EmulatedMouseEventSink sink = gEmulation.sink;
    gEmulation = EmulationState();
    gEmulation.sink = sink;
}

void EmulateMouseFromTouches()
{
    InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return;
    const int held = CountActiveTouches();
    // Releases only buttons held by the previous frame's touches. Going from two touches to one
    // keeps button 0 down, releases button 1 and leaves button 2 alone. Touches beyond the third
    // press nothing.
    for (int i = 0; i < 3; ++i)
    {
        if (i < held)
            input->SetKeyState(kMouseButton0Key + i, true);
        else if (i < gEmulation.previousHeldCount)
            input->SetKeyState(kMouseButton0Key + i, false);
    }
    gEmulation.previousHeldCount = held;

    const int reported = CountVisibleTouches();
    // With no touch to report, the pointer stays where it was and the division below is never by
    // zero.
    if (reported > 0)
    {
        float sum[2] = {0, 0};
        Touch touch;
        for (int i = 0; i < reported && CopyVisibleTouch(i, touch); ++i)
        {
            sum[0] += touch.position[0];
            sum[1] += touch.position[1];
        }
        // Touches at (100, 200) and (300, 400) put the pointer at (200, 300).
        const float average[2] = {sum[0] / reported, sum[1] / reported};
        input->mousePosition[0] = average[0];
        input->mousePosition[1] = average[1];
        // The last average outlives the touches, so a new touch's first delta runs from where the
        // pointer was left.
        input->mouseDelta[0] = average[0] - gEmulation.lastAverage[0];
        input->mouseDelta[1] = average[1] - gEmulation.lastAverage[1];
        input->mouseDelta[2] = 0.0f;
        gEmulation.lastAverage[0] = average[0];
        gEmulation.lastAverage[1] = average[1];
    }
    // Must come last, since it reads the keys, position and delta set above.
    PostEmulatedMouseEvents(*input);
}
