#pragma once
// The shell's touch and accelerometer sources, its rotation code and its device settings reach
// the engine through these C functions (beside PlatformEntryPoints.h). Main thread, except samples: any thread.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A touch as the shell reports it. identity is stable for one touch and compared by address.
struct PlatformTouch
{
    const void* identity;
    int32_t phase;                  // 0 began, 1 moved, 2 stationary, 3 ended, 4 canceled
    float locationX, locationY;     // in the view, points, origin top-left
    float previousX, previousY;
    float viewWidth, viewHeight;    // the view's bounds
    int32_t tapCount;
    double timestamp;               // seconds
};

// One callback's touches, and the identities of every touch of the same event.
void PlatformReceiveTouches(const struct PlatformTouch* touches, int touchCount, const void* const* allTouches,
                            int allCount);
// A keyboard key (a KeyCode value below the mouse buttons) pressed or released: the input
// manager's key state, and a KeyDown or KeyUp event for the immediate-mode GUI. Other codes and
// keys before the engine starts are dropped. The GUI's event carries the key's UTF-16 character
// (0 for none) and modifier bits.
void PlatformReceiveKey(int keyCode, bool down, int character, int modifiers);
// An accelerometer sample, already turned to the current orientation.
void PlatformPushAcceleration(float x, float y, float z, double timestamp);

// What the input side asks of the device and of the drawing view, installed by the shell
// before PlatformInitEngine. Null members answer 0 / false and do nothing.
struct DeviceInputHooks
{
    int (*getDeviceOrientation)(void);
    bool (*isGeneratingOrientationNotifications)(void);
    void (*beginGeneratingOrientationNotifications)(void);
    void (*endGeneratingOrientationNotifications)(void);
    bool (*isMultiTouchEnabled)(void);
    void (*setMultiTouchEnabled)(bool enabled);
};
void SetDeviceInputHooks(const struct DeviceInputHooks* hooks);

// The screen manager's orientation, for the shell's rotation code: the requested orientation
// (1 .. 4, 5 automatic rotation), whether an allowed-rotation bit (1, 2, 4, 8) is set, and the
// orientation the views were laid out for (0 .. 5, others ignored).
int GetRequestedScreenOrientation(void);
bool IsOrientationAllowed(unsigned orientationBit);
void PlatformSetScreenOrientation(int orientation);

// The device answers the host has no counterpart for, from the shell's settings; before
// PlatformInitEngine. Empty strings keep the host's answer.
void PlatformConfigureDeviceInfo(const char* hardwareModel, const char* preferredLanguage, float screenScale);
// The advertising support the shell's settings describe: its identifier (empty or null: none)
// and whether the user allows tracking; before PlatformInitEngine.
void PlatformConfigureAdvertising(const char* identifier, bool trackingEnabled);
// The screen's dots per inch, from the device model and the screen scale.
float PlatformScreenDPI(void);

#ifdef __cplusplus
}
#endif
