/*
 * Declares the filter's settings as public fields next to the template that saves and loads them.
 * Writing a field changes nothing in the DSP by itself; Update has to send it. The preset number
 * is private, so it changes through a setter that applies the record and sends the result at once.
 */
#pragma once
// A reverb effect in the filter chain of one source or of the listener, from a preset or from
// its own fields (preset 27 and above).
#include "Runtime/Audio/AudioFilter.h"

class AudioReverbFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioReverbFilter, AudioFilter, 164)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioReverbFilter(MemLabelId label, ObjectCreationMode mode);
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void Update() override;

    void ApplyPreset();
    int GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int preset);

    // These defaults repeat the values in ResetToDefaults, so a change to one must be made in
    // both.
    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    // The bottom of the range CheckConsistency allows, so reflections start at their quietest.
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;

private:
    int m_ReverbPreset = 27;
};

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    // The base class's data comes first. The strings are the names the fields are stored under, so
    // a renamed string no longer matches data saved before.
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
