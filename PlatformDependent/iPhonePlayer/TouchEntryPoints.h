#pragma once
// The shell's touch and accelerometer sources hand their events to the engine through these
// C functions (beside PlatformEntryPoints.h). Main thread for touches; any thread for samples.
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
// An accelerometer sample, already turned to the current orientation.
void PlatformPushAcceleration(float x, float y, float z, double timestamp);

#ifdef __cplusplus
}
#endif
