// Small-block allocate/free through each allocator against the system's malloc/free, from one
// thread and then through the labels from 4 threads at once (each thread's own rounds, the
// threads besides the main one set up as engine threads).
// Prints Google Benchmark's table, then ns per operation (one allocation and its free, per
// thread) and the ratio to malloc from as many threads. Each route runs five times, the routes'
// runs interleaved at random, and counts with its fastest run: single runs moved by up to 1.9x
// with the machine's load while the routes' instruction counts stayed the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/KorvaDefaultAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
constexpr int kBlocksPerRound = 64;
constexpr size_t kBlockSize = 32;

// Allocates a round of blocks, then frees them newest first.
template <class Allocate, class Free>
void RunRounds(benchmark::State& state, Allocate allocate, Free free)
{
    void* blocks[kBlocksPerRound];
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = allocate();
        benchmark::DoNotOptimize(blocks);
        for (int i = kBlocksPerRound - 1; i >= 0; --i)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBlocksPerRound);
}

void Malloc(benchmark::State& state)
{
    RunRounds(state, [] { return std::malloc(kBlockSize); }, [](void* p) { std::free(p); });
}

void LabelRoute(benchmark::State& state, MemLabelId label)
{
    // The other threads run as engine threads do, each with its own temporary allocator.
    const bool engineThread = !CurrentThreadIsMainThread();
    if (engineThread)
        GetMemoryManager().InitializeThread();
    RunRounds(state, [label] { return MallocWithLabel(kBlockSize, 16, label, kAllocateOptionNone, "", 0); },
              [label](void* p) { FreeWithLabel(p, label); });
    if (engineThread)
        GetMemoryManager().CleanupThread();
}

void DefaultAllocatorDirect(benchmark::State& state)
{
    KorvaDefaultAllocator allocator("BENCH_DEFAULT");
    RunRounds(state, [&] { return allocator.Allocate(kBlockSize, 16); }, [&](void* p) { allocator.Deallocate(p); });
}

void DynamicHeapDirect(benchmark::State& state)
{
    DynamicHeapAllocator<LowLevelAllocator> allocator(1048576, 0, true, "BENCH_HEAP");
    RunRounds(state, [&] { return allocator.Allocate(kBlockSize, 16); }, [&](void* p) { allocator.Deallocate(p); });
}

void StackDirect(benchmark::State& state)
{
    StackAllocator allocator(65536, "BENCH_STACK");
    RunRounds(state, [&] { return allocator.Allocate(kBlockSize, 16); }, [&](void* p) { allocator.Deallocate(p); });
}

constexpr int kThreads = 4;

}

int main(int argc, char** argv)
{
    InitializeEngineRuntime();
    const struct
    {
        const char* name;
        MemLabelId label;
    } labels[] = {{"label Default (ALLOC_DEFAULT)", kMemDefault},
                  {"label NewDelete (IOS new_delete)", kMemNewDelete},
                  {"label StaticString (ALLOC_FALLBACK)", kMemStaticString},
                  {"label DefaultTemp (ALLOC_TEMP_THREAD)", kMemDefaultTemp}};
    benchmark::RegisterBenchmark("malloc/free", Malloc);
    for (const auto& entry : labels)
        benchmark::RegisterBenchmark(entry.name, LabelRoute, entry.label);
    benchmark::RegisterBenchmark("KorvaDefaultAllocator", DefaultAllocatorDirect);
    benchmark::RegisterBenchmark("DynamicHeapAllocator", DynamicHeapDirect);
    benchmark::RegisterBenchmark("StackAllocator", StackDirect);
    // Wall time per thread: what the threads lose waiting for each other shows.
    benchmark::RegisterBenchmark("malloc/free", Malloc)->Threads(kThreads)->UseRealTime();
    for (const auto& entry : labels)
        benchmark::RegisterBenchmark(entry.name, LabelRoute, entry.label)->Threads(kThreads)->UseRealTime();
    // Five interleaved repetitions unless the command line asks otherwise (a later flag wins).
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&argumentCount, arguments.data());
    // A filter of one's own (to profile one route) runs just that, without the ratios.
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (!filter.empty() && filter != "." && filter != "all")
    {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    const std::string threaded = "/threads:" + std::to_string(kThreads);
    RatioReporter oneThread("allocate + free of 32 bytes", "ns per op", "malloc/free", 1.0 / kBlocksPerRound);
    benchmark::RunSpecifiedBenchmarks(&oneThread, "-" + threaded + "$");
    RatioReporter manyThreads("... from " + std::to_string(kThreads) + " threads at once", "ns per op",
                              "malloc/free/real_time" + threaded, 1.0 / kBlocksPerRound);
    benchmark::RunSpecifiedBenchmarks(&manyThreads, threaded);
    benchmark::Shutdown();
    return 0;
}
