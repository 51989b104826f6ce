#include "Classes/MotionSensors.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Shell/MotionServices.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"

namespace
{
constexpr float kMinGyroUpdateInterval = 0.016666668f;
constexpr float kMaxGyroUpdateInterval = 1.0f;
constexpr float kKilometreAccuracy = 1000.0f;

struct Quaternion
{
    float x, y, z, w;
};

// The turn of each orientation the attitude is multiplied by; portrait keeps it.
const Quaternion kOrientationQuaternions[] = {
    {0, 0, 0, 1},                       // unused
    {0, 0, 0, 1},                       // 1 portrait
    {0, 0, 1, 0},                       // 2 upside down
    {0, 0, 0.70710677f, -0.70710677f},  // 3 landscape, home button right
    {0, 0, -0.70710677f, -0.70710677f}, // 4 landscape, home button left
};

// Hamilton product a x b.
Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return Quaternion{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

class LocationServiceDelegate : public ShellLocationManagerDelegate
{
public:
    void didUpdateLocation(const ShellLocation& location) override;
    void didUpdateHeading(const ShellHeading& heading) override;
    void didFail() override;
};

struct SensorState
{
    std::unique_ptr<ShellMotionManager> motionManager;
    bool compensation = true;
    float gyroUpdateInterval = 0.0f;
    bool gyroscopeSwitch = false;
    Quaternion attitude{0, 0, 0, 1};

    std::unique_ptr<LocationServiceDelegate> locationDelegate;
    std::unique_ptr<ShellLocationManager> locationManager;
    int locationStatus = kLocationServiceStopped;
    int headingStatus = kLocationServiceStopped;
    float desiredAccuracy = kKilometreAccuracy;
    float distanceFilter = 500.0f;
    LocationInfo lastLocation{};
    HeadingInfo lastHeading{};
};

SensorState& State()
{
    static SensorState state;
    return state;
}

void Compensate(float& x, float& y, float& z)
{
    if (State().compensation)
        CompensateForOrientation(GetCurrentOrientation(), x, y, z);
}

// (heading + 360 + offset) mod 360, the offset turning the device's north into the screen's.
float CompensateHeading(double heading)
{
    if (!State().compensation)
        return static_cast<float>(heading);
    double offset = 0.0;
    switch (GetCurrentOrientation())
    {
    case 2: offset = -180.0; break;
    case 3: offset = -270.0; break;
    case 4: offset = -90.0; break;
    default: break;
    }
    return static_cast<float>(std::fmod(heading + 360.0 + offset, 360.0));
}

void StartGyroAndDeviceMotion(SensorState& state)
{
    ShellMotionManager& manager = *state.motionManager;
    if (!state.gyroscopeSwitch)
        return;
    if (manager.isGyroAvailable())
    {
        manager.setGyroUpdateInterval(state.gyroUpdateInterval);
        manager.startGyroUpdates();
    }
    if (manager.isDeviceMotionAvailable())
        manager.startDeviceMotionUpdates();
}

void AccelerometerHandler(const ShellVector3& acceleration, double timestamp)
{
    float x = static_cast<float>(acceleration.x);
    float y = static_cast<float>(acceleration.y);
    float z = static_cast<float>(acceleration.z);
    Compensate(x, y, z);
    PlatformPushAcceleration(x, y, z, timestamp);
}

ShellLocationManager& LocationManager()
{
    SensorState& state = State();
    if (!state.locationManager)
    {
        state.locationDelegate = std::make_unique<LocationServiceDelegate>();
        state.locationManager = std::make_unique<ShellLocationManager>(state.locationDelegate.get());
    }
    return *state.locationManager;
}

void LocationServiceDelegate::didUpdateLocation(const ShellLocation& location)
{
    SensorState& state = State();
    state.locationStatus = kLocationServiceRunning;
    state.lastLocation = LocationInfo{location.timestamp,
                                      static_cast<float>(location.latitude),
                                      static_cast<float>(location.longitude),
                                      static_cast<float>(location.altitude),
                                      static_cast<float>(location.horizontalAccuracy),
                                      static_cast<float>(location.verticalAccuracy)};
}

void LocationServiceDelegate::didUpdateHeading(const ShellHeading& heading)
{
    SensorState& state = State();
    state.headingStatus = kLocationServiceRunning;
    float x = static_cast<float>(heading.x);
    float y = static_cast<float>(heading.y);
    float z = static_cast<float>(heading.z);
    Compensate(x, y, z);
    state.lastHeading = HeadingInfo{CompensateHeading(heading.magneticHeading), CompensateHeading(heading.trueHeading),
                                    x, y, static_cast<float>(heading.z), heading.timestamp};
}

void LocationServiceDelegate::didFail()
{
    State().locationStatus = kLocationServiceFailed;
    State().headingStatus = kLocationServiceFailed;
}

// The entry points the hooks give the engine (the engine's own functions of these names
// forward to them).
void StartMotionSensors()
{
    SensorState& state = State();
    if (state.motionManager)
    {
        StartGyroAndDeviceMotion(state);
        return;
    }
    state.motionManager = std::make_unique<ShellMotionManager>();
    StartGyroAndDeviceMotion(state);
    const int frequency = PlatformAccelerometerFrequency();
    if (state.motionManager->isAccelerometerAvailable() && frequency > 0)
        state.motionManager->startAccelerometerUpdates(1.0 / frequency, &AccelerometerHandler);
}

void StopGyroAndDeviceMotion()
{
    if (ShellMotionManager* manager = State().motionManager.get())
    {
        manager->stopGyroUpdates();
        manager->stopDeviceMotionUpdates();
    }
}

}

void StopMotionSensors()
{
    SensorState& state = State();
    if (!state.motionManager)
        return;
    state.motionManager->stopGyroUpdates();
    state.motionManager->stopDeviceMotionUpdates();
    state.motionManager->stopAccelerometerUpdates();
    state.motionManager.reset();
}

namespace
{
void ReadMotionSensors()
{
    SensorState& state = State();
    float rate[3] = {0, 0, 0};
    ShellVector3 reading{0, 0, 0};
    if (state.motionManager && state.motionManager->gyroData(reading))
    {
        rate[0] = static_cast<float>(reading.x);
        rate[1] = static_cast<float>(reading.y);
        rate[2] = static_cast<float>(reading.z);
        Compensate(rate[0], rate[1], rate[2]);
    }
    // The host has no device motion: its rates, user acceleration and gravity read zero and its
    // attitude the identity.
    Quaternion attitude{0, 0, 0, 1};
    const int orientation = GetCurrentOrientation();
    if (state.compensation && orientation >= 2 && orientation <= 4)
        attitude = Multiply(attitude, kOrientationQuaternions[orientation]);
    state.attitude = attitude;

    PlatformSetGyroRotationRate(rate[0], rate[1], rate[2]);
    PlatformSetGyroRotationRateUnbiased(0, 0, 0);
    PlatformSetGyroUserAcceleration(0, 0, 0);
    PlatformSetGyroGravity(0, 0, 0);
}

bool GyroIsAvailable()
{
    const ShellMotionManager* manager = State().motionManager.get();
    return manager != nullptr && manager->isGyroAvailable();
}

bool GyroIsEnabled()
{
    const ShellMotionManager* manager = State().motionManager.get();
    return manager != nullptr && manager->isGyroAvailable() && manager->isGyroActive();
}

void SetGyroUpdateInterval(float seconds)
{
    // NaN is taken as the shortest interval.
    const float clamped = std::clamp(std::isnan(seconds) ? kMinGyroUpdateInterval : seconds, kMinGyroUpdateInterval,
                                     kMaxGyroUpdateInterval);
    SensorState& state = State();
    if (!state.motionManager)
        return;
    state.gyroUpdateInterval = clamped;
    state.motionManager->setGyroUpdateInterval(clamped);
}

float GetGyroUpdateInterval()
{
    return State().gyroUpdateInterval;
}

void SetSensorCompensation(bool enabled)
{
    State().compensation = enabled;
}

bool GetSensorCompensation()
{
    return State().compensation;
}

void GetLastAttitude(float attitude[4])
{
    const Quaternion& q = State().attitude;
    attitude[0] = q.x;
    attitude[1] = q.y;
    attitude[2] = q.z;
    attitude[3] = q.w;
}

bool LocationServicesEnabled()
{
    return ShellLocationManager::locationServicesEnabled();
}

void SetLocationAccuracy(float metres)
{
    State().desiredAccuracy = metres;
}

void SetLocationDistanceFilter(float metres)
{
    State().distanceFilter = metres;
}

int StartLocationUpdates()
{
    SensorState& state = State();
    ShellLocationManager& manager = LocationManager();
    if (state.locationStatus == kLocationServiceRunning)
        return state.locationStatus;
    manager.setDesiredAccuracy(state.desiredAccuracy);
    manager.setDistanceFilter(state.distanceFilter);
    manager.startUpdatingLocation();
    state.locationStatus = kLocationServiceInitializing;
    return state.locationStatus;
}

int StopLocationUpdates()
{
    SensorState& state = State();
    // Before the first fix a stop does nothing: updates go on and the first fix makes it running.
    if (state.locationStatus != kLocationServiceRunning)
        return state.locationStatus;
    LocationManager().stopUpdatingLocation();
    state.locationStatus = kLocationServiceStopped;
    return state.locationStatus;
}

int LocationStatus()
{
    return State().locationStatus;
}

LocationInfo LastLocation()
{
    return State().lastLocation;
}

void SetHeadingEnabled(bool enabled)
{
    SensorState& state = State();
    ShellLocationManager& manager = LocationManager();
    if (enabled && state.headingStatus != kLocationServiceRunning && ShellLocationManager::headingAvailable())
    {
        manager.startUpdatingHeading();
        state.headingStatus = kLocationServiceInitializing;
    }
    else if (!enabled && state.headingStatus == kLocationServiceRunning)
    {
        manager.stopUpdatingHeading();
        state.headingStatus = kLocationServiceStopped;
    }
}

bool HeadingIsRunning()
{
    return State().headingStatus == kLocationServiceRunning;
}

HeadingInfo LastHeading()
{
    return State().lastHeading;
}
}

void SetGyroscopeSwitch(bool on)
{
    State().gyroscopeSwitch = on;
}

void InstallSensorHooks()
{
    static const SensorHooks hooks = {
        &StartMotionSensors,
        &StopGyroAndDeviceMotion,
        &ReadMotionSensors,
        &GyroIsAvailable,
        &GyroIsEnabled,
        &SetGyroUpdateInterval,
        &GetGyroUpdateInterval,
        &SetSensorCompensation,
        &GetSensorCompensation,
        &GetLastAttitude,
        &LocationServicesEnabled,
        &SetLocationAccuracy,
        &SetLocationDistanceFilter,
        &StartLocationUpdates,
        &StopLocationUpdates,
        &LocationStatus,
        &LastLocation,
        &SetHeadingEnabled,
        &HeadingIsRunning,
        &LastHeading,
    };
    SetSensorHooks(&hooks);
}

void ResetMotionSensors()
{
    StopMotionSensors();
    State() = SensorState{};
}
