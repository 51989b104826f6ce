#pragma once
// Reverb: the property record, the 3D reverbs (spheres whose properties blend at the listener by
// distance: full inside the minimum distance, none beyond the maximum, linear between; where
// their weights sum below 1 the ambient properties fill the rest) and the processor shared by the
// 3D reverb bus and the SFX reverb DSP.
#include <cstdint>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0f;
    int room = -10000;      // millibels; -10000 is silence
    int roomHF = -10000;
    int roomLF = 0;
    float decayTime = 1.0f;  // seconds
    float decayHFRatio = 1.0f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 0.0f;
    float density = 0.0f;
    uint32_t flags = 0x33f;
};
// The "off" record.
inline ReverbProperties ReverbPreset(int) { return ReverbProperties(); }

// Millibels to a linear gain (-10000 and below give 0).
float MillibelsToGain(float millibels);

class Reverb3D
{
public:
    Result release();
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);

private:
    friend class System;
    Reverb3D() = default;
    System* m_System = nullptr;
    Vector m_Position;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    ReverbProperties m_Properties;
    bool m_Active = true;
};

// A feedback-delay reverb over interleaved blocks: early reflections, four damped combs and two
// all-passes per channel.
class ReverbProcessor
{
public:
    ReverbProcessor(int sampleRate, int channels);
    void SetProperties(const ReverbProperties& properties);
    const ReverbProperties& GetProperties() const { return m_Properties; }
    // Adds the wet signal of `input` to `output` (both interleaved, `frames` long).
    void Process(const float* input, float* output, unsigned frames);

private:
    struct Line
    {
        std::vector<float> samples;
        size_t position = 0;
        float filterState = 0.0f;
    };
    int m_SampleRate;
    int m_Channels;
    ReverbProperties m_Properties;
    std::vector<Line> m_Combs;
    std::vector<Line> m_AllPasses;
    std::vector<Line> m_PreDelay;
    float m_CombFeedback[4] = {};
    float m_Damping = 0.0f;
    float m_WetGain = 0.0f;
    float m_ReflectionsGain = 0.0f;
    size_t m_ReflectionsDelayFrames = 0;
    size_t m_ReverbDelayFrames = 0;
};

// Interpolates two records field by field (t = 0 gives a).
ReverbProperties BlendReverbProperties(const ReverbProperties& a, const ReverbProperties& b, float t);
}  // namespace audiokit
