// Per-frame cost of the update pass over script components against the same pass over native
// behaviours whose Update is empty: one pass of the update list per iteration, with the time
// per behaviour reported as time_per_call. Runs the real embedded runtime.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kScriptsAssembly[] = "ScriptUpdateScripts.dll";

// The cheapest behaviour the update list can drive.
class EmptyNativeBehaviour final : public Behaviour
{
public:
    EmptyNativeBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault), node(this) {}
    void Update() override { benchmark::ClobberMemory(); }
    BehaviourListNode node;
};

void ReportPerCall(benchmark::State& state, int behaviours)
{
    // Seconds per call, printed with an SI prefix ("220n" is 220 ns).
    state.counters["time_per_call"] =
        benchmark::Counter(double(behaviours), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScriptUpdate(benchmark::State& state)
{
    const int count = int(state.range(0));
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init("EmptyUpdate", "", kScriptsAssembly);
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < count; ++i)
    {
        GameObject& gameObject = CreateGameObject("Scripted", {"Transform"});
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateInstanceOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AddComponentInternal(behaviour);
        behaviour->SetScript(script->GetInstanceID());
        gameObjects.push_back(&gameObject);
    }
    // The first pass runs each behaviour's start call.
    GetBehaviourManager().Update();
    for (auto _ : state)
        GetBehaviourManager().Update();
    ReportPerCall(state, count);
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject);
    DestroyObjectImmediate(script);
}

void BM_NativeUpdate(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<EmptyNativeBehaviour>> behaviours;
    for (int i = 0; i < count; ++i)
    {
        behaviours.push_back(std::make_unique<EmptyNativeBehaviour>());
        GetBehaviourManager().AddBehaviour(behaviours.back()->node, 0);
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    ReportPerCall(state, count);
    for (auto& behaviour : behaviours)
        GetBehaviourManager().RemoveBehaviour(behaviour->node);
}

BENCHMARK(BM_ScriptUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NativeUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started = StartScriptingTestHost(
        {{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_SCRIPT_UPDATE_ASSEMBLY, kScriptsAssembly}}, dataFolder);
    if (started)
        benchmark::RunSpecifiedBenchmarks();
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return started ? 0 : 1;
}
