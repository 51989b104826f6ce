// Reading a serialized file of 10,000 small objects on a loading thread while the main thread
// integrates them frame by frame, against a plain sequential read of the same bytes; both by wall
// time, the main thread's waits included (the loading thread itself is started once, outside the
// timing), the ratio of their medians. The temporary folder of the file goes at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "Tests/Support/TemporaryFolder.h"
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

// The loading thread, started once and kept, as the engine keeps its preload thread: each
// round it reads the whole file, tells the main thread, and waits until everything it read has
// been integrated.
class LoadingThread
{
public:
    LoadingThread() { m_Thread.Run(&Entry, this); }
    ~LoadingThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Changed.notify_all();
        m_Thread.WaitForExit(false);
    }
    void StartRound()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Started;
        }
        m_Changed.notify_all();
    }
    // Nothing can be integrated before the file is read: the main thread sleeps until then
    // (spinning would take a core from the loading thread).
    void WaitUntilRead() { Wait([this] { return m_Read == m_Started; }); }
    void WaitUntilRoundDone() { Wait([this] { return m_Done == m_Started; }); }

private:
    template <class Condition>
    void Wait(Condition condition)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, condition);
    }
    void Advance(int& counter)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++counter;
        }
        m_Changed.notify_all();
    }
    static void* Entry(void* self)
    {
        static_cast<LoadingThread*>(self)->Run();
        return nullptr;
    }
    void Run()
    {
        for (int round = 1;; ++round)
        {
            Wait([this, round] { return m_Quit || m_Started >= round; });
            if (m_Started < round)
                return;
            LoadProgress progress;
            GetPersistentManager().LoadFileCompletelyThreaded(kPathName, nullptr, nullptr, -1, false, progress);
            Advance(m_Read);
            GetPersistentManager().WaitForIntegration();
            Advance(m_Done);
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Started = 0;
    int m_Read = 0;
    int m_Done = 0;
    bool m_Quit = false;
    Thread m_Thread;
};

void ReleaseLoadedObjects()
{
    PersistentManager& manager = GetPersistentManager();
    for (int i = 1; i <= kObjectCount; ++i)
        DestroyObjectByInstanceID(manager.GetInstanceIDFromPathAndFileID(kPathName, i));
    manager.UnloadStream(kPathName);
    manager.ForgetFileIdentifiers(kPathName);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The ratio is of medians (the raw read as BM_SequentialRead does it, back to back with warm
// caches): on a shared machine a stall in a few rounds does not move the figure.
void BM_LoadAndIntegrate(benchmark::State& state)
{
    const std::string& path = BenchFile();
    std::vector<char> buffer(GetFileLength(path));
    std::vector<double> sequentialSeconds;
    const int kSequentialReads = 21;
    for (int i = 0; i < kSequentialReads; ++i)
        sequentialSeconds.push_back(SequentialReadSeconds(path, buffer));

    std::vector<double> loadSeconds;
    LoadingThread loading;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        loading.StartRound();
        loading.WaitUntilRead();
        // Then frame by frame within the budget until nothing waits any more.
        while (GetPersistentManager().HasThreadLoadedObjects())
            GetPersistentManager().IntegrateThreadedObjects(kFrameBudget);
        loadSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        state.PauseTiming();
        loading.WaitUntilRoundDone();
        ReleaseLoadedObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
    const double load = Median(loadSeconds);
    const double sequential = Median(sequentialSeconds);
    if (load > 0 && sequential > 0)
    {
        state.counters["load_ms_median"] = load * 1e3;
        state.counters["raw_read_us_median"] = sequential * 1e6;
        state.counters["ratio_to_sequential_read"] = load / sequential;
    }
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
    std::string pattern = TemporaryPattern("korva-bench");
    char* const folder = mkdtemp(pattern.data());
    if (folder == nullptr)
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
