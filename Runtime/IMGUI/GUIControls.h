#pragma once
// The three controls of the GUI class whose event handling runs natively: labels, buttons and
// toggles react to the current event, take the hot control, use the event and draw on Repaint.
#include "Runtime/Math/Rect.h"

struct GUIContent;
struct GUIState;
struct GUIStyle;

// The control-ID hint of the native button.
constexpr int kGUIButtonHint = 2001146706;

void GUILabelControl(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True for the event on which the button was clicked.
bool GUIButtonControl(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// The new value.
bool GUIToggleControl(GUIState& state, const Rectf& rect, bool value, const GUIContent& content,
                      const GUIStyle& style, int controlID);
