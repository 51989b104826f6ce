// A widget kit's 4,000-vertex batch mesh set through the mesh API (vertices, uv, colors32,
// triangles, bounds) against Array.Copy of the same arrays in managed code, on the real embedded
// runtime. Prints the time per round of both and the API / Array.Copy ratio.
#include <chrono>
#include <cstdio>
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kLoopsAssembly[] = "WidgetMeshScripts.dll";
constexpr int kRounds = 2000;

double MicrosecondsPerRound(MonoClass* loops, const char* name)
{
    int warmUp = 10;
    void* warmUpArguments[] = {&warmUp};
    CallStaticMethodInClass(loops, name, warmUpArguments);
    int rounds = kRounds;
    void* arguments[] = {&rounds};
    const auto start = std::chrono::steady_clock::now();
    CallStaticMethodInClass(loops, name, arguments);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started =
        StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_WIDGET_MESH_ASSEMBLY, kLoopsAssembly}}, dataFolder);
    MonoClass* loops = started ? GetMonoManager().FindClassInAssembly(kLoopsAssembly, "", "WidgetMeshLoops") : nullptr;
    if (loops != nullptr)
    {
        const double api = MicrosecondsPerRound(loops, "SetThroughApi");
        const double copy = MicrosecondsPerRound(loops, "CopyArrays");
        std::printf("%d rounds of a 4,000-vertex widget mesh\n", kRounds);
        std::printf("mesh API (vertices, uv, colors32, triangles, bounds) %9.2f us/round\n", api);
        std::printf("Array.Copy of the same arrays                        %9.2f us/round\n", copy);
        std::printf("ratio API / Array.Copy                               %9.2f\n", api / copy);
    }
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return loops != nullptr ? 0 : 1;
}
