/*
 * Supplies the low-pass unit type, its two parameters and a level curve to the filter base class.
 * Setters store a value and push it at once through Update, which does nothing until the base has
 * created the unit. Range limits are applied only in CheckConsistency.
 */
#include "Runtime/Audio/AudioLowPassFilter.h"

#include <algorithm>

#include "Platform/AudioKit/KitDSP.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(AudioLowPassFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

AudioLowPassFilter::AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeLowPass;
    // Clamping at both ends holds the first and last key's value outside the curve's range.
    m_LowpassLevelCustomCurve.SetPreInfinityInternal(kInternalClamp);
    m_LowpassLevelCustomCurve.SetPostInfinityInternal(kInternalClamp);
}

void AudioLowPassFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Emptying the curve makes CheckConsistency below rebuild it from the default cutoff.
    m_LowpassLevelCustomCurve.RemoveKeys(0, m_LowpassLevelCustomCurve.GetKeyCount());
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampNaNToLow(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = ClampNaNToLow(m_LowpassResonanceQ, 1.0f, 10.0f);
    // The curve is never left empty: one key stands for the fixed cutoff, so 5000 gives 1 - 5000 /
    // 22000, about 0.773.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
        m_LowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}

void AudioLowPassFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_LowpassResonanceQ);
}

void AudioLowPassFilter::SetCutoffFrequency(float value)
{
    m_CutoffFrequency = value;
    Update();
}

void AudioLowPassFilter::SetLowpassResonanceQ(float value)
{
    m_LowpassResonanceQ = value;
    Update();
}
