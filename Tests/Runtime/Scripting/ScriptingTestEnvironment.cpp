/*
 * Registers the scripting host for this test program and gives its tests short ways to build
 * objects and call scripts. The registration happens while namespace-scope constants are
 * initialised, before main; the host itself starts in the environment's SetUp, so the helpers work
 * only once tests run. A test makes a MonoScript, attaches it to a game object, runs frames and
 * then reads what the scripts recorded through static calls into the same assembly.
 */
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/ScriptingHostEnvironment.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kScriptsAssembly[] = "ScriptingTestScripts.dll";

const bool kHost = ScriptingHostEnvironment::Add(KORVA_ENGINE_ASSEMBLY, KORVA_TEST_SCRIPTS_ASSEMBLY, kScriptsAssembly);
}

void RunFrame(double seconds)
{
    RunHostFrame(seconds);
}

GameObject* CreateTestGameObject(const char* name)
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    return gameObject;
}

MonoScript* CreateTestScript(const char* className)
{
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init(className, "", kScriptsAssembly);
    script->SetName(className);
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    return script;
}

MonoBehaviour* AddScript(GameObject& gameObject, MonoScript* script)
{
    // Adds without the checks that AddComponentWithChecks makes, so no refusal text comes from
    // here. The script is linked by its instance ID afterwards.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(gameObject, MonoBehaviour::kClassID, nullptr));
    behaviour->SetScript(script->GetInstanceID());
    return behaviour;
}

MonoObject* CallTestScript(const char* className, const char* methodName, void** arguments)
{
    return CallHostStatic(kScriptsAssembly, className, methodName, arguments);
}

std::string CallTestScriptString(const char* className, const char* methodName)
{
    return CallHostStaticString(kScriptsAssembly, className, methodName);
}

std::string TakeCalls()
{
    return CallTestScriptString("MessageRecorder", "TakeCalls");
}
