#pragma once
// The engine's side of the device sensors: the gyroscope readings the shell's motion update
// stores each frame, and the motion, location and heading services asked through the shell's
// hooks (SensorEntryPoints.h).
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The player settings' accelerometer frequency, which the shell's motion start reads
// (PlatformAccelerometerFrequency); 60 until set.
void SetAccelerometerFrequency(int updatesPerSecond);
// Engine start and every input step.
void StartMotionSensors();
void ReadMotionSensors();

// The readings of the last motion update; zero and the identity attitude before the first.
Vector3f GetGyroRotationRate();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGyroGravity();
Vector3f GetGyroUserAcceleration();
Quaternionf GetGyroAttitude();
// Back to zero readings (between runs).
void ResetGyroscopeValues();

bool IsGyroAvailable();
bool IsGyroEnabled();
// True starts the shell's motion updates, false stops the gyroscope and device motion.
void SetGyroEnabled(bool enabled);
float GetGyroUpdateInterval();
// Clamped by the shell to 1/60 s .. 1 s, and kept only while its motion manager exists.
void SetGyroUpdateInterval(float seconds);
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);
// The gyroscope the scripting API names by index: there is one.
inline int GetMainGyroIndex() { return 0; }

bool IsLocationServiceEnabledByUser();
void SetLocationDesiredAccuracy(float metres);
void SetLocationDistanceFilter(float metres);
// The status after the call.
int StartLocationUpdates();
int StopLocationUpdates();
int GetLocationServiceStatus();
LocationInfo GetLastLocation();
HeadingInfo GetLastHeading();
bool IsCompassEnabled();
void SetCompassEnabled(bool enabled);
