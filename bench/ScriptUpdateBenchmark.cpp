// Per-frame cost of the update pass over script components (an empty Update, and one that turns
// its transform) against the same pass over native behaviours whose Update is empty: one pass of
// the update list per iteration, with the time per behaviour reported as time_per_call. Runs the
// real embedded runtime, then Godot 3 on the peer project in bench/peers/godot-rotating (the same
// turning script on 10,000 nodes, the median of three runs), and prints each pass's cost per
// component and its ratio to Godot's cost per node. With --passes=<class>:<count> it runs only that
// many passes of one script, for profiling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <map>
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
#include "bench/GodotPeer.h"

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

// `count` game objects with a Transform and one behaviour running the script class, the first
// update pass (their start calls) done.
class ScriptedObjects
{
public:
    ScriptedObjects(const char* className, int count)
    {
        m_Script = static_cast<MonoScript*>(
            Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Script->Init(className, "", kScriptsAssembly);
        m_Script->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (int i = 0; i < count; ++i)
        {
            GameObject& gameObject = CreateGameObject("Scripted", {"Transform"});
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
                Object::CreateInstanceOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject.AddComponentInternal(behaviour);
            behaviour->SetScript(m_Script->GetInstanceID());
            m_GameObjects.push_back(&gameObject);
        }
        GetBehaviourManager().Update();
    }
    ~ScriptedObjects()
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
        DestroyObjectImmediate(m_Script);
    }
    ScriptedObjects(const ScriptedObjects&) = delete;
    ScriptedObjects& operator=(const ScriptedObjects&) = delete;

private:
    MonoScript* m_Script = nullptr;
    std::vector<GameObject*> m_GameObjects;
};

void BM_ScriptUpdate(benchmark::State& state, const char* className)
{
    const int count = int(state.range(0));
    ScriptedObjects objects(className, count);
    for (auto _ : state)
        GetBehaviourManager().Update();
    ReportPerCall(state, count);
}

// Exactly `passes` update passes and nothing else, so that an instruction count taken with
// `valgrind --tool=callgrind --toggle-collect=RunProfiledPasses` divides evenly into calls.
__attribute__((noinline)) void RunProfiledPasses(int passes)
{
    for (int i = 0; i < passes; ++i)
        GetBehaviourManager().Update();
}

// --passes=<class>:<count>: that many passes over 10,000 components running the script class;
// prints the wall time per component.
int RunPassesOnly(const std::string& argument)
{
    const size_t colon = argument.find(':');
    const int passes = colon != std::string::npos ? std::atoi(argument.c_str() + colon + 1) : 0;
    if (passes <= 0)
    {
        std::fprintf(stderr, "--passes wants <script class>:<count>, got \"%s\"\n", argument.c_str());
        return 2;
    }
    const std::string className = argument.substr(0, colon);
    const int count = 10000;
    ScriptedObjects objects(className.c_str(), count);
    const auto start = std::chrono::steady_clock::now();
    RunProfiledPasses(passes);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%s: %d passes over %d components, %.1f ns per component\n", className.c_str(), passes, count,
                elapsed.count() / (double(passes) * count));
    return 0;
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

// Wall time, as the peer measures its frames.
BENCHMARK_CAPTURE(BM_ScriptUpdate, EmptyUpdate, "EmptyUpdate")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ScriptUpdate, RotatingUpdate, "RotatingUpdate")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_NativeUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The table, and each run's time per component kept for the comparison with the peer.
class PerComponentReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            auto found = run.counters.find("time_per_call");
            if (run.run_type == Run::RT_Iteration && found != run.counters.end())
                nanosecondsPerComponent.emplace_back(run.benchmark_name(), found->second.value * 1e9);
        }
    }
    std::vector<std::pair<std::string, double>> nanosecondsPerComponent;
};

// The median of three runs of the peer project (its frame times swing on a shared machine): its
// printed microseconds per frame, or a negative value when a run failed.
double GodotMicrosecondsPerFrame(bool empty)
{
    double runs[3];
    for (double& run : runs)
    {
        run = RunGodotPeer(KORVA_GODOT_PEER_DIR, 60, empty, "usec_per_frame");
        if (run < 0)
            return -1.0;
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[1];
}

const int kGodotNodes = 10000;  // bench/peers/godot-rotating/main.gd
}

int main(int argc, char** argv)
{
    const std::string passesFlag = "--passes=";
    std::string passes;
    if (argc > 1 && std::string(argv[1]).rfind(passesFlag, 0) == 0)
        passes = argv[1] + passesFlag.size();
    else
        benchmark::Initialize(&argc, argv);
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started = StartScriptingTestHost(
        {{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_SCRIPT_UPDATE_ASSEMBLY, kScriptsAssembly}}, dataFolder);
    PerComponentReporter reporter;
    int passesResult = 0;
    if (started && !passes.empty())
        passesResult = RunPassesOnly(passes);
    else if (started)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    if (!started)
        return 1;
    if (!passes.empty())
        return passesResult;

    const double godotFull = GodotMicrosecondsPerFrame(false);
    const double godotEmpty = GodotMicrosecondsPerFrame(true);
    const bool haveGodot = godotFull >= 0.0 && godotEmpty >= 0.0;
    const double godot = haveGodot ? (godotFull - godotEmpty) * 1000.0 / kGodotNodes : 0.0;
    std::printf("\n%-44s %12s %10s\n", "update pass", "ns/component", "vs Godot");
    for (const auto& [name, nanoseconds] : reporter.nanosecondsPerComponent)
    {
        if (haveGodot)
            std::printf("%-44s %12.1f %9.2fx\n", name.c_str(), nanoseconds, nanoseconds / godot);
        else
            std::printf("%-44s %12.1f %10s\n", name.c_str(), nanoseconds, "-");
    }
    if (haveGodot)
        std::printf("%-44s %12.1f %9.2fx\n", "Godot 3 rotating nodes (frame minus empty)", godot, 1.0);
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    return 0;
}
