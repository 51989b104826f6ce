/*
 * Runs script-declared windows for the immediate-mode GUI, one event at a time: BeginWindows, then
 * the DoWindow declarations, then EndWindows. BeginWindows hands an input event to at most one
 * window, while EndWindows lays the windows out and draws them, and after a layout destroys those
 * that were not declared again. The shared GUIWindowState holds the ordinary windows front to
 * back, the modal window apart from them, the focused ID and the window whose function is running.
 * Script objects are held through GC handles that DoWindow renews and that a non-layout event
 * releases at its end.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>
#include <cstring>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The window errors name this module as their source in the log line.
void WindowError(const char* message, int line)
{
    LogMessage(message, 0, "Runtime/IMGUI/GUIWindows", line, kLogError, 0, 0);
}

// Set on mouse down and read on each drag event: the pointer's distance from the window's
// transformed origin, and the window's size. One pair serves all windows, since only the control
// that is hot uses it.
Vector2f gDragStartOffset(0.0f, 0.0f);
Vector2f gDragStartSize(0.0f, 0.0f);

// A handle of 0 stands for no object, which ReleaseHandle and HandleTarget both rely on.
uint32_t TakeHandle(MonoObject* object)
{
    return object != nullptr ? CreatePinnedGCHandle(object) : 0;
}

// Zeroing the handle makes a repeated release harmless; the destructor often runs after the
// references have already been dropped.
void ReleaseHandle(uint32_t& handle)
{
    if (handle != 0)
        FreeGCHandle(handle);
    handle = 0;
}

MonoObject* HandleTarget(uint32_t handle)
{
    return handle != 0 ? GetGCHandleTarget(handle) : nullptr;
}

GUIWindowState& WindowStateOf(GUIState& state)
{
    if (state.windows == nullptr)
        state.windows = new GUIWindowState();
    return *state.windows;
}

// The part of the GUI state that running a window overwrites. BeginWindows and EndWindows take a
// copy on entry and put it back at the end, so controls after them see what the caller had set.
struct SavedGUIState
{
    explicit SavedGUIState(const GUIState& state)
        : matrix(state.clip.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }

    void Restore(GUIState& state) const
    {
        // Goes through SetMatrix rather than a plain assignment because the event's pointer
        // position has to follow the matrix.
        state.clip.SetMatrix(*state.currentEvent, matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    bool enabled;
};

// The modal window when the pointer is in it, else the frontmost window that holds the pointer
// in its own GUI space (the event's position follows the matrix each test sets).
GUIWindow* WindowUnderPointer(GUIState& state, GUIWindowState& windows)
{
    EventRecord& event = *state.currentEvent;
    if (windows.modalWindow != nullptr && GUIRectContains(windows.modalWindow->rect, event.mousePosition))
        return windows.modalWindow;
    // The list is sorted front to back, so the first hit is the topmost window. The matrix of the
    // last window tested stays set; callers must restore their own afterwards.
    for (GUIWindow* window : windows.windows)
    {
        state.clip.SetMatrix(event, window->matrix);
        if (GUIRectContains(window->rect, event.mousePosition))
            return window;
    }
    return nullptr;
}

void DestroyWindow(GUIWindowState& windows, GUIWindow* window)
{
    // The current window is cleared first, or DragWindow could reach a deleted window through it.
    if (windows.currentWindow == window)
        windows.currentWindow = nullptr;
    delete window;
}

// Matches by class name alone. An exception whose class cannot be found counts as an ordinary one
// and is logged.
bool IsExitException(MonoObject* exception)
{
    MonoClass* klass = GetManagedObjectClass(exception);
    const char* name = klass != nullptr ? GetManagedClassName(klass) : nullptr;
    return name != nullptr && std::strcmp(name, "GUIExitException") == 0;
}

// Calls the script's delegate through a common managed method, to which the delegate itself is the
// first argument. Arguments are positional, so their order must match that method's parameters.
// Without a scripting manager, method or delegate nothing is called.
void CallWindowFunction(GUIWindow& window)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting != nullptr ? scripting->GetCommonClasses().callWindowDelegate : nullptr;
    MonoObject* function = HandleTarget(window.windowFunction);
    if (method == nullptr || function == nullptr)
        return;
    ScriptingInvocation call(method);
    call.arguments.AddObject(function);
    call.arguments.AddInt(window.id);
    call.arguments.AddObject(HandleTarget(window.skin));
    call.arguments.AddInt(window.forceRect ? 1 : 0);
    call.arguments.AddFloat(window.rect.width);
    call.arguments.AddFloat(window.rect.height);
    call.arguments.AddObject(HandleTarget(window.style));
    // Logging by the invocation is turned off so that the exception can be examined here first and
    // an exit exception dropped.
    call.logExceptions = 0;
    call.Invoke();
    // Leaving a window function by GUIUtility.ExitGUI ends just that call, quietly.
    if (call.exception != nullptr && !IsExitException(call.exception))
        LogManagedException(call.exception, 0, "");
}
}

GUIWindow::GUIWindow()
{
    matrix.SetIdentity();
}

GUIWindow::~GUIWindow()
{
    ReleaseScriptReferences();
}

// Leaves the window itself in place but without a function, skin or style. BeginWindows then
// passes it no events until DoWindow supplies new handles.
void GUIWindow::ReleaseScriptReferences()
{
    ReleaseHandle(windowFunction);
    ReleaseHandle(skin);
    ReleaseHandle(style);
}

// Runs one window for the current event: its stored colours, enabled flag and matrix are applied,
// the frame is drawn, and the function is called inside a clip of the window's rectangle. Colours,
// enabled flag and matrix are not put back here; the calling pass does that, except where noted by
// its own saved state.
void GUIWindow::OnGUI(GUIState& state)
{
    GUIWindowState& windows = *state.windows;
    EventRecord& event = *state.currentEvent;
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled;
    state.clip.SetMatrix(event, matrix);
    windows.currentWindow = this;

    // Tested before the clip is pushed, while the pointer is still in the same space as the
    // window's rectangle.
    const bool pointerInside = GUIRectContains(rect, event.mousePosition);
    if (event.type == kGUIRepaint && pointerInside)
        state.mouseUsed = true;
    const SInt32 savedFocusFlag = state.focusedWindowFlag;
    const bool focused = windows.focusedWindowID == id;
    // The frame looks focused only if this window has the focus and the flag was already set on
    // entry. The window's contents, further down, get the flag from the window's focus alone.
    state.focusedWindowFlag = (focused && savedFocusFlag != 0) ? 1 : 0;

    const GUIStyle* frame = GetWrappedNativeValue<GUIStyle>(HandleTarget(style));
    if (frame != nullptr && event.type == kGUIRepaint)
        frame->Draw(state, rect, title, pointerInside, false, focused, false);

    // Remembered so that the loop after the call can return to exactly this depth. If it was 2 and
    // the function left one clip open, the depth is 4 and two are popped.
    const size_t clipDepth = state.clip.GetCount();
    state.clip.Push(event, rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // The window's controls use its own object state. The surrounding one is put back after the
    // call so that the outer pass continues with it.
    ObjectGUIState* savedObjectState = state.objectGUIState;
    state.BeginOnGUI(objectGUIState);
    state.focusedWindowFlag = focused ? 1 : 0;
    CallWindowFunction(*this);
    state.EndOnGUI();
    state.objectGUIState = savedObjectState;
    // Clips a failed window function left open go with its own.
    while (state.clip.GetCount() > clipDepth)
        state.clip.Pop(event);
    // Read again from state rather than through the earlier reference, because the window function
    // may have ended the window state.
    if (state.windows != nullptr)
        state.windows->currentWindow = nullptr;
    state.focusedWindowFlag = savedFocusFlag;
}

// Owns every window. A window is either in the list or the modal one, never both, so each is
// deleted once.
GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : windows)
        delete window;
    delete modalWindow;
}

GUIWindow* GUIWindowState::FindWindow(SInt32 id) const
{
    for (GUIWindow* window : windows)
    {
        if (window->id == id)
            return window;
    }
    if (modalWindow != nullptr && modalWindow->id == id)
        return modalWindow;
    return nullptr;
}

// Sorts by ascending order, front first, then renumbers from 0. With orders 0, 1 and -1, the third
// window comes first and the result is 0, 1, 2. The sort is stable, so several new windows that
// all carry -1 keep the sequence of their declaration.
void GUIWindowState::SortWindows()
{
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->order < b->order; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->order = SInt32(i);
}

void GUIWindowState::ReleaseScriptReferences()
{
    for (GUIWindow* window : windows)
        window->ReleaseScriptReferences();
    if (modalWindow != nullptr)
        modalWindow->ReleaseScriptReferences();
}

// Creates or updates the window with the declared ID and returns the rectangle it now has, which
// differs from the declared one after a drag or MoveWindow. The function is not called here; that
// happens in BeginWindows or EndWindows.
Rectf DoWindow(GUIState& state, const GUIWindowDeclaration& declaration)
{
    GUIWindowState& windows = WindowStateOf(state);
    GUIWindow* window = windows.FindWindow(declaration.id);
    if (window == nullptr)
    {
        if (declaration.isModal && windows.modalWindow != nullptr)
        {
            WindowError("You cannot show two modal windows at once", __LINE__);
            return declaration.rect;
        }
        window = new GUIWindow();
        window->id = declaration.id;
        // Below every renumbered order, so a new window comes to the front at the next sort.
        window->order = -1;
        if (declaration.isModal)
            windows.modalWindow = window;
        else
        {
            windows.windows.push_back(window);
            windows.orderChanged = true;
        }
    }
    else if (declaration.isModal && windows.modalWindow != window)
    {
        if (windows.modalWindow == nullptr)
        {
            // A listed window turning modal leaves the list before it becomes modalWindow, which
            // keeps it from being owned twice.
            windows.windows.erase(std::find(windows.windows.begin(), windows.windows.end(), window));
            windows.modalWindow = window;
            windows.orderChanged = true;
        }
        else
            WindowError("Attempting to show modal windows at once; the newer windows will not be modal", __LINE__);
    }

    // A window moved since its last declaration keeps its new rectangle once, since the script
    // still passes the old one. The flag is then cleared, and the next declaration's rectangle
    // counts again.
    if (!window->moved)
        window->rect = declaration.rect;
    window->moved = false;
    window->title = *declaration.title;  // copies the borrowed texts
    // The old handles must be freed before the new ones are stored, or they would leak.
    window->ReleaseScriptReferences();
    window->style = TakeHandle(declaration.style);
    window->windowFunction = TakeHandle(declaration.windowFunction);
    window->skin = TakeHandle(declaration.skin);
    // Saves the window from the sweep at the end of a layout; BeginWindows cleared this mark when
    // the layout began.
    window->used = true;
    window->enabled = state.enabled;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    // Matrix, colours and enabled flag are captured as they are at the declaration, because the
    // window runs later, when the state may have changed.
    window->matrix = state.clip.GetMatrix();
    window->forceRect = declaration.forceRect;
    return window->rect;
}

// Makes dragRect, given in the window's own space, a handle for moving the window whose function
// is running.
void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->currentWindow : nullptr;
    if (window == nullptr)
    {
        WindowError("Dragwindow can only be called within a window callback", __LINE__);
        return;
    }
    // Taken for every event type, not just mouse events, so that the IDs of the controls after it
    // stay the same from event to event.
    const SInt32 id = state.GetControlID(0, kGUIFocusPassive);
    EventRecord& event = *state.currentEvent;
    SInt32& hot = state.idState->hotControl;
    const Vector2f absolute = state.clip.GetAbsoluteMousePosition();
    switch (GetEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
        if (GUIRectContains(dragRect, event.mousePosition))
        {
            hot = id;
            event.type = kGUIUsed;
            const Vector2f origin = GUIMatrixTransformPoint(window->matrix, Vector2f(window->rect.x, window->rect.y));
            // Measured in absolute coordinates, because the window's own space moves along with
            // it. With an identity matrix, a press at (110, 55) on a window at (100, 50) stores
            // (10, 5); dragging to (210, 155) then puts the window at (200, 150).
            gDragStartOffset = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
            gDragStartSize = Vector2f(window->rect.width, window->rect.height);
        }
        break;
    case kGUIMouseDrag:
        if (hot == id)
        {
            Matrix4x4f inverse;
            // The pointer is absolute but the rectangle is in the space of the window's matrix,
            // hence the inverse. A matrix without one, such as a zero scale, falls back to
            // identity.
            if (!InvertMatrix4x4Full(window->matrix, inverse))
                inverse.SetIdentity();
            const Vector2f at =
                GUIMatrixTransformPoint(inverse, Vector2f(absolute.x - gDragStartOffset.x, absolute.y - gDragStartOffset.y));
            window->rect = Rectf(at.x, at.y, gDragStartSize.x, gDragStartSize.y);
            // Makes the next DoWindow keep this position instead of the one the script passes.
            window->moved = true;
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (hot == id)
        {
            hot = 0;
            event.type = kGUIUsed;
        }
        break;
    default:
        break;
    }
}

// Opens the window pass before the rest of the GUI sees the event, so a window can use input ahead
// of the controls beneath it.
void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    EventRecord& event = *state.currentEvent;
    const SavedGUIState saved(state);
    if (setupClip)
        state.clip.BeginOnGUI(event);
    // Sorted before any hit test, since WindowUnderPointer takes the first match as the frontmost.
    if (windows.orderChanged)
        windows.SortWindows();

    const bool modalCaptures = !ignoreModal && windows.modalWindow != nullptr;
    const bool hot = state.idState->hotControl != 0;
    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kGUIMouseDown:
        // Cleared first, so a press outside all windows removes the focus.
        windows.focusedWindowID = -1;
        target = modalCaptures ? windows.modalWindow : WindowUnderPointer(state, windows);
        if (target != nullptr)
        {
            // Puts the pressed window ahead of the others, which are numbered from 0. For the
            // modal window this changes nothing in the list, as it is not part of it.
            target->order = -1;
            windows.focusedWindowID = target->id;
            windows.SortWindows();
        }
        break;
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        // While a control is hot, pointer events go to the focused window even when the pointer
        // has left it, so a drag isn't lost to another window.
        if (modalCaptures)
            target = windows.modalWindow;
        else if (hot)
            target = GetFocusedWindow(state);
        else
            target = WindowUnderPointer(state, windows);
        break;
    case kGUIScrollWheel:
    case 9:
    case 10:
    case 15:
        target = modalCaptures ? windows.modalWindow : WindowUnderPointer(state, windows);
        break;
    case kGUIRepaint:
        // Controls outside the windows may show hover only when no window lies under the pointer,
        // and never while a modal window captures input.
        state.idState->hoverAllowed = modalCaptures ? false : WindowUnderPointer(state, windows) == nullptr;
        target = nullptr;
        break;
    case kGUILayout:
        // First half of the sweep: marks are cleared here, DoWindow sets them again, and
        // EndWindows destroys what is still unmarked.
        for (GUIWindow* window : windows.windows)
            window->used = false;
        if (windows.modalWindow != nullptr && !ignoreModal)
            windows.modalWindow->used = false;
        break;
    default:
        target = modalCaptures ? windows.modalWindow : GetFocusedWindow(state);
        break;
    }

    // A window without a function handle has had its references released and not been declared
    // since, so there is nothing to call.
    if (target != nullptr && target->windowFunction != 0)
        target->OnGUI(state);
    if (modalCaptures)
    {
        // Read again after the window ran, as it may have used the event. A pointer event left
        // over is ignored for everything behind the modal window, but move, drag and release still
        // pass while a control is hot, so that control can finish.
        const UInt32 type = event.type;
        const bool hotNow = state.idState->hotControl != 0;
        if (type == kGUIMouseDown || type == kGUIScrollWheel ||
            ((type == kGUIMouseUp || type == kGUIMouseMove || type == kGUIMouseDrag) && !hotNow))
            event.type = kGUIIgnore;
    }

    // Every event, a repaint too, leaves the matrix, colours and enabled flag as it found them and
    // ends the clip it began.
    saved.Restore(state);
    if (setupClip)
        state.clip.EndOnGUI(event);
}

// Closes the pass: repaint draws the windows, layout removes undeclared ones and lays out the
// rest. Other events were handled in BeginWindows and only need the clean-up at the end.
void EndWindows(GUIState& state, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    EventRecord& event = *state.currentEvent;
    const SavedGUIState saved(state);
    if (event.type == kGUIRepaint)
    {
        GUIWindow* under = windows.modalWindow != nullptr ? windows.modalWindow : WindowUnderPointer(state, windows);
        // Back to front; a window function may end the window list's life with the pass.
        std::vector<GUIWindow*> order = windows.windows;
        for (auto window = order.rbegin(); window != order.rend(); ++window)
        {
            // Only the window under the pointer may show hover, so one covered by another does not
            // light up. With a modal window none of these may.
            state.idState->hoverAllowed = *window == under && windows.modalWindow == nullptr;
            (*window)->OnGUI(state);
        }
        state.idState->hoverAllowed = ignoreModal || windows.modalWindow == nullptr;
    }
    else if (event.type == kGUILayout)
    {
        // Runs from the back so that erasing an entry does not shift those still to be visited.
        for (size_t i = windows.windows.size(); i-- > 0;)
        {
            GUIWindow* window = windows.windows[i];
            if (!window->used)
            {
                windows.windows.erase(windows.windows.begin() + std::ptrdiff_t(i));
                DestroyWindow(windows, window);
                windows.orderChanged = true;
            }
        }
        if (!ignoreModal && windows.modalWindow != nullptr && !windows.modalWindow->used)
        {
            DestroyWindow(windows, windows.modalWindow);
            windows.modalWindow = nullptr;
        }
        // Must follow the sweep, so that the focus does not stay on the ID of a window just
        // destroyed.
        if (windows.FindWindow(windows.focusedWindowID) == nullptr)
            windows.focusedWindowID = -1;
        if (windows.orderChanged)
            windows.SortWindows();
        if (!ignoreModal && windows.modalWindow != nullptr)
            windows.modalWindow->OnGUI(state);
        std::vector<GUIWindow*> order = windows.windows;
        for (GUIWindow* window : order)
            window->OnGUI(state);
    }
    saved.Restore(state);
    // After a layout the handles are kept, because BeginWindows needs them to run a window for the
    // following event. They are also kept while a modal window awaits RepaintModalWindow, which
    // then releases them.
    if (event.type != kGUILayout && (ignoreModal || windows.modalWindow == nullptr))
        windows.ReleaseScriptReferences();
}

// Draws the modal window apart from EndWindows, so that it can come after, and on top of,
// everything else. EndWindows leaves it out of its repaint loop.
void RepaintModalWindow(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    EventRecord& event = *state.currentEvent;
    if (event.type == kGUIRepaint)
    {
        state.idState->hoverAllowed = true;
        if (windows.modalWindow != nullptr)
            windows.modalWindow->OnGUI(state);
    }
    if (event.type != kGUILayout)
        windows.ReleaseScriptReferences();
}

GUIWindow* GetFocusedWindow(GUIState& state)
{
    if (state.windows == nullptr || state.windows->focusedWindowID == -1)
        return nullptr;
    return state.windows->FindWindow(state.windows->focusedWindowID);
}

// An ID of -1 removes the focus. Any other ID may be set before its window is declared, but the
// end of a layout resets it if no window has it by then.
void FocusWindow(GUIState& state, SInt32 id)
{
    if (state.windows == nullptr && id == -1)
        return;
    GUIWindowState& windows = WindowStateOf(state);
    // A modal window can be neither unfocused nor bypassed.
    if (windows.modalWindow != nullptr && windows.modalWindow->id != id)
        return;
    windows.focusedWindowID = id;
}

namespace
{
// Before (front) or after every other window; the modal window keeps out of the order.
void ReorderWindow(GUIState& state, SInt32 id, bool front)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    GUIWindow* window = windows.FindWindow(id);
    if (window == nullptr || window == windows.modalWindow)
        return;
    // Starts at 0 and takes the lowest or highest order in the list. With orders 0, 1, 2, front
    // gives -1 and back gives 3; the next sort renumbers them. Calls before that sort add up: a
    // second window brought to the front gets -2 and ends up ahead of the first.
    SInt32 edge = 0;
    for (const GUIWindow* other : windows.windows)
        edge = front ? std::min(edge, other->order) : std::max(edge, other->order);
    window->order = front ? edge - 1 : edge + 1;
    windows.orderChanged = true;
}
}

void BringWindowToFront(GUIState& state, SInt32 id)
{
    ReorderWindow(state, id, true);
}

void BringWindowToBack(GUIState& state, SInt32 id)
{
    ReorderWindow(state, id, false);
}

// An unknown ID gives a zero rectangle, the same as a window that really is empty at the origin.
Rectf GetWindowRect(GUIState& state, SInt32 id)
{
    const GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

void MoveWindow(GUIState& state, SInt32 id, const Rectf& rect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(id) : nullptr;
    if (window == nullptr)
        return;
    // An unchanged rectangle must not set the moved flag, or the next DoWindow would ignore the
    // script's rectangle for no reason.
    if (window->rect.x != rect.x || window->rect.y != rect.y || window->rect.width != rect.width ||
        window->rect.height != rect.height)
    {
        window->rect = rect;
        window->moved = true;
    }
}

// Includes the modal window, which is not in the list. Edges are compared rather than sizes: (10,
// 10, 100, 50) and (50, 0, 100, 20) give left 10, top 0, right 150, bottom 60, so the result is
// (10, 0, 140, 60).
Rectf GetWindowsBounds(GUIState& state)
{
    if (state.windows == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    std::vector<const GUIWindow*> all(state.windows->windows.begin(), state.windows->windows.end());
    if (state.windows->modalWindow != nullptr)
        all.push_back(state.windows->modalWindow);
    if (all.empty())
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // The union of the windows themselves: starting from an extreme rectangle would give
    // infinite or zero edges.
    float left = all[0]->rect.x, top = all[0]->rect.y;
    float right = left + all[0]->rect.width, bottom = top + all[0]->rect.height;
    for (const GUIWindow* window : all)
    {
        left = std::min(left, window->rect.x);
        top = std::min(top, window->rect.y);
        right = std::max(right, window->rect.x + window->rect.width);
        bottom = std::max(bottom, window->rect.y + window->rect.height);
    }
    return Rectf(left, top, right - left, bottom - top);
}

bool HasModalWindow(const GUIState& state)
{
    return state.windows != nullptr && state.windows->modalWindow != nullptr;
}
