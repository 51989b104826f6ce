#pragma once
// The shell's motion sensors and location service (Classes/MotionSensors) as the engine reaches
// them. The shell installs its functions with SetSensorHooks before PlatformInitEngine; without
// them the engine answers as a device without sensors: no gyroscope, nothing running, zero
// readings. Main thread.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The last location fix (32 bytes here: the double comes first and the record is padded to 8).
struct LocationInfo
{
    double timestamp;  // seconds since 1970-01-01
    float latitude, longitude, altitude;
    float horizontalAccuracy, verticalAccuracy;
};

struct HeadingInfo
{
    float magneticHeading, trueHeading;  // degrees
    float rawX, rawY, rawZ;              // microtesla
    double timestamp;                    // seconds since 1970-01-01
};

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

struct SensorHooks
{
    void (*startMotionSensors)(void);
    void (*stopGyroAndDeviceMotion)(void);
    // Once per frame: the gyroscope readings come back through PlatformSetGyro*.
    void (*readMotionSensors)(void);
    bool (*gyroIsAvailable)(void);
    bool (*gyroIsEnabled)(void);
    void (*setGyroUpdateInterval)(float seconds);
    float (*getGyroUpdateInterval)(void);
    void (*setSensorCompensation)(bool enabled);
    bool (*getSensorCompensation)(void);
    // x, y, z, w of the attitude the last ReadMotionSensors kept.
    void (*getAttitude)(float attitude[4]);
    bool (*locationServicesEnabled)(void);
    void (*setLocationAccuracy)(float metres);
    void (*setLocationDistanceFilter)(float metres);
    int (*startLocationUpdates)(void);
    int (*stopLocationUpdates)(void);
    int (*locationStatus)(void);
    struct LocationInfo (*lastLocation)(void);
    void (*setHeadingEnabled)(bool enabled);
    bool (*headingIsRunning)(void);
    struct HeadingInfo (*lastHeading)(void);
};
void SetSensorHooks(const struct SensorHooks* hooks);

// Implemented by the engine, called by the shell's ReadMotionSensors every frame.
void PlatformSetGyroRotationRate(float x, float y, float z);
void PlatformSetGyroRotationRateUnbiased(float x, float y, float z);
void PlatformSetGyroUserAcceleration(float x, float y, float z);
void PlatformSetGyroGravity(float x, float y, float z);
// The player settings' accelerometer frequency in updates per second; 0: no accelerometer.
int PlatformAccelerometerFrequency(void);

#ifdef __cplusplus
}
#endif
