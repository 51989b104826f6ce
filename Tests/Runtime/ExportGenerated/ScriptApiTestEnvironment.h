#pragma once
// The real embedded runtime with the engine assembly and the script-API probes loaded, a time
// manager that moves only when told, and a capture of what reaches the console.
#include <gtest/gtest.h>

#include <initializer_list>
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

// A float property set through a probe's SetFloat, the value it then holds, and the error it
// logs (null: none).
struct FloatSetterCase
{
    const char* property;
    float value;
    float stored;
    const char* message;
};

// A fixture over one probe whose Clear destroys what it made: cleared before each test (then one
// frame runs, so that what was destroyed is gone) and after it.
class ProbeScriptsTest : public ::testing::Test
{
protected:
    explicit ProbeScriptsTest(const char* probe) : m_Probe(probe) {}
    void SetUp() override
    {
        CallProbe(m_Probe, "Clear");
        RunScriptApiFrame(0.0);
    }
    void TearDown() override { CallProbe(m_Probe, "Clear"); }
    // The probe's SetFloat(name, value): the value the property reads back after the set; -999
    // when the probe answered nothing.
    float SetFloat(const char* name, float value) const;
    // Each case through SetFloat: the value held, and its one error or none.
    void ExpectFloatSetters(std::initializer_list<FloatSetterCase> cases) const;

private:
    const char* m_Probe;
};

// Everything printed to the console while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::string Text() const;
};
