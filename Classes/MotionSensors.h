#pragma once
// The shell's side of the device sensors: it starts and stops the platform's motion and location
// services, turns their readings into the screen's frame for the current orientation while
// sensor compensation is on, and hands them to the engine (accelerometer samples as they come,
// the gyroscope once per frame, the last location and heading when asked). The engine reaches
// these through the hooks InstallSensorHooks gives it (SensorEntryPoints.h). Main thread,
// except the accelerometer handler.
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"

// Releases the motion manager (the application controller's end).
void StopMotionSensors();
// The gyroscope switch of the program entry: false in this player, so the gyroscope and device
// motion never start. Settable for tests of the gyroscope path.
void SetGyroscopeSwitch(bool on);

// Gives the engine the shell's sensor entry points (before PlatformInitEngine).
void InstallSensorHooks();
// Everything back to the start state: managers released, statuses stopped, readings zero,
// compensation on (between runs).
void ResetMotionSensors();
