// Control identifiers, tab navigation, named controls and the event type scripts see.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIState.h"

namespace
{
// The focus kinds as plain ints, the type in which Ask passes them on. The tests below tell them
// apart: a keyboard control is scanned for tab and keeps its rectangle, a passive one leaves a
// pending name untouched.
constexpr int kPlain = kGUIFocusPlain;
constexpr int kKeyboard = kGUIFocusKeyboard;
constexpr int kPassive = kGUIFocusPassive;

// One GUI call of an object's method on a state with the given event type.
struct Call
{
    GUIState& state;
    Call(GUIState& s, ObjectGUIState& object, UInt32 type) : state(s)
    {
        EventRecord event;
        event.type = type;
        // The event is set before the GUI call begins, so the call starts with the type under test
        // already in place.
        state.SetEvent(event);
        // From here GetControlID works on this object's idList; without it identifiers come
        // straight from the permanent counter, as the first test shows.
        state.BeginOnGUI(object);
    }
    // Ends the GUI call at the end of the scope, which is why tests put a Call in its own braces
    // when they look at the object afterwards or start another call.
    ~Call() { state.EndOnGUI(); }
};

// Runs one whole GUI call and returns the identifiers in the order of the hints. Two calls of Ask
// are two events, so the second searches the object's list from its start again.
std::vector<SInt32> Ask(GUIState& state, ObjectGUIState& object, UInt32 type, const std::vector<SInt32>& hints,
                        int focus = kPlain)
{
    Call call(state, object, type);
    std::vector<SInt32> ids;
    for (SInt32 hint : hints)
        ids.push_back(state.GetControlID(hint, focus));
    return ids;
}
}

TEST(GUIStateTest, OutsideAGUICallIdentifiersArePermanentAndCountUp)
{
    GUIState state;
    // The counter's start is read instead of assumed, so the test holds whatever value it has
    // reached.
    const SInt32 first = state.idState->nextPermanentID;
    EXPECT_EQ(state.GetControlID(5, kPlain), first);
    // The same hint gives a new identifier because no object is there to remember the first one.
    EXPECT_EQ(state.GetControlID(5, kKeyboard), first + 1);
    EXPECT_EQ(state.idState->nextPermanentID, first + 2);
}

TEST(GUIStateTest, TheSameHintTwiceGetsTwoIdentifiersAndKeepsThemInTheNextEvent)
{
    GUIState state;
    ObjectGUIState object;
    const SInt32 n = state.idState->nextPermanentID;
    // The second 5 does not find the first one's entry, because the search goes on behind the last
    // match. Each control thus gets an entry of its own.
    EXPECT_EQ(Ask(state, object, kGUILayout, {5, 5, 7}), (std::vector<SInt32>{n, n + 1, n + 2}));
    EXPECT_EQ(Ask(state, object, kGUIMouseDown, {5, 5, 7}), (std::vector<SInt32>{n, n + 1, n + 2}));
    // Three identifiers were taken in the layout and none in the mouse event, which found all its
    // entries in the list.
    EXPECT_EQ(state.idState->nextPermanentID, n + 3);
    EXPECT_EQ(object.idList.size(), 3u);
}

TEST(GUIStateTest, TheSearchSkipsEntriesWhoseHintsDiffer)
{
    GUIState state;
    ObjectGUIState object;
    const SInt32 n = state.idState->nextPermanentID;
    // Leaves the entries 5, 9, 7 with the identifiers n, n + 1, n + 2.
    Ask(state, object, kGUILayout, {5, 9, 7});
    // The control with hint 9 is gone: the one with hint 7 is found past it.
    EXPECT_EQ(Ask(state, object, kGUILayout, {5, 7}), (std::vector<SInt32>{n, n + 2}));
    // The skipped entry was not removed, so hint 9 gets n + 1 back when its control returns.
    EXPECT_EQ(Ask(state, object, kGUILayout, {5, 9, 7}), (std::vector<SInt32>{n, n + 1, n + 2}));
}

TEST(GUIStateTest, AnInsertedControlAppendsAndTheListIsStableAfterwards)
{
    GUIState state;
    ObjectGUIState object;
    const SInt32 n = state.idState->nextPermanentID;
    // Leaves the entries 5 and 7 with the identifiers n and n + 1.
    Ask(state, object, kGUILayout, {5, 7});
    // Hint 9 finds nothing from the cursor and is appended; the cursor moves to the end, so hint
    // 7 is appended too. The list keeps growing only while the order changes.
    EXPECT_EQ(Ask(state, object, kGUILayout, {5, 9, 7}), (std::vector<SInt32>{n, n + 2, n + 3}));
    // The list is now 5, 7, 9, 7. After 5 the search passes the old 7 (n + 1) to reach 9 (n + 2),
    // then finds the new 7 (n + 3), so nothing more is appended.
    EXPECT_EQ(Ask(state, object, kGUILayout, {5, 9, 7}), (std::vector<SInt32>{n, n + 2, n + 3}));
    EXPECT_EQ(object.idList.size(), 4u);
}

TEST(GUIStateTest, AUsedEventGetsMinusOneAndTheNameIsRegisteredWithIt)
{
    GUIState state;
    ObjectGUIState object;
    const SInt32 n = state.idState->nextPermanentID;
    {
        Call call(state, object, kGUIUsed);
        state.SetNameOfNextControl("ok");
        EXPECT_EQ(state.GetControlID(5, kKeyboard), -1);
        // The name is used up even though the control got no real identifier; otherwise it would
        // pass to a later control.
        EXPECT_EQ(state.nextControlName, nullptr);
        ASSERT_NE(state.namedControls, nullptr);
        EXPECT_EQ(state.namedControls->at("ok").controlID, -1);
        EXPECT_EQ(state.namedControls->at("ok").windowID, -1);
    }
    // A used event takes no number and adds no entry, so it cannot disturb the order that later
    // events search.
    EXPECT_EQ(state.idState->nextPermanentID, n);
    EXPECT_TRUE(object.idList.empty());
}

TEST(GUIStateTest, APassiveControlLeavesThePendingNameForTheNext)
{
    GUIState state;
    ObjectGUIState object;
    Call call(state, object, kGUILayout);
    state.SetNameOfNextControl("field");
    // The passive control gets a real identifier but does not take the name, which waits for the
    // keyboard control after it.
    const SInt32 passive = state.GetControlID(3, kPassive);
    ASSERT_NE(state.nextControlName, nullptr);
    const SInt32 named = state.GetControlID(4, kKeyboard);
    EXPECT_NE(passive, named);
    EXPECT_EQ(state.namedControls->at("field").controlID, named);
    state.keyboardControl = named;
    EXPECT_EQ(state.GetNameOfFocusedControl(), "field");
    // Focus is cleared first, so the next check can pass only if the name was looked up.
    state.keyboardControl = 0;
    state.FocusKeyboardControl("field");
    EXPECT_EQ(state.keyboardControl, named);
    // An unknown name clears the focus instead of leaving it where it was.
    state.FocusKeyboardControl("nothing");
    EXPECT_EQ(state.keyboardControl, 0);
}

TEST(GUIStateTest, ARectangleIsStoredForKeyboardControlsOutsideLayout)
{
    GUIState state;
    ObjectGUIState object;
    const Rectf rect(1.0f, 2.0f, 3.0f, 4.0f);
    {
        Call call(state, object, kGUILayout);
        state.GetControlID(5, kKeyboard, &rect);
        state.GetControlID(6, kPlain, &rect);
    }
    // x is still -1, the mark of an entry without a rectangle: the one given during layout was not
    // stored.
    EXPECT_EQ(object.idList[0].rect.x, -1.0f);
    {
        Call call(state, object, kGUIRepaint);
        // The hints and their order are those of the layout call, so the repaint fills in the same
        // two entries.
        state.GetControlID(5, kKeyboard, &rect);
        state.GetControlID(6, kPlain, &rect);
    }
    EXPECT_EQ(object.idList[0].rect.x, 1.0f);
    EXPECT_EQ(object.idList[0].rect.height, 4.0f);
    EXPECT_TRUE(object.idList[0].keyboardFocusable);
    // The plain control was given the same rectangle in the same repaint, yet its entry stays
    // unset.
    EXPECT_EQ(object.idList[1].rect.x, -1.0f);
    EXPECT_FALSE(object.idList[1].keyboardFocusable);
}

namespace
{
// Two objects scanned in a KeyDown event: a has three keyboard controls with a plain one between,
// b has two. Returns the identifiers in order a1, a2, a3, b1, b2.
std::vector<SInt32> Scan(GUIState& state, ObjectGUIState& a, ObjectGUIState& b)
{
    std::vector<SInt32> ids;
    {
        Call call(state, a, kGUIKeyDown);
        ids.push_back(state.GetControlID(1, kKeyboard));
        // The plain control's identifier is left out of ids, so index 1 is a's second keyboard
        // control and not this one.
        state.GetControlID(2, kPlain);
        ids.push_back(state.GetControlID(1, kKeyboard));
        ids.push_back(state.GetControlID(1, kKeyboard));
    }
    {
        Call call(state, b, kGUIKeyDown);
        ids.push_back(state.GetControlID(1, kKeyboard));
        ids.push_back(state.GetControlID(1, kKeyboard));
    }
    return ids;
}
}

TEST(GUIStateTest, TabMovesToTheNextAndShiftTabToThePreviousControl)
{
    GUIState state;
    ObjectGUIState a, b;
    // The first scan only collects the identifiers. Later scans use the same hints in the same
    // order and so get the same ones, which lets ids serve for all cases.
    const std::vector<SInt32> ids = Scan(state, a, b);
    // The order of this list is the tab order between objects: a's controls come before b's.
    const std::vector<ObjectGUIState*> states = {&a, &b};
    struct Case
    {
        const char* name;
        int focused;  // index into ids, -1 for none
        int direction;
        int expected;
    };
    const Case cases[] = {
        {"a2 forwards", 1, 1, 2},
        {"a2 backwards", 1, -1, 0},
        // From a's last, forwards wraps into b's first and backwards stays in a.
        {"a3 forwards", 2, 1, 3},
        {"a3 backwards", 2, -1, 1},
        // From b's last, forwards wraps round to a's first.
        {"b2 forwards", 4, 1, 0},
        // Nothing focused: forwards the very first, backwards the very last.
        {"none forwards", -1, 1, 0},
        {"none backwards", -1, -1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        state.keyboardControl = c.focused >= 0 ? ids[size_t(c.focused)] : 0;
        // The scan is repeated after the focus is set, because the objects note where the focus
        // lies while their controls ask for identifiers. CycleKeyboardFocus then works from these
        // notes.
        Scan(state, a, b);
        // Indices 0 to 2 of ids belong to a, 3 and 4 to b; with -1 neither object has the focus.
        EXPECT_EQ(a.hasKeyboardFocus, c.focused >= 0 && c.focused < 3);
        EXPECT_EQ(b.hasKeyboardFocus, c.focused >= 3);
        state.CycleKeyboardFocus(states, c.direction);
        EXPECT_EQ(state.keyboardControl, ids[size_t(c.expected)]);
    }
}

TEST(GUIStateTest, TabWithNoKeyboardControlClearsTheFocus)
{
    GUIState state;
    ObjectGUIState a;
    Ask(state, a, kGUIKeyDown, {1, 2}, kPlain);
    // Any value but 0 would do here; it only has to be seen to go away.
    state.keyboardControl = 77;
    state.CycleKeyboardFocus({&a}, 1);
    EXPECT_EQ(state.keyboardControl, 0);
    state.keyboardControl = 77;
    // An empty list of objects must be handled too, and ends with the focus cleared in the same
    // way.
    state.CycleKeyboardFocus({}, -1);
    EXPECT_EQ(state.keyboardControl, 0);
}

TEST(GUIStateTest, DisabledControlsAreNotScanned)
{
    GUIState state;
    ObjectGUIState a;
    {
        Call call(state, a, kGUIKeyDown);
        state.enabled = false;
        state.GetControlID(1, kKeyboard);
    }
    // -1 stands for no keyboard control, so tabbing finds nothing to stop at in this object.
    EXPECT_EQ(a.firstKeyboardControl, -1);
    EXPECT_EQ(a.lastKeyboardControl, -1);
}

namespace
{
// Returns the type a script would see for an event at (x, 5) under a clip of 10 by 10 at the
// origin. The default x of 5 lies inside it, while 50 lies outside.
UInt32 TypeSeen(GUIState& state, UInt32 type, bool enabled, float x = 5.0f)
{
    // The clip is set up during a move (a repaint would point the device at it).
    EventRecord event;
    event.type = kGUIMouseMove;
    event.mousePosition = Vector2f(x, 5.0f);
    state.SetEvent(event);
    state.clip.BeginOnGUI(*state.currentEvent);
    state.clip.Push(*state.currentEvent, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                    false);
    state.enabled = enabled;
    // The type under test is put in only after the clip is set up, and just for the one query.
    state.currentEvent->type = type;
    const UInt32 seen = GetGUIEventType(state, *state.currentEvent);
    // Back to a move before the clip is taken down, so that Pop and EndOnGUI do not run as a
    // repaint either.
    state.currentEvent->type = kGUIMouseMove;
    state.clip.Pop(*state.currentEvent);
    state.clip.EndOnGUI(*state.currentEvent);
    return seen;
}
}

TEST(GUIStateTest, ADisabledGUISeesOnlyRepaintLayoutAndUsed)
{
    GUIState state;
    // The pointer is inside the clip here, so the event is ignored because of enabled alone; the
    // last check repeats it with enabled set and gets the press.
    EXPECT_EQ(TypeSeen(state, kGUIMouseDown, false), UInt32(kGUIIgnore));
    EXPECT_EQ(TypeSeen(state, kGUIKeyDown, false), UInt32(kGUIIgnore));
    EXPECT_EQ(TypeSeen(state, kGUIRepaint, false), UInt32(kGUIRepaint));
    EXPECT_EQ(TypeSeen(state, kGUILayout, false), UInt32(kGUILayout));
    EXPECT_EQ(TypeSeen(state, kGUIUsed, false), UInt32(kGUIUsed));
    EXPECT_EQ(TypeSeen(state, kGUIMouseDown, true), UInt32(kGUIMouseDown));
}

TEST(GUIStateTest, OutsideTheClipOnlyPressReleaseAndDragDropAreIgnored)
{
    GUIState state;
    EXPECT_EQ(TypeSeen(state, kGUIMouseDown, true, 50.0f), UInt32(kGUIIgnore));
    EXPECT_EQ(TypeSeen(state, kGUIMouseUp, true, 50.0f), UInt32(kGUIIgnore));
    EXPECT_EQ(TypeSeen(state, kGUIDragUpdated, true, 50.0f), UInt32(kGUIIgnore));
    EXPECT_EQ(TypeSeen(state, kGUIDragPerform, true, 50.0f), UInt32(kGUIIgnore));
    // At the same outside position these types pass unchanged, since the clip test does not apply
    // to them.
    EXPECT_EQ(TypeSeen(state, kGUIMouseMove, true, 50.0f), UInt32(kGUIMouseMove));
    EXPECT_EQ(TypeSeen(state, kGUIKeyDown, true, 50.0f), UInt32(kGUIKeyDown));
    EXPECT_EQ(TypeSeen(state, kGUIUsed, true, 50.0f), UInt32(kGUIUsed));
}

TEST(GUIStateTest, WithAHotControlOnlyItGetsPointerEventsOutsideTheClip)
{
    GUIState state;
    // The hot control is kept behind the idState pointer and not in the GUIState itself, so its
    // old value is saved here and put back at the end.
    const SInt32 previousHot = state.idState->hotControl;
    state.idState->hotControl = 42;
    // Three roles follow: 42 is hot, 43 has the keyboard focus and 44 has neither.
    state.keyboardControl = 43;
    EventRecord event;
    event.type = kGUIMouseUp;
    event.mousePosition = Vector2f(50.0f, 5.0f);
    state.SetEvent(event);
    state.clip.BeginOnGUI(*state.currentEvent);
    state.clip.Push(*state.currentEvent, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                    false);
    // A reference, so the changes of type below are seen through it.
    const EventRecord& current = *state.currentEvent;
    // The hot control gets the release although x = 50 is outside the clip, so a drag that left
    // the control can still end.
    EXPECT_EQ(GetEventTypeForControl(state, current, 42), UInt32(kGUIMouseUp));
    EXPECT_EQ(GetEventTypeForControl(state, current, 43), UInt32(kGUIIgnore));
    state.currentEvent->type = kGUIKeyDown;
    // Key events go by keyboardControl and not by the hot control: 43 gets this one and 44 does
    // not.
    EXPECT_EQ(GetEventTypeForControl(state, current, 43), UInt32(kGUIKeyDown));
    EXPECT_EQ(GetEventTypeForControl(state, current, 44), UInt32(kGUIIgnore));
    state.currentEvent->type = kGUIRepaint;
    // A repaint reaches even a control with neither role, as it still has to be drawn.
    EXPECT_EQ(GetEventTypeForControl(state, current, 44), UInt32(kGUIRepaint));
    state.currentEvent->type = kGUIMouseDrag;
    state.enabled = false;
    // Being disabled outweighs both roles: the hot control loses its drag, and below the focused
    // one loses its key.
    EXPECT_EQ(GetEventTypeForControl(state, current, 42), UInt32(kGUIIgnore));
    state.currentEvent->type = kGUIKeyDown;
    EXPECT_EQ(GetEventTypeForControl(state, current, 43), UInt32(kGUIIgnore));
    state.clip.Pop(*state.currentEvent);
    state.clip.EndOnGUI(*state.currentEvent);
    state.idState->hotControl = previousHot;
}
