// The audio kit mixing 64 playing voices (32 of them 3D with a distance roll-off) for 10 s of
// output, against sox mixing the same 64 inputs (sox -m); prints the kit's CPU time as a
// fraction of real time and as a ratio to sox's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/AudioKit/KitSystem.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Builds 64 sine WAVs in memory once and feeds the same bytes to both mixers. The kit opens them
// from memory and is timed in CPU seconds; sox gets them as files and is timed by the wall clock.
// The library's benchmark reports the kit alone, then main alternates three runs of each and
// prints the ratio of the shortest times. Building the inputs, opening the sounds and writing the
// files all stay outside the timed spans.
constexpr int kRate = 44100;
constexpr int kVoices = 64;
constexpr double kSeconds = 10.0;

// A 16-bit mono sine WAV of kSeconds.
std::vector<unsigned char> SineWav(double frequency)
{
    const uint32_t frames = uint32_t(kRate * kSeconds);
    std::vector<unsigned char> bytes(44 + size_t(frames) * 2);
    // Shifts write the low byte first whatever the host's byte order, as WAV needs: 44100 (0xAC44)
    // becomes 44 AC 00 00.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i)); };
    auto put16 = [&](size_t at, uint16_t v) { bytes[at] = uint8_t(v); bytes[at + 1] = uint8_t(v >> 8); };
    std::copy_n("RIFF", 4, bytes.begin());
    // The RIFF size leaves out its own 8 bytes: 441,000 frames make 882,044 bytes, so 882,036 is
    // stored.
    put32(4, uint32_t(bytes.size() - 8));
    std::copy_n("WAVEfmt ", 8, bytes.begin() + 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::copy_n("data", 4, bytes.begin() + 36);
    put32(40, frames * 2);
    // Negative samples keep their two's complement bits through the unsigned cast: -1 is stored as
    // FF FF. The peak of 8000 fits 16 bits.
    for (uint32_t i = 0; i < frames; ++i)
        put16(44 + size_t(i) * 2, uint16_t(int16_t(std::lround(8000.0 * std::sin(2.0 * M_PI * frequency * i / kRate)))));
    return bytes;
}

float Rolloff(audiokit::Channel, float distance)
{
    // The clamp keeps the gain at 1 within one unit and avoids dividing by zero; a distance of 4
    // gives 0.25.
    return 1.0f / std::max(distance, 1.0f);
}

struct Inputs
{
    std::vector<std::vector<unsigned char>> files;
    Inputs()
    {
        for (int v = 0; v < kVoices; ++v)
            files.push_back(SineWav(110.0 + 7.0 * v));
    }
};

const Inputs& GetInputs()
{
    // Built on the first call and kept until exit, so the pointers handed to createSound stay
    // valid.
    static const Inputs inputs;
    return inputs;
}

double MixWithKit()
{
    audiokit::SetOutputConfiguration(audiokit::OutputConfiguration());
    audiokit::System* system = nullptr;
    audiokit::CreateSystem(&system);
    system->init(128, 0, nullptr);
    system->set3DRolloffCallback(&Rolloff);
    std::vector<audiokit::Sound*> sounds;
    for (int v = 0; v < kVoices; ++v)
    {
        const auto& file = GetInputs().files[size_t(v)];
        audiokit::CreateSoundExInfo info;
        info.length = unsigned(file.size());
        // Voices 0 to 31 are 3D and use Rolloff; 32 to 63 are 2D.
        const uint32_t mode = audiokit::kModeOpenMemory | (v < kVoices / 2 ? audiokit::kMode3D | audiokit::kMode3DCustomRolloff : audiokit::kMode2D);
        audiokit::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(file.data()), mode, &info, &sound);
        audiokit::Channel channel;
        system->playSound(-1, sound, false, &channel);
        // A grid eight wide: voice 0 sits at (-4, 0, 1) and voice 31 at (3, 0, 4).
        const audiokit::Vector position{float(v % 8) - 4.0f, 0.0f, float(v / 8) + 1.0f};
        channel.set3DAttributes(&position, nullptr);
        sounds.push_back(sound);
    }
    // std::clock counts the process's CPU time, so waiting for other programs adds nothing. All
    // 441,000 frames are mixed in one call.
    const auto start = std::clock();
    system->mixFrames(unsigned(kRate * kSeconds));
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    system->release();
    return seconds;
}

// sox's wall time for the same mix (it reads the 64 files and writes the result), or a negative
// value without sox.
double MixWithSox()
{
    // A folder of this run's own: two runs at once must not mix each other's files.
    const TemporaryFolder temporary("korva-mix-bench");
    if (temporary.Path().empty())
        return -1.0;
    std::string command = "sox -m";
    for (int v = 0; v < kVoices; ++v)
    {
        const std::string path = temporary.File(std::to_string(v) + ".wav");
        // The unnamed stream closes at the end of the statement, so each file is complete before
        // sox starts.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(GetInputs().files[size_t(v)].data()), std::streamsize(GetInputs().files[size_t(v)].size()));
        command += " '" + path + "'";
    }
    command += " -c 2 -b 16 '" + temporary.File("mix.wav") + "'";
    // The span includes starting the shell and sox.
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1.0;
}

void BM_KitMix64Voices(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(MixWithKit());
}
BENCHMARK(BM_KitMix64Voices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double kit = 1e9;
    double sox = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        kit = std::min(kit, MixWithKit());
        const double soxRun = MixWithSox();
        // A failed run gives -1, which would otherwise win the minimum; if all three fail, sox
        // keeps 1e9 and no ratio is printed.
        if (soxRun > 0.0)
            sox = std::min(sox, soxRun);
    }
    std::printf("kit mixing %d voices (%d 3D) for %.0f s: %.4f s CPU, %.4f of real time\n", kVoices, kVoices / 2, kSeconds, kit, kit / kSeconds);
    if (sox < 1e9)
        std::printf("sox -m of the same inputs: %.4f s; ratio kit / sox: %.2f\n", sox, kit / sox);
    else
        std::printf("sox is not installed: no ratio\n");
    return 0;
}
