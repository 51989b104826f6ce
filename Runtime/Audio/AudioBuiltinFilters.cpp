/*
 * Defines four filter components that keep their settings as plain fields and push them to a kit
 * unit. Each constructor only picks the unit type in m_DSPType; CheckConsistency limits the
 * fields, and Update copies them to m_DSP by parameter index. The indices are the contract with
 * the kit, so a wrong one sets another parameter without any compile error. Update does nothing
 * while m_DSP is null, and the fields keep their values for a later call.
 */
#include "Runtime/Audio/AudioBuiltinFilters.h"

#include <algorithm>

#include "Platform/AudioKit/KitDSP.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(AudioHighPassFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)
IMPLEMENT_CLASS(AudioEchoFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)
IMPLEMENT_CLASS(AudioDistortionFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)
IMPLEMENT_CLASS(AudioChorusFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

AudioHighPassFilter::AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeHighPass;
}

void AudioHighPassFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A cutoff of 50000 becomes 22000 and one of 0 becomes 10, so Update pushes values in this
    // range once the check has run.
    m_CutoffFrequency = ClampNaNToLow(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = ClampNaNToLow(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_HighpassResonanceQ);
}

AudioEchoFilter::AudioEchoFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeEcho;
}

void AudioEchoFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}

// The signed view matters for huge stored delays: 4294967295 converts to -1 and ends at 10,
// whereas an unsigned clamp would end at 5000.
void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The delay is unsigned in the file and clamped as a signed value.
    m_Delay = unsigned(std::clamp(int(m_Delay), 10, 5000));
    m_DecayRatio = ClampNaNToLow(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = ClampNaNToLow(m_WetMix, 0.0f, 1.0f);
    m_DryMix = ClampNaNToLow(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    m_DSP->setParameter(0, float(m_Delay));
    m_DSP->setParameter(1, m_DecayRatio);
    // The indices do not follow the field order here: wet mix is parameter 4 and dry mix is 3, and
    // parameter 2 is not set by this class.
    m_DSP->setParameter(4, m_WetMix);
    m_DSP->setParameter(3, m_DryMix);
}

AudioDistortionFilter::AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeDistortion;
}

void AudioDistortionFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = ClampNaNToLow(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Update()
{
    if (m_DSP != nullptr)
        m_DSP->setParameter(0, m_DistortionLevel);
}

AudioChorusFilter::AudioChorusFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeChorus;
}

void AudioChorusFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DryMix = ClampNaNToLow(m_DryMix, 0.0f, 1.0f);
    m_WetMix1 = ClampNaNToLow(m_WetMix1, 0.0f, 1.0f);
    m_WetMix2 = ClampNaNToLow(m_WetMix2, 0.0f, 1.0f);
    m_WetMix3 = ClampNaNToLow(m_WetMix3, 0.0f, 1.0f);
    m_Delay = ClampNaNToLow(m_Delay, 0.1f, 100.0f);
    m_Rate = ClampNaNToLow(m_Rate, 0.0f, 20.0f);
    m_Depth = ClampNaNToLow(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    // The position in this array is the parameter index, so m_Delay goes to 4 and m_Depth to 6.
    // Reordering the entries, or adding one without changing the loop bound of 7, would send wrong
    // values or leave one out.
    const float values[] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth};
    for (int i = 0; i < 7; ++i)
        m_DSP->setParameter(i, values[i]);
}
