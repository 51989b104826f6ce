// Fuzzed bytes as a downloaded web stream: each case feeds the input to a stream kept in memory,
// once whole and once in small pieces, runs it until it is done or has failed, lets the main
// thread mark its levels, and reads every file its directory names. A stream must end either
// way within the time limit; a file it lists must lie inside the data it declared, and the
// stream must be freed by its last release.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "web stream fuzzer: %s\n", what);
    abort();
}

template <class Done>
void StepUntil(KorvaWebStream& stream, Done done, const char* what)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            Fail(what);
        stream.UpdateMainThread();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void RunStream(const uint8_t* data, size_t size, size_t pieceSize)
{
    KorvaWebStream* stream = new KorvaWebStream("", 0, 0);
    stream->Retain();
    for (size_t offset = 0; offset < size; offset += pieceSize)
    {
        const size_t count = std::min(pieceSize, size - offset);
        stream->FeedDownloadedData(data + offset, count, offset + count == size);
    }
    if (size == 0)
        stream->FeedDownloadedData(nullptr, 0, true);
    StepUntil(*stream, [&] { return stream->IsDone(); }, "the stream never ended");
    if (!stream->HasFailed())
    {
        const int levels = static_cast<int>(stream->GetHeader().levels.size());
        StepUntil(*stream, [&] { return stream->GetLevelsComplete() >= levels || stream->HasFailed(); },
                  "a complete stream never readied its levels");
    }
    if (const FileStream* files = stream->GetFileStream())
    {
        const uint32_t declared = files->GetExpectedSize();
        std::vector<uint8_t> bytes;
        for (const FileStreamEntry& entry : files->GetEntries())
        {
            if (entry.begin > entry.end || entry.end > declared)
                Fail("a listed file lies outside the stream's data");
            if (files->ReadFile(entry.name, bytes) && bytes.size() != entry.end - entry.begin)
                Fail("a file read back at another size than listed");
        }
    }
    stream->Release();
    if (KorvaWebStream::GetLiveStreamCount() != 0)
        Fail("the last release left the stream alive");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    RunStream(data, size, size == 0 ? 1 : size);
    RunStream(data, size, 7);
    return 0;
}
