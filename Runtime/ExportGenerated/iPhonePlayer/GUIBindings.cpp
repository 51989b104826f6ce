// Internal calls of KorvaEngine.GUI, GUIUtility, GUIClip and Event: thin doors onto the global GUI
// state, its clip stack and the native controls.
#include <cstddef>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Nearly all bindings below go through this one GUIState, so a value set by one call, such as the
// colour or the enabled flag, is what later calls and the native controls see.
GUIState& State()
{
    return GetGUIState();
}

// Needs a current event, as there is no test for null. The clip calls that change state (push,
// pop, reapply and set matrix) use it, so they belong inside the handling of an event.
EventRecord& CurrentEvent()
{
    return *State().currentEvent;
}

// Missing and empty tooltips both come back as a null managed string, so the managed side has one
// case for "no tooltip". The length is passed explicitly, so the text is not scanned for a
// terminator.
MonoString* TooltipToManaged(const std::unique_ptr<UTF16String>& tooltip)
{
    if (tooltip == nullptr || tooltip->length() == 0)
        return nullptr;
    return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(tooltip->text()),
                                 tooltip->length());
}

// The view refers to the managed string's characters, so it is good just for the moment. Returning
// a copy lets the caller keep the text without depending on the managed object.
UTF16String ManagedToOwnedUTF16(MonoString* text)
{
    UTF16String view;
    BorrowManagedString(view, text);
    return UTF16String(view);  // an owned copy
}

// Turns the native pointer held by a managed style into a reference. The label, button and toggle
// bindings call it before they convert the content, so a null style raises the managed exception
// before anything is drawn or any state changes.
const GUIStyle& StyleOrThrow(void* style)
{
    if (style == nullptr)
        RaiseBareNullReferenceException();
    return *static_cast<const GUIStyle*>(style);
}

// KorvaEngine.GUI
template <ColorRGBAf GUIState::*Member>
void GUI_GetColor(ColorRGBAf* out) { *out = State().*Member; }
// The member pointer picks the field at compile time, so one getter and one setter body serve the
// three colours registered below. The colour crosses the managed boundary by pointer, not by
// value.
template <ColorRGBAf GUIState::*Member>
void GUI_SetColor(const ColorRGBAf* value) { State().*Member = *value; }
mono_bool GUI_get_changed() { return State().changed; }
void GUI_set_changed(mono_bool value) { State().changed = value != 0; }
mono_bool GUI_get_enabled() { return State().enabled; }
void GUI_set_enabled(mono_bool value) { State().enabled = value != 0; }
SInt32 GUI_get_depth() { return State().depth; }
void GUI_set_depth(SInt32 value) { State().depth = value; }

MonoString* GUI_Internal_GetTooltip()
{
    // The mouse tooltip wins as soon as it exists, even when it is empty. With an empty mouse
    // tooltip and "Save" as the keyboard tooltip the result is null, not "Save".
    GUIState& state = State();
    if (state.mouseTooltip != nullptr)
        return TooltipToManaged(state.mouseTooltip);
    return TooltipToManaged(state.keyboardTooltip);
}

void GUI_Internal_SetTooltip(MonoString* text)
{
    // Both tooltips get the same text, so the getter above returns it whichever of the two it
    // picks. One copy is made up front and serves both setters.
    const UTF16String copy = ManagedToOwnedUTF16(text);
    State().SetMouseTooltip(copy);
    State().SetKeyboardTooltip(copy);
}

MonoString* GUI_Internal_GetMouseTooltip()
{
    return TooltipToManaged(State().mouseTooltip);
}

void GUI_DoLabel(const Rectf* rect, MonoObject* content, void* style)
{
    const GUIStyle& native = StyleOrThrow(style);
    GUILabelControl(State(), *rect, ManagedGUIContentToNative(content), native);
}

mono_bool GUI_DoButton(const Rectf* rect, MonoObject* content, void* style)
{
    const GUIStyle& native = StyleOrThrow(style);
    // The style was checked above, so the content conversion and the control run with a valid
    // style reference. The control's result goes straight back to the script.
    return GUIButtonControl(State(), *rect, ManagedGUIContentToNative(content), native);
}

mono_bool GUI_DoToggle(const Rectf* rect, SInt32 controlID, mono_bool value, MonoObject* content, void* style)
{
    const GUIStyle& native = StyleOrThrow(style);
    // The control ID comes from the managed caller, which has already reserved it, and is the last
    // argument of the native control although it is the second one here.
    return GUIToggleControl(State(), *rect, value != 0, ManagedGUIContentToNative(content), native, controlID);
}

void GUI_DoWindow(SInt32 id, const Rectf* rect, MonoObject* function, MonoObject* title, MonoObject* style,
                  MonoObject* skin, mono_bool forceRect, Rectf* out)
{
    // The declaration below stores the address of the content, so it is bound to a name that lives
    // until DoWindow has returned. Function, style and skin are passed on as managed objects,
    // without the native style check used for labels and buttons.
    const GUIContent& content = ManagedGUIContentToNative(title);
    *out = DoWindow(State(), GUIWindowDeclaration{id, *rect, function, &content, style, skin, forceRect != 0, false});
}

void GUI_DoModalWindow(SInt32 id, const Rectf* rect, MonoObject* function, MonoObject* title, MonoObject* style,
                       MonoObject* skin, Rectf* out)
{
    // Differs from GUI_DoWindow in the last two fields: there is no forceRect argument, so that
    // field is fixed to true, and the final flag marks the window as modal.
    const GUIContent& content = ManagedGUIContentToNative(title);
    *out = DoWindow(State(), GUIWindowDeclaration{id, *rect, function, &content, style, skin, true, true});
}

void GUI_DragWindow(const Rectf* rect) { DragWindow(State(), *rect); }
void GUI_BringWindowToFront(SInt32 id) { BringWindowToFront(State(), id); }
void GUI_BringWindowToBack(SInt32 id) { BringWindowToBack(State(), id); }
void GUI_FocusWindow(SInt32 id) { FocusWindow(State(), id); }
// Unfocusing is focusing the ID -1, so FocusWindow handles both cases and -1 must not be used as
// the ID of a real window.
void GUI_UnfocusWindow() { FocusWindow(State(), -1); }
void GUI_Internal_BeginWindows() { BeginWindows(State(), false, true); }
void GUI_Internal_EndWindows() { EndWindows(State(), true); }
// The rect goes out through a pointer, like the other structs in these bindings, and is fully
// overwritten by the lookup's result.
void GUILayoutUtility_Internal_GetWindowRect(SInt32 id, Rectf* out) { *out = GetWindowRect(State(), id); }
void GUILayoutUtility_Internal_MoveWindow(SInt32 id, const Rectf* rect) { MoveWindow(State(), id, *rect); }
void GUILayoutUtility_GetWindowsBounds(Rectf* out) { *out = GetWindowsBounds(State()); }

// The getter is called for its effect alone and its result is dropped.
void GUI_InitializeGUIClipTexture() { GetGUIClipTexture(); }
MonoObject* GUI_get_blendMaterial() { return ObjectToManagedWrapper(GetGUIBlendMaterial()); }
MonoObject* GUI_get_blitMaterial() { return ObjectToManagedWrapper(GetGUIBlitMaterial()); }
// The name applies to the control that comes next, so a script has to call this before it draws
// that control. GUI_FocusControl looks for the name in the same UTF-8 form.
void GUI_SetNextControlName(MonoString* name) { State().SetNameOfNextControl(ManagedStringToUtf8(name)); }
MonoString* GUI_GetNameOfFocusedControl() { return CreateManagedStringFromStd(State().GetNameOfFocusedControl()); }
void GUI_FocusControl(MonoString* name) { State().FocusKeyboardControl(ManagedStringToUtf8(name)); }
mono_bool GUI_get_usePageScrollbars() { return true; }
// Does nothing, but the entry in the table below lets the managed method bind to something.
void GUI_InternalRepaintEditorWindow() {}

// KorvaEngine.GUIUtility
SInt32 GUIUtility_GetControlID(SInt32 hint, SInt32 focus) { return State().GetControlID(hint, focus); }
// Same ID source as GUIUtility_GetControlID, with the control's rect handed on as a third
// argument. Both draw from the shared state, so the order in which controls ask for their IDs
// matters.
SInt32 GUIUtility_GetControlIDWithRect(SInt32 hint, SInt32 focus, const Rectf* rect)
{
    return State().GetControlID(hint, focus, rect);
}
// Returns the present value and then advances the counter: at 7 the caller gets 7 and the next
// caller 8. The counter lives in the GUI ID state, not in GUIState, and so does the hot control.
SInt32 GUIUtility_GetPermanentControlID() { return GetGUIIDState().nextPermanentID++; }
SInt32 GUIUtility_Internal_GetHotControl() { return GetGUIIDState().hotControl; }
void GUIUtility_Internal_SetHotControl(SInt32 value) { GetGUIIDState().hotControl = value; }
void GUIUtility_UpdateUndoName() {}
// Unlike the hot control, the keyboard control is a field of GUIState. Code that saves or swaps
// one of the two states does not carry the other along.
SInt32 GUIUtility_get_keyboardControl() { return State().keyboardControl; }
void GUIUtility_set_keyboardControl(SInt32 value) { State().keyboardControl = value; }
void GUIUtility_SetDidGUIWindowsEatLastEvent(mono_bool value) { GetGUIManager().SetDidGUIWindowsEatLastEvent(value != 0); }
void GUIUtility_Internal_ExitGUI() {}
SInt32 GUIUtility_Internal_GetGUIDepth() { return State().guiCallDepth; }
mono_bool GUIUtility_get_mouseUsed() { return State().mouseUsed; }
void GUIUtility_set_mouseUsed(mono_bool value) { State().mouseUsed = value != 0; }
mono_bool GUIUtility_get_hasModalWindow() { return HasModalWindow(State()); }
mono_bool GUIUtility_get_textFieldInput()
{
    // The input manager may not exist, in which case the getter answers false and the setter below
    // drops the value.
    InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->textFieldInput;
}
void GUIUtility_set_textFieldInput(mono_bool value)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->textFieldInput = value != 0;
}

// Returns the managed object of a built-in skin, or null when the index is out of range or no skin
// was found. The second argument is ignored.
MonoObject* GUIUtility_Internal_LoadSkin(SInt32 skinIndex, MonoObject*)
{
    // The cache keeps instance IDs and not pointers, so a skin that has been destroyed shows up as
    // a failed lookup instead of a dangling pointer. Just slot 0 is filled below; slots 1 and 2
    // stay 0.
    static SInt32 builtinSkins[3] = {0, 0, 0};
    // True on the first call, when the ID is still 0, and again if the skin has since gone away;
    // both lead to a load.
    if (PPtr<MonoBehaviour>::FromInstanceID(builtinSkins[0]).Get() == nullptr)
    {
        Object* skin = GetBuiltinResources().GetResource(MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
        // A failed load leaves 0 in the slot, so the next call tries again.
        builtinSkins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    // The range test guards the array access below. It comes after the load, so even a call with a
    // bad index makes sure the game skin is loaded.
    if (skinIndex < 0 || skinIndex > 2)
        return nullptr;
    MonoBehaviour* skin = PPtr<MonoBehaviour>::FromInstanceID(builtinSkins[skinIndex]).Get();
    return skin != nullptr ? skin->GetInstance() : nullptr;
}

// KorvaEngine.GUIClip
void GUIClip_Push(const Rectf* rect, const Vector2f* scroll, const Vector2f* renderOffset, mono_bool reset)
{
    // Each push must be matched by GUIClip_Pop, as both work on the one clip stack of the shared
    // state. The current event is passed along because its record is handled together with the
    // clip.
    State().clip.Push(CurrentEvent(), *rect, *scroll, *renderOffset, reset != 0);
}
void GUIClip_Pop() { State().clip.Pop(CurrentEvent()); }
void GUIClip_GetTopRect(Rectf* out) { *out = State().clip.GetTopRect(); }
mono_bool GUIClip_get_enabled() { return State().clip.GetEnabled(); }
// The argument is both input and output: the script's point is read and then overwritten with the
// converted one. The other clip and unclip calls work the same way.
void GUIClip_Unclip_Vector2(Vector2f* point) { *point = State().clip.Unclip(*point); }
void GUIClip_get_topmostRect(Rectf* out) { *out = State().clip.GetTopmostRect(); }
void GUIClip_Unclip_Rect(Rectf* rect) { *rect = State().clip.Unclip(*rect); }
void GUIClip_Clip_Vector2(Vector2f* point) { *point = State().clip.Clip(*point); }
void GUIClip_Internal_Clip_Rect(Rectf* rect) { *rect = State().clip.Clip(*rect); }
void GUIClip_Reapply() { State().clip.Reapply(CurrentEvent()); }
void GUIClip_GetMatrix(Matrix4x4f* out) { *out = State().clip.GetMatrix(); }
// Takes the current event, unlike the matrix getter, so it has the same precondition as a push or
// a pop.
void GUIClip_SetMatrix(const Matrix4x4f* matrix) { State().clip.SetMatrix(CurrentEvent(), *matrix); }
void GUIClip_get_visibleRect(Rectf* out) { *out = State().clip.GetVisibleRect(); }
void GUIClip_Internal_GetAbsoluteMousePosition(Vector2f* out) { *out = State().clip.GetAbsoluteMousePosition(); }

// KorvaEngine.Event: the record behind the object's first field.
EventRecord& EventOrThrow(MonoObject* self)
{
    EventRecord* record = GetWrappedNativeValue<EventRecord>(self);
    if (record == nullptr)
        RaiseBareNullReferenceException();
    return *record;
}

void Event_Init(MonoObject* self)
{
    // The new record is adopted as a managed-owned value, which ties its release to Event_Cleanup.
    // The pointer field is overwritten without looking at its old value, so this is for a freshly
    // made object.
    reinterpret_cast<ManagedValueWrapper<EventRecord>*>(self)->m_Ptr = AdoptManagedOwnedValue(new EventRecord());
}

void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    // The source is checked before the allocation, so a source without a record raises with
    // nothing allocated and the new object untouched.
    const EventRecord& source = EventOrThrow(other);
    reinterpret_cast<ManagedValueWrapper<EventRecord>*>(self)->m_Ptr = AdoptManagedOwnedValue(new EventRecord(source));
}

void Event_InitPtr(MonoObject* self, void* record)
{
    // The pointer is stored as it is, without the adoption step of the two functions above: the
    // object refers to a record that someone else made, and changes made through it reach that
    // record.
    reinterpret_cast<ManagedValueWrapper<EventRecord>*>(self)->m_Ptr = static_cast<EventRecord*>(record);
}

// Runs on the finalizer thread; the record is no longer reachable from anywhere else.
void Event_Cleanup(MonoObject* self)
{
    ReleaseWrappedNativeValue<EventRecord>(self);
}

UInt32 Event_get_rawType(MonoObject* self) { return EventOrThrow(self).type; }
// The raw type above is the stored field, while this one is worked out from the record together
// with the GUI state, so the two can differ for the same event.
UInt32 Event_get_type(MonoObject* self) { return GetGUIEventType(State(), EventOrThrow(self)); }
void Event_set_type(MonoObject* self, UInt32 type) { EventOrThrow(self).type = type; }
// Adds the control's ID to the question, so the same event can have one type for one control and
// another type for the next.
UInt32 Event_GetTypeForControl(MonoObject* self, SInt32 controlID)
{
    return GetEventTypeForControl(State(), EventOrThrow(self), controlID);
}
void Event_SetMousePosition(MonoObject* self, const Vector2f* value) { EventOrThrow(self).mousePosition = *value; }
void Event_GetMousePosition(MonoObject* self, Vector2f* out) { *out = EventOrThrow(self).mousePosition; }
void Event_SetMouseDelta(MonoObject* self, const Vector2f* value) { EventOrThrow(self).delta = *value; }
void Event_GetMouseDelta(MonoObject* self, Vector2f* out) { *out = EventOrThrow(self).delta; }
SInt32 Event_get_button(MonoObject* self) { return SInt32(EventOrThrow(self).button); }
// The record holds the button unsigned while the script uses a signed int. The casts here and in
// the getter undo each other.
void Event_set_button(MonoObject* self, SInt32 value) { EventOrThrow(self).button = UInt32(value); }
SInt32 Event_get_modifiers(MonoObject* self) { return EventOrThrow(self).modifiers; }
void Event_set_modifiers(MonoObject* self, SInt32 value) { EventOrThrow(self).modifiers = value; }
float Event_get_pressure(MonoObject* self) { return EventOrThrow(self).pressure; }
void Event_set_pressure(MonoObject* self, float value) { EventOrThrow(self).pressure = value; }
SInt32 Event_get_clickCount(MonoObject* self) { return SInt32(EventOrThrow(self).clickCount); }
void Event_set_clickCount(MonoObject* self, SInt32 value) { EventOrThrow(self).clickCount = UInt32(value); }
UInt16 Event_get_character(MonoObject* self) { return EventOrThrow(self).character; }
void Event_set_character(MonoObject* self, UInt16 value) { EventOrThrow(self).character = value; }
SInt32 Event_get_keyCode(MonoObject* self) { return EventOrThrow(self).keyCode; }
// The record keeps 16 bits: 303 is stored unchanged, while 65537 would come back as 1.
void Event_set_keyCode(MonoObject* self, SInt32 value) { EventOrThrow(self).keyCode = UInt16(value); }
MonoString* Event_get_commandName(MonoObject* self)
{
    // A record without a command name reads as an empty string, so scripts can compare the result
    // without a null test.
    const char* name = EventOrThrow(self).commandName;
    return CreateManagedString(name != nullptr ? name : "");
}
void Event_set_commandName(MonoObject* self, MonoString* value)
{
    EventRecord& record = EventOrThrow(self);
    // Null clears the name, which the getter then reports as empty. The UTF-8 string in the other
    // branch is a temporary that dies at the end of the statement, so SetCommandName must not keep
    // the pointer it is given.
    if (value == nullptr)
        record.SetCommandName(nullptr);
    else
        record.SetCommandName(ManagedStringToUtf8(value).c_str());
}
// KorvaEngine.Event reads the type from its record itself.
static_assert(offsetof(EventRecord, type) == 0 && sizeof(EventRecord::type) == 4, "the managed Event reads the type here");

// What a layout reservation asks of the engine, in one call: 1 inside OnGUI, else 0; and the
// count of style changes (KorvaEngine.GUIStyle's).
SInt32 GUILayoutUtility_Internal_GetReservationState(SInt32* styleChanges)
{
    const GUIState& state = State();
    *styleChanges = SInt32(state.styleChanges);
    // The depth counts nested GUI calls, so any positive value means inside: depths 1 and 2 both
    // give 1.
    return state.guiCallDepth > 0 ? 1 : 0;
}

// Sets the record that later calls find through CurrentEvent(). The state is given a bare pointer,
// so the record has to stay alive while it is current.
void Event_Internal_SetNativeEvent(void* record) { State().SetCurrentEvent(static_cast<EventRecord*>(record)); }
// Marks the event as consumed by overwriting its type in the record itself. Other managed objects
// that refer to the same record see it as used too, and the original type is lost, while the
// position, button and key fields keep their values.
void Event_Use(MonoObject* self) { EventOrThrow(self).type = kGUIUsed; }

// A fixed value: scripts in the player cannot change the cursor's flash speed through this
// binding.
float GUISettings_Internal_GetCursorFlashSpeed() { return 2.0f; }
}

// Has to run before managed code first calls one of these methods, since the table is what links
// their names to the functions above.
void RegisterGUIInternalCalls()
{
    // The string is the contract with the managed side and must match the declared class and
    // method; the C++ name is free. For example, "INTERNAL_CALL_Internal_GetNextControlID2" is
    // bound to GUIUtility_GetControlIDWithRect. A changed signature has to be changed on both
    // sides, as the name says nothing about the arguments.
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_get_color", GUI_GetColor<&GUIState::color>),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_set_color", GUI_SetColor<&GUIState::color>),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_get_backgroundColor", GUI_GetColor<&GUIState::backgroundColor>),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_set_backgroundColor", GUI_SetColor<&GUIState::backgroundColor>),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_get_contentColor", GUI_GetColor<&GUIState::contentColor>),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_set_contentColor", GUI_SetColor<&GUIState::contentColor>),
        KORVA_ICALL("KorvaEngine.GUI::get_changed", GUI_get_changed),
        KORVA_ICALL("KorvaEngine.GUI::set_changed", GUI_set_changed),
        KORVA_ICALL("KorvaEngine.GUI::get_enabled", GUI_get_enabled),
        KORVA_ICALL("KorvaEngine.GUI::set_enabled", GUI_set_enabled),
        KORVA_ICALL("KorvaEngine.GUI::Internal_GetTooltip", GUI_Internal_GetTooltip),
        KORVA_ICALL("KorvaEngine.GUI::Internal_SetTooltip", GUI_Internal_SetTooltip),
        KORVA_ICALL("KorvaEngine.GUI::Internal_GetMouseTooltip", GUI_Internal_GetMouseTooltip),
        KORVA_ICALL("KorvaEngine.GUI::get_depth", GUI_get_depth),
        KORVA_ICALL("KorvaEngine.GUI::set_depth", GUI_set_depth),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DoLabel", GUI_DoLabel),
        KORVA_ICALL("KorvaEngine.GUI::InitializeGUIClipTexture", GUI_InitializeGUIClipTexture),
        KORVA_ICALL("KorvaEngine.GUI::get_blendMaterial", GUI_get_blendMaterial),
        KORVA_ICALL("KorvaEngine.GUI::get_blitMaterial", GUI_get_blitMaterial),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DoButton", GUI_DoButton),
        KORVA_ICALL("KorvaEngine.GUI::SetNextControlName", GUI_SetNextControlName),
        KORVA_ICALL("KorvaEngine.GUI::GetNameOfFocusedControl", GUI_GetNameOfFocusedControl),
        KORVA_ICALL("KorvaEngine.GUI::FocusControl", GUI_FocusControl),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DoToggle", GUI_DoToggle),
        KORVA_ICALL("KorvaEngine.GUI::get_usePageScrollbars", GUI_get_usePageScrollbars),
        KORVA_ICALL("KorvaEngine.GUI::InternalRepaintEditorWindow", GUI_InternalRepaintEditorWindow),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DoWindow", GUI_DoWindow),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DoModalWindow", GUI_DoModalWindow),
        KORVA_ICALL("KorvaEngine.GUI::INTERNAL_CALL_DragWindow", GUI_DragWindow),
        KORVA_ICALL("KorvaEngine.GUI::BringWindowToFront", GUI_BringWindowToFront),
        KORVA_ICALL("KorvaEngine.GUI::BringWindowToBack", GUI_BringWindowToBack),
        KORVA_ICALL("KorvaEngine.GUI::FocusWindow", GUI_FocusWindow),
        KORVA_ICALL("KorvaEngine.GUI::UnfocusWindow", GUI_UnfocusWindow),
        KORVA_ICALL("KorvaEngine.GUI::Internal_BeginWindows", GUI_Internal_BeginWindows),
        KORVA_ICALL("KorvaEngine.GUI::Internal_EndWindows", GUI_Internal_EndWindows),
        KORVA_ICALL("KorvaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect", GUILayoutUtility_Internal_GetWindowRect),
        KORVA_ICALL("KorvaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", GUILayoutUtility_Internal_MoveWindow),
        KORVA_ICALL("KorvaEngine.GUILayoutUtility::INTERNAL_CALL_GetWindowsBounds", GUILayoutUtility_GetWindowsBounds),
        KORVA_ICALL("KorvaEngine.GUIUtility::GetControlID", GUIUtility_GetControlID),
        KORVA_ICALL("KorvaEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", GUIUtility_GetControlIDWithRect),
        KORVA_ICALL("KorvaEngine.GUIUtility::GetPermanentControlID", GUIUtility_GetPermanentControlID),
        KORVA_ICALL("KorvaEngine.GUIUtility::Internal_GetHotControl", GUIUtility_Internal_GetHotControl),
        KORVA_ICALL("KorvaEngine.GUIUtility::Internal_SetHotControl", GUIUtility_Internal_SetHotControl),
        KORVA_ICALL("KorvaEngine.GUIUtility::UpdateUndoName", GUIUtility_UpdateUndoName),
        KORVA_ICALL("KorvaEngine.GUIUtility::get_keyboardControl", GUIUtility_get_keyboardControl),
        KORVA_ICALL("KorvaEngine.GUIUtility::set_keyboardControl", GUIUtility_set_keyboardControl),
        KORVA_ICALL("KorvaEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", GUIUtility_SetDidGUIWindowsEatLastEvent),
        KORVA_ICALL("KorvaEngine.GUIUtility::Internal_LoadSkin", GUIUtility_Internal_LoadSkin),
        KORVA_ICALL("KorvaEngine.GUIUtility::Internal_ExitGUI", GUIUtility_Internal_ExitGUI),
        KORVA_RAW_ICALL("KorvaEngine.GUIUtility::Internal_GetGUIDepth", GUIUtility_Internal_GetGUIDepth),
        KORVA_ICALL("KorvaEngine.GUIUtility::get_mouseUsed", GUIUtility_get_mouseUsed),
        KORVA_ICALL("KorvaEngine.GUIUtility::set_mouseUsed", GUIUtility_set_mouseUsed),
        KORVA_ICALL("KorvaEngine.GUIUtility::get_hasModalWindow", GUIUtility_get_hasModalWindow),
        KORVA_ICALL("KorvaEngine.GUIUtility::get_textFieldInput", GUIUtility_get_textFieldInput),
        KORVA_ICALL("KorvaEngine.GUIUtility::set_textFieldInput", GUIUtility_set_textFieldInput),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_Push", GUIClip_Push),
        KORVA_ICALL("KorvaEngine.GUIClip::Pop", GUIClip_Pop),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_GetTopRect", GUIClip_GetTopRect),
        KORVA_ICALL("KorvaEngine.GUIClip::get_enabled", GUIClip_get_enabled),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", GUIClip_Unclip_Vector2),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_get_topmostRect", GUIClip_get_topmostRect),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_Unclip_Rect", GUIClip_Unclip_Rect),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", GUIClip_Clip_Vector2),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_Internal_Clip_Rect", GUIClip_Internal_Clip_Rect),
        KORVA_ICALL("KorvaEngine.GUIClip::Reapply", GUIClip_Reapply),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_GetMatrix", GUIClip_GetMatrix),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_CALL_SetMatrix", GUIClip_SetMatrix),
        KORVA_ICALL("KorvaEngine.GUIClip::INTERNAL_get_visibleRect", GUIClip_get_visibleRect),
        KORVA_ICALL("KorvaEngine.GUIClip::Internal_GetAbsoluteMousePosition", GUIClip_Internal_GetAbsoluteMousePosition),
        KORVA_ICALL("KorvaEngine.Event::Init", Event_Init),
        KORVA_ICALL("KorvaEngine.Event::Cleanup", Event_Cleanup),
        KORVA_ICALL("KorvaEngine.Event::InitCopy", Event_InitCopy),
        KORVA_ICALL("KorvaEngine.Event::InitPtr", Event_InitPtr),
        KORVA_RAW_ICALL("KorvaEngine.Event::get_rawType", Event_get_rawType),
        KORVA_RAW_ICALL("KorvaEngine.Event::get_type", Event_get_type),
        KORVA_RAW_ICALL("KorvaEngine.GUILayoutUtility::Internal_GetReservationState", GUILayoutUtility_Internal_GetReservationState),
        KORVA_ICALL("KorvaEngine.Event::set_type", Event_set_type),
        KORVA_ICALL("KorvaEngine.Event::GetTypeForControl", Event_GetTypeForControl),
        KORVA_ICALL("KorvaEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", Event_SetMousePosition),
        KORVA_ICALL("KorvaEngine.Event::Internal_GetMousePosition", Event_GetMousePosition),
        KORVA_ICALL("KorvaEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", Event_SetMouseDelta),
        KORVA_ICALL("KorvaEngine.Event::Internal_GetMouseDelta", Event_GetMouseDelta),
        KORVA_ICALL("KorvaEngine.Event::get_button", Event_get_button),
        KORVA_ICALL("KorvaEngine.Event::set_button", Event_set_button),
        KORVA_ICALL("KorvaEngine.Event::get_modifiers", Event_get_modifiers),
        KORVA_ICALL("KorvaEngine.Event::set_modifiers", Event_set_modifiers),
        KORVA_ICALL("KorvaEngine.Event::get_pressure", Event_get_pressure),
        KORVA_ICALL("KorvaEngine.Event::set_pressure", Event_set_pressure),
        KORVA_ICALL("KorvaEngine.Event::get_clickCount", Event_get_clickCount),
        KORVA_ICALL("KorvaEngine.Event::set_clickCount", Event_set_clickCount),
        KORVA_ICALL("KorvaEngine.Event::get_character", Event_get_character),
        KORVA_ICALL("KorvaEngine.Event::set_character", Event_set_character),
        KORVA_ICALL("KorvaEngine.Event::get_keyCode", Event_get_keyCode),
        KORVA_ICALL("KorvaEngine.Event::set_keyCode", Event_set_keyCode),
        KORVA_ICALL("KorvaEngine.Event::get_commandName", Event_get_commandName),
        KORVA_ICALL("KorvaEngine.Event::set_commandName", Event_set_commandName),
        KORVA_ICALL("KorvaEngine.Event::Internal_SetNativeEvent", Event_Internal_SetNativeEvent),
        KORVA_ICALL("KorvaEngine.Event::Use", Event_Use),
        KORVA_ICALL("KorvaEngine.GUISettings::Internal_GetCursorFlashSpeed", GUISettings_Internal_GetCursorFlashSpeed),
    };
    // The array is local and ends with this function, so the registration must not hold on to
    // pointers into it.
    RegisterInternalCalls(entries);
}
