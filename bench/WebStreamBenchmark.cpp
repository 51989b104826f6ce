// Decompressing and storing a 32 MB KorvaWeb file through the web stream (fed all at once, as a
// bundle made from memory is, and read by the stream's own reader thread into memory blocks),
// against xz --format=lzma -d of the same LZMA payload written to a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Support/TemporaryFolder.h"
#include "bench/RatioReporter.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"

namespace
{
// A multiple of 4, so that MakeFiles gives whole shares of each kind: 24 files of records and 8 of
// noise. The product 32 x 1,048,576 = 33,554,432 bytes is what both benchmarks report as
// processed.
constexpr int kFiles = 32;
constexpr size_t kFileBytes = 1 << 20;  // 32 x 1 MiB

// Filled once by Prepare and only read by the benchmarks; gFiles stays in memory so that the
// stream's output can be compared with what was written.
std::vector<uint8_t> gWebFile;
std::vector<WebStreamFile> gFiles;
std::string gFolder;
std::string gPayloadPath;

// Like a bundle's content: three of four files serialized records (text and numbers that
// compress well), the fourth noise (like compressed texture data, which does not).
std::vector<WebStreamFile> MakeFiles()
{
    // A fixed seed makes the files the same in every run, so the timings compare. It must not be
    // zero: the shifts and xors below would then yield zero for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<WebStreamFile> files;
    for (int k = 0; k < kFiles; ++k)
    {
        WebStreamFile file;
        file.name = FormatString("CAB-bench%02d", k);
        file.data.reserve(kFileBytes);
        if (k % 4 == 3)
        {
            while (file.data.size() < kFileBytes)
                file.data.push_back(static_cast<uint8_t>(next()));
        }
        else
        {
            // Records are appended whole, so the last may run past kFileBytes; the resize after
            // the loop cuts it to the exact size.
            for (int record = 0; file.data.size() < kFileBytes; ++record)
            {
                const uint64_t r = next();
                const std::string line = FormatString("pin%05d lane=%u speed=%u.%02u spin=%d\n", record,
                                                      unsigned(r % 12), unsigned(r >> 8) % 40, unsigned(r >> 16) % 100,
                                                      int((r >> 24) % 2000) - 1000);
                file.data.insert(file.data.end(), line.begin(), line.end());
            }
            file.data.resize(kFileBytes);
        }
        files.push_back(std::move(file));
    }
    return files;
}

// Builds the input of both benchmarks: the files, the web file made of them in memory, and its
// payload on disk for xz. gFolder is set before the later steps that can fail, so main can delete
// the folder after a failure too.
bool Prepare()
{
    std::string pattern = TemporaryPattern("korva-webstream-bench");
    char* const folder = mkdtemp(pattern.data());
    if (folder == nullptr)
        return false;
    gFolder = folder;
    gFiles = MakeFiles();
    std::string error;
    if (!WriteWebStream(gFiles, WebStreamWriteOptions(), gWebFile, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // The peer gets the same LZMA stand-alone payload, header cut off.
    WebStreamHeader header;
    // Parsed only for headerSize, the offset at which the LZMA payload starts.
    if (ParseWebStreamHeader(header, gWebFile.data(), gWebFile.data() + gWebFile.size()) != kWebStreamHeaderParsed)
        return false;
    gPayloadPath = gFolder + "/payload.lzma";
    std::printf("KorvaWeb file: %zu bytes, %zu decompressed\n", gWebFile.size(), kFiles * kFileBytes);
    return WriteBytesToFile(gWebFile.data() + header.headerSize, static_cast<int>(gWebFile.size() - header.headerSize),
                            gPayloadPath);
}

void BM_WebStreamDecompressAndStore(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Timed are making the stream, feeding it and waiting for its end. The check and the
        // Release come under PauseTiming.
        KorvaWebStream* stream = new KorvaWebStream("", 0, 0);
        stream->Retain();
        stream->FeedDownloadedData(gWebFile.data(), gWebFile.size(), true);
        stream->WaitForCompletion();
        state.PauseTiming();
        std::vector<uint8_t> last;
        // A failure only marks the state; control still reaches Release and ResumeTiming, so the
        // Retain above stays balanced. Of the files only the last is compared, byte for byte.
        if (stream->HasFailed())
            state.SkipWithError(stream->GetError().c_str());
        else if (!stream->AllLevelsReady() || stream->GetFileStream() == nullptr ||
                 !stream->GetFileStream()->ReadFile(gFiles.back().name, last) || last != gFiles.back().data)
            state.SkipWithError("the stream's files are not the written ones");
        stream->Release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFiles * kFileBytes));
}

void BM_XzLzmaDecompress(benchmark::State& state)
{
    const std::string output = gFolder + "/payload.out";
    const std::string command = "xz --format=lzma -d -c '" + gPayloadPath + "' > '" + output + "'";
    for (auto _ : state)
    {
        // The time spans the whole shell command, so starting xz and writing its output count too.
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status != 0)
        {
            state.SkipWithError("xz --format=lzma -d failed (is xz-utils installed?)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFiles * kFileBytes));
}

// Wall time, because the reader thread's work would not show in the CPU time of the benchmark's
// own thread.
BENCHMARK(BM_WebStreamDecompressAndStore)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_XzLzmaDecompress)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    InitializeEngineRuntime();
    const bool ready = Prepare();
    if (ready)
    {
        RatioReporter reporter("32 MB KorvaWeb decompressed and stored", "ms", "BM_XzLzmaDecompress", 1.0);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    else
        std::fprintf(stderr, "the KorvaWeb file could not be written\n");
    // Also reached when Prepare failed; the name is empty only if no folder was made.
    if (!gFolder.empty())
        DeleteRecursive(gFolder);
    return ready ? 0 : 1;
}
