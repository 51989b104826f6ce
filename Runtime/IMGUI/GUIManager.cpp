/*
 * Takes GUI events from input and runs them, as well as repaints, through the behaviours' GUI
 * methods and the GUI windows. Input events wait in a queue until SendQueuedEvents, while Repaint
 * builds its event from the last one seen; both end in DispatchEvent. That method lends the
 * keyboard focus, named controls and windows to the shared GUIState, runs a layout pass that sorts
 * the behaviours by depth, then the input or repaint pass, and takes the state back.
 * InitGUIManager has to run before emulated mouse events can arrive.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/TouchToMouse.h"
#include "Runtime/IMGUI/DefaultGUIFont.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
GUIManager* gGUIManager = nullptr;

void QueueEmulatedMouseEvent(const EmulatedMouseEvent& emulated)
{
    if (gGUIManager == nullptr)
        return;
    EventRecord event;
    event.type = UInt32(emulated.type);
    event.mousePosition = Vector2f(emulated.position[0], emulated.position[1]);
    event.delta = Vector2f(emulated.delta[0], emulated.delta[1]);
    event.button = UInt32(emulated.button);
    event.pressure = emulated.pressure;
    event.clickCount = UInt32(emulated.clickCount);
    gGUIManager->QueueEvent(event);
}

MonoBehaviour* BehaviourOf(SInt32 instanceID)
{
    return PPtr<MonoBehaviour>::FromInstanceID(instanceID).Get();
}

// Points the GUI state at the managed master Event's record.
void MakeMasterEventCurrent()
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting != nullptr ? scripting->GetCommonClasses().makeMasterEventCurrent : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}
}

GUIManager::GUIManager() = default;

GUIManager::~GUIManager()
{
    // Between passes the manager owns the named controls and the windows, so it frees them here.
    m_GUIBehaviours.clear();
    delete m_KeyboardState.namedControls;
    delete m_KeyboardState.windows;
}

// A mouse move is remembered as the last event, which gives Repaint its pointer position, but is
// not queued. An ignore event leaves no trace at all.
void GUIManager::QueueEvent(const EventRecord& event)
{
    switch (event.type)
    {
    case kGUIMouseDown:
        // Shifting a 32-bit value by 32 or more is undefined, hence the range test. Button 1 sets
        // or clears the mask bit of value 2.
        if (event.button < 32)
            m_HeldMouseButtons |= 1u << event.button;
        break;
    case kGUIMouseUp:
        if (event.button < 32)
            m_HeldMouseButtons &= ~(1u << event.button);
        break;
    case kGUIMouseMove:
        m_LastEvent = event;
        return;
    case kGUIIgnore:
        return;
    default:
        break;
    }
    if (event.type == kGUIMouseDown || event.type == kGUIMouseUp || event.type == kGUIKeyDown)
        m_LastInputEventTime = static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
    m_LastEvent = event;
    m_EventQueue.push_back(event);
}

void GUIManager::SendQueuedEvents()
{
    // Only what was queued before the drain: a GUI method that queues an event per event would
    // otherwise never let the frame end.
    size_t remaining = m_EventQueue.size();
    while (remaining-- > 0 && !m_EventQueue.empty())
    {
        // Copied and removed before the dispatch, because a GUI method may queue further events
        // meanwhile.
        EventRecord event = m_EventQueue.front();
        m_EventQueue.pop_front();
        DispatchEvent(event, kDispatchInput);
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerIfExists())
        input->textFieldInput = false;
    // Works on a copy, so m_LastEvent keeps its own type.
    EventRecord event = m_LastEvent;
    event.type = kGUIRepaint;
    DispatchEvent(event, kDispatchRepaint);
}

void GUIManager::DispatchEvent(EventRecord& source, DispatchMode mode)
{
    GUIState& state = GetGUIState();
    MakeMasterEventCurrent();
    state.SetEvent(source);
    // A reference into the current record: the type and position changes below are what the GUI
    // code reads.
    EventRecord& event = *state.currentEvent;

    MonoBehaviour* dialog = GetUserAuthorizationManager().GetDialog();
    // Leaves before any keyboard or window state is moved, so nothing has to be handed back.
    if (m_GUIBehaviours.empty() && dialog == nullptr)
    {
        m_MouseUsed = false;
        return;
    }

    // Named controls and windows change owner for the length of the pass. Each pointer is nulled
    // on the side that gives it up, here and at the end, so the two owners do not both delete it.
    state.keyboardControl = m_KeyboardState.keyboardControl;
    state.focusedWindowFlag = m_KeyboardState.focusedWindowFlag;
    state.namedControls = m_KeyboardState.namedControls;
    m_KeyboardState.namedControls = nullptr;
    delete state.windows;  // none outside a pass; only a failed pass could leave one
    state.windows = m_KeyboardState.windows;
    m_KeyboardState.windows = nullptr;

    // Moves the pointer far outside ordinary GUI rectangles, so that a locked cursor does not
    // hover over or press anything.
    if (GetScreenManager().GetLockCursor())
        event.mousePosition = Vector2f(-10000.0f, -10000.0f);

    // Saved because the layout pass overwrites the type and a control may turn it into kGUIUsed.
    // The tab direction is likewise fixed now but applied only after the pass, if no behaviour
    // used the key.
    const UInt32 originalType = event.type;
    int tabDirection = 0;
    if (originalType == kGUIKeyDown && (event.character == 9 || event.character == 25))
        tabDirection = (event.modifiers & 1) != 0 ? -1 : 1;

    // Behaviours without automatic layout run at once; the others are collected for the layout pass.
    std::vector<SInt32> layoutBehaviours;
    bool used = false;
    // While the dialog exists, it is the only behaviour invoked.
    if (dialog != nullptr)
        layoutBehaviours.push_back(dialog->GetInstanceID());
    else
    {
        // The whole list is moved aside and each node put back before its behaviour runs. A GUI
        // method may therefore change m_GUIBehaviours without disturbing the loop, and a behaviour
        // added meanwhile is not visited in this pass.
        List<MonoBehaviour> visiting;
        visiting.splice_back(m_GUIBehaviours);
        while (GUIListNode* node = visiting.front())
        {
            m_GUIBehaviours.push_back(*node);
            MonoBehaviour* behaviour = node->GetData();
            if (behaviour->GetUseGUILayout())
                layoutBehaviours.push_back(behaviour->GetInstanceID());
            else if (!used)
                used = behaviour->InvokeGUIMethod(0, 0);
        }
    }

    // Read once, so that the layout pass and the pass after it agree even if a GUI method opens or
    // closes a modal window in between.
    const bool modalShown = HasModalWindow(state);
    m_SortedBehaviours.clear();
    if (!layoutBehaviours.empty())
    {
        event.type = kGUILayout;
        BeginWindows(state, true, !modalShown);
        // Instance IDs are kept instead of pointers because a GUI method can destroy behaviours,
        // its own included. That is why the lookup is repeated after the call; depth is read at
        // once, before the next behaviour can change it.
        for (SInt32 instanceID : layoutBehaviours)
        {
            MonoBehaviour* behaviour = BehaviourOf(instanceID);
            if (behaviour == nullptr)
                continue;
            behaviour->InvokeGUIMethod(1, 0);
            if (BehaviourOf(instanceID) != nullptr)
                m_SortedBehaviours.push_back(DispatchEntry{state.depth, instanceID});
        }
        // The windows run outside any behaviour's GUI method, so the clip stack is begun and ended
        // for them here.
        state.clip.BeginOnGUI(event);
        EndWindows(state, !modalShown);
        state.clip.EndOnGUI(event);
        // Lowest depth first, with equal depths in their calling order. Input walks the list
        // forwards and repaint backwards: of depths 0 and 5, 0 gets input first and is drawn last,
        // on top.
        std::stable_sort(m_SortedBehaviours.begin(), m_SortedBehaviours.end(),
                         [](const DispatchEntry& a, const DispatchEntry& b) { return a.depth < b.depth; });
        event.type = originalType;
    }

    if (mode == kDispatchInput)
    {
        state.mouseUsed = m_MouseUsed;
        // The windows see the event once, around the first behaviour at depth 1 or more (the
        // last when all are below 1; the first with a modal window).
        size_t windowsAt = m_SortedBehaviours.size() - 1;
        // Depths -1, 0, 1, 3 give index 2; with only -1 and 0 the last index, 1, stays. For an
        // empty list the index wraps around, but the loop that uses it does not run.
        if (!modalShown)
        {
            for (size_t i = 0; i < m_SortedBehaviours.size(); ++i)
            {
                if (m_SortedBehaviours[i].depth >= 1)
                {
                    windowsAt = i;
                    break;
                }
            }
        }
        else
            windowsAt = 0;
        // Stops after the behaviour that used the event; when that comes before windowsAt, the
        // windows do not see it.
        for (size_t i = 0; i < m_SortedBehaviours.size() && !used; ++i)
        {
            MonoBehaviour* behaviour = BehaviourOf(m_SortedBehaviours[i].instanceID);
            if (i == windowsAt)
                BeginWindows(state, true, !modalShown);
            if (behaviour != nullptr)
                used = behaviour->InvokeGUIMethod(1, 0);
            if (i == windowsAt)
            {
                state.clip.BeginOnGUI(event);
                EndWindows(state, !modalShown);
                state.clip.EndOnGUI(event);
            }
        }
        // A press that no behaviour used takes the keyboard focus away.
        if (originalType == kGUIMouseDown && !used)
            state.keyboardControl = 0;
        // Saved in m_MouseUsed at the end, so it carries over to later input events until the next
        // repaint resets it.
        if ((originalType == kGUIMouseDown || originalType == kGUIMouseUp) && used)
            state.mouseUsed = true;
    }
    else
    {
        state.mouseUsed = false;
        m_MouseUsed = false;
        BeginWindows(state, true, !modalShown);
        bool windowsEnded = false;
        // Counts down to 0 with an unsigned index. With depths 0, 1, 3 the order is 3, 1, the
        // windows, then 0.
        for (size_t i = m_SortedBehaviours.size(); i-- > 0;)
        {
            if (MonoBehaviour* behaviour = BehaviourOf(m_SortedBehaviours[i].instanceID))
                behaviour->InvokeGUIMethod(1, 0);
            // The windows go once over the behaviours of depth 1 and more, under the others.
            if (!windowsEnded && (i == 0 || m_SortedBehaviours[i - 1].depth <= 0))
            {
                windowsEnded = true;
                state.clip.BeginOnGUI(event);
                EndWindows(state, !modalShown);
                state.clip.EndOnGUI(event);
            }
        }
        // Drawn after everything else in this pass, so that it lies on top.
        if (modalShown)
        {
            state.clip.BeginOnGUI(event);
            RepaintModalWindow(state);
            state.clip.EndOnGUI(event);
        }
    }

    if (tabDirection != 0 && !used && !m_SortedBehaviours.empty())
    {
        std::vector<ObjectGUIState*> candidates;
        // With a focused window, tabbing stays among its controls; otherwise it runs through the
        // behaviours in depth order.
        if (GUIWindow* focused = GetFocusedWindow(state))
            candidates.push_back(&focused->objectGUIState);
        else
        {
            for (const DispatchEntry& entry : m_SortedBehaviours)
            {
                if (MonoBehaviour* behaviour = BehaviourOf(entry.instanceID))
                    candidates.push_back(&behaviour->GetObjectGUIState());
            }
        }
        state.CycleKeyboardFocus(candidates, tabDirection);
    }

    m_KeyboardState.keyboardControl = state.keyboardControl;
    m_KeyboardState.focusedWindowFlag = state.focusedWindowFlag;
    m_KeyboardState.namedControls = state.namedControls;
    state.namedControls = nullptr;
    m_KeyboardState.windows = state.windows;
    state.windows = nullptr;
    // The windows outlive the pass, but the script references they hold do not.
    if (m_KeyboardState.windows != nullptr)
        m_KeyboardState.windows->ReleaseScriptReferences();
    m_MouseUsed = state.mouseUsed;
}

void InitGUIManager()
{
    if (gGUIManager != nullptr)
        return;
    gGUIManager = new GUIManager();
    InitGUIState();
    SetDefaultGUIFont(nullptr);
    // Connected last, when the manager and the GUI state already exist.
    SetEmulatedMouseEventSink(&QueueEmulatedMouseEvent);
}

void CleanupGUIManager()
{
    // Disconnected first, so that no emulated event arrives during the teardown.
    SetEmulatedMouseEventSink(nullptr);
    CleanupGUIState();
    delete gGUIManager;
    gGUIManager = nullptr;
}

GUIManager* GetGUIManagerIfExists()
{
    return gGUIManager;
}

bool IsGUIModalWindowShown()
{
    // During a pass the windows belong to the GUI state, between passes to the manager, so both
    // places are checked.
    if (const GUIState* state = GetGUIStateIfExists(); state != nullptr && HasModalWindow(*state))
        return true;
    const GUIManager* manager = GetGUIManagerIfExists();
    return manager != nullptr && manager->GetWindowState() != nullptr && manager->GetWindowState()->modalWindow != nullptr;
}

// Creates the manager on first use; the reference holds until CleanupGUIManager.
GUIManager& GetGUIManager()
{
    InitGUIManager();
    return *gGUIManager;
}
