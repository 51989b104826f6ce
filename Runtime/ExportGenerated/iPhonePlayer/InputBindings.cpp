// Internal calls of KorvaEngine.Input over the touch table, the accelerometer samples and the
// input manager's key and axis state.
#include <cstdint>

#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
enum class KeySet
{
    kHeld,  // held, or went down this frame
    kDown,
    kUp,
};

bool TestKey(int key, KeySet set)
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return false;
    switch (set)
    {
    case KeySet::kHeld: return input->IsKeyHeldOrDown(key);
    case KeySet::kDown: return input->keysDown.Test(key);
    case KeySet::kUp: return input->keysUp.Test(key);
    }
    return false;
}

bool TestKeyCode(int key, KeySet set)
{
    if (key == 0)
        return false;
    if (key < 0 || key >= kKeyCodeCount)
        RaiseKorvaException("Invalid KeyCode enum.");
    return TestKey(key, set);
}

bool TestKeyName(MonoString* name, KeySet set)
{
    const std::string text = ManagedStringToUtf8(name);
    const int key = KeyNameToCode(text);
    if (key == 0)
        RaiseKorvaException("Input Key named: %s is unknown", text.c_str());
    return TestKey(key, set);
}

// Mouse button n is key 323 + n. A button whose key would fall outside the key table reads
// nothing: it is answered false instead of indexing past the key sets.
bool TestMouseButton(int button, KeySet set)
{
    const int64_t key = int64_t(kMouseButton0Key) + button;
    if (key < 1 || key >= kKeyCodeCount)
        return false;
    return TestKey(int(key), set);
}

mono_bool Input_CUSTOM_GetKeyInt(int key) { return TestKeyCode(key, KeySet::kHeld); }
mono_bool Input_CUSTOM_GetKeyDownInt(int key) { return TestKeyCode(key, KeySet::kDown); }
mono_bool Input_CUSTOM_GetKeyUpInt(int key) { return TestKeyCode(key, KeySet::kUp); }
mono_bool Input_CUSTOM_GetKeyString(MonoString* name) { return TestKeyName(name, KeySet::kHeld); }
mono_bool Input_CUSTOM_GetKeyDownString(MonoString* name) { return TestKeyName(name, KeySet::kDown); }
mono_bool Input_CUSTOM_GetKeyUpString(MonoString* name) { return TestKeyName(name, KeySet::kUp); }
mono_bool Input_CUSTOM_GetMouseButton(int button) { return TestMouseButton(button, KeySet::kHeld); }
mono_bool Input_CUSTOM_GetMouseButtonDown(int button) { return TestMouseButton(button, KeySet::kDown); }
mono_bool Input_CUSTOM_GetMouseButtonUp(int button) { return TestMouseButton(button, KeySet::kUp); }

float Input_CUSTOM_GetAxis(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr ? input->GetAxis(ManagedStringToUtf8(name)) : 0.0f;
}

float Input_CUSTOM_GetAxisRaw(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr ? input->GetAxisRaw(ManagedStringToUtf8(name)) : 0.0f;
}

mono_bool Input_CUSTOM_GetButton(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->GetButton(ManagedStringToUtf8(name));
}

mono_bool Input_CUSTOM_GetButtonDown(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->GetButtonDown(ManagedStringToUtf8(name));
}

mono_bool Input_CUSTOM_GetButtonUp(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->GetButtonUp(ManagedStringToUtf8(name));
}

mono_bool Input_Get_Custom_PropAnyKey()
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->IsAnyKeyHeld();
}

mono_bool Input_Get_Custom_PropAnyKeyDown()
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->IsAnyKeyDown();
}

MonoString* Input_Get_Custom_PropInputString()
{
    const InputManager* input = GetInputManagerIfExists();
    return CreateManagedStringFromStd(input != nullptr ? input->inputString : std::string());
}

Vector3f Input_Get_Custom_PropMousePosition()
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(input->mousePosition[0], input->mousePosition[1], 0.0f);
}

// A device without a mouse still has the one the touches emulate.
mono_bool Input_Get_Custom_PropMousePresent()
{
    return true;
}

int Input_Get_Custom_PropTouchCount()
{
    return CountVisibleTouches();
}

Touch Input_CUSTOM_GetTouch(int index)
{
    if (index < 0 || index >= CountVisibleTouches())
        RaiseKorvaException("Index out of bounds.");
    Touch touch{};
    if (!CopyVisibleTouch(index, touch))
        RaiseKorvaException("Internal error.");
    return touch;
}

mono_bool Input_Get_Custom_PropMultiTouchEnabled()
{
    return IsMultiTouchEnabled();
}

void Input_Set_Custom_PropMultiTouchEnabled(mono_bool enabled)
{
    SetMultiTouchEnabled(enabled != 0);
}

Vector3f Input_Get_Custom_PropAcceleration()
{
    Vector3f acceleration(0.0f, 0.0f, 0.0f);
    GetCurrentAcceleration(acceleration.x, acceleration.y, acceleration.z);
    return acceleration;
}

const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Input::GetKeyInt", Input_CUSTOM_GetKeyInt),
    KORVA_ICALL("KorvaEngine.Input::GetKeyDownInt", Input_CUSTOM_GetKeyDownInt),
    KORVA_ICALL("KorvaEngine.Input::GetKeyUpInt", Input_CUSTOM_GetKeyUpInt),
    KORVA_ICALL("KorvaEngine.Input::GetKeyString", Input_CUSTOM_GetKeyString),
    KORVA_ICALL("KorvaEngine.Input::GetKeyDownString", Input_CUSTOM_GetKeyDownString),
    KORVA_ICALL("KorvaEngine.Input::GetKeyUpString", Input_CUSTOM_GetKeyUpString),
    KORVA_ICALL("KorvaEngine.Input::GetAxis", Input_CUSTOM_GetAxis),
    KORVA_ICALL("KorvaEngine.Input::GetAxisRaw", Input_CUSTOM_GetAxisRaw),
    KORVA_ICALL("KorvaEngine.Input::GetButton", Input_CUSTOM_GetButton),
    KORVA_ICALL("KorvaEngine.Input::GetButtonDown", Input_CUSTOM_GetButtonDown),
    KORVA_ICALL("KorvaEngine.Input::GetButtonUp", Input_CUSTOM_GetButtonUp),
    KORVA_ICALL("KorvaEngine.Input::GetMouseButton", Input_CUSTOM_GetMouseButton),
    KORVA_ICALL("KorvaEngine.Input::GetMouseButtonDown", Input_CUSTOM_GetMouseButtonDown),
    KORVA_ICALL("KorvaEngine.Input::GetMouseButtonUp", Input_CUSTOM_GetMouseButtonUp),
    KORVA_ICALL("KorvaEngine.Input::get_mousePosition", Input_Get_Custom_PropMousePosition),
    KORVA_ICALL("KorvaEngine.Input::get_mousePresent", Input_Get_Custom_PropMousePresent),
    KORVA_ICALL("KorvaEngine.Input::get_anyKey", Input_Get_Custom_PropAnyKey),
    KORVA_ICALL("KorvaEngine.Input::get_anyKeyDown", Input_Get_Custom_PropAnyKeyDown),
    KORVA_ICALL("KorvaEngine.Input::get_inputString", Input_Get_Custom_PropInputString),
    KORVA_ICALL("KorvaEngine.Input::get_touchCount", Input_Get_Custom_PropTouchCount),
    KORVA_ICALL("KorvaEngine.Input::GetTouch", Input_CUSTOM_GetTouch),
    KORVA_ICALL("KorvaEngine.Input::get_multiTouchEnabled", Input_Get_Custom_PropMultiTouchEnabled),
    KORVA_ICALL("KorvaEngine.Input::set_multiTouchEnabled", Input_Set_Custom_PropMultiTouchEnabled),
    KORVA_ICALL("KorvaEngine.Input::get_acceleration", Input_Get_Custom_PropAcceleration),
};
}

void RegisterInputInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
