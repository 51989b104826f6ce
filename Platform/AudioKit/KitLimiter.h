#pragma once
// The master stage's peak limiter: whatever the voices and groups sum to, the mix leaves the
// kit below full scale. It looks ahead a couple of milliseconds, so the gain is already down
// when a peak arrives and ramps there smoothly instead of flattening the waveform; below the
// ceiling the mix passes through unchanged, only delayed by the look-ahead.
#include <cstdint>
#include <vector>

#include "Platform/AudioKit/KitMemory.h"

namespace audiokit
{
class MasterLimiter
{
public:
    // -1 dBFS: no sample of the mix reaches full scale, in floats or in 16-bit PCM.
    static constexpr float kCeiling = 0.89125094f;
    static constexpr double kLookAheadSeconds = 0.002;
    static constexpr double kReleaseSeconds = 0.1;

    MasterLimiter(int sampleRate, int channels);
    // In place over interleaved frames; the output is the input LatencyFrames() earlier, scaled
    // by the gain. Samples that are not finite count as silence.
    void Process(float* frames, unsigned count);
    // How much later a sample leaves than it came in.
    unsigned LatencyFrames() const { return m_Window - 1; }
    // The gain applied to the frame that left last (1 while the mix is below the ceiling).
    float Gain() const { return m_Gain; }

private:
    struct Need
    {
        uint64_t frame;
        float gain;
    };
    void PushNeed(float gain);

    int m_Channels;
    unsigned m_Window;        // look-ahead in frames: the length of the gain's ramp
    double m_ReleaseStep;     // share of the way back to 1 the gain recovers each frame
    uint64_t m_Frame = 0;     // frames taken in so far
    // The gains the last m_Window frames need, kept as a rising run (oldest first): its front is
    // the smallest need in the window.
    std::vector<Need, KitAllocator<Need>> m_Needs;
    size_t m_NeedsFront = 0;
    size_t m_NeedsCount = 0;
    // The released gains of the last m_Window frames and their sum: their mean is the gain.
    KitFloats m_Released;
    double m_ReleasedSum = 0.0;
    unsigned m_BelowOne = 0;  // how many of m_Released are below 1
    float m_Envelope = 1.0f;
    float m_Gain = 1.0f;
    KitFloats m_Delay;        // m_Window frames of input
};
}  // namespace audiokit
