#pragma once
// Engine orientations (1 portrait, 2 upside down, 3 landscape home right, 4 landscape home left,
// 5 automatic rotation as a request) and the platform's interface orientations (1 .. 4), the
// shell's orientation state, the turning of motion readings into the screen's frame for the
// current orientation, and the platform's side of rotation: the device's physical orientation
// and the status bar.
#include "Platform/Shell/View.h"

// The engine's request for automatic rotation.
inline constexpr int kAutorotationOrientation = 5;

// Out-of-range values convert to portrait in both directions.
int EngineToPlatformOrientation(int engineOrientation);
int PlatformToEngineOrientation(int platformOrientation, unsigned* allowedRotationBit = nullptr);
// The screen manager's allowed-rotation bit (1, 2, 4, 8) and the platform mask (2, 4, 8, 16).
unsigned AllowedRotationBit(int engineOrientation);
unsigned PlatformOrientationMask(int engineOrientation);
// The platform mask of a set of allowed-rotation bits.
unsigned PlatformMaskFromAllowedBits(unsigned allowedBits);
// Radians the root view turns by: 0, pi, pi/2, -pi/2.
float RootViewRotation(int engineOrientation);

// The main screen's bounds, width and height exchanged for 3 and 4.
ShellRect BoundsForOrientation(int engineOrientation);

// Where the views were last laid out for (read by the motion sensors).
int GetCurrentOrientation();
void SetCurrentOrientation(int engineOrientation);
// An orientation the movie view controller reported, for the next orientation step; 0: none.
int GetPendingOrientation();
void SetPendingOrientation(int engineOrientation);
// Whether the engine changed its allowed rotations (MarkAutorotationChanged) since the last
// call; clears the flag.
bool TakeAutorotationChanged();

// A sensor vector turned into the screen's frame: 2 -> (-x, -y, z), 3 -> (-y, x, z),
// 4 -> (y, -x, z), otherwise unchanged.
void CompensateForOrientation(int engineOrientation, float& x, float& y, float& z);

// The platform: the device's physical orientation (platform orientation 1 .. 4, 0 unknown).
// Turning the device makes the platform try to rotate the key window's root view controller.
void ShellSetDeviceOrientation(int platformOrientation);
// When the root controller should autorotate and supports the device's orientation: its
// will-rotate answer, the root view turned and resized, the status bar, its did-rotate answer.
void ShellAttemptRotationToDeviceOrientation();
// The status bar's orientation is also the key window's root view controller's interface
// orientation.
int ShellStatusBarOrientation();
void ShellSetStatusBarOrientation(int platformOrientation);
// The device reports its orientation only while it generates orientation notifications
// (begun and ended by the engine); otherwise it reads 0, unknown.
void ShellBeginGeneratingDeviceOrientationNotifications();
void ShellEndGeneratingDeviceOrientationNotifications();
bool ShellIsGeneratingDeviceOrientationNotifications();
int ShellGetDeviceOrientation();
// Back to portrait everywhere, no pending orientation and no change marked (between runs).
void ResetShellOrientation();
