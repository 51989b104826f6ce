/*
 * Carries the shell's touches, keys, accelerometer samples and device settings into the engine,
 * and answers its questions about orientation and dots per inch. Most functions forward directly
 * after checking or replacing null pointers. The key path does more: it updates the input manager
 * first and then queues an event for the GUI.
 */
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"

extern "C" void PlatformReceiveTouches(const PlatformTouch* touches, int touchCount, const void* const* allTouches,
                                       int allCount)
{
    // A null array is accepted when its count is 0. Otherwise one bad argument drops the whole
    // callback, so no part of it reaches the touch slots.
    if (touchCount < 0 || allCount < 0 || (touchCount > 0 && touches == nullptr) || (allCount > 0 && allTouches == nullptr))
        return;
    ReceiveTouches(touches, touchCount, allTouches, allCount);
}

extern "C" void PlatformReceiveKey(int keyCode, bool down, int character, int modifiers)
{
    InputManager* input = GetInputManagerIfExists();
    // Codes from the mouse buttons up are refused because the touch emulation drives those button
    // keys itself.
    if (input == nullptr || keyCode <= 0 || keyCode >= kMouseButton0Key)
        return;
    // Set before the GUI is looked up, so the key state is right even when no GUI manager exists.
    input->SetKeyState(keyCode, down);
    GUIManager* gui = GetGUIManagerIfExists();
    if (gui == nullptr)
        return;
    // The pointer stays where the last event left it.
    EventRecord event;
    event.type = down ? kGUIKeyDown : kGUIKeyUp;
    event.mousePosition = gui->GetLastEvent().mousePosition;
    event.keyCode = UInt16(keyCode);
    event.character = UInt16(character);
    event.modifiers = modifiers;
    gui->QueueEvent(event);
}

extern "C" void PlatformPushAcceleration(float x, float y, float z, double timestamp)
{
    PushAccelerationEvent(x, y, z, timestamp);
}

extern "C" void PlatformConfigureDeviceInfo(const char* hardwareModel, const char* preferredLanguage, float screenScale)
{
    ConfigureDeviceInfo(hardwareModel ? hardwareModel : "", preferredLanguage ? preferredLanguage : "", screenScale);
}

extern "C" void PlatformConfigureAdvertising(const char* identifier, bool trackingEnabled)
{
    ConfigureAdvertising(identifier ? identifier : "", trackingEnabled);
}

extern "C" float PlatformScreenDPI(void)
{
    return ComputeScreenDPI();
}

extern "C" int GetRequestedScreenOrientation(void)
{
    return GetScreenManager().GetRequestedOrientation();
}

extern "C" bool IsOrientationAllowed(unsigned orientationBit)
{
    // The test is a mask: asking for 12 (4 and 8 together) answers true when either bit is
    // allowed.
    return GetScreenManager().IsOrientationAllowed(orientationBit);
}

extern "C" void PlatformSetScreenOrientation(int orientation)
{
    // A new value resizes the surface within this call, without waiting for the next screen
    // update.
    GetScreenManager().SetScreenOrientation(orientation);
}
