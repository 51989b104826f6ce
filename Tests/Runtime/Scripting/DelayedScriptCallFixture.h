#pragma once
// A game object with one probe script on clocks that start from a known state: the frame and
// fixed clocks both at 0.02 s after the reset frames, so the tests know which frames hold a
// fixed step.
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

class DelayedScriptCallTest : public ::testing::Test
{
protected:
    static constexpr float kDefaultFixedStep = 0.02f;
    // Frames that never reach a fixed step while the long fixed step is set.
    static constexpr float kLongFixedStep = 1.0f;

    void StartProbe(const char* scriptClass, float fixedStep = kDefaultFixedStep)
    {
        TimeManager& time = GetTimeManager();
        time.SetFixedDeltaTime(fixedStep);
        time.ResetTime();
        RunFrame(0.0);
        RunFrame(0.0);
        gameObject = CreateTestGameObject("Probe");
        behaviour = AddScript(*gameObject, CreateTestScript(scriptClass));
        gameObject->Activate();
        TakeCalls();
    }

    void TearDown() override
    {
        if (gameObject != nullptr)
            DestroyObjectImmediate(gameObject);
        TakeCalls();
        GetTimeManager().SetFixedDeltaTime(kDefaultFixedStep);
        GetTimeManager().SetMaximumDeltaTime(1.0f / 3.0f);
    }

    // A method of the probe's managed instance with string, float and object arguments.
    MonoObject* CallProbe(const char* method, std::initializer_list<const char*> strings = {},
                          std::initializer_list<float> floats = {})
    {
        ScriptingInvocation invocation(behaviour->GetClass(), method);
        invocation.target = behaviour->GetInstance();
        for (const char* text : strings)
            invocation.arguments.AddString(text);
        for (float value : floats)
            invocation.arguments.AddFloat(value);
        return invocation.Invoke();
    }

    static MonoClass* ScriptClass(const char* className)
    {
        return GetMonoManager().FindClassInAssembly("ScriptingTestScripts.dll", "", className);
    }
    // A static field of a test script (a reference type: value is the object).
    static void SetScriptStatic(const char* className, const char* field, void* value)
    {
        MonoClass* klass = ScriptClass(className);
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, field), value);
    }

    // The calls recorded during one frame of the given length.
    static std::string Frame(double seconds)
    {
        RunFrame(seconds);
        return TakeCalls();
    }

    GameObject* gameObject = nullptr;
    MonoBehaviour* behaviour = nullptr;
};
