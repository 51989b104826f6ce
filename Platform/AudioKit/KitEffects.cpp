// Low-pass and high-pass filters (second-order sections of the audio-EQ cookbook, Q = resonance),
// an echo with feedback, a soft-clipping distortion, a three-tap modulated chorus and the SFX
// reverb over the shared reverb processor.
#include "Platform/AudioKit/KitEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitReverb.h"

namespace audiokit
{
namespace
{
constexpr int kMaxChannels = 8;

// Parameters come from scripts and files: a NaN takes the lower bound, since it would pass a
// plain clamp and size delay lines and index buffers with it.
float ClampParameter(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

class Biquad : public EffectProcessor
{
public:
    Biquad(bool highPass, int sampleRate) : m_HighPass(highPass), m_SampleRate(sampleRate) { Design(); }
    bool SetParameter(int index, float value) override
    {
        if (index == 0)
            m_Cutoff = ClampParameter(value, 10.0f, 22000.0f);
        else if (index == 1)
            m_Resonance = ClampParameter(value, 1.0f, 10.0f);
        else
            return false;
        Design();
        return true;
    }
    bool GetParameter(int index, float* value) const override
    {
        if (index == 0)
            *value = m_Cutoff;
        else if (index == 1)
            *value = m_Resonance;
        else
            return false;
        return true;
    }
    void Process(float* buffer, unsigned frames, int channels) override
    {
        for (int c = 0; c < channels && c < kMaxChannels; ++c)
        {
            State& s = m_State[c];
            for (unsigned f = 0; f < frames; ++f)
            {
                float& sample = buffer[size_t(f) * channels + c];
                const double x = sample;
                const double y = m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A1 * s.y1 - m_A2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                sample = float(y);
            }
        }
    }

private:
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    void Design()
    {
        const double nyquistSafe = std::min(double(m_Cutoff), m_SampleRate * 0.49);
        const double w0 = 2.0 * M_PI * nyquistSafe / m_SampleRate;
        const double alpha = std::sin(w0) / (2.0 * m_Resonance);
        const double cosine = std::cos(w0);
        const double a0 = 1.0 + alpha;
        if (m_HighPass)
        {
            m_B0 = (1.0 + cosine) / 2.0 / a0;
            m_B1 = -(1.0 + cosine) / a0;
        }
        else
        {
            m_B0 = (1.0 - cosine) / 2.0 / a0;
            m_B1 = (1.0 - cosine) / a0;
        }
        m_B2 = m_B0;
        m_A1 = -2.0 * cosine / a0;
        m_A2 = (1.0 - alpha) / a0;
    }
    bool m_HighPass;
    int m_SampleRate;
    float m_Cutoff = 5000.0f;
    float m_Resonance = 1.0f;
    double m_B0 = 0, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    State m_State[kMaxChannels];
};

class Echo : public EffectProcessor
{
public:
    explicit Echo(int sampleRate) : m_SampleRate(sampleRate) { Resize(); }
    bool SetParameter(int index, float value) override
    {
        switch (index)
        {
            case 0: m_Delay = ClampParameter(value, 10.0f, 5000.0f); Resize(); return true;
            case 1: m_Decay = ClampParameter(value, 0.0f, 1.0f); return true;
            case 2: m_ChannelLimit = ClampParameter(value, 0.0f, 16.0f); return true;
            case 3: m_Dry = ClampParameter(value, 0.0f, 1.0f); return true;
            case 4: m_Wet = ClampParameter(value, 0.0f, 1.0f); return true;
            default: return false;
        }
    }
    bool GetParameter(int index, float* value) const override
    {
        const float values[] = {m_Delay, m_Decay, m_ChannelLimit, m_Dry, m_Wet};
        if (index < 0 || index > 4)
            return false;
        *value = values[index];
        return true;
    }
    void Process(float* buffer, unsigned frames, int channels) override
    {
        const size_t length = m_Lines[0].size();
        for (unsigned f = 0; f < frames; ++f)
        {
            for (int c = 0; c < channels && c < kMaxChannels; ++c)
            {
                float& sample = buffer[size_t(f) * channels + c];
                const float delayed = m_Lines[c][m_Position];
                m_Lines[c][m_Position] = sample + delayed * m_Decay;
                sample = sample * m_Dry + delayed * m_Wet;
            }
            m_Position = (m_Position + 1) % length;
        }
    }

private:
    void Resize()
    {
        const size_t length = std::max<size_t>(1, size_t(double(m_Delay) * m_SampleRate / 1000.0));
        for (auto& line : m_Lines)
            line.assign(length, 0.0f);
        m_Position = 0;
    }
    int m_SampleRate;
    float m_Delay = 500.0f, m_Decay = 0.5f, m_ChannelLimit = 0.0f, m_Dry = 1.0f, m_Wet = 1.0f;
    std::vector<float> m_Lines[kMaxChannels];
    size_t m_Position = 0;
};

class Distortion : public EffectProcessor
{
public:
    bool SetParameter(int index, float value) override
    {
        if (index != 0)
            return false;
        m_Level = ClampParameter(value, 0.0f, 1.0f);
        return true;
    }
    bool GetParameter(int index, float* value) const override
    {
        if (index != 0)
            return false;
        *value = m_Level;
        return true;
    }
    void Process(float* buffer, unsigned frames, int channels) override
    {
        const float level = std::min(m_Level, 0.999f);
        const float k = 2.0f * level / (1.0f - level);
        for (size_t i = 0; i < size_t(frames) * channels; ++i)
            buffer[i] = buffer[i] * (1.0f + k) / (1.0f + k * std::fabs(buffer[i]));
    }

private:
    float m_Level = 0.5f;
};

class Chorus : public EffectProcessor
{
public:
    explicit Chorus(int sampleRate) : m_SampleRate(sampleRate)
    {
        for (auto& line : m_Lines)
            line.assign(size_t(sampleRate * 0.25) + 2, 0.0f);
    }
    bool SetParameter(int index, float value) override
    {
        switch (index)
        {
            case 0: m_Dry = ClampParameter(value, 0.0f, 1.0f); return true;
            case 1: case 2: case 3: m_Wet[index - 1] = ClampParameter(value, 0.0f, 1.0f); return true;
            case 4: m_Delay = ClampParameter(value, 0.1f, 100.0f); return true;
            case 5: m_Rate = ClampParameter(value, 0.0f, 20.0f); return true;
            case 6: m_Depth = ClampParameter(value, 0.0f, 1.0f); return true;
            default: return false;
        }
    }
    bool GetParameter(int index, float* value) const override
    {
        const float values[] = {m_Dry, m_Wet[0], m_Wet[1], m_Wet[2], m_Delay, m_Rate, m_Depth};
        if (index < 0 || index > 6)
            return false;
        *value = values[index];
        return true;
    }
    void Process(float* buffer, unsigned frames, int channels) override
    {
        const size_t length = m_Lines[0].size();
        const double baseDelay = double(m_Delay) * m_SampleRate / 1000.0;
        for (unsigned f = 0; f < frames; ++f)
        {
            for (int c = 0; c < channels && c < kMaxChannels; ++c)
            {
                float& sample = buffer[size_t(f) * channels + c];
                m_Lines[c][m_Position] = sample;
                float wet = 0.0f;
                for (int tap = 0; tap < 3; ++tap)
                {
                    const double phase = m_Phase + tap * (2.0 * M_PI / 3.0);
                    const double delay = std::clamp(baseDelay * (1.0 + m_Depth * std::sin(phase)), 1.0, double(length - 2));
                    const double read = double(m_Position) - delay + double(length);
                    const size_t i0 = size_t(read) % length;
                    const size_t i1 = (i0 + 1) % length;
                    const float fraction = float(read - std::floor(read));
                    wet += m_Wet[tap] * (m_Lines[c][i0] + (m_Lines[c][i1] - m_Lines[c][i0]) * fraction);
                }
                sample = sample * m_Dry + wet;
            }
            m_Position = (m_Position + 1) % length;
            m_Phase += 2.0 * M_PI * m_Rate / m_SampleRate;
            if (m_Phase > 2.0 * M_PI)
                m_Phase -= 2.0 * M_PI;
        }
    }

private:
    int m_SampleRate;
    float m_Dry = 0.5f, m_Wet[3] = {0.5f, 0.5f, 0.5f}, m_Delay = 40.0f, m_Rate = 0.8f, m_Depth = 0.03f;
    std::vector<float> m_Lines[kMaxChannels];
    size_t m_Position = 0;
    double m_Phase = 0.0;
};

// Parameters: 0 dry level, 1 room, 2 room HF, 3 decay time, 4 decay HF ratio, 5 reflections,
// 6 reflections delay, 7 reverb, 8 reverb delay, 9 diffusion, 10 density, 11 HF reference,
// 12 room LF, 13 LF reference (levels in millibels).
class SFXReverb : public EffectProcessor
{
public:
    SFXReverb(int sampleRate, int channels) : m_Processor(sampleRate, channels)
    {
        m_Values[0] = 0.0f;
        m_Values[1] = 0.0f;
        m_Values[2] = 0.0f;
        m_Values[3] = 1.0f;
        m_Values[4] = 0.5f;
        m_Values[5] = -10000.0f;
        m_Values[6] = 0.02f;
        m_Values[7] = 0.0f;
        m_Values[8] = 0.04f;
        m_Values[9] = 100.0f;
        m_Values[10] = 100.0f;
        m_Values[11] = 5000.0f;
        m_Values[12] = 0.0f;
        m_Values[13] = 250.0f;
        Apply();
    }
    bool SetParameter(int index, float value) override
    {
        if (index < 0 || index >= kCount || !std::isfinite(value))
            return false;
        m_Values[index] = value;
        Apply();
        return true;
    }
    bool GetParameter(int index, float* value) const override
    {
        if (index < 0 || index >= kCount)
            return false;
        *value = m_Values[index];
        return true;
    }
    void Process(float* buffer, unsigned frames, int channels) override
    {
        const size_t samples = size_t(frames) * channels;
        m_Input.assign(buffer, buffer + samples);
        const float dry = MillibelsToGain(m_Values[0]);
        for (size_t i = 0; i < samples; ++i)
            buffer[i] *= dry;
        m_Processor.Process(m_Input.data(), buffer, frames);
    }

private:
    static constexpr int kCount = 14;
    void Apply()
    {
        ReverbProperties properties;
        properties.room = int(ClampParameter(m_Values[1], -10000.0f, 0.0f));
        properties.roomHF = int(ClampParameter(m_Values[2], -10000.0f, 0.0f));
        properties.decayTime = ClampParameter(m_Values[3], 0.1f, 20.0f);
        properties.decayHFRatio = ClampParameter(m_Values[4], 0.1f, 2.0f);
        properties.reflections = int(ClampParameter(m_Values[5], -10000.0f, 1000.0f));
        properties.reflectionsDelay = ClampParameter(m_Values[6], 0.0f, 0.3f);
        properties.reverb = int(ClampParameter(m_Values[7], -10000.0f, 2000.0f));
        properties.reverbDelay = ClampParameter(m_Values[8], 0.0f, 0.1f);
        properties.diffusion = m_Values[9];
        properties.density = m_Values[10];
        properties.hfReference = m_Values[11];
        properties.roomLF = int(ClampParameter(m_Values[12], -10000.0f, 0.0f));
        properties.lfReference = m_Values[13];
        m_Processor.SetProperties(properties);
    }
    ReverbProcessor m_Processor;
    float m_Values[kCount];
    std::vector<float> m_Input;
};
}  // namespace

std::unique_ptr<EffectProcessor> MakeEffect(int type, int sampleRate, int channels)
{
    switch (type)
    {
        case kDSPTypeLowPass: return std::make_unique<Biquad>(false, sampleRate);
        case kDSPTypeHighPass: return std::make_unique<Biquad>(true, sampleRate);
        case kDSPTypeEcho: return std::make_unique<Echo>(sampleRate);
        case kDSPTypeDistortion: return std::make_unique<Distortion>();
        case kDSPTypeChorus: return std::make_unique<Chorus>(sampleRate);
        case kDSPTypeSFXReverb: return std::make_unique<SFXReverb>(sampleRate, channels);
        default: return nullptr;
    }
}

float MillibelsToGain(float millibels)
{
    if (millibels <= -10000.0f)
        return 0.0f;
    return std::pow(10.0f, millibels / 2000.0f);
}

// --- Reverb ---
namespace
{
// Comb and all-pass lengths in seconds (mutually prime at common rates).
constexpr double kCombSeconds[4] = {0.0297, 0.0371, 0.0411, 0.0437};
constexpr double kAllPassSeconds[2] = {0.005, 0.0017};
constexpr float kAllPassGain = 0.5f;
}  // namespace

ReverbProcessor::ReverbProcessor(int sampleRate, int channels) : m_SampleRate(sampleRate), m_Channels(std::clamp(channels, 1, kMaxChannels))
{
    for (int c = 0; c < m_Channels; ++c)
    {
        // A small spread between channels decorrelates them.
        const double spread = 1.0 + 0.0011 * c;
        for (double seconds : kCombSeconds)
        {
            Line line;
            line.samples.assign(std::max<size_t>(1, size_t(seconds * spread * sampleRate)), 0.0f);
            m_Combs.push_back(std::move(line));
        }
        for (double seconds : kAllPassSeconds)
        {
            Line line;
            line.samples.assign(std::max<size_t>(1, size_t(seconds * spread * sampleRate)), 0.0f);
            m_AllPasses.push_back(std::move(line));
        }
        Line delay;
        delay.samples.assign(size_t(0.4 * sampleRate) + 1, 0.0f);
        m_PreDelay.push_back(std::move(delay));
    }
    SetProperties(ReverbProperties());
}

void ReverbProcessor::SetProperties(const ReverbProperties& properties)
{
    m_Properties = properties;
    const float decay = ClampParameter(properties.decayTime, 0.1f, 20.0f);
    for (int i = 0; i < 4; ++i)
        m_CombFeedback[i] = float(std::pow(10.0, -3.0 * kCombSeconds[i] / decay));
    // A lower HF ratio damps the highs faster.
    m_Damping = std::clamp(1.0f - ClampParameter(properties.decayHFRatio, 0.1f, 2.0f) * 0.5f, 0.0f, 0.95f) *
                (1.0f - MillibelsToGain(float(properties.roomHF)) * 0.5f);
    const float room = MillibelsToGain(float(properties.room));
    m_WetGain = room * MillibelsToGain(float(properties.reverb)) * 0.25f;
    m_ReflectionsGain = room * MillibelsToGain(float(properties.reflections));
    m_ReflectionsDelayFrames = size_t(ClampParameter(properties.reflectionsDelay, 0.0f, 0.3f) * m_SampleRate);
    m_ReverbDelayFrames = m_ReflectionsDelayFrames + size_t(ClampParameter(properties.reverbDelay, 0.0f, 0.1f) * m_SampleRate);
}

void ReverbProcessor::Process(const float* input, float* output, unsigned frames)
{
    if (m_WetGain <= 0.0f && m_ReflectionsGain <= 0.0f)
        return;
    for (unsigned f = 0; f < frames; ++f)
    {
        for (int c = 0; c < m_Channels; ++c)
        {
            const float x = input[size_t(f) * m_Channels + c];
            Line& pre = m_PreDelay[size_t(c)];
            const size_t size = pre.samples.size();
            pre.samples[pre.position] = x;
            const float early = pre.samples[(pre.position + size - m_ReflectionsDelayFrames) % size];
            const float late = pre.samples[(pre.position + size - m_ReverbDelayFrames) % size];
            pre.position = (pre.position + 1) % size;
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
            {
                Line& comb = m_Combs[size_t(c) * 4 + i];
                const float delayed = comb.samples[comb.position];
                comb.filterState = delayed * (1.0f - m_Damping) + comb.filterState * m_Damping;
                comb.samples[comb.position] = late + comb.filterState * m_CombFeedback[i];
                comb.position = (comb.position + 1) % comb.samples.size();
                sum += delayed;
            }
            for (int i = 0; i < 2; ++i)
            {
                Line& pass = m_AllPasses[size_t(c) * 2 + i];
                const float delayed = pass.samples[pass.position];
                const float value = sum + delayed * kAllPassGain;
                pass.samples[pass.position] = value;
                pass.position = (pass.position + 1) % pass.samples.size();
                sum = delayed - value * kAllPassGain;
            }
            output[size_t(f) * m_Channels + c] += sum * m_WetGain + early * m_ReflectionsGain;
        }
    }
}

ReverbProperties BlendReverbProperties(const ReverbProperties& a, const ReverbProperties& b, float t)
{
    const auto mixFloat = [t](float x, float y) { return x + (y - x) * t; };
    const auto mixInt = [t](int x, int y) { return int(std::lround(float(x) + float(y - x) * t)); };
    ReverbProperties result = t < 0.5f ? a : b;
    result.environmentDiffusion = mixFloat(a.environmentDiffusion, b.environmentDiffusion);
    result.room = mixInt(a.room, b.room);
    result.roomHF = mixInt(a.roomHF, b.roomHF);
    result.roomLF = mixInt(a.roomLF, b.roomLF);
    result.decayTime = mixFloat(a.decayTime, b.decayTime);
    result.decayHFRatio = mixFloat(a.decayHFRatio, b.decayHFRatio);
    result.decayLFRatio = mixFloat(a.decayLFRatio, b.decayLFRatio);
    result.reflections = mixInt(a.reflections, b.reflections);
    result.reflectionsDelay = mixFloat(a.reflectionsDelay, b.reflectionsDelay);
    result.reverb = mixInt(a.reverb, b.reverb);
    result.reverbDelay = mixFloat(a.reverbDelay, b.reverbDelay);
    result.modulationTime = mixFloat(a.modulationTime, b.modulationTime);
    result.modulationDepth = mixFloat(a.modulationDepth, b.modulationDepth);
    result.hfReference = mixFloat(a.hfReference, b.hfReference);
    result.lfReference = mixFloat(a.lfReference, b.lfReference);
    result.diffusion = mixFloat(a.diffusion, b.diffusion);
    result.density = mixFloat(a.density, b.density);
    return result;
}
}  // namespace audiokit
