/*
 * Handles one event per call for a label, a button or a toggle. Button and toggle share
 * ClickLogic, which spreads a click over several calls: a press stores the control's ID in
 * hotControl, and the release is accepted only while that ID is still there. The toggle keeps no
 * value of its own and returns the inverse of the one passed in when a click completes.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUILayoutRecord.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
// The button's and the toggle's shared logic: true for a completed click.
bool ClickLogic(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int id, bool on)
{
    EventRecord& event = *state.currentEvent;
    const bool inside = GUIRectContains(rect, event.mousePosition);
    SInt32& hot = state.idState->hotControl;
    switch (GetEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
        if (inside)
        {
            hot = id;
            event.type = kGUIUsed;
        }
        return false;
    case kGUIMouseUp:
        if (hot != id)
            return false;
        // Released before the position is checked, so letting go outside the rectangle cancels the
        // click but still frees the hot control and uses the event.
        hot = 0;
        event.type = kGUIUsed;
        if (!inside)
            return false;
        state.changed = true;
        return true;
    case kGUIMouseDrag:
        if (hot == id)
            event.type = kGUIUsed;
        return false;
    case kGUIKeyDown:
        // Character 32 is the space: it clicks the control with keyboard focus at once, without
        // the hot control.
        if (event.character == 32 && state.keyboardControl == id)
        {
            event.type = kGUIUsed;
            state.changed = true;
            return true;
        }
        return false;
    case kGUIRepaint:
    {
        GUILayoutRecord& record = GUILayoutRecord::Get();
        // Taken before drawing, so that the entries Draw adds, however many, are the ones marked.
        const size_t drawn = record.Count();
        style.Draw(state, rect, content, id, on);
        record.MarkPressableFrom(drawn);
        return false;
    }
    default:
        return false;
    }
}
}

void GUILabelControl(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const EventRecord& event = *state.currentEvent;
    if (event.type != kGUIRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    if (content.tooltip.length() > 0 && GUIRectContains(rect, event.mousePosition) &&
        GUIRectContains(state.clip.GetVisibleRect(), event.mousePosition))
        state.SetMouseTooltip(content.tooltip);
}

bool GUIButtonControl(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const int id = state.GetControlID(kGUIButtonHint, kGUIFocusPlain, &rect);
    return ClickLogic(state, rect, content, style, id, false);
}

bool GUIToggleControl(GUIState& state, const Rectf& rect, bool value, const GUIContent& content,
                      const GUIStyle& style, int controlID)
{
    return ClickLogic(state, rect, content, style, controlID, value) ? !value : value;
}
