// Automatic layout of the immediate-mode GUI over a real OnGUI script (GUILayoutProbe): the
// Layout event registers, the next events replay the placed rectangles in order.
#include <gtest/gtest.h>

#include <string>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
class GUILayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The top-level group is as wide as the screen allows.
        m_Width = GetScreenManager().GetWidth();
        m_Height = GetScreenManager().GetHeight();
        GetScreenManager().SetScreenSize(320, 480);
        m_Object = CreateTestGameObject("Layout");
        AddScript(*m_Object, CreateTestScript("GUILayoutProbe"));
        m_Object->Activate();
        TakeCalls();
    }

    void TearDown() override
    {
        Show("");
        DestroyObjectImmediate(m_Object);
        TakeCalls();
        GetScreenManager().SetScreenSize(m_Width, m_Height);
    }

    static void Show(const char* mode)
    {
        void* arguments[] = {CreateManagedString(mode)};
        CallTestScript("GUILayoutProbe", "Show", arguments);
    }

    // Everything the probe recorded for one event (Layout first, as the GUI pass sends it).
    static std::string Dispatch(UInt32 type)
    {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(-100, -100);
        GetGUIManager().DispatchEvent(event, type == kGUIRepaint ? GUIManager::kDispatchRepaint : GUIManager::kDispatchInput);
        return TakeCalls();
    }

    GameObject* m_Object = nullptr;
    int m_Width = 0, m_Height = 0;
};
}  // namespace

TEST_F(GUILayout, LayoutHandsOutPlaceholdersAndRepaintThePlacedRectangles)
{
    Show("three");
    // A column from the top left as wide as its widest child, one under the other; the empty
    // style stretches, so every child takes the column's width.
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "Repaint:0,0,60,20 Repaint:0,20,60,10 Repaint:0,30,60,30");
    EXPECT_EQ(Dispatch(kGUIKeyDown), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "KeyDown:0,0,60,20 KeyDown:0,20,60,10 KeyDown:0,30,60,30");
}

TEST_F(GUILayout, AReservationMoreThanTheLayoutEventMadeFails)
{
    TestLogCapture log;
    Show("extra");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Layout:0,0,1,1 Layout:0,0,1,1 "
                                     "Repaint:0,0,60,20 Repaint:0,20,60,10 Repaint:0,30,60,30");
    EXPECT_EQ(log.Count("Getting control 3's position in a group with only 3 controls when doing Repaint"), 1);
    EXPECT_TRUE(log.Contains("ArgumentException"));
}

TEST_F(GUILayout, GapsTakeTheirSizeAlongTheirGroupOnly)
{
    Show("gaps");
    // In the column 0 wide and 10 high under the first 20; in the row beside the first 40, which
    // the next follows without spacing.
    const std::string replay = Dispatch(kGUIRepaint);
    EXPECT_EQ(replay.substr(replay.find("Repaint")), "Repaint:0,20,0,10 Repaint:40,50,10,0 Repaint:50,50,40,20") << replay;
}

TEST_F(GUILayout, AFlexibleGapOutweighsAStretchingControl)
{
    Show("flexible");
    // 200 spare pixels shared 1 : 10000: the stretching control keeps its 50 (rounded), the gap
    // takes the rest and pushes the last control to the area's right edge.
    const std::string replay = Dispatch(kGUIRepaint);
    EXPECT_EQ(replay.substr(replay.find("Repaint")), "Repaint:0,0,50,20 Repaint:250,0,50,20") << replay;
}

TEST_F(GUILayout, AWrappedLabelTakenAgainIsMeasuredAgainWhenItsStyleChanged)
{
    // The label's entry of one Layout event is taken again by the next; its height (its padding,
    // no font here) follows the style's padding as it changes between frames.
    Show("wrapped");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,5");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,5");
    Show("wrapped-tall");
    EXPECT_EQ(Dispatch(kGUIRepaint), "Layout:0,0,1,1 Repaint:0,0,0,10");
    Show("wrapped");
    EXPECT_EQ(Dispatch(kGUIKeyDown), "Layout:0,0,1,1 KeyDown:0,0,0,5");
}
