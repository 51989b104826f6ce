/*
 * Declares the zone, its settings and the template that saves them. The setters for the distances
 * validate and send to the kit at once, while the public fields rely on their writer to call
 * ValidateProperties and UpdateFMODReverb. The kit object is held by a raw pointer that the zone
 * itself creates and releases.
 */
#pragma once
// A sphere in the scene inside which the kit's 3D reverb applies to every source that does not
// bypass reverb zones; its settings come from a preset or from its own fields.
#include "Platform/AudioKit/KitReverb.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scene/Behaviour.h"

class AudioReverbZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioReverbZone, Behaviour, 167)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioReverbZone(MemLabelId label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Update() override;
    void JoinManager() override;
    void LeaveManager() override;

    void Init();
    void Cleanup();
    void UpdateFMODReverb();
    void ValidateProperties();
    void ApplyPreset();
    // Takes the preset as an argument, so another preset's record can be read without changing the
    // zone; one without a record yields the zone's own fields.
    audiokit::ReverbProperties GetReverbProperties(int preset) const;

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int preset);
    // Null until Init has created the reverb, and again after Cleanup.
    audiokit::Reverb3D* GetKitReverb() const { return m_KitReverb; }
    AudioReverbZoneNode& GetListNode() { return m_Node; }

    // The user-settings fields (the scripting setters validate and update after writing).
    int m_Room = 0;
    // Levels are whole numbers here, while the reverb filter holds its own as floats.
    int m_RoomHF = 0;
    int m_RoomLF = 0;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    int m_Reflections = -10000;
    float m_ReflectionsDelay = 0.0f;
    int m_Reverb = 0;
    float m_ReverbDelay = 0.04f;
    float m_HFReference = 5000.0f;
    float m_LFReference = 250.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;

private:
    // The zone's link in a list of zones; it is constructed with this zone and must be removed
    // before the zone goes away.
    AudioReverbZoneNode m_Node;
    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    // The constructor applies this preset, so its record, if there is one, replaces the field
    // defaults above.
    int m_ReverbPreset = 1;
    // Owned by the zone: created in Init, released in Cleanup.
    audiokit::Reverb3D* m_KitReverb = nullptr;
};

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    // The kit pointer and list node are left out, as they belong to the running session.
    // AwakeFromLoad applies the preset after loading, so stored settings count in full only for
    // the user preset.
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
