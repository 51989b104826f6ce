// Sliders, scrollbars and choice grids of the immediate-mode GUI over a real OnGUI script
// (GUIControlsProbe): drags, page and step repeats on a set clock, clamping, the nearest choice
// on release and a grid without columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
class GUIControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Object = CreateTestGameObject("Controls");
        AddScript(*m_Object, CreateTestScript("GUIControlsProbe"));
        m_Object->Activate();
        SetClock(0);
        TakeCalls();
    }

    void TearDown() override
    {
        Show("", 0);
        // Nothing stays hot for the next test.
        Dispatch(kGUIMouseUp, -1000, -1000);
        DestroyObjectImmediate(m_Object);
        TakeCalls();
    }

    static void Show(const char* control, float value)
    {
        void* arguments[] = {CreateManagedString(control), &value};
        CallTestScript("GUIControlsProbe", "Show", arguments);
    }

    static void SetClock(int milliseconds)
    {
        void* arguments[] = {&milliseconds};
        CallTestScript("GUIControlsProbe", "SetClock", arguments);
    }

    // What the control answered to one event at (x, y).
    static std::string Dispatch(UInt32 type, float x, float y, Vector2f delta = Vector2f(0, 0))
    {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.delta = delta;
        GetGUIManager().DispatchEvent(event, type == kGUIRepaint ? GUIManager::kDispatchRepaint
                                                                 : GUIManager::kDispatchInput);
        return TakeCalls();
    }

    struct Step
    {
        UInt32 type;
        float x, y;
        int clock;  // milliseconds
        const char* expected;
    };

    static void Run(const char* control, float value, const std::vector<Step>& steps)
    {
        Show(control, value);
        for (const Step& step : steps)
        {
            SetClock(step.clock);
            EXPECT_EQ(Dispatch(step.type, step.x, step.y), step.expected)
                << control << " from " << value << ", event " << step.type << " at " << step.x << ", " << step.y
                << " after " << step.clock << " ms";
        }
        Dispatch(kGUIMouseUp, -1000, -1000);
    }

    GameObject* m_Object = nullptr;
};
}  // namespace

TEST_F(GUIControls, ASliderFollowsItsThumbAndJumpsToAPressBesideIt)
{
    // A pixel per unit: the thumb of value v covers x v .. v + 12.
    Run("hslider", 0, {{kGUIMouseDown, 6, 6, 0, "0/False/Used"},
                       {kGUIMouseDrag, 56, 6, 0, "50/True/Used"},
                       {kGUIMouseUp, 56, 6, 0, "50/False/Used"},
                       // Beside the thumb: its centre goes to the press and a drag starts there.
                       {kGUIMouseDown, 106, 6, 0, "100/True/Used"},
                       {kGUIMouseDrag, 66, 6, 0, "60/True/Used"},
                       {kGUIMouseDrag, 500, 6, 0, "100/True/Used"},
                       {kGUIMouseUp, 500, 6, 0, "100/False/Used"},
                       // Not hot any more: a drag does nothing.
                       {kGUIMouseDrag, 6, 6, 0, "100/False/MouseDrag"},
                       {kGUIRepaint, 6, 6, 0, "100/False/Repaint"}});
    // From 10 to 0 the thumb runs backwards; the smaller end is the least value.
    Run("reversed", 10, {{kGUIMouseDown, 6, 6, 0, "10/False/Used"},
                         {kGUIMouseDrag, 56, 6, 0, "5/True/Used"},
                         {kGUIMouseDrag, 206, 6, 0, "0/True/Used"},
                         {kGUIMouseDrag, -300, 6, 0, "10/True/Used"}});
    // Equal ends take no press; the repaint still draws (the thumb at the start).
    Run("flat", 5, {{kGUIMouseDown, 6, 6, 0, "5/False/MouseDown"}, {kGUIRepaint, 6, 6, 0, "5/False/Repaint"}});
    // A track no longer than the thumb: no pixel per unit, so neither a drag nor a press beside
    // the thumb moves the value (it neither runs off to an end nor becomes not a number).
    Run("cramped", 30, {{kGUIMouseDown, 8, 6, 0, "30/False/Used"},
                        {kGUIMouseDrag, 8, 6, 0, "30/True/Used"},
                        {kGUIMouseDrag, 15, 6, 0, "30/True/Used"},
                        {kGUIMouseUp, 15, 6, 0, "30/False/Used"},
                        {kGUIMouseDown, 0.5f, 6, 0, "30/True/Used"},
                        {kGUIMouseDrag, 0.5f, 6, 0, "30/True/Used"}});
}

TEST_F(GUIControls, AScrollbarClampsItsValueToTheRangeLessItsSize)
{
    // An event nothing acts on still clamps: 0..100 with size 10 ends at 90.
    Run("scrollbar", 95, {{kGUIKeyDown, -50, -50, 0, "90/False/KeyDown"}});
    Run("backbar", 95, {{kGUIKeyDown, -50, -50, 0, "90/False/KeyDown"}});
    Run("backbar", -5, {{kGUIKeyDown, -50, -50, 0, "0/False/KeyDown"}});
    // Reversed, the left button steps the value up.
    Run("backbar", 50, {{kGUIMouseDown, 10, 5, 0, "50/False/Used"}, {kGUIRepaint, 10, 5, 0, "60/False/Repaint"}});
}

TEST_F(GUIControls, AHeldStepButtonStepsAtOnceThenAfter250MsThenEvery30Ms)
{
    Run("scrollbar", 50, {{kGUIMouseDown, 10, 5, 1000, "50/False/Used"},
                          {kGUIRepaint, 10, 5, 1000, "40/False/Repaint"},
                          {kGUIRepaint, 10, 5, 1100, "40/False/Repaint"},
                          {kGUIRepaint, 10, 5, 1249, "40/False/Repaint"},
                          {kGUIRepaint, 10, 5, 1250, "30/False/Repaint"},
                          {kGUIRepaint, 10, 5, 1270, "30/False/Repaint"},
                          {kGUIRepaint, 10, 5, 1280, "20/False/Repaint"},
                          // Off the button nothing steps; the release over it is no new press.
                          {kGUIRepaint, 60, 5, 2000, "20/False/Repaint"},
                          {kGUIMouseUp, 10, 5, 1281, "20/False/Used"},
                          // The used release forgot the scrollbar: the right button steps at once.
                          {kGUIMouseDown, 130, 5, 1282, "20/False/Used"},
                          {kGUIRepaint, 130, 5, 1282, "30/False/Repaint"}});
}

TEST_F(GUIControls, APressOnTheTroughPagesByNineTenthsOfTheSize)
{
    // The thumb covers x 20 .. 30 of the trough at 20 .. 120.
    Run("scrollbar", 0, {{kGUIMouseDown, 100, 5, 0, "9/True/Used"},
                         {kGUIRepaint, 100, 5, 100, "9/False/Repaint"},
                         {kGUIRepaint, 100, 5, 250, "18/True/Repaint"},
                         {kGUIRepaint, 100, 5, 260, "18/False/Repaint"},
                         {kGUIRepaint, 100, 5, 280, "27/True/Repaint"},
                         {kGUIMouseUp, 100, 5, 280, "27/False/Used"}});
}

TEST_F(GUIControls, AChoiceGridSelectsTheButtonNearestTheRelease)
{
    // Three over 300 pixels without margins: x 0, 100 and 200, each 100 wide.
    Run("grid3", 0, {{kGUIMouseDown, 99, 10, 0, "0/False/Used"},
                     {kGUIMouseDrag, 100, 10, 0, "0/False/Used"},
                     {kGUIMouseUp, 100, 10, 0, "1/True/Used"},
                     {kGUIMouseDown, 150, 10, 0, "1/False/Used"},
                     {kGUIMouseUp, 290, 500, 0, "2/True/Used"},
                     {kGUIMouseDown, 199, 10, 0, "2/False/Used"},
                     {kGUIMouseUp, -40, -40, 0, "0/True/Used"},
                     // A press outside takes nothing; a release then changes nothing.
                     {kGUIMouseDown, 150, 40, 0, "0/False/MouseDown"},
                     {kGUIMouseUp, 150, 10, 0, "0/False/MouseUp"}});
    // A selection outside the buttons stays until a release.
    Run("grid3", -1, {{kGUIRepaint, 150, 10, 0, "-1/False/Repaint"}});
    Run("grid3", 3, {{kGUIRepaint, 150, 10, 0, "3/False/Repaint"}});
}

TEST_F(GUIControls, AChoiceGridWithoutColumnsKeepsItsSelectionAndSaysWhy)
{
    TestLogCapture log;
    Run("grid0", 1, {{kGUIMouseDown, 150, 10, 0, "1/False/MouseDown"}, {kGUIMouseUp, 150, 10, 0, "1/False/MouseUp"}});
    // Each call says so: Layout and the event of both events and of the release that ends Run.
    EXPECT_EQ(log.Count("A choice grid needs at least one column, not 0"), 3 * 2);
}

TEST_F(GUIControls, AScrollRegionTakesTheWheelAndScrollIntoViewOverTheScriptsPosition)
{
    Show("scroll", 500);
    const std::string first = Dispatch(kGUIRepaint, 50, 50);
    ASSERT_EQ(first.substr(0, 4), "500@") << first;
    const std::string inside = first.substr(4, first.find('/') - 4);
    const auto Both = [&](const char* layout, const char* event, const char* type) {
        return std::string(layout) + "@" + inside + "/Layout " + event + "@" + inside + "/" + type;
    };
    // Layout leaves the position; without bar styles the others clamp it into the view's room
    // (300 - 100). The same ID inside on both: Layout reserves the bars' six.
    EXPECT_EQ(first, Both("500", "200", "Repaint"));
    Show("scroll", 0);
    // The wheel over the region, 3 lines of 20: the next begin answers it although the script
    // passes its old position, and only that one.
    EXPECT_EQ(Dispatch(kGUIScrollWheel, 50, 50, Vector2f(0, 3)), Both("0", "0", "Used"));
    EXPECT_EQ(Dispatch(kGUIRepaint, 50, 50), Both("60", "0", "Repaint"));
    // Outside the region the wheel is not its own.
    EXPECT_EQ(Dispatch(kGUIScrollWheel, 150, 50, Vector2f(0, 3)), Both("0", "0", "ScrollWheel"));
    EXPECT_EQ(Dispatch(kGUIRepaint, 50, 50), Both("0", "0", "Repaint"));
    // Far down the wheel stops at the end of the view.
    Show("scroll", 180);
    EXPECT_EQ(Dispatch(kGUIScrollWheel, 50, 50, Vector2f(0, 3)), Both("180", "180", "Used"));
    EXPECT_EQ(Dispatch(kGUIRepaint, 50, 50), Both("200", "180", "Repaint"));
    // A rectangle below the visible part: scrolled until its bottom (270) is the region's.
    Show("scroll", 0);
    EXPECT_EQ(Dispatch(kGUIKeyDown, 50, 50), Both("0", "0", "KeyDown"));
    EXPECT_EQ(Dispatch(kGUIRepaint, 50, 50), Both("170", "0", "Repaint"));
}
