#pragma once
// Where the mix goes: nowhere, a WAV file, or an ALSA device.
#include <memory>
#include <string>

#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    // Interleaved float frames, -1..1.
    virtual void Write(const float* frames, unsigned count) = 0;
    // True when the device paces the mixing itself (a mixer thread writes to it).
    virtual bool IsRealTime() const { return false; }
};

std::unique_ptr<OutputSink> MakeNullOutput();
// Null when the file cannot be created.
std::unique_ptr<OutputSink> MakeWavOutput(const std::string& path, int sampleRate, int channels);
// Null when no device opens. The device's buffer holds bufferFrames x bufferCount frames.
std::unique_ptr<OutputSink> MakeAlsaOutput(int sampleRate, int channels, unsigned bufferFrames, int bufferCount);
// Whether an ALSA playback device can be opened at all.
bool AlsaDeviceAvailable();
}  // namespace audiokit
