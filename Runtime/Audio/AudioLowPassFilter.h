#pragma once
// A low-pass filter on its game object's source or on the mix; its curve can drive the cutoff
// from the source's distance to the listener.
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioFilter.h"

class AudioLowPassFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioLowPassFilter, AudioFilter, 169)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode);

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // Stores unclamped and pushes to the unit.
    void SetCutoffFrequency(float value);
    // Stores only (the source's distance curve; it runs Update itself).
    void SetCutoffFrequencyField(float value) { m_CutoffFrequency = value; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value);
    const AnimationCurve& GetCustomLowpassLevelCurve() const { return m_LowpassLevelCustomCurve; }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
};

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}
