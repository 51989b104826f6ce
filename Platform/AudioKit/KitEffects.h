#pragma once
// The built-in effects behind DSP units of a type.
#include <memory>

namespace audiokit
{
class EffectProcessor
{
public:
    virtual ~EffectProcessor() = default;
    // False for an index the effect does not have.
    virtual bool SetParameter(int index, float value) = 0;
    virtual bool GetParameter(int index, float* value) const = 0;
    // In place over interleaved frames.
    virtual void Process(float* buffer, unsigned frames, int channels) = 0;
};

// Null for a type the kit does not have.
std::unique_ptr<EffectProcessor> MakeEffect(int type, int sampleRate, int channels);
}  // namespace audiokit
