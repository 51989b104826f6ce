/*
 * Keeps one 3D reverb object of the kit in step with a zone's position, distances and reverb
 * settings. Joining the manager creates or reactivates the object and sends everything to it;
 * after that Update sends just the position and distances. Settings reach the kit through
 * GetReverbProperties, which returns a preset's record or builds one from the zone's fields.
 * Leaving the manager only switches the object off, and the destructor releases it.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(AudioReverbZone, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

namespace
{
audiokit::Vector WorldPosition(const Component& component)
{
    // A component without a game object or transform gets a default vector instead of a position,
    // so callers need no check of their own.
    const GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetTransformPtr() == nullptr)
        return audiokit::Vector();
    const Vector3f position = gameObject->GetTransformPtr()->GetPosition();
    return audiokit::Vector{position.x, position.y, position.z};
}
}  // namespace

AudioReverbZone::AudioReverbZone(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this)
{
    // Makes the fields show the values of the default preset from the start, instead of the
    // initial values in the class.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    Cleanup();
    m_Node.RemoveFromList();
}

void AudioReverbZone::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    // The preset must be set before ApplyPreset, which reads it to choose the record.
    m_ReverbPreset = 1;
    ApplyPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    ValidateProperties();
}

void AudioReverbZone::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // If the preset has a record, its values replace the ones just loaded; with the user preset
    // the loaded values stay, apart from the rolloff factor.
    ApplyPreset();
    UpdateFMODReverb();
}

void AudioReverbZone::ValidateProperties()
{
    // Written so that a NaN distance takes the lower bound too.
    if (!(m_MinDistance >= 0.0f))
        m_MinDistance = 0.0f;
    // The minimum is settled first because it bounds the maximum: with a minimum of 20 and a
    // maximum of 15, the maximum becomes 20.
    if (!(m_MaxDistance >= m_MinDistance))
        m_MaxDistance = m_MinDistance;
    // The whole-number fields cannot hold NaN, so a plain clamp is enough for them.
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = ClampNaNToLow(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = ClampNaNToLow(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = ClampNaNToLow(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = ClampNaNToLow(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = ClampNaNToLow(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = ClampNaNToLow(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = ClampNaNToLow(m_Diffusion, 0.0f, 100.0f);
    m_Density = ClampNaNToLow(m_Density, 0.0f, 100.0f);
    m_LFReference = ClampNaNToLow(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

audiokit::ReverbProperties AudioReverbZone::GetReverbProperties(int preset) const
{
    // Returns a copy, so callers can pass its address to the kit without touching the shared
    // table.
    if (const audiokit::ReverbProperties* record = ::GetReverbPreset(preset))
        return *record;
    // A negative preset counts as the user preset, like 27 and above.
    audiokit::ReverbProperties record;
    // The zone has no fields for the instance, environment, modulation, decay LF ratio and flags,
    // so the user preset gets fixed values for them.
    record.instance = 0;
    record.environment = -1;
    record.environmentDiffusion = 1.0f;
    record.room = m_Room;
    record.roomHF = m_RoomHF;
    record.roomLF = m_RoomLF;
    record.decayTime = m_DecayTime;
    record.decayHFRatio = m_DecayHFRatio;
    record.decayLFRatio = 1.0f;
    record.reflections = m_Reflections;
    record.reflectionsDelay = m_ReflectionsDelay;
    record.reverb = m_Reverb;
    record.reverbDelay = m_ReverbDelay;
    record.modulationTime = 0.25f;
    record.modulationDepth = 0.0f;
    record.hfReference = m_HFReference;
    record.lfReference = m_LFReference;
    record.diffusion = m_Diffusion;
    record.density = m_Density;
    record.flags = 0x33f;
    return record;
}

void AudioReverbZone::ApplyPreset()
{
    // For the user preset this record was built from the same fields, so copying it back leaves
    // them unchanged. For a preset with a record it overwrites them.
    const audiokit::ReverbProperties record = GetReverbProperties(m_ReverbPreset);
    m_Room = record.room;
    m_RoomHF = record.roomHF;
    m_RoomLF = record.roomLF;
    m_DecayTime = record.decayTime;
    m_DecayHFRatio = record.decayHFRatio;
    m_Reflections = record.reflections;
    m_ReflectionsDelay = record.reflectionsDelay;
    m_Reverb = record.reverb;
    m_ReverbDelay = record.reverbDelay;
    m_HFReference = record.hfReference;
    m_LFReference = record.lfReference;
    m_Diffusion = record.diffusion;
    m_Density = record.density;
    // The rolloff factor is not read from the record, so it returns to 0 whatever the preset.
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::UpdateFMODReverb()
{
    if (m_KitReverb == nullptr)
        return;
    const audiokit::Vector position = WorldPosition(*this);
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    // The record is a local, built anew from the current preset and fields and handed over by
    // address.
    const audiokit::ReverbProperties record = GetReverbProperties(m_ReverbPreset);
    m_KitReverb->setProperties(&record);
}

void AudioReverbZone::Init()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    // An object left over from an earlier join is used again, so leaving and joining does not
    // create a second one.
    if (m_KitReverb == nullptr)
        CheckFMODError(manager->GetFMODSystem()->createReverb3D(&m_KitReverb), GetInstanceID());
    // Creation may fail; the zone then stays without a kit reverb, and the other methods skip
    // their kit calls.
    if (m_KitReverb == nullptr)
        return;
    m_KitReverb->setActive(true);
    UpdateFMODReverb();
    manager->GetFMODSystem()->update();
}

void AudioReverbZone::Cleanup()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    // Clearing the pointer lets Cleanup run twice and makes a later Init create a new object.
    m_KitReverb = nullptr;
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    // Follows a moving zone. The reverb settings are not sent here; UpdateFMODReverb does that.
    const audiokit::Vector position = WorldPosition(*this);
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::JoinManager()
{
    Init();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddAudioReverbZone(*this);
}

void AudioReverbZone::LeaveManager()
{
    // The object is kept and just switched off; Init switches it on again at the next join.
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioReverbZone(*this);
    // Also takes the zone off its list when no manager exists to do so.
    m_Node.RemoveFromList();
}

void AudioReverbZone::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    // Raising the minimum past the maximum pulls the maximum up with it: with 10 and 15, setting
    // 30 gives 30 and 30.
    ValidateProperties();
    UpdateFMODReverb();
}

void AudioReverbZone::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    // A maximum below the minimum is raised to the minimum, so the minimum is not moved by this
    // call.
    ValidateProperties();
    UpdateFMODReverb();
}

void AudioReverbZone::SetReverbPreset(int preset)
{
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    ApplyPreset();
}
