#pragma once
// The base of the built-in filter components: each owns one built-in kit DSP of a fixed type,
// bypassed while the component is disabled, and pushes its fields to it in Update.
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Scene/Behaviour.h"

class AudioFilter : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioFilter, Behaviour, 181)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kNoDSP = 0x10000;
    AudioFilter(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~AudioFilter() override;

    // Creates the DSP when there is none (bypassed while disabled).
    void Init();
    // The DSP, created first when missing.
    audiokit::DSP* GetDSP();
    audiokit::DSP* GetDSPIfExists() const { return m_DSP; }
    void Cleanup();

    void JoinManager() override;
    void LeaveManager() override;
    void AwakeFromLoad(int awakeMode) override;
    // Writes the fields into the DSP's parameters.
    void Update() override {}

protected:
    int m_DSPType = kNoDSP;
    audiokit::DSP* m_DSP = nullptr;
};

// The component's filter when it is one, else null.
AudioFilter* DynamicCastToAudioFilter(Object* object);

template <class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
