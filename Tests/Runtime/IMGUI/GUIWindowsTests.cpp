// The window list without scripts: what a repaint's routing leaves behind, ordering calls, focus
// under a modal window and the bounds of the windows.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
// A window without function, style or skin, declared in the state's current GUI space.
void Declare(GUIState& state, SInt32 id, const Rectf& rect, bool modal = false)
{
    GUIContent title;
    // A modal window is found afterwards through windows->modalWindow, and a later declaration in
    // the same state adds to those already made.
    DoWindow(state, GUIWindowDeclaration{id, rect, nullptr, &title, nullptr, nullptr, true, modal});
}

// Starts an event of the given type at (x, y) and leaves the clip stack begun, so that windows can
// be declared right after it.
void Begin(GUIState& state, UInt32 type, float x, float y)
{
    EventRecord event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    state.SetEvent(event);
    state.clip.BeginOnGUI(*state.currentEvent);
}
}

TEST(GUIWindowsTest, BeginWindowsOnRepaintLeavesMatrixColoursEnabledAndClipAsItFoundThem)
{
    GUIState state;
    Begin(state, kGUIMouseMove, 30, 30);
    Matrix4x4f doubled;
    doubled.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    state.clip.SetMatrix(*state.currentEvent, doubled);
    Declare(state, 1, Rectf(0, 0, 20, 20));  // under (30, 30) only in its doubled space
    Matrix4x4f identity;
    identity.SetIdentity();
    // The matrix is reset before the windows run, so the hover check below can succeed only if the
    // window kept the doubled matrix it was declared under.
    state.clip.SetMatrix(*state.currentEvent, identity);
    // Red and disabled differ from a plain white, enabled GUI, so a reset that is not undone would
    // show in the checks below.
    state.color = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    state.enabled = false;
    state.currentEvent->type = kGUIRepaint;
    // The stack from Begin is ended here, so BeginWindows has to begin one of its own and end it
    // again.
    state.clip.EndOnGUI(*state.currentEvent);

    BeginWindows(state, true, true);
    EXPECT_FALSE(state.idState->hoverAllowed) << "the window lies under the pointer";
    // A matrix left doubled would give (10, 14) here.
    const Vector2f probe = GUIMatrixTransformPoint(state.clip.GetMatrix(), Vector2f(5.0f, 7.0f));
    EXPECT_FLOAT_EQ(probe.x, 5.0f) << "the matrix is the identity again";
    EXPECT_FLOAT_EQ(probe.y, 7.0f);
    EXPECT_FLOAT_EQ(state.color.g, 0.0f);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.clip.GetCount(), 0u) << "the clip stack it began is ended";
    // This flag sits behind idState like the hot control, so it is set back for whatever runs
    // next.
    state.idState->hoverAllowed = true;
}

TEST(GUIWindowsTest, FrontAndBackOrderingAndFocusUnderAModalWindow)
{
    GUIState state;
    Begin(state, kGUILayout, 0, 0);
    Declare(state, 1, Rectf(0, 0, 10, 10));
    Declare(state, 2, Rectf(0, 0, 10, 10));
    Declare(state, 3, Rectf(0, 0, 10, 10));
    state.windows->SortWindows();
    BringWindowToFront(state, 3);
    BringWindowToBack(state, 1);
    BringWindowToFront(state, 99);  // unknown: nothing
    state.windows->SortWindows();
    // Still three, so the unknown 99 made no window. Index 0 is the front: 3 was brought there, 1
    // was sent to the back, and 2 stays between them.
    ASSERT_EQ(state.windows->windows.size(), 3u);
    EXPECT_EQ(state.windows->windows[0]->id, 3);
    EXPECT_EQ(state.windows->windows[1]->id, 2);
    EXPECT_EQ(state.windows->windows[2]->id, 1);

    FocusWindow(state, 2);
    EXPECT_EQ(state.windows->focusedWindowID, 2);
    // Declaring the modal window does not move the focus, which is still on 2 at the next check.
    Declare(state, 7, Rectf(0, 0, 10, 10), true);
    FocusWindow(state, 1);
    EXPECT_EQ(state.windows->focusedWindowID, 2) << "a modal window cannot be bypassed";
    FocusWindow(state, 7);
    EXPECT_EQ(state.windows->focusedWindowID, 7);
    // -1 asks for no focused window at all, which is refused as long as the modal one is there.
    FocusWindow(state, -1);
    EXPECT_EQ(state.windows->focusedWindowID, 7) << "nor unfocused";
    // The modal window may be named in an ordering call and must still be the modal one
    // afterwards.
    BringWindowToFront(state, 7);
    EXPECT_EQ(state.windows->modalWindow->id, 7);
}

TEST(GUIWindowsTest, BoundsUnionTheWindowsModalIncludedAndAreEmptyWithoutWindows)
{
    GUIState state;
    Begin(state, kGUILayout, 0, 0);
    EXPECT_TRUE(GetWindowsBounds(state) == Rectf(0, 0, 0, 0));
    Declare(state, 1, Rectf(10, 10, 50, 50));
    // A single window gives exactly its own rectangle. A union begun with the empty one at the
    // origin would give (0, 0, 60, 60).
    EXPECT_TRUE(GetWindowsBounds(state) == Rectf(10, 10, 50, 50));
    Declare(state, 2, Rectf(-30, -20, 10, 5));
    Declare(state, 3, Rectf(-50, -60, 5, 5), true);
    const Rectf bounds = GetWindowsBounds(state);
    EXPECT_FLOAT_EQ(bounds.x, -50.0f);
    EXPECT_FLOAT_EQ(bounds.y, -60.0f);
    // The right edge is the first window's, 10 + 50 = 60, and the left edge the modal one's, -50,
    // which makes 110. The height is 60 - -60 = 120 in the same way.
    EXPECT_FLOAT_EQ(bounds.width, 110.0f);
    EXPECT_FLOAT_EQ(bounds.height, 120.0f);
    // All at negative places: the right and bottom edges are the windows', not 0.
    GUIState negative;
    Begin(negative, kGUILayout, 0, 0);
    Declare(negative, 1, Rectf(-40, -40, 10, 10));
    // Edges that started from 0 would give a width and height of 40 here instead of 10.
    EXPECT_TRUE(GetWindowsBounds(negative) == Rectf(-40, -40, 10, 10));
}
