#pragma once
// Starts the engine the way the player does, with the real embedded runtime and the given
// assemblies in a temporary data folder's "Managed" (the engine assembly first), and the time
// and delayed-call managers that the player loop needs; the time moves only by RunHostFrame.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

struct HostAssembly
{
    std::string sourcePath;  // the built assembly
    std::string fileName;    // its name in "Managed"
};

// False (with the reason printed) when a step failed. The data folder is returned for clean-up.
// A built-in resources file (a data folder's "korva default resources"), when given, serves the
// built-in shaders, fonts and skin as the player's own does.
bool StartScriptingTestHost(const std::vector<HostAssembly>& assemblies, std::string& dataFolder,
                            const std::string& builtinResources = std::string());
// One pass of the player loop after `seconds` of real time; with `render` it includes the
// rendering step.
void RunHostFrame(double seconds, bool render = false);
// A static method of a class (global namespace) of one of the host's assemblies, by the
// assembly's file name; its result, null for none or when the class is missing.
MonoObject* CallHostStatic(const char* assembly, const char* className, const char* methodName, void** arguments = nullptr);
// The same, its result read as a managed string.
std::string CallHostStaticString(const char* assembly, const char* className, const char* methodName);
// Puts the time back where the host's start left it, so no test inherits another's fixed-step
// debt. The test environments call it before every test.
void ResetHostTime();
