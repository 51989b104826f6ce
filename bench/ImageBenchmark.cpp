// The blitter's RGBA32 to RGB565 conversion of a 1024 x 1024 image against a plain memcpy of the
// same source bytes (the memory limit); prints the conversion's throughput as a ratio of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BestSeconds.h"
#include "Runtime/Graphics/Image/Image.h"

namespace
{
// Times an RGBA32 to RGB565 blit and a memcpy over the same patterned source, first as two
// registered Google Benchmark cases and then again in main, which works out the ratio itself. The
// buffers are built outside the timed code, so allocation and filling are not measured. Both sides
// count source bytes, 4 MiB a pass, although the blit writes half as many.
constexpr int kSide = 1024;

std::vector<uint8_t> MakeSource()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    // 31 is odd, so the bytes take all 256 values before repeating: the first pixel is 0, 31, 62,
    // 93 and the pattern comes round after 64 pixels.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 31);
    return pixels;
}

void BM_BlitRGBA32ToRGB565(benchmark::State& state)
{
    std::vector<uint8_t> source = MakeSource();
    std::vector<uint8_t> destination(size_t(kSide) * kSide * 2);
    const ImageReference from(kTexFormatRGBA32, kSide, kSide, kSide * 4, source.data());
    const ImageReference to(kTexFormatRGB565, kSide, kSide, kSide * 2, destination.data());
    for (auto _ : state)
    {
        BlitImage(to, from, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<uint8_t> source = MakeSource();
    std::vector<uint8_t> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
}

BENCHMARK(BM_BlitRGBA32ToRGB565);
BENCHMARK(BM_MemcpySameBytes);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<uint8_t> source = MakeSource();
    std::vector<uint8_t> converted(size_t(kSide) * kSide * 2), copied(source.size());
    const ImageReference from(kTexFormatRGBA32, kSide, kSide, kSide * 4, source.data());
    const ImageReference to(kTexFormatRGB565, kSide, kSide, kSide * 2, converted.data());
    const double blit = BestSeconds(20, [&] { BlitImage(to, from, 0); });
    const double copy = BestSeconds(20, [&] { std::memcpy(copied.data(), source.data(), source.size()); });
    const double megabytes = double(source.size()) / (1024.0 * 1024.0);
    // blit and copy are times, so the throughput ratio is copy / blit: 1 ms for the copy against 4
    // ms for the blit prints 0.25.
    std::printf("RGBA32 -> RGB565: %.0f MB/s; memcpy: %.0f MB/s; ratio to memcpy %.2f\n", megabytes / blit,
                megabytes / copy, copy / blit);
    return 0;
}
