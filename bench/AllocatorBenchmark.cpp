// Small-block allocate/free through each allocator against the system's malloc/free, from one
// thread and then through the labels from 4 threads at once (each thread's own rounds, the
// threads besides the main one set up as engine threads).
// Prints Google Benchmark's table, then ns per operation (one allocation and its free, per
// thread) and the ratio to malloc from as many threads. Each route runs five times, the routes'
// runs interleaved at random, and counts with its fastest run: single runs moved by up to 1.9x
// with the machine's load while the routes' instruction counts stayed the same.
// Given an earlier build of this benchmark as its first argument, it runs five rounds, each one
// run of every benchmark by this build and one by the earlier build, and prints both trees'
// fastest runs and ratios side by side. Both builds run in fresh processes of their own: in a
// process that had run the rounds before, malloc's run came out about 15 % slower and the label
// routes' faster than in a fresh one of the same build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Tests/Support/ProcessRun.h"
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
constexpr int kCompareRounds = 5;

// The fastest run of each benchmark, in ns per operation (adjusted real time over the blocks of
// a round), in the order first seen.
class BestRuns
{
public:
    void Add(const std::string& name, double nanosecondsPerIteration)
    {
        const double perOperation = nanosecondsPerIteration / kBlocksPerRound;
        auto found = m_Best.find(name);
        if (found == m_Best.end())
        {
            m_Best.emplace(name, perOperation);
            m_Order.push_back(name);
        }
        else
            found->second = std::min(found->second, perOperation);
    }
    // 0 when the benchmark did not run.
    double Get(const std::string& name) const
    {
        auto found = m_Best.find(name);
        return found != m_Best.end() ? found->second : 0.0;
    }
    const std::vector<std::string>& Names() const { return m_Order; }

private:
    std::map<std::string, double> m_Best;
    std::vector<std::string> m_Order;
};

// One run of every benchmark of a build of this benchmark, read from its CSV table (name,
// iterations, real time, CPU time, unit, ...). False when it did not run or printed no rows.
bool RunBuild(const std::string& build, BestRuns& best)
{
    const std::string output =
        RunProcessOutput("'" + build + "' --benchmark_filter='.*' --benchmark_repetitions=1 "
                         "--benchmark_enable_random_interleaving=false --benchmark_format=csv 2>/dev/null");
    std::istringstream lines(output);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] != '"')
            continue;
        const size_t nameEnd = line.find('"', 1);
        if (nameEnd == std::string::npos)
            continue;
        const std::string name = line.substr(1, nameEnd - 1);
        long long iterations = 0;
        double realTime = 0;
        double cpuTime = 0;
        char unit[8] = {};
        if (std::sscanf(line.c_str() + nameEnd + 1, ",%lld,%lf,%lf,%7[a-z]", &iterations, &realTime, &cpuTime, unit) != 4 ||
            iterations <= 0)
            continue;
        const std::string unitText = unit;
        const double toNanoseconds = unitText == "ns" ? 1.0 : unitText == "us" ? 1e3 : unitText == "ms" ? 1e6 : unitText == "s" ? 1e9 : 0.0;
        if (toNanoseconds == 0.0)
            continue;
        best.Add(name, realTime * toNanoseconds);
        ++rows;
    }
    if (rows == 0)
        std::fprintf(stderr, "AllocatorBenchmark: the build '%s' printed no results\n", build.c_str());
    return rows > 0;
}

void PrintComparison(const BestRuns& now, const BestRuns& earlier, const char* title, bool threaded)
{
    const std::string threadSuffix = "/threads:" + std::to_string(kThreads);
    const std::string peer = threaded ? "malloc/free/real_time" + threadSuffix : "malloc/free";
    const double nowPeer = now.Get(peer);
    const double earlierPeer = earlier.Get(peer);
    std::printf("\n%s, best of %d rounds\n%-58s %10s %9s %10s %9s %9s\n", title, kCompareRounds, "",
                "earlier ns", "vs malloc", "now ns", "vs malloc", "now/earl.");
    for (const std::string& name : now.Names())
    {
        const bool isThreaded = name.size() >= threadSuffix.size() &&
                                name.compare(name.size() - threadSuffix.size(), threadSuffix.size(), threadSuffix) == 0;
        if (isThreaded != threaded)
            continue;
        const double mine = now.Get(name);
        const double theirs = earlier.Get(name);
        if (theirs > 0)
            std::printf("%-58s %10.2f %8.2fx %10.2f %8.2fx %8.2fx\n", name.c_str(), theirs,
                        earlierPeer > 0 ? theirs / earlierPeer : 0.0, mine, nowPeer > 0 ? mine / nowPeer : 0.0,
                        mine / theirs);
        else
            std::printf("%-58s %10s %9s %10.2f %8.2fx %9s\n", name.c_str(), "-", "-", mine,
                        nowPeer > 0 ? mine / nowPeer : 0.0, "-");
    }
}

// Five rounds, each this build's benchmarks once and the earlier build's once.
int CompareWithEarlierBuild(const std::string& earlier)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
    {
        std::fprintf(stderr, "AllocatorBenchmark: cannot find its own program to run\n");
        return 1;
    }
    self[length] = '\0';
    BestRuns now;
    BestRuns before;
    for (int round = 1; round <= kCompareRounds; ++round)
    {
        std::printf("round %d of %d\n", round, kCompareRounds);
        std::fflush(stdout);
        if (!RunBuild(self, now) || !RunBuild(earlier, before))
            return 1;
    }
    PrintComparison(now, before, "allocate + free of 32 bytes, ns per op", false);
    PrintComparison(now, before, ("... from " + std::to_string(kThreads) + " threads at once").c_str(), true);
    return 0;
}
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
    // An earlier build to compare with comes first; the rest are Google Benchmark's flags.
    std::string earlier;
    if (argc > 1 && argv[1][0] != '-')
    {
        earlier = argv[1];
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    // Five interleaved repetitions unless the command line asks otherwise (a later flag wins);
    // against an earlier build each round runs everything once.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char oneRepetition[] = "--benchmark_repetitions=1";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (earlier.empty())
        arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
    else
        arguments.insert(arguments.begin() + 1, oneRepetition);
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&argumentCount, arguments.data());
    if (argumentCount > 1)
    {
        std::fprintf(stderr, "usage: AllocatorBenchmark [earlier-AllocatorBenchmark] [--benchmark_... flags]\n");
        return 2;
    }
    if (!earlier.empty())
    {
        const int status = CompareWithEarlierBuild(earlier);
        benchmark::Shutdown();
        return status;
    }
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
