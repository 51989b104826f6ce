// Fuzzed bytes as a movie file (a movie texture's file or download): opened by the movie kit, or
// refused with its reason; an opened one decodes up to a bounded number of frames, seeks to the
// middle and reads on, and every frame it hands out holds the bytes its size claims.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/MovieKit/MovieReader.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
constexpr int kMostFrames = 48;

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "movie read fuzzer: %s\n", what);
    std::abort();
}

void CheckFrame(const MovieFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.bgra.size() != size_t(frame.width) * size_t(frame.height) * 4u)
        Fail("a frame whose bytes do not match its size");
}

std::string InputPath()
{
    // In a folder of its own, removed when the program ends.
    static const TemporaryFolder folder("korva-movie-fuzz");
    if (folder.Path().empty())
        Fail("no temporary folder");
    return folder.File("input");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = InputPath();
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr || (size != 0 && fwrite(data, 1, size, file) != size) || fclose(file) != 0)
        Fail("cannot write the input");
    std::string error;
    std::unique_ptr<MovieReader> reader = MovieReader::Open(path, error);
    static bool first = true;
    // The unchanged seed must open and give a frame: when it does not, the cases test nothing.
    const bool seed = first;
    first = false;
    if (reader == nullptr)
    {
        if (error.empty())
            Fail("a refusal without its reason");
        if (seed)
            Fail("the unchanged movie does not open");
        return 0;
    }
    MovieFrame frame;
    int frames = 0;
    while (frames < kMostFrames && reader->ReadFrame(frame, error))
    {
        CheckFrame(frame);
        ++frames;
    }
    if (seed && frames == 0)
        Fail("the unchanged movie gives no frame");
    if (reader->HasVideo() && reader->Duration() > 0.0 && reader->Seek(reader->Duration() / 2.0, error))
    {
        for (int i = 0; i < 4 && reader->ReadFrame(frame, error); ++i)
            CheckFrame(frame);
    }
    return 0;
}
