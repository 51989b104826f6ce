#pragma once
// The real embedded runtime with the engine assembly and the script-API probes loaded, a time
// manager that moves only when told, and a capture of what reaches the console.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

class GameObject;

// An active game object with a Transform and the probe script of that class.
GameObject* CreateProbeObject(const char* scriptClass);
// One pass of the player loop after `seconds` of real time.
void RunScriptApiFrame(double seconds);
// A static method of a probe class; the result object (null for none).
MonoObject* CallProbe(const char* className, const char* methodName, void** arguments = nullptr);
std::string CallProbeString(const char* className, const char* methodName);

// The lines of a probe's report, and the first line that starts with the prefix (empty for none).
std::vector<std::string> Lines(const std::string& text);
std::string Find(const std::vector<std::string>& lines, const std::string& prefix);

// Everything printed to the console while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::string Text() const;
};
