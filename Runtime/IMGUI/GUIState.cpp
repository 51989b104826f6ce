/*
 * Keeps the global GUI record and gives controls identifiers that stay the same from one event to
 * the next. BeginOnGUI attaches one behaviour's identifier list and rewinds it, GetControlID walks
 * that list in call order, and EndOnGUI detaches it. On key-down events the same walk notes the
 * neighbours of the focused control, which CycleKeyboardFocus later reads to move the focus. The
 * event type functions at the end decide what a script or a single control sees of an event.
 */
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
GUIState* gGUIState = nullptr;
GUIIDState* gGUIIDState = nullptr;

// Every value except plain and passive takes the focus, not only kGUIFocusKeyboard.
bool TakesKeyboardFocus(int focusType)
{
    return focusType != kGUIFocusPlain && focusType != kGUIFocusPassive;
}
}

// Leaves idList alone: the stored identifiers are what lets the next call find its controls again.
// -1 can mean "none" because permanent identifiers start at 1.
void ObjectGUIState::ResetForCall()
{
    scanState = 1;
    firstKeyboardControl = -1;
    lastKeyboardControl = -1;
    previousKeyboardControl = -1;
    nextKeyboardControl = -1;
    hasKeyboardFocus = false;
    idCursor = 0;
}

GUIState::GUIState()
{
    idState = &GetGUIIDState();
    currentEvent = &m_OwnEvent;
}

// idState is shared and stays alive, so a state created later goes on counting instead of reusing
// identifiers.
GUIState::~GUIState()
{
    delete namedControls;
    delete windows;
}

void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    objectGUIState = &objectState;
    color = backgroundColor = contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = true;
    changed = false;
    depth = 1;
    objectState.ResetForCall();
    ++guiCallDepth;
}

// A name or tooltip left over is dropped here, so a name no control took cannot land on the next
// behaviour's first control.
void GUIState::EndOnGUI()
{
    nextControlName.reset();
    mouseTooltip.reset();
    keyboardTooltip.reset();
    objectGUIState = nullptr;
    --guiCallDepth;
}

SInt32 GUIState::GetControlID(SInt32 hint, int focusType, const Rectf* rect)
{
    // Without a running GUI method there is no list to match against, so each call uses up a new
    // identifier.
    if (objectGUIState == nullptr)
        return idState->nextPermanentID++;
    SInt32 answer = -1;
    const UInt32 type = currentEvent->type;
    // A used event yields -1 and moves neither the cursor nor the keyboard scan.
    if (type != kGUIUsed)
    {
        ObjectGUIState& object = *objectGUIState;
        std::vector<GUIIDEntry>& list = object.idList;
        answer = 0;
        // Searches forward from the cursor only. With hints 5, 7, 9 and the cursor at 0, a request
        // for 7 takes the second entry and sets the cursor to 2, so 5 is passed over for the rest
        // of this call.
        for (size_t index = size_t(object.idCursor); index < list.size(); ++index)
        {
            if (list[index].hint == hint)
            {
                object.idCursor = SInt32(index + 1);
                answer = list[index].id;
                break;
            }
        }
        if (answer == 0)
        {
            answer = idState->nextPermanentID++;
            list.push_back(GUIIDEntry{hint, answer, TakesKeyboardFocus(focusType), Rectf(-1.0f, -1.0f, -1.0f, -1.0f)});
            object.idCursor = SInt32(list.size());
        }
        // With focusable controls 11, 12, 13 and 12 focused: 11 becomes first and previous, 12
        // moves the scan to state 2, 13 becomes next and moves it to 3. last ends as 13.
        if (type == kGUIKeyDown && enabled && TakesKeyboardFocus(focusType))
        {
            if (object.scanState == 2)
            {
                object.nextKeyboardControl = answer;
                object.scanState = 3;
            }
            else if (object.scanState == 1)
            {
                if (object.firstKeyboardControl == -1)
                    object.firstKeyboardControl = answer;
                if (answer == keyboardControl)
                {
                    object.scanState = 2;
                    object.hasKeyboardFocus = true;
                }
                else
                    object.previousKeyboardControl = answer;
            }
            object.lastKeyboardControl = answer;
        }
        // idCursor is one past the entry just matched or added. Layout events leave the stored
        // rectangle as it was.
        if (rect != nullptr && type != kGUILayout && TakesKeyboardFocus(focusType) && object.idCursor > 0)
            list[size_t(object.idCursor - 1)].rect = *rect;
    }
    // A passive control does not take the name; it waits for the next control that is not passive.
    if (focusType != kGUIFocusPassive && nextControlName != nullptr)
    {
        if (namedControls == nullptr)
            namedControls = new NamedControlMap();
        const GUIWindow* window = windows != nullptr ? windows->currentWindow : nullptr;
        (*namedControls)[*nextControlName] = NamedControl{answer, window != nullptr ? window->id : -1};
        nextControlName.reset();
    }
    return answer;
}

void GUIState::SetNameOfNextControl(const std::string& name)
{
    nextControlName = std::make_unique<std::string>(name);
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (namedControls == nullptr)
        return std::string();
    for (const auto& [name, control] : *namedControls)
    {
        if (control.controlID == keyboardControl)
            return name;
    }
    return std::string();
}

// An unknown name clears the keyboard focus rather than leaving it where it was.
void GUIState::FocusKeyboardControl(const std::string& name)
{
    if (namedControls != nullptr)
    {
        auto found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.controlID;
            FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    keyboardControl = 0;
    FocusWindow(*this, -1);
}

// Reads the scan fields left by a key-down pass, and the order of the states is the focus order.
// The focus ends at 0 when no state has a focusable control.
void GUIState::CycleKeyboardFocus(const std::vector<ObjectGUIState*>& states, int direction)
{
    const int count = int(states.size());
    int focused = -1;
    for (int i = 0; i < count; ++i)
    {
        if (states[i]->hasKeyboardFocus)
        {
            focused = i;
            break;
        }
    }
    keyboardControl = 0;
    if (count == 0)
        return;
    if (direction > 0)
    {
        if (focused >= 0 && states[focused]->nextKeyboardControl != -1)
        {
            keyboardControl = states[focused]->nextKeyboardControl;
            return;
        }
        // Wraps round and tries the focused state last: with 3 states and the focus in state 2 the
        // order is 0, 1, 2. A lone state thus returns to its own first control.
        const int start = focused >= 0 ? (focused + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const SInt32 first = states[(start + step) % count]->firstKeyboardControl;
            if (first != -1)
            {
                keyboardControl = first;
                return;
            }
        }
        return;
    }
    if (focused >= 0 && states[focused]->previousKeyboardControl != -1)
    {
        keyboardControl = states[focused]->previousKeyboardControl;
        return;
    }
    // The mirror of the forward search. Adding count keeps the index from going negative: from
    // state 0 of 3 the order is 2, 1, 0.
    const int start = focused >= 0 ? (focused - 1 + count) % count : count - 1;
    for (int step = 0; step < count; ++step)
    {
        const SInt32 last = states[(start - step + count) % count]->lastKeyboardControl;
        if (last != -1)
        {
            keyboardControl = last;
            return;
        }
    }
}

void InitGUIState()
{
    if (gGUIState == nullptr)
        gGUIState = new GUIState();
}

void CleanupGUIState()
{
    delete gGUIState;
    gGUIState = nullptr;
}

GUIState& GetGUIState()
{
    InitGUIState();
    return *gGUIState;
}

GUIState* GetGUIStateIfExists()
{
    return gGUIState;
}

GUIIDState& GetGUIIDState()
{
    if (gGUIIDState == nullptr)
        gGUIIDState = new GUIIDState();
    return *gGUIIDState;
}

UInt32 GetGUIEventType(const GUIState& state, const EventRecord& event)
{
    const UInt32 type = event.type;
    if (!state.enabled)
        return (type == kGUIRepaint || type == kGUILayout || type == kGUIUsed) ? type : UInt32(kGUIIgnore);
    if (state.clip.GetEnabled() || type > 10)
        return type;
    if (type == kGUIMouseDown || type == kGUIMouseUp || type == kGUIDragUpdated || type == kGUIDragPerform)
        return kGUIIgnore;
    return type;
}

// While a control is hot, the pointer being outside the clip hides input from the others but not
// from the hot one. Key and scroll events also reach the control with the keyboard focus.
UInt32 GetEventTypeForControl(const GUIState& state, const EventRecord& event, SInt32 controlID)
{
    const SInt32 hot = state.idState->hotControl;
    if (hot == 0)
        return GetGUIEventType(state, event);
    const UInt32 type = event.type;
    const bool inside = state.clip.GetEnabled();
    if (type == kGUIKeyDown || type == kGUIKeyUp || type == kGUIScrollWheel)
    {
        if (!state.enabled)
            return kGUIIgnore;
        return (inside || controlID == hot || controlID == state.keyboardControl) ? type : UInt32(kGUIIgnore);
    }
    // Relies on the numeric order of the event types: Repaint and all types above it pass, even
    // when the GUI is disabled.
    if (type >= kGUIRepaint)
        return type;
    if (!state.enabled)
        return kGUIIgnore;
    return (inside || controlID == hot) ? type : UInt32(kGUIIgnore);
}
