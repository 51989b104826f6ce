// A throw's two sample streams encoded as the play log stores them (16-bit stream, one-entry ZIP
// archive through System.IO.Compression, Base64) against raw DeflateStream output of the same
// bytes in Base64, on the real embedded runtime. Prints the time per throw and the text size of
// both, and the ZIP / Deflate ratios.
#include <algorithm>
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
const char kLoopsAssembly[] = "ThrowStreamScripts.dll";
constexpr int kRounds = 200;

// The characters a call wrote: its boxed int result, or -1 when it threw (the error is printed).
int Characters(MonoClass* loops, const char* name, int rounds)
{
    void* arguments[] = {&rounds};
    MonoObject* result = CallStaticMethodInClass(loops, name, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The best of five timed runs of the rounds, in microseconds per throw; negative when a call threw.
double MicrosecondsPerThrow(MonoClass* loops, const char* name, int& charactersPerThrow)
{
    charactersPerThrow = Characters(loops, name, 1);
    if (charactersPerThrow <= 0)
        return -1.0;
    double best = 1e300;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        if (Characters(loops, name, kRounds) != kRounds * charactersPerThrow)
            return -1.0;
        const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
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
                                                 {KORVA_THROW_STREAM_ASSEMBLY, kLoopsAssembly}},
                                                dataFolder);
    MonoClass* loops = started ? GetMonoManager().FindClassInAssembly(kLoopsAssembly, "", "ThrowStreamLoops") : nullptr;
    double zip = -1.0;
    double deflate = -1.0;
    int zipCharacters = 0;
    int deflateCharacters = 0;
    int rawBytes = 0;
    if (loops != nullptr)
    {
        CallStaticMethodInClass(loops, "Prepare", nullptr);
        MonoObject* raw = CallStaticMethodInClass(loops, "RawBytes", nullptr);
        rawBytes = raw != nullptr ? *static_cast<int*>(mono_object_unbox(raw)) : 0;
        zip = MicrosecondsPerThrow(loops, "EncodeZip", zipCharacters);
        deflate = MicrosecondsPerThrow(loops, "EncodeDeflate", deflateCharacters);
    }
    const bool measured = zip > 0.0 && deflate > 0.0;
    if (measured)
    {
        std::printf("one throw's ball and pin streams (%d raw bytes), best of 5 runs of %d throws\n", rawBytes, kRounds);
        std::printf("ZIP archive, Base64      %9.2f us/throw %6d characters\n", zip, zipCharacters);
        std::printf("raw DeflateStream, Base64 %8.2f us/throw %6d characters\n", deflate, deflateCharacters);
        std::printf("ratio ZIP / DeflateStream %8.2f time %6.2f size\n", zip / deflate, double(zipCharacters) / deflateCharacters);
    }
    else
        std::printf("FAILED: a throw's streams were not encoded\n");
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return measured ? 0 : 1;
}
