#pragma once
// Engine orientations (1 portrait, 2 upside down, 3 landscape home right, 4 landscape home left,
// 5 automatic rotation as a request) and the platform's interface orientations (1 .. 4), and
// the turning of motion readings into the screen's frame for the current orientation.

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

// Where the views were last laid out for (read by the motion sensors).
int GetCurrentOrientation();
void SetCurrentOrientation(int engineOrientation);

// A sensor vector turned into the screen's frame: 2 -> (-x, -y, z), 3 -> (-y, x, z),
// 4 -> (y, -x, z), otherwise unchanged.
void CompensateForOrientation(int engineOrientation, float& x, float& y, float& z);
