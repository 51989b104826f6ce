#pragma once
// The GUI and image-filter tests: a built-in resource file with the shaders (and the default
// font) they draw with, written once per program, and the output of gui_reference.py.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

// The rendering runtime with a persistent manager (made before any object, as the player does).
void EnsureGUIRuntime();
// With a device: writes and installs the built-in file the first time; false when that failed.
bool EnsureGUIBuiltinResources();
// Output lines of gui_reference.py with the arguments; empty when it fails.
std::vector<std::string> RunGUIReference(const std::string& arguments);
// RGBA rows bottom first, as glReadPixels gives them.
std::vector<UInt8> ReadPixels(int width, int height);
