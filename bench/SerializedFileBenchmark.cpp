// Reading a serialized file of 10,000 small objects on a loading thread while the main thread
// integrates them frame by frame, against a plain sequential read of the same bytes; both by wall
// time, the main thread's waits included. The temporary folder of the file goes at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int kObjectCount = 10000;
const double kFrameBudget = 0.004;  // seconds of integration per frame

class BenchObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(BenchObject, EditorExtension, 216)
    DECLARE_OBJECT_SERIALIZE()

public:
    BenchObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    SInt32 m_Value = 0;
    float m_Weight = 0;
    PPtr<Object> m_Next;
};

IMPLEMENT_CLASS(BenchObject, false)
IMPLEMENT_OBJECT_SERIALIZE(BenchObject)

template <class TransferFunction>
void BenchObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Weight, "m_Weight");
    transfer.Transfer(m_Next, "m_Next");
}

const char* const kPathName = "bench.assets";

std::string gFolder;  // the benchmark's temporary folder, made in main

// The engine, the persistent manager and the file, made once.
const std::string& BenchFile()
{
    static const std::string path = [] {
        InitializeEngineRuntime();
        RegisterAllClasses();
        RegisterClassCallbacks(BenchObject::kClassID, &BenchObject::RegisterClass);
        Object::InitializeAllClasses();
        CreatePersistentManager();

        const std::string& directory = gFolder;
        SetCurrentDirectoryString(directory);
        std::vector<BenchObject*> objects;
        SerializedFileWriter writer;
        for (int i = 0; i < kObjectCount; ++i)
            objects.push_back(static_cast<BenchObject*>(Object::CreateInstanceOfClass(BenchObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        for (int i = 0; i < kObjectCount; ++i)
        {
            objects[i]->m_Value = i;
            objects[i]->m_Weight = i * 0.5f;
            objects[i]->m_Next = objects[(i + 1) % kObjectCount];
            writer.AddObject(*objects[i], i + 1);
        }
        const std::string file = JoinPath(directory, kPathName);
        writer.WriteToFile(file);
        for (BenchObject* object : objects)
            DeleteObject(object);
        return file;
    }();
    return path;
}

double SequentialReadSeconds(const std::string& path, std::vector<char>& buffer)
{
    const auto start = std::chrono::steady_clock::now();
    File file;
    file.Open(path, kReadPermission);
    file.Read(buffer.data(), static_cast<int>(buffer.size()));
    file.Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Set by the loading thread once the whole file is read.
struct ReadDone
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

void* LoadOnLoadingThread(void* state)
{
    LoadProgress progress;
    GetPersistentManager().LoadFileCompletelyThreaded(kPathName, nullptr, nullptr, -1, false, progress);
    ReadDone& read = *static_cast<ReadDone*>(state);
    {
        std::lock_guard<std::mutex> lock(read.mutex);
        read.done = true;
    }
    read.changed.notify_one();
    GetPersistentManager().WaitForIntegration();
    return nullptr;
}

void ReleaseLoadedObjects()
{
    PersistentManager& manager = GetPersistentManager();
    for (int i = 1; i <= kObjectCount; ++i)
        DestroyObjectByInstanceID(manager.GetInstanceIDFromPathAndFileID(kPathName, i));
    manager.UnloadStream(kPathName);
    manager.ForgetFileIdentifiers(kPathName);
}

void BM_LoadAndIntegrate(benchmark::State& state)
{
    const std::string& path = BenchFile();
    std::vector<char> buffer(GetFileLength(path));
    double sequentialSeconds = 0;
    const int kSequentialReads = 20;
    for (int i = 0; i < kSequentialReads; ++i)
        sequentialSeconds += SequentialReadSeconds(path, buffer);
    sequentialSeconds /= kSequentialReads;

    double loadSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ReadDone read;
        Thread loading;
        loading.Run(&LoadOnLoadingThread, &read);
        // Nothing can be integrated before the file is read: the main thread sleeps until then
        // (spinning would take a core from the loading thread), then integrates frame by frame
        // within the budget until nothing waits any more.
        {
            std::unique_lock<std::mutex> lock(read.mutex);
            read.changed.wait(lock, [&read] { return read.done; });
        }
        while (GetPersistentManager().HasThreadLoadedObjects())
            GetPersistentManager().IntegrateThreadedObjects(kFrameBudget);
        loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        loading.WaitForExit(false);
        ReleaseLoadedObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
    if (state.iterations() > 0 && sequentialSeconds > 0)
        state.counters["ratio_to_sequential_read"] = loadSeconds / state.iterations() / sequentialSeconds;
}
BENCHMARK(BM_LoadAndIntegrate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequentialRead(benchmark::State& state)
{
    const std::string& path = BenchFile();
    std::vector<char> buffer(GetFileLength(path));
    for (auto _ : state)
        benchmark::DoNotOptimize(SequentialReadSeconds(path, buffer));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    char folder[] = "/tmp/korva-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("SerializedFileBenchmark: cannot make a temporary folder");
        return 1;
    }
    gFolder = folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DeleteRecursive(gFolder);
    return 0;
}
