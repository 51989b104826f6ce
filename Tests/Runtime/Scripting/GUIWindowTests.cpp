// GUI windows over a real OnGUI script (GUIWindowProbe): dragging, raising and focusing by a
// click, modal windows, windows no longer declared, and the windows' bounds.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
class GUIWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Object = CreateTestGameObject("Windows");
        AddScript(*m_Object, CreateTestScript("GUIWindowProbe"));
        m_Object->Activate();
        // Windows an earlier test's destroyed behaviour declared live on in the manager until a
        // layout leaves them out; start every test from none.
        Show("none");
        Dispatch(kGUIRepaint, -1000, -1000);
        TakeCalls();
    }

    void TearDown() override
    {
        Show("none");
        Dispatch(kGUIMouseUp, -1000, -1000);
        Dispatch(kGUIRepaint, -1000, -1000);
        DestroyObjectImmediate(m_Object);
        TakeCalls();
    }

    static void Show(const char* mode)
    {
        void* arguments[] = {CreateManagedString(mode)};
        CallTestScript("GUIWindowProbe", "Show", arguments);
    }

    static std::string Dispatch(UInt32 type, float x, float y, UInt16 character = 0)
    {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        GetGUIManager().DispatchEvent(event, type == kGUIRepaint ? GUIManager::kDispatchRepaint
                                                                 : GUIManager::kDispatchInput);
        return TakeCalls();
    }

    // The window IDs front to back, and the focused one.
    static std::string Order()
    {
        const GUIWindowState* windows = GetGUIManager().GetWindowState();
        std::string order;
        for (const GUIWindow* window : windows->windows)
            order += std::to_string(window->id) + " ";
        return order + "focus " + std::to_string(windows->focusedWindowID);
    }

    GameObject* m_Object = nullptr;
};
}

TEST_F(GUIWindows, ADraggedWindowKeepsItsPlaceThoughTheScriptPassesTheOldOne)
{
    Show("two");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_EQ(Dispatch(kGUIMouseDown, 10, 10), "w1:MouseDown r1:0,0=0,0 r2:50,50=50,50");
    EXPECT_NE(GetGUIIDState().hotControl, 0);
    // The drag moves the window; the script's call in the same event still passes (0, 0).
    EXPECT_EQ(Dispatch(kGUIMouseDrag, 40, 30), "w1:MouseDrag r1:0,0=30,20 r2:50,50=50,50");
    EXPECT_EQ(Dispatch(kGUIMouseUp, 40, 30), "w1:MouseUp r1:30,20=30,20 r2:50,50=50,50");
    EXPECT_EQ(GetGUIIDState().hotControl, 0);
    EXPECT_EQ(Dispatch(kGUIRepaint, -1000, -1000), "r1:30,20=30,20 r2:50,50=50,50");
}

TEST_F(GUIWindows, AClickRaisesAndFocusesTheBackWindowAndEmptySpaceUnfocuses)
{
    Show("two");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_EQ(Order(), "1 2 focus -1");
    // (120, 120) lies in window 2 only, (60, 60) in both: the front one takes it.
    EXPECT_EQ(Dispatch(kGUIMouseDown, 120, 120), "w2:MouseDown r1:0,0=0,0 r2:50,50=50,50");
    Dispatch(kGUIMouseUp, 120, 120);
    EXPECT_EQ(Order(), "2 1 focus 2");
    EXPECT_EQ(Dispatch(kGUIMouseDown, 60, 60), "w2:MouseDown r1:0,0=0,0 r2:50,50=50,50");
    Dispatch(kGUIMouseUp, 60, 60);
    EXPECT_EQ(Dispatch(kGUIMouseDown, 300, 300), "r1:0,0=0,0 r2:50,50=50,50");
    EXPECT_EQ(Order(), "2 1 focus -1");
    // Keys go to the focused window only.
    EXPECT_EQ(Dispatch(kGUIKeyDown, 0, 0, 'a'), "r1:0,0=0,0 r2:50,50=50,50");
    Dispatch(kGUIMouseDown, 10, 10);
    Dispatch(kGUIMouseUp, 10, 10);
    EXPECT_EQ(Dispatch(kGUIKeyDown, 0, 0, 'a'), "w1:KeyDown r1:0,0=0,0 r2:50,50=50,50");
}

TEST_F(GUIWindows, AModalWindowTurnsClicksOutsideItIntoIgnoreAndTakesTheKeys)
{
    Show("modal");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_TRUE(GetGUIManager().GetWindowState()->modalWindow != nullptr);
    // Window 1 lies under the click, but only the modal window is asked, and the behaviour's
    // controls see nothing they could take.
    const std::string click = Dispatch(kGUIMouseDown, 10, 10);
    EXPECT_EQ(click.find("w1:"), std::string::npos) << click;
    EXPECT_NE(click.find("b:Ignore"), std::string::npos) << click;
    const std::string key = Dispatch(kGUIKeyDown, 0, 0, 'a');
    EXPECT_NE(key.find("w5:KeyDown"), std::string::npos) << key;
    EXPECT_EQ(key.find("w1:"), std::string::npos) << key;
}

// While a modal window is shown, a script reads that key presses are eaten whatever the stored flag.
TEST_F(GUIWindows, AModalWindowMakesTheInputEatKeyPresses)
{
    InputManager::InitializeClass();
    InputManager* input = NewObjectWithLabel<InputManager>(kMemManager, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kInputManagerSlot, input);
    auto eats = [] {
        MonoObject* answer = CallTestScript("GUIWindowProbe", "EatsKeyPressesWithTheFlagOff", nullptr);
        return answer != nullptr && *static_cast<bool*>(mono_object_unbox(answer));
    };
    Show("one");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_FALSE(eats());
    Show("modal");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_TRUE(eats());
    Show("one");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_FALSE(eats());
    DeleteObjectWithLabel(input, kMemManager);
}

TEST_F(GUIWindows, ASecondModalWindowIsRefused)
{
    Show("twomodal");
    TestLogCapture log;
    {
        TestConsoleCapture console;
        Dispatch(kGUIRepaint, -1000, -1000);
        // The error's line names the window module as its source.
        EXPECT_GE(console.Count("(Filename: Runtime/IMGUI/GUIWindows Line: "), 1);
    }
    EXPECT_GE(log.Count("You cannot show two modal windows at once"), 1);
    EXPECT_EQ(GetGUIManager().GetWindowState()->modalWindow->id, 5);
    EXPECT_TRUE(GetGUIManager().GetWindowState()->windows.empty());
}

TEST_F(GUIWindows, AWindowNoLongerDeclaredDiesInTheNextLayout)
{
    Show("two");
    Dispatch(kGUIRepaint, -1000, -1000);
    Dispatch(kGUIMouseDown, 120, 120);
    Dispatch(kGUIMouseUp, 120, 120);
    EXPECT_EQ(Order(), "2 1 focus 2");
    Show("one");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_EQ(Order(), "1 focus -1");
    // Declared again, it starts afresh at the front.
    Show("two");
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_EQ(Order(), "2 1 focus -1");
}

TEST_F(GUIWindows, TheBoundsAreTheUnionOfTheWindowsAndEmptyWithoutOne)
{
    Show("bounds");
    EXPECT_EQ(Dispatch(kGUIRepaint, -1000, -1000), "bounds:-40,10,100,50");
    Show("none");
    EXPECT_EQ(Dispatch(kGUIRepaint, -1000, -1000), "bounds:0,0,0,0");
}

TEST_F(GUIWindows, ALaidOutWindowKeepsItsPlaceAndGrowsToHoldItsContents)
{
    Show("laidout");
    // The window's own size (50 x 50) is its group's fixed size, which grows to the box's 100
    // wide but keeps its 50 high for the 40-high box; the native window takes the laid-out
    // rectangle, and the script's next call gets it.
    Dispatch(kGUIRepaint, -1000, -1000);
    EXPECT_EQ(Dispatch(kGUIRepaint, -1000, -1000), "r3:10,10,100,50");
}

TEST_F(GUIWindows, ATextEditorDrawsItsFieldAndLeavesTheTextAndTheStyleAsTheyWere)
{
    Show("field");
    TestLogCapture log;
    EXPECT_EQ(Dispatch(kGUIRepaint, -1000, -1000), "field:kept/(0.0, 0.0)/(0.0, 0.0)");
    EXPECT_EQ(log.Count("Exception"), 0);
}
