// Internal calls of KorvaEngine.Handheld, TouchScreenKeyboard and iPhone, of the older
// iPhoneSettings, iPhoneKeyboard and iPhoneUtils (iPhoneInput shares Input's, InputBindings.cpp), and
// the copy buffer of GUIUtility.
#include <cstdint>
#include <string>

#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/ActivityIndicatorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "PlatformDependent/iPhonePlayer/MoviePlayback.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// A managed TouchScreenKeyboard or iPhoneKeyboard: the native record's address first.
struct ManagedKeyboard
{
    MonoObject header;
    KeyboardOnScreen* record;
};

KeyboardOnScreen*& RecordField(MonoObject* self)
{
    return reinterpret_cast<ManagedKeyboard*>(self)->record;
}

// Null when the object has no record (destroyed or never made).
KeyboardOnScreen* Record(MonoObject* self)
{
    return self != nullptr ? RecordField(self) : nullptr;
}

void MakeKeyboard(MonoObject* self, uint32_t keyboardType, uint32_t autocorrection, uint32_t multiline, uint32_t secure,
                  uint32_t alert, MonoString* text, MonoString* placeholder)
{
    if (self == nullptr)
        RaiseNullReferenceException("The keyboard object is null.");
    // A refused allocation is reported by the memory manager and leaves the object without a record.
    RecordField(self) = NewObjectWithLabel<KeyboardOnScreen>(kMemUtility, ManagedStringToUtf8(text), int(keyboardType),
                                                             autocorrection != 0, multiline != 0, secure != 0,
                                                             alert != 0, ManagedStringToUtf8(placeholder));
}

struct TouchScreenKeyboardArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

struct iPhoneKeyboardArguments
{
    MonoString* text;
    MonoString* placeholder;
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    MonoObject* self, const TouchScreenKeyboardArguments* arguments, MonoString* text, MonoString* placeholder)
{
    MakeKeyboard(self, arguments->keyboardType, arguments->autocorrection, arguments->multiline, arguments->secure,
                 arguments->alert, text, placeholder);
}

void iPhoneKeyboard_CUSTOM_iPhoneKeyboard_InternalConstructorHelper(MonoObject* self, iPhoneKeyboardArguments arguments)
{
    MakeKeyboard(self, arguments.keyboardType, arguments.autocorrection, arguments.multiline, arguments.secure,
                 arguments.alert, arguments.text, arguments.placeholder);
}

// Frees the record once: the field is cleared, so the finalizer's second call does nothing.
void Keyboard_CUSTOM_Destroy(MonoObject* self)
{
    if (Record(self) != nullptr)
        DeleteObjectWithLabel(RecordField(self), kMemUtility);
}

MonoString* Keyboard_Get_Custom_PropText(MonoObject* self)
{
    const KeyboardOnScreen* record = Record(self);
    return CreateManagedStringFromStd(record != nullptr ? record->getText() : std::string());
}

void Keyboard_Set_Custom_PropText(MonoObject* self, MonoString* text)
{
    if (KeyboardOnScreen* record = Record(self))
        record->setText(ManagedStringToUtf8(text));
}

mono_bool Keyboard_Get_Custom_PropActive(MonoObject* self)
{
    const KeyboardOnScreen* record = Record(self);
    return record != nullptr && record->isActive();
}

void Keyboard_Set_Custom_PropActive(MonoObject* self, mono_bool active)
{
    if (KeyboardOnScreen* record = Record(self))
        record->setActive(active != 0);
}

mono_bool Keyboard_Get_Custom_PropDone(MonoObject* self)
{
    const KeyboardOnScreen* record = Record(self);
    return record != nullptr && record->isDone();
}

mono_bool Keyboard_Get_Custom_PropWasCanceled(MonoObject* self)
{
    const KeyboardOnScreen* record = Record(self);
    return record != nullptr && record->wasCanceled();
}

mono_bool Keyboard_Get_Custom_PropHideInput()
{
    return KeyboardOnScreen::isInputHidden();
}

void Keyboard_Set_Custom_PropHideInput(mono_bool hidden)
{
    KeyboardOnScreen::setInputHidden(hidden != 0);
}

Rectf Keyboard_Get_Custom_PropArea()
{
    const KeyboardArea area = KeyboardOnScreen::GetRect();
    return Rectf(area.x, area.y, area.width, area.height);
}

mono_bool Keyboard_Get_Custom_PropVisible()
{
    return KeyboardOnScreen::IsKeyboardVisible();
}

mono_bool PlayMovie(MonoString* path, const ColorRGBAf* color, int controlMode, int scalingMode)
{
    return PlayFullScreenMovie(ManagedStringToUtf8(path), MovieBackgroundColor(*color), controlMode, scalingMode);
}

mono_bool Handheld_CUSTOM_INTERNAL_CALL_PlayFullScreenMovie(MonoString* path, const ColorRGBAf* color, int controlMode,
                                                            int scalingMode)
{
    return PlayMovie(path, color, controlMode, scalingMode);
}

void iPhoneUtils_CUSTOM_INTERNAL_CALL_PlayMovie(MonoString* path, const ColorRGBAf* color, int controlMode, int scalingMode)
{
    PlayMovie(path, color, controlMode, scalingMode);
}

void Handheld_CUSTOM_Vibrate()
{
    Vibrate();
}

mono_bool Handheld_Get_Custom_PropUse32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings == nullptr || settings->use32BitDisplayBuffer;
}

void Handheld_Set_Custom_PropUse32BitDisplayBuffer(mono_bool use)
{
    if (PlayerSettings* settings = GetPlayerSettingsIfExists())
        settings->use32BitDisplayBuffer = use != 0;
}

void Handheld_CUSTOM_SetActivityIndicatorStyleImpl(int style)
{
    if (PlayerSettings* settings = GetPlayerSettingsIfExists())
        settings->iosShowActivityIndicatorOnLoading = style;
}

int Handheld_CUSTOM_GetActivityIndicatorStyle()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->iosShowActivityIndicatorOnLoading : -1;
}

void Handheld_CUSTOM_StartActivityIndicator()
{
    PlatformStartActivityIndicator(Handheld_CUSTOM_GetActivityIndicatorStyle());
}

void Handheld_CUSTOM_StopActivityIndicator()
{
    PlatformStopActivityIndicator();
}
// Shaders are not cached on this platform.
void Handheld_CUSTOM_ClearShaderCache() {}

int iPhone_Get_Custom_PropGeneration()
{
    return GetDeviceGeneration();
}

// The file system's answer is reported by the device services and not passed on.
void iPhone_CUSTOM_SetNoBackupFlag(MonoString* path)
{
    SetNoBackupFlag(ManagedStringToUtf8(path));
}

void iPhone_CUSTOM_ResetNoBackupFlag(MonoString* path)
{
    ResetNoBackupFlag(ManagedStringToUtf8(path));
}

// Null for an empty answer: the platform has no such identifier.
MonoString* StringOrNull(const std::string& text)
{
    return text.empty() ? nullptr : CreateManagedStringFromStd(text);
}

MonoString* iPhone_Get_Custom_PropVendorIdentifier()
{
    return StringOrNull(GetVendorIdentifier());
}

MonoString* iPhone_Get_Custom_PropAdvertisingIdentifier()
{
    return StringOrNull(GetAdvertisingIdentifier());
}

mono_bool iPhone_Get_Custom_PropAdvertisingTrackingEnabled()
{
    return IsAdvertisingTrackingEnabled();
}

int iPhoneSettings_Get_Custom_PropScreenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

// As Screen.orientation's setter: the request, which the shell applies.
void iPhoneSettings_Set_Custom_PropScreenOrientation(int orientation)
{
    GetScreenManager().SetRequestedOrientation(orientation);
}

mono_bool iPhoneSettings_Get_Custom_PropVerticalOrientation()
{
    return GetScreenManager().GetScreenOrientation() == 1;
}

// Portrait, or landscape left (3), not right.
void iPhoneSettings_Set_Custom_PropVerticalOrientation(mono_bool vertical)
{
    GetScreenManager().SetRequestedOrientation(vertical ? 1 : 3);
}

mono_bool iPhoneSettings_Get_Custom_PropScreenCanDarken()
{
    return GetScreenCanDarken();
}

void iPhoneSettings_Set_Custom_PropScreenCanDarken(mono_bool canDarken)
{
    SetScreenCanDarken(canDarken != 0);
}

MonoString* iPhoneSettings_Get_Custom_PropUniqueIdentifier() { return CreateManagedStringFromStd(GetDeviceUniqueIdentifier()); }
MonoString* iPhoneSettings_Get_Custom_PropName() { return CreateManagedStringFromStd(GetDeviceName()); }
MonoString* iPhoneSettings_Get_Custom_PropModel() { return CreateManagedStringFromStd(GetHardwareModel()); }
MonoString* iPhoneSettings_Get_Custom_PropSystemName() { return CreateManagedStringFromStd(GetSystemName()); }
MonoString* iPhoneSettings_Get_Custom_PropSystemVersion() { return CreateManagedStringFromStd(GetSystemVersion()); }
int iPhoneSettings_Get_Custom_PropInternetReachability() { return GetInternetReachability(); }
int iPhoneSettings_Get_Custom_PropLocationServiceStatus() { return GetLocationServiceStatus(); }
mono_bool iPhoneSettings_Get_Custom_PropLocationServiceEnabledByUser() { return IsLocationServiceEnabledByUser(); }

void iPhoneSettings_CUSTOM_StartLocationServiceUpdates(float desiredAccuracy, float updateDistance)
{
    SetLocationDesiredAccuracy(desiredAccuracy);
    SetLocationDistanceFilter(updateDistance);
    StartLocationUpdates();
}

void iPhoneSettings_CUSTOM_StopLocationServiceUpdates()
{
    StopLocationUpdates();
}

// The device's copy buffer, which scripts reach as GUIUtility's non-public systemCopyBuffer.
MonoString* GUIUtility_Get_Custom_PropSystemCopyBuffer() { return CreateManagedStringFromStd(GetCopyBuffer()); }
void GUIUtility_Set_Custom_PropSystemCopyBuffer(MonoString* value)
{
    SetCopyBuffer(value != nullptr ? ManagedStringToUtf8(value) : std::string());
}

#define KORVA_KEYBOARD_ICALLS(ManagedClass)                                                              \
    KORVA_ICALL("KorvaEngine." #ManagedClass "::Destroy", Keyboard_CUSTOM_Destroy),                       \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_text", Keyboard_Get_Custom_PropText),             \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::set_text", Keyboard_Set_Custom_PropText),             \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_hideInput", Keyboard_Get_Custom_PropHideInput),   \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::set_hideInput", Keyboard_Set_Custom_PropHideInput),   \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_active", Keyboard_Get_Custom_PropActive),         \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::set_active", Keyboard_Set_Custom_PropActive),         \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_done", Keyboard_Get_Custom_PropDone),             \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_area", Keyboard_Get_Custom_PropArea),             \
        KORVA_ICALL("KorvaEngine." #ManagedClass "::get_visible", Keyboard_Get_Custom_PropVisible)

const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie", Handheld_CUSTOM_INTERNAL_CALL_PlayFullScreenMovie),
    KORVA_ICALL("KorvaEngine.Handheld::Vibrate", Handheld_CUSTOM_Vibrate),
    KORVA_ICALL("KorvaEngine.GUIUtility::get_systemCopyBuffer", GUIUtility_Get_Custom_PropSystemCopyBuffer),
    KORVA_ICALL("KorvaEngine.GUIUtility::set_systemCopyBuffer", GUIUtility_Set_Custom_PropSystemCopyBuffer),
    KORVA_ICALL("KorvaEngine.Handheld::get_use32BitDisplayBuffer", Handheld_Get_Custom_PropUse32BitDisplayBuffer),
    KORVA_ICALL("KorvaEngine.Handheld::set_use32BitDisplayBuffer", Handheld_Set_Custom_PropUse32BitDisplayBuffer),
    KORVA_ICALL("KorvaEngine.Handheld::SetActivityIndicatorStyleImpl", Handheld_CUSTOM_SetActivityIndicatorStyleImpl),
    KORVA_ICALL("KorvaEngine.Handheld::GetActivityIndicatorStyle", Handheld_CUSTOM_GetActivityIndicatorStyle),
    KORVA_ICALL("KorvaEngine.Handheld::StartActivityIndicator", Handheld_CUSTOM_StartActivityIndicator),
    KORVA_ICALL("KorvaEngine.Handheld::StopActivityIndicator", Handheld_CUSTOM_StopActivityIndicator),
    KORVA_ICALL("KorvaEngine.Handheld::ClearShaderCache", Handheld_CUSTOM_ClearShaderCache),
    KORVA_ICALL("KorvaEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper),
    KORVA_KEYBOARD_ICALLS(TouchScreenKeyboard),
    KORVA_ICALL("KorvaEngine.TouchScreenKeyboard::get_wasCanceled", Keyboard_Get_Custom_PropWasCanceled),
    KORVA_ICALL("KorvaEngine.iPhoneKeyboard::iPhoneKeyboard_InternalConstructorHelper",
                iPhoneKeyboard_CUSTOM_iPhoneKeyboard_InternalConstructorHelper),
    KORVA_KEYBOARD_ICALLS(iPhoneKeyboard),
    KORVA_ICALL("KorvaEngine.iPhone::get_generation", iPhone_Get_Custom_PropGeneration),
    KORVA_ICALL("KorvaEngine.iPhone::SetNoBackupFlag", iPhone_CUSTOM_SetNoBackupFlag),
    KORVA_ICALL("KorvaEngine.iPhone::ResetNoBackupFlag", iPhone_CUSTOM_ResetNoBackupFlag),
    KORVA_ICALL("KorvaEngine.iPhone::get_vendorIdentifier", iPhone_Get_Custom_PropVendorIdentifier),
    KORVA_ICALL("KorvaEngine.iPhone::get_advertisingIdentifier", iPhone_Get_Custom_PropAdvertisingIdentifier),
    KORVA_ICALL("KorvaEngine.iPhone::get_advertisingTrackingEnabled", iPhone_Get_Custom_PropAdvertisingTrackingEnabled),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_screenOrientation", iPhoneSettings_Get_Custom_PropScreenOrientation),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::set_screenOrientation", iPhoneSettings_Set_Custom_PropScreenOrientation),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_verticalOrientation", iPhoneSettings_Get_Custom_PropVerticalOrientation),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::set_verticalOrientation", iPhoneSettings_Set_Custom_PropVerticalOrientation),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_screenCanDarken", iPhoneSettings_Get_Custom_PropScreenCanDarken),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::set_screenCanDarken", iPhoneSettings_Set_Custom_PropScreenCanDarken),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_uniqueIdentifier", iPhoneSettings_Get_Custom_PropUniqueIdentifier),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_name", iPhoneSettings_Get_Custom_PropName),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_model", iPhoneSettings_Get_Custom_PropModel),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_systemName", iPhoneSettings_Get_Custom_PropSystemName),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_systemVersion", iPhoneSettings_Get_Custom_PropSystemVersion),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_internetReachability", iPhoneSettings_Get_Custom_PropInternetReachability),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_generation", iPhone_Get_Custom_PropGeneration),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_locationServiceStatus", iPhoneSettings_Get_Custom_PropLocationServiceStatus),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::get_locationServiceEnabledByUser",
                iPhoneSettings_Get_Custom_PropLocationServiceEnabledByUser),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::StartLocationServiceUpdates", iPhoneSettings_CUSTOM_StartLocationServiceUpdates),
    KORVA_ICALL("KorvaEngine.iPhoneSettings::StopLocationServiceUpdates", iPhoneSettings_CUSTOM_StopLocationServiceUpdates),
    KORVA_ICALL("KorvaEngine.iPhoneUtils::INTERNAL_CALL_PlayMovie", iPhoneUtils_CUSTOM_INTERNAL_CALL_PlayMovie),
    KORVA_ICALL("KorvaEngine.iPhoneUtils::INTERNAL_CALL_PlayMovieURL", iPhoneUtils_CUSTOM_INTERNAL_CALL_PlayMovie),
    KORVA_ICALL("KorvaEngine.iPhoneUtils::Vibrate", Handheld_CUSTOM_Vibrate),
};

#undef KORVA_KEYBOARD_ICALLS
}

void RegisterDeviceInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
