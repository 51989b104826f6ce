/*
 * Declares four filter components, each with public fields, a reset, a range check, an update and
 * a templated Transfer. Values come in through Transfer or by a direct write to a field;
 * CheckConsistency then brings them into range and Update hands them to the unit. Writing a field
 * triggers neither step, so code that sets one has to see that both run afterwards.
 */
#pragma once
// The high-pass, echo, distortion and chorus filter components: fields kept in range on load,
// pushed to their kit unit by parameter index.
#include "Runtime/Audio/AudioFilter.h"

class AudioHighPassFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioHighPassFilter, AudioFilter, 165)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode);
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    // These initial values repeat the ones in ResetToDefaults, here and in the other three
    // classes, so a changed default has to be changed in both places.
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

class AudioEchoFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioEchoFilter, AudioFilter, 168)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioEchoFilter(MemLabelId label, ObjectCreationMode mode);
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    unsigned m_Delay = 500;  // ms
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;
};

class AudioDistortionFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioDistortionFilter, AudioFilter, 170)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode);
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    float m_DistortionLevel = 0.5f;
};

class AudioChorusFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioChorusFilter, AudioFilter, 166)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioChorusFilter(MemLabelId label, ObjectCreationMode mode);
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;  // ms
    float m_Rate = 0.8f;    // Hz
    float m_Depth = 0.03f;
};

// One body serves reading, writing and type description, so a field added to the class is stored
// only if a line for it is added here.
template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

// Wet mix is transferred before dry mix, the reverse of the chorus filter. The call order sets the
// order in a binary stream, so swapping two calls would exchange the values in existing data.
template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}
