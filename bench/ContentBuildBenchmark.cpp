// The content builder building the bowling lane's data folder from its scene files (starting the
// scripting runtime and a headless context, as every build does) against a plain copy of the
// same bytes: every file of the built folder read and written into a new folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryFolder.h"
#include "bench/RatioReporter.h"

namespace fs = std::filesystem;

namespace
{
std::string gWork;

std::string BuildCommand(const std::string& output)
{
    return std::string("'") + KORVA_CONTENT_BUILDER + "' '" + KORVA_LANE_CONTENT + "' '" + output + "' '" +
           KORVA_ENGINE_ASSEMBLY + "' '" + KORVA_LANE_ASSEMBLY + "'";
}

// Copies the folder's files through memory, as a plain copy program does.
bool CopyFolder(const fs::path& from, const fs::path& to)
{
    std::vector<char> bytes;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
    {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
        {
            fs::create_directories(target);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::ofstream out(target, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!in.good() && !in.eof())
            return false;
        if (!out.good())
            return false;
    }
    return true;
}

uintmax_t FolderBytes(const fs::path& folder)
{
    uintmax_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        total += entry.is_regular_file() ? entry.file_size() : 0;
    return total;
}

void BM_BuildTheLaneContent(benchmark::State& state)
{
    const std::string output = gWork + "/built";
    for (auto _ : state)
    {
        const ProcessRun run = RunProcess(BuildCommand(output));
        if (run.status != 0)
        {
            state.SkipWithError(run.output.c_str());
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FolderBytes(output)));
}

void BM_PlainCopyOfTheBytes(benchmark::State& state)
{
    const fs::path source = gWork + "/reference";
    const fs::path target = gWork + "/copied";
    for (auto _ : state)
    {
        fs::remove_all(target);
        fs::create_directories(target);
        if (!CopyFolder(source, target))
        {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FolderBytes(source)));
}

BENCHMARK(BM_BuildTheLaneContent)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainCopyOfTheBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const TemporaryFolder work("korva-contentbench");
    if (work.Path().empty())
        return 1;
    gWork = work.Path();
    // The copy's source: one build of the same content.
    const ProcessRun reference = RunProcess(BuildCommand(gWork + "/reference"));
    const bool ready = reference.status == 0;
    if (ready)
    {
        RatioReporter reporter("building the lane's data folder", "ms", "BM_PlainCopyOfTheBytes", 1.0);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    else
        std::fprintf(stderr, "the content builder failed:\n%s\n", reference.output.c_str());
    return ready ? 0 : 1;
}
