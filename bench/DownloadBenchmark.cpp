// A 100 MB download from the local server (tools/DownloadServer) through a web request, the
// connections serviced as often as the caller can and once per 60 Hz frame as the shell does,
// against curl -o /dev/null of the same URL (and curl into a file, which stores the bytes as
// the request does). The file is text without zero bytes, like a data table: the request
// must see from its first bytes that it is no web stream, not scan it all at every arrival.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/TemporaryFolder.h"
#include "bench/RatioReporter.h"

namespace
{
constexpr size_t kBytes = 100u << 20;

std::string gFolder;
LocalDownloadServer gServer;

bool Prepare()
{
    std::string pattern = TemporaryPattern("korva-download-bench");
    char* const folder = mkdtemp(pattern.data());
    if (folder == nullptr)
        return false;
    gFolder = folder;
    std::string text;
    text.reserve(kBytes);
    for (unsigned row = 0; text.size() < kBytes; ++row)
        text += FormatString("{\"id\":%u,\"name\":\"item%u\",\"price\":%u,\"grade\":%u},\n", row, row % 977,
                             (row * 37) % 10000, row % 7);
    text.resize(kBytes);
    return WriteBytesToFile(text.data(), static_cast<int>(text.size()), gFolder + "/table.json") &&
           gServer.Start(gFolder);
}

// frameSeconds 0: service without pause.
void Download(benchmark::State& state, double frameSeconds)
{
    const std::string url = gServer.Url("/table.json");
    for (auto _ : state)
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, WWW::HeaderMap(), false, 0, 0);
        auto frame = std::chrono::steady_clock::now();
        while (!request->IsFinished())
        {
            URLConnection::ServicePendingConnections();
            if (frameSeconds > 0.0)
            {
                frame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(frameSeconds));
                std::this_thread::sleep_until(frame);
            }
        }
        if (request->GetError() != nullptr)
            state.SkipWithError(request->GetError());
        else if (request->GetSize() != static_cast<int>(kBytes))
            state.SkipWithError("the download is not the served size");
        request->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_WWWDownloadServicedAtOnce(benchmark::State& state) { Download(state, 0.0); }
void BM_WWWDownloadServicedPerFrame(benchmark::State& state) { Download(state, 1.0 / 60.0); }

// output "/dev/null" is the peer; a file beside the served one shows what storing adds.
void Curl(benchmark::State& state, const std::string& output)
{
    const std::string command = "curl -s -f -o '" + output + "' '" + gServer.Url("/table.json") + "'";
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status != 0)
        {
            state.SkipWithError("curl failed (is curl installed?)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_CurlToDevNull(benchmark::State& state) { Curl(state, "/dev/null"); }
void BM_CurlToAFile(benchmark::State& state) { Curl(state, gFolder + "/downloaded.json"); }

BENCHMARK(BM_WWWDownloadServicedAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WWWDownloadServicedPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CurlToDevNull)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_CurlToAFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    InitializeEngineRuntime();
    // The shell's default body limit (64 MiB) refuses this body; a player reading tables this large
    // would raise it by its settings (webBodyLimit), as this does.
    URLLimits limits = URLConnection::GetLimits();
    limits.bodyLimitBytes = 2 * kBytes;
    URLConnection::SetLimits(limits);
    const bool ready = Prepare();
    bool failed = false;
    if (ready)
    {
        RatioReporter reporter("100 MB download from the local server", "ms", "BM_CurlToDevNull", 1.0);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        failed = reporter.AnyFailed();
    }
    else
        std::fprintf(stderr, "the served file or the local server could not be set up\n");
    gServer.Stop();
    URLConnection::ServicePendingConnections();
    if (!gFolder.empty())
        DeleteRecursive(gFolder);
    return ready && !failed ? 0 : 1;
}
