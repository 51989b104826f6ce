#pragma once
// The engine's touch table and accelerometer samples. The shell hands every batch of touches
// to ReceiveTouches; once per frame, before the player loop, UpdateTouchSlots settles the
// frame's phases. Scripts read the visible slots.

#include <cstdint>

#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// The 32-byte record scripts see, word for word.
struct Touch
{
    int32_t fingerId;
    float position[2];       // screen pixels, origin bottom-left
    float deltaPosition[2];
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(Touch) == 32);

struct AccelerationEvent
{
    float x, y, z;
    float deltaTime;
};
static_assert(sizeof(AccelerationEvent) == 16);

// touches: one callback's touches; allTouches: identities of every touch of the same event.
void ReceiveTouches(const PlatformTouch* touches, int touchCount, const void* const* allTouches, int allCount);
// Once per frame before the player loop; runs the touch-to-mouse step at its end.
void UpdateTouchSlots();
void ResetTouches();
// Frees every slot, as though no finger were down; the frame counter, the emulated mouse and the
// acceleration samples stay (buttons a finger held go up at the next UpdateTouchSlots).
void ClearTouchSlots();
void ShutdownInput();
int CountVisibleTouches();
// The index-th visible slot in slot order; false when there are not that many.
bool CopyVisibleTouch(int index, Touch& touch);
int CountActiveTouches();
// The frame counter: 0 at load, 1 after ResetTouches.
uint32_t GetTouchFrame();

// Any thread.
void PushAccelerationEvent(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
int CountAccelerationEvents();
// False (event unchanged) when there is no such sample, also when the list was emptied since
// it was counted.
bool CopyAccelerationEvent(int index, AccelerationEvent& event);
void GetCurrentAcceleration(float& x, float& y, float& z);

// The device orientation (0 unknown ... 6 face down; the device is first told to generate
// orientation notifications) and the drawing view's multi-touch flag, through the shell's
// hooks (SetDeviceInputHooks); 0 / false without them.
int GetDeviceOrientation();
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
// Nothing to do on this platform.
inline void ResetInputAxes() {}
inline void InputResumeHook() {}
