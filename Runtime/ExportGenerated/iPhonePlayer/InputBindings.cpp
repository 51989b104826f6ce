// Internal calls of KorvaEngine.Input, Touch, Gyroscope, LocationService and Compass over the
// touch table, the accelerometer samples, the input manager's key and axis state and the
// device's sensors.
#include <cstdint>
#include <cstdio>

#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Answers the scripting side's queries about keys, mouse, touches, motion, location and heading,
// and passes its settings on. Key and mouse queries turn their argument into a key code and meet
// in TestKey; axis, button and text queries ask the input manager, and the touch and sensor calls
// go to the platform's functions. The input manager may not exist: getters that read it then
// return false, zero or an empty string, and setters drop the value. The table at the end binds
// each function to its managed name, and RegisterInputInternalCalls registers it.
enum class KeySet
{
    kHeld,  // held, or went down this frame
    kDown,
    kUp,
};

// The common end of all key and mouse queries. It does no range check, so each caller must make
// sure that the key lies inside the key table.
bool TestKey(int key, KeySet set)
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return false;
    switch (set)
    {
    // Also true for a key that went down this frame, so a script that only asks for held keys does
    // not miss the first frame of a press.
    case KeySet::kHeld: return input->IsKeyHeldOrDown(key);
    case KeySet::kDown: return input->keysDown.Test(key);
    case KeySet::kUp: return input->keysUp.Test(key);
    }
    // Reached only for a value outside the enum; it gives every path a result.
    return false;
}

bool TestKeyCode(int key, KeySet set)
{
    // Code 0 stands for no key, so it is quietly false, while any other code outside the table is
    // an error.
    if (key == 0)
        return false;
    // The count itself is already out of range: the last valid code is kKeyCodeCount - 1.
    if (key < 0 || key >= kKeyCodeCount)
        RaiseKorvaException("Invalid KeyCode enum.");
    return TestKey(key, set);
}

bool TestKeyName(MonoString* name, KeySet set)
{
    // The refusal unwinds without destructors: the name it shows is copied off the heap first
    // (the exception's text is cut at that size anyway).
    char unknownName[kExceptionMessageBufferSize];
    // Stays 0 unless the name is known. It is declared outside the block because it is needed
    // after the string is gone.
    int key = 0;
    {
        // The block ends the string's life before the raise below, which would otherwise skip its
        // destructor and leak its memory.
        const std::string text = ManagedStringToUtf8(name);
        key = KeyNameToCode(text);
        // The copy is made only for a refused name, under the same condition that later reads it.
        // snprintf cuts an overlong name and still terminates it.
        if (key == 0)
            std::snprintf(unknownName, sizeof(unknownName), "%s", text.c_str());
    }
    if (key == 0)
        RaiseKorvaException("Input Key named: %s is unknown", unknownName);
    // No range check is needed here: the code comes from the engine's own name lookup, not from
    // the script.
    return TestKey(key, set);
}

// Mouse button n is key 323 + n. A button whose key would fall outside the key table reads
// nothing: it is answered false instead of indexing past the key sets.
bool TestMouseButton(int button, KeySet set)
{
    // The sum is made in 64 bits because the button is any int a script passes: 2147483647 + 323
    // would overflow 32 bits, but here it is merely too large and is refused below.
    const int64_t key = int64_t(kMouseButton0Key) + button;
    // Key 0 is left out as well, so button -323 reads false. Unlike a bad key code, a bad button
    // does not raise.
    if (key < 1 || key >= kKeyCodeCount)
        return false;
    return TestKey(int(key), set);
}

// This and the eight functions below differ only in how the key is named and which set is asked;
// the checks are in the three Test functions.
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
    // The name is converted only when there is a manager to ask. Without one the axis reads 0, its
    // rest position.
    return input != nullptr ? input->GetAxis(ManagedStringToUtf8(name)) : 0.0f;
}

float Input_CUSTOM_GetAxisRaw(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    // Same handling as GetAxis, but asks the manager for the raw value.
    return input != nullptr ? input->GetAxisRaw(ManagedStringToUtf8(name)) : 0.0f;
}

// Takes the name of a button set up in the input manager, not a key name, so it does not pass
// through TestKeyName.
mono_bool Input_CUSTOM_GetButton(MonoString* name)
{
    const InputManager* input = GetInputManagerIfExists();
    // The test for null comes first and short-circuits, so the manager is used only if it exists.
    // The other button and any-key queries follow the same pattern.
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
    // Without a manager the script gets an empty string object rather than null, so it can use the
    // result without a check.
    return CreateManagedStringFromStd(input != nullptr ? input->inputString : std::string());
}

Vector3f Input_Get_Custom_PropMousePosition()
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // The position has two parts; z is always 0 and only fills the vector that the managed
    // property returns.
    return Vector3f(input->mousePosition[0], input->mousePosition[1], 0.0f);
}

// A device without a mouse still has the one the touches emulate.
mono_bool Input_Get_Custom_PropMousePresent()
{
    return true;
}

int Input_Get_Custom_PropTouchCount()
{
    // The same count bounds the index in GetTouch, so a script can loop from 0 to this value minus
    // one.
    return CountVisibleTouches();
}

Touch Input_CUSTOM_GetTouch(int index)
{
    // Valid indices are 0 to count - 1; with no touches every index raises, 0 included.
    if (index < 0 || index >= CountVisibleTouches())
        RaiseKorvaException("Index out of bounds.");
    Touch touch{};
    // The copy reports its own failure. Its text differs from the one above, so a failed copy can
    // be told from a bad index.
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
    // mono_bool is an integer type, so any non-zero value is taken as true. The other setters here
    // do the same.
    SetMultiTouchEnabled(enabled != 0);
}

Vector3f Input_Get_Custom_PropAcceleration()
{
    // Zeroed first, because the call below fills the components by reference.
    Vector3f acceleration(0.0f, 0.0f, 0.0f);
    GetCurrentAcceleration(acceleration.x, acceleration.y, acceleration.z);
    return acceleration;
}

int Input_Get_Custom_PropAccelerationEventCount()
{
    // Only a snapshot: the list can change before the script fetches an event, so
    // GetAccelerationEvent may raise even for an index below this count.
    return CountAccelerationEvents();
}

AccelerationEvent Input_CUSTOM_GetAccelerationEvent(int index)
{
    // Cleared up front, so no field holds leftover stack data.
    AccelerationEvent event{};
    // The motion thread may empty the list between the count and this copy: the copy checks too.
    if (index < 0 || index >= CountAccelerationEvents() || !CopyAccelerationEvent(index, event))
        RaiseKorvaException("Index out of bounds.");
    return event;
}

int Input_Get_Custom_PropDeviceOrientation()
{
    // Passed to the script as a plain integer, so the platform's numbering has to agree with the
    // managed enum.
    return GetDeviceOrientation();
}

mono_bool Input_Get_Custom_PropCompensateSensors()
{
    return GetCompensateSensors();
}

void Input_Set_Custom_PropCompensateSensors(mono_bool compensate)
{
    SetCompensateSensors(compensate != 0);
}

mono_bool Input_Get_Custom_PropIsGyroAvailable()
{
    return IsGyroAvailable();
}

int Input_CUSTOM_mainGyroIndex_Internal()
{
    // The index a script gets here is handed back to the gyroscope calls below, which ignore it.
    return GetMainGyroIndex();
}

// The same lookup as above without const, which lets the setters change the manager's fields.
InputManager* InputIfExists()
{
    return GetInputManagerIfExists();
}

mono_bool Input_Get_Custom_PropSimulateMouseWithTouches()
{
    const InputManager* input = InputIfExists();
    return input != nullptr && input->simulateMouseWithTouches;
}

void Input_Set_Custom_PropSimulateMouseWithTouches(mono_bool simulate)
{
    // A value set while there is no manager is lost; it is not kept for later.
    if (InputManager* input = InputIfExists())
        input->simulateMouseWithTouches = simulate != 0;
}

void Input_CUSTOM_ResetInputAxes()
{
    ResetInputAxes();
}

MonoArray* Input_CUSTOM_GetJoystickNames()
{
    // Built from an empty list, so no joystick is ever reported here.
    return StringVectorToManagedArray({});
}

mono_bool Input_Get_Custom_PropEatKeyPressOnTextFieldFocus()
{
    const InputManager* input = InputIfExists();
    // Not a plain read of the field that the setter writes: the manager also takes into account
    // whether a modal GUI window is shown.
    return input != nullptr && input->GetEatKeyPressOnTextFieldFocus(IsGUIModalWindowShown());
}

void Input_Set_Custom_PropEatKeyPressOnTextFieldFocus(mono_bool eat)
{
    if (InputManager* input = InputIfExists())
        input->eatKeyPressOnTextFieldFocus = eat != 0;
}

int Input_Get_Custom_PropImeCompositionMode()
{
    const InputManager* input = InputIfExists();
    // Falls back to mode 0 when there is no manager.
    return input != nullptr ? input->imeCompositionMode : 0;
}

void Input_Set_Custom_PropImeCompositionMode(int mode)
{
    if (InputManager* input = InputIfExists())
        input->imeCompositionMode = mode;
}

MonoString* Input_Get_Custom_PropCompositionString()
{
    const InputManager* input = InputIfExists();
    // As with the input string, the fallback is an empty string object and not null.
    return CreateManagedStringFromStd(input != nullptr ? input->compositionString : std::string());
}

mono_bool Input_Get_Custom_PropImeIsSelected()
{
    const InputManager* input = InputIfExists();
    return input != nullptr && input->imeIsSelected;
}

void Input_CUSTOM_INTERNAL_get_compositionCursorPos(Vector2f* value)
{
    // The result goes out through the pointer, which is written in both cases, so the caller never
    // reads an unset position.
    const InputManager* input = InputIfExists();
    *value = input != nullptr ? Vector2f(input->compositionCursorPos[0], input->compositionCursorPos[1]) : Vector2f(0, 0);
}

void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2f* value)
{
    if (InputManager* input = InputIfExists())
    {
        // The manager keeps the position as two separate floats, so the vector is taken apart here
        // and put together again in the getter.
        input->compositionCursorPos[0] = value->x;
        input->compositionCursorPos[1] = value->y;
    }
}

MonoObject* Touch_CUSTOM_Internal_GetPtr(Object* object)
{
    // Goes from a native object back to the managed object that represents it, the opposite
    // direction to most conversions in these bindings.
    return GetManagedWrapper(object);
}

// The gyroscope's index comes first and is not used: there is one.
Vector3f Gyroscope_CUSTOM_rotationRate_Internal(int) { return GetGyroRotationRate(); }
// Kept apart from rotationRate: the two readings come from separate device functions.
Vector3f Gyroscope_CUSTOM_rotationRateUnbiased_Internal(int) { return GetGyroRotationRateUnbiased(); }
Vector3f Gyroscope_CUSTOM_gravity_Internal(int) { return GetGyroGravity(); }
Vector3f Gyroscope_CUSTOM_userAcceleration_Internal(int) { return GetGyroUserAcceleration(); }
Quaternionf Gyroscope_CUSTOM_attitude_Internal(int) { return GetGyroAttitude(); }
mono_bool Gyroscope_CUSTOM_getEnabled_Internal(int) { return IsGyroEnabled(); }
// The index is ignored here too, so enabling any gyroscope index switches the one there is.
void Gyroscope_CUSTOM_setEnabled_Internal(int, mono_bool enabled) { SetGyroEnabled(enabled != 0); }
float Gyroscope_CUSTOM_getUpdateInterval_Internal(int) { return GetGyroUpdateInterval(); }
// The interval is passed on in seconds, without a range check at this level.
void Gyroscope_CUSTOM_setUpdateInterval_Internal(int, float seconds) { SetGyroUpdateInterval(seconds); }

// The service object is unused in all LocationService calls: the state belongs to the device, so
// every instance sees the same service.
mono_bool LocationService_Get_Custom_PropIsEnabledByUser(MonoObject*)
{
    return IsLocationServiceEnabledByUser();
}

int LocationService_Get_Custom_PropStatus(MonoObject*)
{
    // A plain integer for the script; LastLocationOrNotice compares the same value with
    // kLocationServiceRunning.
    return GetLocationServiceStatus();
}

// The stored fix also while the service is not running, which the console is told.
LocationInfo LastLocationOrNotice()
{
    // Only a notice: the call goes on and returns the last fix, so a script that reads the
    // location after stopping the service still gets data.
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        ConsolePrintf("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying "
                      "last location.\n");
    return GetLastLocation();
}

LocationInfo LocationService_Get_Custom_PropLastData(MonoObject*)
{
    // Shares its helper with the older iPhoneInput property below, so both give the same fix and
    // the same notice.
    return LastLocationOrNotice();
}

// A static property, so it has no object parameter; that is why it cannot share the
// LocationService function directly.
LocationInfo iPhoneInput_Get_Custom_PropLastLocation()
{
    return LastLocationOrNotice();
}

void LocationService_CUSTOM_Start(MonoObject*, float desiredAccuracy, float updateDistance)
{
    // Accuracy and distance filter are set before the updates start, so the service begins with
    // the values the script asked for and not with those of an earlier start.
    SetLocationDesiredAccuracy(desiredAccuracy);
    SetLocationDistanceFilter(updateDistance);
    StartLocationUpdates();
}

void LocationService_CUSTOM_Stop(MonoObject*)
{
    StopLocationUpdates();
}

// Each compass property fetches the last heading anew, so two properties read one after the other
// may come from different samples.
float Compass_Get_Custom_PropMagneticHeading(MonoObject*) { return GetLastHeading().magneticHeading; }
float Compass_Get_Custom_PropTrueHeading(MonoObject*) { return GetLastHeading().trueHeading; }

Vector3f Compass_Get_Custom_PropRawVector(MonoObject*)
{
    // One copy supplies all three parts, so x, y and z belong to the same sample.
    const HeadingInfo heading = GetLastHeading();
    return Vector3f(heading.rawX, heading.rawY, heading.rawZ);
}

// Returned as a double, unlike the headings, because a float would lose the fine steps of a large
// time value.
double Compass_Get_Custom_PropTimestamp(MonoObject*) { return GetLastHeading().timestamp; }
mono_bool Compass_Get_Custom_PropEnabled(MonoObject*) { return IsCompassEnabled(); }
void Compass_Set_Custom_PropEnabled(MonoObject*, mono_bool enabled) { SetCompassEnabled(enabled != 0); }

// The managed names are written out in full, as they differ from the function names. Each must
// match its managed declaration exactly, and the function's signature must fit it, since the
// runtime finds these functions by name alone.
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
    KORVA_ICALL("KorvaEngine.Input::get_accelerationEventCount", Input_Get_Custom_PropAccelerationEventCount),
    KORVA_ICALL("KorvaEngine.Input::GetAccelerationEvent", Input_CUSTOM_GetAccelerationEvent),
    KORVA_ICALL("KorvaEngine.Input::get_deviceOrientation", Input_Get_Custom_PropDeviceOrientation),
    KORVA_ICALL("KorvaEngine.Input::get_compensateSensors", Input_Get_Custom_PropCompensateSensors),
    KORVA_ICALL("KorvaEngine.Input::set_compensateSensors", Input_Set_Custom_PropCompensateSensors),
    KORVA_ICALL("KorvaEngine.Input::get_isGyroAvailable", Input_Get_Custom_PropIsGyroAvailable),
    KORVA_ICALL("KorvaEngine.Input::mainGyroIndex_Internal", Input_CUSTOM_mainGyroIndex_Internal),
    KORVA_ICALL("KorvaEngine.Input::get_simulateMouseWithTouches", Input_Get_Custom_PropSimulateMouseWithTouches),
    KORVA_ICALL("KorvaEngine.Input::set_simulateMouseWithTouches", Input_Set_Custom_PropSimulateMouseWithTouches),
    KORVA_ICALL("KorvaEngine.Input::ResetInputAxes", Input_CUSTOM_ResetInputAxes),
    KORVA_ICALL("KorvaEngine.Input::GetJoystickNames", Input_CUSTOM_GetJoystickNames),
    KORVA_ICALL("KorvaEngine.Input::get_eatKeyPressOnTextFieldFocus", Input_Get_Custom_PropEatKeyPressOnTextFieldFocus),
    KORVA_ICALL("KorvaEngine.Input::set_eatKeyPressOnTextFieldFocus", Input_Set_Custom_PropEatKeyPressOnTextFieldFocus),
    KORVA_ICALL("KorvaEngine.Input::get_imeCompositionMode", Input_Get_Custom_PropImeCompositionMode),
    KORVA_ICALL("KorvaEngine.Input::set_imeCompositionMode", Input_Set_Custom_PropImeCompositionMode),
    KORVA_ICALL("KorvaEngine.Input::get_compositionString", Input_Get_Custom_PropCompositionString),
    KORVA_ICALL("KorvaEngine.Input::get_imeIsSelected", Input_Get_Custom_PropImeIsSelected),
    KORVA_ICALL("KorvaEngine.Input::INTERNAL_get_compositionCursorPos", Input_CUSTOM_INTERNAL_get_compositionCursorPos),
    KORVA_ICALL("KorvaEngine.Input::INTERNAL_set_compositionCursorPos", Input_CUSTOM_INTERNAL_set_compositionCursorPos),
    KORVA_ICALL("KorvaEngine.Touch::Internal_GetPtr", Touch_CUSTOM_Internal_GetPtr),
    // The older input class answers exactly as Input, with the same records.
    KORVA_ICALL("KorvaEngine.iPhoneInput::GetTouch", Input_CUSTOM_GetTouch),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_touchCount", Input_Get_Custom_PropTouchCount),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_multiTouchEnabled", Input_Get_Custom_PropMultiTouchEnabled),
    KORVA_ICALL("KorvaEngine.iPhoneInput::set_multiTouchEnabled", Input_Set_Custom_PropMultiTouchEnabled),
    KORVA_ICALL("KorvaEngine.iPhoneInput::GetAccelerationEvent", Input_CUSTOM_GetAccelerationEvent),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_accelerationEventCount", Input_Get_Custom_PropAccelerationEventCount),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_acceleration", Input_Get_Custom_PropAcceleration),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_orientation", Input_Get_Custom_PropDeviceOrientation),
    KORVA_ICALL("KorvaEngine.iPhoneInput::get_lastLocation", iPhoneInput_Get_Custom_PropLastLocation),
    KORVA_ICALL("KorvaEngine.Gyroscope::rotationRate_Internal", Gyroscope_CUSTOM_rotationRate_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::rotationRateUnbiased_Internal", Gyroscope_CUSTOM_rotationRateUnbiased_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::gravity_Internal", Gyroscope_CUSTOM_gravity_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::userAcceleration_Internal", Gyroscope_CUSTOM_userAcceleration_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::attitude_Internal", Gyroscope_CUSTOM_attitude_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::getEnabled_Internal", Gyroscope_CUSTOM_getEnabled_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::setEnabled_Internal", Gyroscope_CUSTOM_setEnabled_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::getUpdateInterval_Internal", Gyroscope_CUSTOM_getUpdateInterval_Internal),
    KORVA_ICALL("KorvaEngine.Gyroscope::setUpdateInterval_Internal", Gyroscope_CUSTOM_setUpdateInterval_Internal),
    KORVA_ICALL("KorvaEngine.LocationService::get_isEnabledByUser", LocationService_Get_Custom_PropIsEnabledByUser),
    KORVA_ICALL("KorvaEngine.LocationService::get_status", LocationService_Get_Custom_PropStatus),
    KORVA_ICALL("KorvaEngine.LocationService::get_lastData", LocationService_Get_Custom_PropLastData),
    KORVA_ICALL("KorvaEngine.LocationService::Start", LocationService_CUSTOM_Start),
    KORVA_ICALL("KorvaEngine.LocationService::Stop", LocationService_CUSTOM_Stop),
    KORVA_ICALL("KorvaEngine.Compass::get_magneticHeading", Compass_Get_Custom_PropMagneticHeading),
    KORVA_ICALL("KorvaEngine.Compass::get_trueHeading", Compass_Get_Custom_PropTrueHeading),
    KORVA_ICALL("KorvaEngine.Compass::get_rawVector", Compass_Get_Custom_PropRawVector),
    KORVA_ICALL("KorvaEngine.Compass::get_timestamp", Compass_Get_Custom_PropTimestamp),
    KORVA_ICALL("KorvaEngine.Compass::get_enabled", Compass_Get_Custom_PropEnabled),
    KORVA_ICALL("KorvaEngine.Compass::set_enabled", Compass_Set_Custom_PropEnabled),
};
}

void RegisterInputInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
