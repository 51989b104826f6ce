// A 5,000-row data table read as the game's loaders read it (XOR unscrambling, UTF-8 decoding,
// the tagged-text record loop into records) against System.Xml.XmlReader reading the same rows as
// XML into the same records, on the real embedded runtime. Prints the time per table of both and
// the tagged / XmlReader ratio; then the game's whole built table set loaded from the cache against a
// raw read of the same files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kLoopsAssembly[] = "TableReadScripts.dll";
constexpr int kRounds = 40;
constexpr int kRows = 5000;

// The rows a call read: its boxed int result, or -1 when it threw (the error is printed).
int RowsRead(MonoClass* loops, const char* name, int rounds)
{
    void* arguments[] = {&rounds};
    MonoObject* result = CallStaticMethodInClass(loops, name, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The best of five timed runs of the rounds, in milliseconds per round; negative when a run did
// not read every row (perRound of them a round).
double MillisecondsPerTable(MonoClass* loops, const char* name, int perRound = kRows)
{
    if (RowsRead(loops, name, 3) != 3 * perRound)
        return -1.0;
    double best = 1e300;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        if (RowsRead(loops, name, kRounds) != kRounds * perRound)
            return -1.0;
        const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, elapsed / kRounds);
    }
    return best;
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started = StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"},
                                                 {KORVA_NET_ASSEMBLY, "KorvaNet.dll"},
                                                 {KORVA_GAME_ASSEMBLY, "KorvaGame.dll"},
                                                 {KORVA_TABLE_READ_ASSEMBLY, kLoopsAssembly}},
                                                dataFolder);
    MonoClass* loops = started ? GetMonoManager().FindClassInAssembly(kLoopsAssembly, "", "TableReadLoops") : nullptr;
    double tagged = -1.0;
    double xml = -1.0;
    if (loops != nullptr)
    {
        CallStaticMethodInClass(loops, "Prepare", nullptr);
        tagged = MillisecondsPerTable(loops, "ReadTagged");
        xml = MillisecondsPerTable(loops, "ReadXml");
    }
    // The game's whole table set from the cache against a raw read of the same files.
    double setLoad = -1.0;
    double setRaw = -1.0;
    if (loops != nullptr)
    {
        void* arguments[] = {mono_string_new(mono_domain_get(), KORVA_GAME_TABLE_SET),
                             mono_string_new(mono_domain_get(), KORVA_GAME_SETUP)};
        MonoObject* files = CallStaticMethodInClass(loops, "PrepareSet", arguments);
        const int count = files != nullptr ? *static_cast<int*>(mono_object_unbox(files)) : -1;
        if (count > 0)
        {
            setLoad = MillisecondsPerTable(loops, "LoadSet", count);
            setRaw = MillisecondsPerTable(loops, "ReadSetRaw", count);
        }
        CallStaticMethodInClass(loops, "RemoveSet", nullptr);
    }
    const bool measured = tagged > 0.0 && xml > 0.0 && setLoad > 0.0 && setRaw > 0.0;
    if (measured)
    {
        std::printf("a 5,000-row table (5 fields a row) into records, best of 5 runs of %d tables\n", kRounds);
        std::printf("XOR, UTF-8, tag loop     %9.3f ms/table\n", tagged);
        std::printf("XmlReader on the XML     %9.3f ms/table\n", xml);
        std::printf("ratio tagged / XmlReader %9.2f\n", tagged / xml);
        std::printf("the game's table set (build/GameTables/7) from the cache, best of 5 runs of %d loads\n", kRounds);
        std::printf("every table loaded       %9.3f ms/set\n", setLoad);
        std::printf("raw read of the files    %9.3f ms/set\n", setRaw);
        std::printf("ratio load / raw read    %9.2f\n", setLoad / setRaw);
    }
    else
        std::printf("FAILED: a table was not read whole\n");
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return measured ? 0 : 1;
}
