#pragma once
// The GUI windows of a GUI state: declared each pass from OnGUI, kept front to back, given the
// event before the scripts' own controls (the window under the pointer, the focused window, or a
// modal window that captures input), drawn back to front on repaint and dropped by the first
// layout pass that does not declare them. Window functions run through the managed
// GUI.CallWindowDelegate.
#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

struct GUIWindow
{
    SInt32 id = 0;
    ObjectGUIState objectGUIState;  // controls inside get identifiers of their own
    Rectf rect;
    SInt32 order = -1;  // smaller is nearer the front
    GUIContent title;   // an owned copy
    bool used = false;
    bool moved = false;  // dragged or laid out: the next declaration keeps this rectangle
    bool forceRect = false;
    // Strong handles on the delegate, the GUISkin and the managed GUIStyle; 0 for none.
    uint32_t windowFunction = 0;
    uint32_t skin = 0;
    uint32_t style = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f matrix;
    bool enabled = true;

    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    void ReleaseScriptReferences();
    // One call of the window: its frame on repaint, then its function in its own clip.
    void OnGUI(GUIState& state);
};

struct GUIWindowState
{
    std::vector<GUIWindow*> windows;  // owned, front to back; never holds the modal window
    SInt32 focusedWindowID = -1;
    bool orderChanged = false;
    GUIWindow* currentWindow = nullptr;  // whose function is running
    GUIWindow* modalWindow = nullptr;    // owned

    GUIWindowState() = default;
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindow(SInt32 id) const;
    void SortWindows();
    void ReleaseScriptReferences();
};

// What the managed window call hands over; the handles' objects stay the caller's.
struct GUIWindowDeclaration
{
    SInt32 id;
    Rectf rect;
    MonoObject* windowFunction;
    const GUIContent* title;
    MonoObject* style;  // the managed GUIStyle
    MonoObject* skin;
    bool forceRect;
    bool isModal;
};

Rectf DoWindow(GUIState& state, const GUIWindowDeclaration& declaration);
void DragWindow(GUIState& state, const Rectf& dragRect);
void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal);
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);
GUIWindow* GetFocusedWindow(GUIState& state);
void FocusWindow(GUIState& state, SInt32 id);
void BringWindowToFront(GUIState& state, SInt32 id);
void BringWindowToBack(GUIState& state, SInt32 id);
Rectf GetWindowRect(GUIState& state, SInt32 id);
void MoveWindow(GUIState& state, SInt32 id, const Rectf& rect);
// The union of every window's rectangle, the modal one's included; (0, 0, 0, 0) for none.
Rectf GetWindowsBounds(GUIState& state);
bool HasModalWindow(const GUIState& state);
