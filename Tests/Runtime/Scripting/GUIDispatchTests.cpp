// The GUI manager's passes over real OnGUI scripts: the layout pass, the order by GUI depth, a
// used event ending the walk, keyboard focus, tab navigation, a button clicked by space and
// exceptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
class GUIDispatch : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectImmediate(gameObject);
        CallTestScript("GUIRecorder", "Clear", nullptr);
        TakeCalls();
    }

    // An active object named name with the recorder, behaving as described.
    void Make(const char* name, const char* behaviour)
    {
        Configure(name, behaviour);
        GameObject* gameObject = CreateTestGameObject(name);
        AddScript(*gameObject, CreateTestScript("GUIRecorder"));
        gameObject->Activate();
        m_Objects.push_back(gameObject);
    }

    void Configure(const char* name, const char* behaviour)
    {
        void* arguments[] = {CreateManagedString(name), CreateManagedString(behaviour)};
        CallTestScript("GUIRecorder", "Configure", arguments);
    }

    static void Dispatch(UInt32 type, float x = 10.0f, float y = 20.0f)
    {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        GetGUIManager().DispatchEvent(event, type == kGUIRepaint ? GUIManager::kDispatchRepaint
                                                                 : GUIManager::kDispatchInput);
    }

    std::vector<GameObject*> m_Objects;
};
}

TEST_F(GUIDispatch, EqualDepthsKeepTheOrderTheBehavioursJoinedIn)
{
    Make("A", "");
    Make("B", "");
    TakeCalls();
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout A:MouseDown@10,20 B:MouseDown@10,20");
    // Repaint draws the last first, so that the first is on top.
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout B:Repaint A:Repaint");
}

TEST_F(GUIDispatch, OnlyQueuedTypesMakeAPassAndRepaintStartsFromTheLastEventGiven)
{
    Make("A", "where");
    TakeCalls();
    GUIManager& manager = GetGUIManager();
    const auto queue = [&manager](UInt32 type, float x, float y) {
        EventRecord event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        manager.QueueEvent(event);
    };
    // A move is only remembered; an Ignore is not even remembered.
    queue(kGUIMouseMove, 30.0f, 40.0f);
    queue(kGUIIgnore, 99.0f, 99.0f);
    manager.SendQueuedEvents();
    EXPECT_EQ(TakeCalls(), "");
    manager.Repaint();
    EXPECT_EQ(TakeCalls(), "A:Layout@30,40 A:Repaint@30,40");

    queue(kGUIMouseDown, 5.0f, 6.0f);
    queue(kGUIMouseUp, 7.0f, 8.0f);
    manager.SendQueuedEvents();
    EXPECT_EQ(TakeCalls(), "A:Layout@5,6 A:MouseDown@5,6 A:Layout@7,8 A:MouseUp@7,8");
    manager.SendQueuedEvents();
    EXPECT_EQ(TakeCalls(), "") << "the drain empties the queue";
    manager.Repaint();
    EXPECT_EQ(TakeCalls(), "A:Layout@7,8 A:Repaint@7,8");
}

TEST_F(GUIDispatch, BehavioursWithoutAutomaticLayoutGetTheEventFirstAndNoLayout)
{
    Make("A", "");
    Make("B", "nolayout");
    TakeCalls();
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "B:MouseDown@10,20 A:Layout A:MouseDown@10,20");
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "B:Repaint A:Layout A:Repaint");
    // One that uses the press ends the walk before the layout behaviours' input call.
    Configure("B", "nolayout use");
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "B:MouseDown@10,20 A:Layout");
}

TEST_F(GUIDispatch, ALowerDepthGetsInputFirstAndIsDrawnLast)
{
    Make("A", "depth=5");
    Make("B", "depth=-1");
    Make("C", "depth=5");
    TakeCalls();
    Dispatch(kGUIMouseUp);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout B:MouseUp A:MouseUp C:MouseUp");
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout C:Repaint A:Repaint B:Repaint");
}

TEST_F(GUIDispatch, RepaintDrawsTheWindowsOnceAboveTheBehavioursOfDepthOneAndMore)
{
    // Repaint walks C, B, A: the windows are drawn once, after the first call whose successor
    // has depth 0 or less, however many behaviours of depth 0 follow.
    Make("A", "window");
    Make("B", "");
    Make("C", "");
    TakeCalls();
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout A.window:Layout C:Repaint A.window:Repaint B:Repaint A:Repaint");
    Configure("C", "depth=2");
    Configure("B", "depth=1");
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout A.window:Layout C:Repaint B:Repaint A.window:Repaint A:Repaint");
}

TEST_F(GUIDispatch, AUsedPressEndsTheWalkAndAnUnusedOneClearsKeyboardFocus)
{
    Make("A", "use focus");
    Make("B", "");
    TakeCalls();
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout A:MouseDown@10,20");
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    const SInt32 focused = GetGUIManager().GetKeyboardControl();
    EXPECT_GT(focused, 0);

    // The flag lasts until a repaint clears it.
    Configure("A", "focus");
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout A:MouseDown@10,20 B:MouseDown@10,20");
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    Dispatch(kGUIRepaint);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    Dispatch(kGUIMouseDown);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    TakeCalls();
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), 0);

    // Anything but a press keeps the focus.
    Dispatch(kGUIMouseUp);
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), focused);
}

TEST_F(GUIDispatch, ExitGUIEndsACallQuietlyAndAnyOtherExceptionIsLogged)
{
    Make("A", "exit");
    Make("B", "throw");
    Make("C", "");
    TakeCalls();
    TestLogCapture log;
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout A:MouseDown@10,20 B:MouseDown@10,20 C:MouseDown@10,20");
    EXPECT_EQ(log.Count("GUIExitException"), 0);
    EXPECT_EQ(log.Count("InvalidOperationException: thrown in OnGUI"), 1);
    EXPECT_EQ(log.Count("Exception"), 1);
    // The clip stack and call depth were reset: the next pass runs cleanly.
    Configure("A", "");
    Configure("B", "");
    Dispatch(kGUIRepaint);
    EXPECT_EQ(TakeCalls(), "A:Layout B:Layout C:Layout C:Repaint B:Repaint A:Repaint");
    EXPECT_EQ(log.Count("Exception"), 1);
    EXPECT_EQ(log.Count("GUIClips"), 0);
}

TEST_F(GUIDispatch, ADestroyedBehaviourLeavesTheList)
{
    Make("A", "");
    Make("B", "");
    TakeCalls();
    DestroyObjectImmediate(m_Objects[0]);
    m_Objects.erase(m_Objects.begin());
    TakeCalls();
    Dispatch(kGUIMouseDown);
    EXPECT_EQ(TakeCalls(), "B:Layout B:MouseDown@10,20");
}

namespace
{
void DispatchKey(UInt16 character, SInt32 modifiers = 0)
{
    EventRecord event;
    event.type = kGUIKeyDown;
    event.character = character;
    event.modifiers = modifiers;
    GetGUIManager().DispatchEvent(event, GUIManager::kDispatchInput);
}
}

TEST_F(GUIDispatch, TabAndShiftTabMoveKeyboardFocusAcrossBehaviours)
{
    Make("A", "");
    Make("B", "");
    // Keyboard focus outlives behaviours (an earlier test may have left some): a press that no
    // control takes clears it.
    Dispatch(kGUIMouseDown, -5000.0f, -5000.0f);
    TakeCalls();
    DispatchKey('x');
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), 0);
    const std::string ids = CallTestScriptString("GUIRecorder", "KeyboardIDs");
    int a = 0, b = 0;
    ASSERT_EQ(std::sscanf(ids.c_str(), "A=%d B=%d", &a, &b), 2) << ids;
    // Nothing focused: the first control; then past A's only control into B; shift-tab (25 with
    // modifier bit 0) back to A.
    DispatchKey(9);
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), a);
    DispatchKey(9);
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), b);
    DispatchKey(25, 1);
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), a);
    // A tab with the modifier goes backwards too, and wraps.
    DispatchKey(9, 1);
    EXPECT_EQ(GetGUIManager().GetKeyboardControl(), b);
}

TEST_F(GUIDispatch, SpaceClicksAButtonOnlyWhenItHasKeyboardFocus)
{
    GameObject* gameObject = CreateTestGameObject("Button");
    AddScript(*gameObject, CreateTestScript("GUIButtonProbe"));
    gameObject->Activate();
    m_Objects.push_back(gameObject);
    DispatchKey(' ');
    EXPECT_EQ(TakeCalls(), "");
    CallTestScript("GUIButtonProbe", "FocusNext", nullptr);
    DispatchKey(' ');
    EXPECT_EQ(TakeCalls(), "clicked");
    EXPECT_EQ(CallTestScriptString("GUIButtonProbe", "FocusedName"), "ok");
    DispatchKey('a');
    EXPECT_EQ(TakeCalls(), "");
    // A press elsewhere that nothing uses takes the focus away.
    Dispatch(kGUIMouseDown, 200.0f, 200.0f);
    DispatchKey(' ');
    EXPECT_EQ(TakeCalls(), "");
}
