#pragma once
// The one global record every GUI call works on (tint colours, flags, depth, tooltips, the
// keyboard and hot controls, the current event and the clip stack), and the control
// identifiers that let an immediate-mode control be recognised again from event to event.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/IMGUI/EventRecord.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

enum GUIFocusType
{
    kGUIFocusPlain = 0,
    kGUIFocusKeyboard = 1,
    kGUIFocusPassive = 2,
};

// The hot control and the permanent identifiers, shared by every GUI state.
struct GUIIDState
{
    SInt32 nextPermanentID = 1;
    SInt32 hotControl = 0;
    bool hoverAllowed = true;
};

struct GUIIDEntry
{
    SInt32 hint;
    SInt32 id;
    bool keyboardFocusable;
    Rectf rect;
};

// One behaviour's (or window's) identifiers in request order, and its keyboard scan.
struct ObjectGUIState
{
    SInt32 scanState = 1;  // 1 before the focused control, 2 right after it, 3 past the next
    SInt32 firstKeyboardControl = -1;
    SInt32 lastKeyboardControl = -1;
    SInt32 previousKeyboardControl = -1;
    SInt32 nextKeyboardControl = -1;
    bool hasKeyboardFocus = false;
    std::vector<GUIIDEntry> idList;  // kept for the behaviour's life
    SInt32 idCursor = 0;

    void ResetForCall();
};

struct NamedControl
{
    SInt32 controlID = 0;
    SInt32 windowID = -1;
};
using NamedControlMap = std::map<std::string, NamedControl>;

struct GUIWindowState;

struct GUIState
{
    SInt32 keyboardControl = 0;
    NamedControlMap* namedControls = nullptr;  // owned; present only during a pass
    GUIWindowState* windows = nullptr;         // owned; present only during a pass
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    bool changed = false;
    SInt32 depth = 0;
    SInt32 focusedWindowFlag = 1;
    std::unique_ptr<std::string> nextControlName;
    std::unique_ptr<UTF16String> mouseTooltip;
    std::unique_ptr<UTF16String> keyboardTooltip;
    ObjectGUIState* objectGUIState = nullptr;  // of the running GUI method; none outside
    GUIClipState clip;
    bool mouseUsed = false;
    GUIIDState* idState = nullptr;
    EventRecord* currentEvent = nullptr;  // the master Event's record during a pass
    SInt32 guiCallDepth = 0;
    // Grows with every change of a style's value made through the scripting API (the layout
    // places a repeated tree again only when it moved).
    UInt32 styleChanges = 0;

    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();
    SInt32 GetControlID(SInt32 hint, int focusType, const Rectf* rect = nullptr);
    void SetNameOfNextControl(const std::string& name);
    std::string GetNameOfFocusedControl() const;
    void FocusKeyboardControl(const std::string& name);
    void SetMouseTooltip(const UTF16String& text) { mouseTooltip = std::make_unique<UTF16String>(text); }
    void SetKeyboardTooltip(const UTF16String& text) { keyboardTooltip = std::make_unique<UTF16String>(text); }
    // Copies the event into the current record.
    void SetEvent(const EventRecord& event) { *currentEvent = event; }
    void SetCurrentEvent(EventRecord* event) { currentEvent = event != nullptr ? event : &m_OwnEvent; }
    // The next (+1) or previous (-1) keyboard-focusable control among the ID states, or 0.
    void CycleKeyboardFocus(const std::vector<ObjectGUIState*>& states, int direction);

private:
    EventRecord m_OwnEvent;
};

// The global state; InitGUIState makes it (and the global ID state on first use).
void InitGUIState();
void CleanupGUIState();
GUIState& GetGUIState();
GUIState* GetGUIStateIfExists();
GUIIDState& GetGUIIDState();

// The event type scripts see: filtered by the enabled flag and the pointer being inside the clip.
UInt32 GetGUIEventType(const GUIState& state, const EventRecord& event);
UInt32 GetEventTypeForControl(const GUIState& state, const EventRecord& event, SInt32 controlID);
