#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/HostTimeResetListener.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kScriptsAssembly[] = "ScriptingTestScripts.dll";
std::string gDataFolder;

class ScriptingTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(StartScriptingTestHost(
            {{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_TEST_SCRIPTS_ASSEMBLY, kScriptsAssembly}}, gDataFolder));
    }
    void TearDown() override { DeleteRecursive(gDataFolder); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment);

const bool kHostTimeReset = AppendHostTimeResetListener();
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
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(gameObject, MonoBehaviour::kClassID, nullptr));
    behaviour->SetScript(script->GetInstanceID());
    return behaviour;
}

MonoObject* CallTestScript(const char* className, const char* methodName, void** arguments)
{
    MonoClass* klass = GetMonoManager().FindClassInAssembly(kScriptsAssembly, "", className);
    return klass != nullptr ? CallStaticMethodInClass(klass, methodName, arguments) : nullptr;
}

std::string CallTestScriptString(const char* className, const char* methodName)
{
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallTestScript(className, methodName, nullptr)));
}

std::string TakeCalls()
{
    return CallTestScriptString("MessageRecorder", "TakeCalls");
}
