#pragma once
// Keeps the platform's view rotation in step with the engine's screen orientation: forced
// layouts into the engine's orientation, and the per-frame orientation step.
class ShellViewController;

// Lays the views out for an engine orientation (rendering finished first once the engine
// runs), with the keyboard's input views taken off around it; it becomes the current one.
void ApplyForcedOrientation(int orientation);
// The controller's interface orientation becomes the screen's, as a forced layout.
void ApplyOrientationOf(ShellViewController& controller);
// Every frame before the engine's: a changed allowed set under automatic rotation lets the
// platform rotate to the device; a pending orientation, else a fixed request that differs from
// the current orientation, is forced.
void OrientationStep();
