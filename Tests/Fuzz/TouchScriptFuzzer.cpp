// Arbitrary text as a touch script (--touches): parsed, then replayed frame by frame; what reaches
// the engine's entry points must be what the format allows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Shell/MotionServices.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/Utilities/EngineRuntime.h"

// The engine's side of the entry points: checks what the replay hands over.
extern "C" void PlatformReceiveTouches(const PlatformTouch* touches, int touchCount, const void* const* allTouches,
                                       int allCount)
{
    if (touchCount < 0 || allCount < 0 || (touchCount > 0 && touches == nullptr))
        std::abort();
    for (int i = 0; i < touchCount; ++i)
    {
        if (touches[i].phase < 0 || touches[i].phase > 4 || !std::isfinite(touches[i].locationX) ||
            !std::isfinite(touches[i].locationY) || touches[i].identity == nullptr)
            std::abort();
        // Every touch of the callback is one of the event's.
        if (std::find(allTouches, allTouches + allCount, touches[i].identity) == allTouches + allCount)
            std::abort();
    }
}

// The platform's sensor stand-ins: what the sensor lines deliver must be finite and in range.
bool IsFinite(const ShellVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class CheckingLocationDelegate : public ShellLocationManagerDelegate
{
public:
    void didUpdateLocation(const ShellLocation& location) override
    {
        if (!(std::fabs(location.latitude) <= 90.0) || !(std::fabs(location.longitude) <= 180.0) ||
            !std::isfinite(location.altitude) || !std::isfinite(location.horizontalAccuracy) ||
            !std::isfinite(location.verticalAccuracy))
            std::abort();
    }
    void didUpdateHeading(const ShellHeading& heading) override
    {
        if (!(heading.magneticHeading >= 0.0 && heading.magneticHeading < 360.0) ||
            !(heading.trueHeading >= 0.0 && heading.trueHeading < 360.0) || !IsFinite({heading.x, heading.y, heading.z}))
            std::abort();
    }
    void didFail() override {}
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    static CheckingLocationDelegate delegate;
    static ShellLocationManager location(&delegate);
    static ShellMotionManager motion;
    static const bool started = [] {
        motion.startAccelerometerUpdates(1.0 / 60, [](const ShellVector3& acceleration, double) {
            if (!IsFinite(acceleration))
                std::abort();
        });
        location.startUpdatingLocation();
        location.startUpdatingHeading();
        return true;
    }();
    (void)started;
    TouchScript script;
    script.Parse(std::string(reinterpret_cast<const char*>(data), size));
    int lastFrame = 0;
    for (const TouchScriptEvent& event : script.events())
        lastFrame = std::max(lastFrame, event.frame);
    // Far frames are replayed as one jump: the replay keys on the frame number, not on time.
    for (int frame = 0; frame <= lastFrame && frame < 64; ++frame)
        script.ReplayFrame(frame, 320, 480, frame / 60.0);
    if (lastFrame >= 64)
        script.ReplayFrame(lastFrame, 320, 480, lastFrame / 60.0);
    return 0;
}
