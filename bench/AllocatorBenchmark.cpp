// Small-block allocate/free through each allocator against the system's malloc/free.
// Prints Google Benchmark's table, then ns per operation (one allocation and its free) and the
// ratio to malloc.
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
    RunRounds(state, [label] { return MallocWithLabel(kBlockSize, 16, label, kAllocateOptionNone, "", 0); },
              [label](void* p) { FreeWithLabel(p, label); });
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

}

int main(int argc, char** argv)
{
    InitializeEngineRuntime();
    benchmark::RegisterBenchmark("malloc/free", Malloc);
    benchmark::RegisterBenchmark("label Default (ALLOC_DEFAULT)", LabelRoute, kMemDefault);
    benchmark::RegisterBenchmark("label NewDelete (IOS new_delete)", LabelRoute, kMemNewDelete);
    benchmark::RegisterBenchmark("label StaticString (ALLOC_FALLBACK)", LabelRoute, kMemStaticString);
    benchmark::RegisterBenchmark("label DefaultTemp (ALLOC_TEMP_THREAD)", LabelRoute, kMemDefaultTemp);
    benchmark::RegisterBenchmark("KorvaDefaultAllocator", DefaultAllocatorDirect);
    benchmark::RegisterBenchmark("DynamicHeapAllocator", DynamicHeapDirect);
    benchmark::RegisterBenchmark("StackAllocator", StackDirect);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("allocate + free of 32 bytes", "ns per op", "malloc/free", 1.0 / kBlocksPerRound);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
