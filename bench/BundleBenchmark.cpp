// Loading 10,000 small assets from a 20 MB bundle in the bundle cache against a plain read of
// the same file, and one collection of unused assets with 10,000 loaded objects and 100,000
// managed objects. Runs the real embedded runtime.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AsyncCachedKorvaWebStream.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UnloadUnusedAssets.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "bench/RatioReporter.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Writes a bundle of text assets straight into a private cache, then times loading it through the
// engine's cached-load path and reading the same file with fread. A third benchmark times a
// collection of unused assets. main sets the order: the runtime and script host start first, then
// the cache location is set, then the bundle is written, and only then do the benchmarks run. The
// URL and version 1 name the cache entry for both the writer and the loader, so they must change
// together.
const char kScriptsAssembly[] = "BundleBenchmarkScripts.dll";
const char kURL[] = "http://127.0.0.1/bench/pins.korva3d";
constexpr int kAssets = 10000;
constexpr size_t kAssetBytes = 2048;  // 10,000 x 2 KiB: 20 MB
std::string gCachedFile;

template <class T>
T* NewObject()
{
    T* object = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetToDefaults();
    return object;
}

// The bundle's serialized file, put into the cache as a download would leave it.
bool WriteCachedBundle()
{
    SerializedFileWriter writer;
    AssetBundle* bundle = NewObject<AssetBundle>();
    std::vector<TextAsset*> assets;
    for (int i = 0; i < kAssets; ++i)
    {
        TextAsset* asset = NewObject<TextAsset>();
        // Zero padding gives names of one length, pin00000 to pin09999, each a distinct container
        // key.
        const std::string name = FormatString("pin%05d", i);
        asset->SetName(name.c_str());
        asset->AssignScriptText(std::string(kAssetBytes, char('a' + i % 26)));
        // Number 1 is kept for the bundle, so the assets take 2 to 10001.
        writer.AddObject(*asset, i + 2);
        AssetInfo info;
        info.asset = asset;
        bundle->m_Container.emplace(name, info);
        assets.push_back(asset);
    }
    writer.AddObject(*bundle, 1);
    const std::string folder =
        GetCachingManager().GetCurrentCache().GetEntryPath(GetEntryFolderName(kURL, 1), true);
    gCachedFile = JoinPath(folder, "CAB-bench");
    // The chain stops at the first failure: without a folder nothing is written, and without the
    // file no entry info. Both steps must succeed for the cache to hold a usable entry.
    const bool written = !folder.empty() && writer.WriteToFile(gCachedFile) &&
                         WriteEntryInfo(folder, {"CAB-bench"}, GetCacheCurrentTime(), kURL) > 0;
    // Runs whether or not the writing succeeded, and only after WriteToFile has finished with the
    // objects.
    DeleteObject(bundle);
    for (TextAsset* asset : assets)
        DeleteObject(asset);
    return written;
}

void BM_LoadAssetsFromCachedBundle(benchmark::State& state)
{
    for (auto _ : state)
    {
        AsyncCachedKorvaWebStream* load = QueueCachedLoad(kURL, 1, 0);
        // No engine loop runs here, so this thread updates the preload manager itself until the
        // load is done. The pauses count as load time.
        while (!load->IsDone())
        {
            GetPreloadManager().Update();
            Thread::Sleep(0.0005);
        }
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::IDToPointer(load->GetBundleInstanceID()));
        if (bundle == nullptr)
        {
            // The message is read before Release, while the stream is still held.
            state.SkipWithError(load->GetError().c_str());
            load->Release();
            return;
        }
        const size_t loaded = bundle->LoadAllAssets(TextAsset::kClassID).size();
        // A short count does not return, so the bundle and the stream are still let go below.
        if (loaded != size_t(kAssets))
            state.SkipWithError("not every asset loaded");
        // Unloading is part of the timed iteration, and the next one queues the same URL and
        // version again.
        UnloadAssetBundleFile(bundle, true);
        load->Release();
    }
}

void BM_PlainReadOfTheFile(benchmark::State& state)
{
    // One 1 MiB buffer serves all iterations, so its allocation is not timed.
    std::vector<char> buffer(1 << 20);
    for (auto _ : state)
    {
        FILE* file = std::fopen(gCachedFile.c_str(), "rb");
        size_t total = 0;
        for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
            total += got;
        std::fclose(file);
        // Keeps the otherwise unused total from being optimized away.
        benchmark::DoNotOptimize(total);
    }
}

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    MonoClass* held = GetMonoManager().FindClassInAssembly(kScriptsAssembly, "", "HeldObjects");
    int count = 100000;
    // The runtime takes an int argument by its address, so the array points at count rather than
    // holding its value.
    void* arguments[] = {&count};
    CallStaticMethodInClass(held, "Fill", arguments);
    for (auto _ : state)
    {
        // Creating the 10,000 materials is not timed. Only this native vector points to them,
        // which does not keep them from being collected.
        state.PauseTiming();
        std::vector<PhysicMaterial*> materials;
        for (int i = 0; i < 10000; ++i)
            materials.push_back(NewObject<PhysicMaterial>());
        state.ResumeTiming();
        // At least 10,000, not exactly: other unused objects may be collected too. The pointers in
        // materials are not used after this.
        if (CollectUnusedAssets(true) < 10000)
            state.SkipWithError("the materials were not unloaded");
    }
    // arguments still points at count, so this second call passes 0.
    count = 0;
    CallStaticMethodInClass(held, "Fill", arguments);
}

BENCHMARK(BM_LoadAssetsFromCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadUnusedAssets)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started = StartScriptingTestHost(
        {{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_BUNDLE_BENCHMARK_ASSEMBLY, kScriptsAssembly}}, dataFolder);
    // A cache of its own, removed at the end.
    const std::string cacheHome = dataFolder + "/caches";
    // Must come before WriteCachedBundle, which asks the caching manager for its folder.
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    // Without the script host no bundle is written, and no benchmark runs.
    const bool ready = started && WriteCachedBundle();
    if (ready)
    {
        RatioReporter reporter("bundle loading and unloading", "ms", "BM_PlainReadOfTheFile", 1.0);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    else
        std::fprintf(stderr, "the engine or the cached bundle could not be set up\n");
    // The caching manager goes before the folder that holds its cache is deleted. The deletion
    // also runs when the setup failed, provided a data folder was named.
    DestroyCachingManager();
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return ready ? 0 : 1;
}
