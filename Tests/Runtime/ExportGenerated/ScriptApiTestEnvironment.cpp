/*
 * Hosts the script runtime for tests and gives them their ways in: building objects that carry a
 * probe script, running frames, calling static probe methods and reading the console. The probe
 * assembly is registered during static initialization, before a test body can call into it. The
 * call helpers pass that assembly's name on to the scripting host. Console capture works through
 * one hook and one mutex-guarded string shared by the whole process.
 */
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/Scripting/ScriptingHostEnvironment.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
const char kProbesAssembly[] = "ScriptApiTestScripts.dll";

// The variable exists for its initializer, which hands the assemblies to the host before the tests
// run.
const bool kHost = ScriptingHostEnvironment::Add(KORVA_ENGINE_ASSEMBLY, KORVA_TEST_SCRIPTS_ASSEMBLY, kProbesAssembly);

std::mutex gConsoleMutex;
std::string gConsoleText;

void RecordConsole(int, const char* format, va_list arguments)
{
    // The measuring pass uses up the list it is given, so it works on a copy and the second pass
    // still has the arguments.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A negative length is a formatting error; as a size_t it would become an enormous buffer.
    if (length <= 0)
        return;
    // One character more for the terminator that vsnprintf writes: "abc" measures 3, is formatted
    // into 4 and cut back to 3.
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(size_t(length));
    std::lock_guard<std::mutex> lock(gConsoleMutex);
    gConsoleText += text;
}
}

GameObject* CreateProbeObject(const char* scriptClass)
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init(scriptClass, "", kProbesAssembly);
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(*gameObject, MonoBehaviour::kClassID, nullptr));
    // Every probe object gets a MonoScript of its own, so a destroyed object leaves one unused
    // script asset that collection counts must include.
    behaviour->SetScript(script->GetInstanceID());
    // Activated last, once the Transform and the script are in place.
    gameObject->Activate();
    return gameObject;
}

void RunScriptApiFrame(double seconds)
{
    RunHostFrame(seconds);
}

MonoObject* CallProbe(const char* className, const char* methodName, void** arguments)
{
    return CallHostStatic(kProbesAssembly, className, methodName, arguments);
}

float ProbeScriptsTest::SetFloat(const char* name, float value) const
{
    // Mono takes a reference argument as the object pointer itself and a value type by its
    // address.
    void* arguments[] = {mono_string_new(mono_domain_get(), name), &value};
    MonoObject* boxed = CallProbe(m_Probe, "SetFloat", arguments);
    return boxed != nullptr ? *static_cast<float*>(mono_object_unbox(boxed)) : -999.0f;
}

void ProbeScriptsTest::ExpectFloatSetters(std::initializer_list<FloatSetterCase> cases) const
{
    for (const FloatSetterCase& c : cases)
    {
        TestLogCapture log;
        EXPECT_EQ(SetFloat(c.property, c.value), c.stored) << c.property << " " << c.value;
        if (c.message != nullptr)
            EXPECT_EQ(log.Count(c.message), 1) << c.property << " " << c.value;
        else
            EXPECT_EQ(log.ErrorCount(), 0) << c.property << " " << c.value;
    }
}

std::string CallProbeString(const char* className, const char* methodName)
{
    return CallHostStaticString(kProbesAssembly, className, methodName);
}

ConsoleCapture::ConsoleCapture()
{
    std::lock_guard<std::mutex> lock(gConsoleMutex);
    // Starting a capture empties the shared text and ending one removes the hook, so captures must
    // not overlap.
    gConsoleText.clear();
    SetConsoleHook(&RecordConsole);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleHook(nullptr);
}

std::string ConsoleCapture::Text() const
{
    std::lock_guard<std::mutex> lock(gConsoleMutex);
    return gConsoleText;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string Find(const std::vector<std::string>& lines, const std::string& prefix)
{
    // The first match wins, so a key that also begins a longer one needs its trailing space:
    // "added " does not match "addedTree".
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    return std::string();
}
