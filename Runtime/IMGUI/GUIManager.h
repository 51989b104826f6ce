#pragma once
// The entry of the immediate-mode GUI: the queue of input events the platform hands it, the
// behaviours whose scripts have OnGUI, and the keyboard state kept between passes. The player
// loop drains the queue once per frame (one GUI pass per event) and the rendering step runs a
// Repaint pass after the cameras.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/IMGUI/EventRecord.h"

class MonoBehaviour;
struct ObjectGUIState;
using GUIListNode = ListNode<MonoBehaviour>;

struct GUIKeyboardState
{
    SInt32 keyboardControl = 0;
    SInt32 focusedWindowFlag = 1;
    struct GUIWindowState* windows = nullptr;  // owned
    std::map<std::string, struct NamedControl>* namedControls = nullptr;  // owned
};

class GUIManager
{
public:
    enum DispatchMode
    {
        kDispatchRepaint = 0,
        kDispatchInput = 1,
    };

    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // The platform's entry.
    void QueueEvent(const EventRecord& event);
    // The player loop's GUI-input step: the events queued before it began; what a GUI method
    // queues meanwhile waits for the next frame.
    void SendQueuedEvents();
    // After all cameras have rendered, and after the screenshot path's camera pass.
    void Repaint();
    void DispatchEvent(EventRecord& event, DispatchMode mode);
    // Appends the node, first unlinking it when it was linked.
    void AddGUIScript(GUIListNode& node) { m_GUIBehaviours.push_back(node); }

    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_WindowsAteLastEvent = eaten; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    UInt32 GetHeldMouseButtons() const { return m_HeldMouseButtons; }
    const EventRecord& GetLastEvent() const { return m_LastEvent; }
    size_t GetQueuedEventCount() const { return m_EventQueue.size(); }
    SInt32 GetKeyboardControl() const { return m_KeyboardState.keyboardControl; }
    // The windows between passes; none before the first is declared.
    const struct GUIWindowState* GetWindowState() const { return m_KeyboardState.windows; }

private:
    struct DispatchEntry
    {
        SInt32 depth;
        SInt32 instanceID;  // a GUI method may destroy any behaviour
    };

    List<MonoBehaviour> m_GUIBehaviours;
    std::deque<EventRecord> m_EventQueue;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    UInt32 m_HeldMouseButtons = 0;
    std::vector<DispatchEntry> m_SortedBehaviours;  // keeps its capacity between passes
    float m_LastInputEventTime = 0.0f;
    EventRecord m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

// Creates the manager and the GUI state and sets the default GUI font. Once, at start-up.
void InitGUIManager();
void CleanupGUIManager();
GUIManager* GetGUIManagerIfExists();
GUIManager& GetGUIManager();
// Whether a modal window is shown: the running GUI pass's windows, or between passes the last
// pass's.
bool IsGUIModalWindowShown();
