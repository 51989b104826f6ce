/*
 * Connects the engine's sensor and location calls to a table of hooks that the shell installs. The
 * four gyroscope vectors are pushed in through the PlatformSetGyro functions and read back from a
 * stored copy, while attitude, location and heading are fetched through a hook at each call. Every
 * hook is tested before use, so without a shell the calls do nothing or return a neutral value.
 * The state is plain globals without a lock, so access from several threads needs outside
 * ordering.
 */
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"

namespace
{
// What the shell's motion update last handed over.
struct GyroscopeValues
{
    Vector3f rotationRate{0, 0, 0};
    Vector3f rotationRateUnbiased{0, 0, 0};
    Vector3f gravity{0, 0, 0};
    Vector3f userAcceleration{0, 0, 0};
};

GyroscopeValues gGyroscope;
SensorHooks gHooks{};
// The player settings' default until the settings are read.
int gAccelerometerFrequency = 60;
}

void SetAccelerometerFrequency(int updatesPerSecond)
{
    // Stored as given, without a range check, for PlatformAccelerometerFrequency to return; no
    // hook is told about the change.
    gAccelerometerFrequency = updatesPerSecond;
}

int PlatformAccelerometerFrequency()
{
    return gAccelerometerFrequency;
}

void SetSensorHooks(const SensorHooks* hooks)
{
    // The table is copied, so the caller's struct may go away afterwards, but the functions it
    // points to must stay callable. Null brings back the empty table. Stored gyroscope values are
    // not touched.
    gHooks = hooks != nullptr ? *hooks : SensorHooks{};
}

void PlatformSetGyroRotationRate(float x, float y, float z)
{
    gGyroscope.rotationRate = Vector3f(x, y, z);
}

void PlatformSetGyroRotationRateUnbiased(float x, float y, float z)
{
    gGyroscope.rotationRateUnbiased = Vector3f(x, y, z);
}

void PlatformSetGyroUserAcceleration(float x, float y, float z)
{
    gGyroscope.userAcceleration = Vector3f(x, y, z);
}

void PlatformSetGyroGravity(float x, float y, float z)
{
    gGyroscope.gravity = Vector3f(x, y, z);
}

void StartMotionSensors()
{
    if (gHooks.startMotionSensors != nullptr)
        gHooks.startMotionSensors();
}

// Returns nothing itself: the vector getters below give what the PlatformSetGyro functions stored
// last. Without the hook those values simply stay as they are.
void ReadMotionSensors()
{
    if (gHooks.readMotionSensors != nullptr)
        gHooks.readMotionSensors();
}

Vector3f GetGyroRotationRate()
{
    return gGyroscope.rotationRate;
}

Vector3f GetGyroRotationRateUnbiased()
{
    return gGyroscope.rotationRateUnbiased;
}

Vector3f GetGyroGravity()
{
    return gGyroscope.gravity;
}

Vector3f GetGyroUserAcceleration()
{
    return gGyroscope.userAcceleration;
}

Quaternionf GetGyroAttitude()
{
    // The identity rotation, with the scalar part last.
    if (gHooks.getAttitude == nullptr)
        return Quaternionf(0, 0, 0, 1);
    // Starts as the identity, so a hook that writes nothing still yields a valid rotation. The
    // order is x, y, z, w.
    float attitude[4] = {0, 0, 0, 1};
    gHooks.getAttitude(attitude);
    return Quaternionf(attitude[0], attitude[1], attitude[2], attitude[3]);
}

void ResetGyroscopeValues()
{
    // Clears the four stored vectors. The attitude is not among them, since it comes from its hook
    // each time.
    gGyroscope = GyroscopeValues{};
}

bool IsGyroAvailable()
{
    // The null test has to stand first; the short circuit keeps the missing hook from being called
    // and gives false.
    return gHooks.gyroIsAvailable != nullptr && gHooks.gyroIsAvailable();
}

bool IsGyroEnabled()
{
    return gHooks.gyroIsEnabled != nullptr && gHooks.gyroIsEnabled();
}

void SetGyroEnabled(bool enabled)
{
    // Turning on uses the same hook as StartMotionSensors, while turning off has a hook of its
    // own. IsGyroEnabled asks a third one, so no flag is kept here.
    if (enabled)
        StartMotionSensors();
    else if (gHooks.stopGyroAndDeviceMotion != nullptr)
        gHooks.stopGyroAndDeviceMotion();
}

float GetGyroUpdateInterval()
{
    // 0 means that no interval is known, so a caller must not divide by it unchecked.
    return gHooks.getGyroUpdateInterval != nullptr ? gHooks.getGyroUpdateInterval() : 0.0f;
}

void SetGyroUpdateInterval(float seconds)
{
    if (gHooks.setGyroUpdateInterval != nullptr)
        gHooks.setGyroUpdateInterval(seconds);
}

bool GetCompensateSensors()
{
    return gHooks.getSensorCompensation != nullptr && gHooks.getSensorCompensation();
}

void SetCompensateSensors(bool compensate)
{
    if (gHooks.setSensorCompensation != nullptr)
        gHooks.setSensorCompensation(compensate);
}

bool IsLocationServiceEnabledByUser()
{
    return gHooks.locationServicesEnabled != nullptr && gHooks.locationServicesEnabled();
}

void SetLocationDesiredAccuracy(float metres)
{
    if (gHooks.setLocationAccuracy != nullptr)
        gHooks.setLocationAccuracy(metres);
}

void SetLocationDistanceFilter(float metres)
{
    if (gHooks.setLocationDistanceFilter != nullptr)
        gHooks.setLocationDistanceFilter(metres);
}

int StartLocationUpdates()
{
    // Without a start hook nothing is started and the present status is returned; with no status
    // hook either, that is kLocationServiceStopped. StopLocationUpdates falls back the same way.
    return gHooks.startLocationUpdates != nullptr ? gHooks.startLocationUpdates() : GetLocationServiceStatus();
}

int StopLocationUpdates()
{
    return gHooks.stopLocationUpdates != nullptr ? gHooks.stopLocationUpdates() : GetLocationServiceStatus();
}

int GetLocationServiceStatus()
{
    return gHooks.locationStatus != nullptr ? gHooks.locationStatus() : kLocationServiceStopped;
}

LocationInfo GetLastLocation()
{
    // Without a hook the result is a default-constructed record, not the last known place.
    return gHooks.lastLocation != nullptr ? gHooks.lastLocation() : LocationInfo{};
}

HeadingInfo GetLastHeading()
{
    return gHooks.lastHeading != nullptr ? gHooks.lastHeading() : HeadingInfo{};
}

bool IsCompassEnabled()
{
    return gHooks.headingIsRunning != nullptr && gHooks.headingIsRunning();
}

void SetCompassEnabled(bool enabled)
{
    // Without this hook the request is dropped; IsCompassEnabled reports what its own hook says,
    // not what was asked for here.
    if (gHooks.setHeadingEnabled != nullptr)
        gHooks.setHeadingEnabled(enabled);
}
