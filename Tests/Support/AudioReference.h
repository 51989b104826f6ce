#pragma once

#include "Tests/Support/TemporaryFolder.h"
// Runs Tests/Support/audio_reference.py (fixtures written and measured by Python's wave, numpy,
// sox and lame, independently of the audio kit) and reads back what it prints.
#include <map>
#include <string>
#include <vector>

namespace audiotest
{
// The script's output; empty when it failed.
std::string RunAudioReference(const std::string& arguments);
// A WAV sine made by Python's wave module.
std::string MakeSineWav(const std::string& folder, const std::string& name, float frequency, int rate, float seconds,
                        float amplitude = 1.0f, int channels = 1, int bits = 16);

struct Analysis
{
    double binHz = 0.0;
    std::vector<double> rms;
    std::vector<double> peakHz;
    std::vector<long> firstFrame;
};
// Measures a WAV from `start` on (`frames` 0: to the end).
Analysis AnalyzeWav(const std::string& path, long start = 0, long frames = 0, double threshold = 0.001);

struct DecodedSamples
{
    int rate = 0;
    int channels = 0;
    long frames = 0;
    std::vector<float> samples;  // interleaved
};
// Decoded by outside tools (wave, sox, lame).
DecodedSamples ReferenceDecode(const std::string& path, long limit = 0);
// The magnitude of the cookbook biquad's response.
double BiquadGain(const std::string& type, double cutoff, double q, double frequency, double rate);

using ::TemporaryFolder;

std::vector<unsigned char> ReadFileBytes(const std::string& path);
// Runs a shell command; true on exit status 0.
bool RunCommand(const std::string& command);
}  // namespace audiotest
