/*
 * Manages the life of one built-in kit unit for a filter component. The unit is created on demand,
 * by JoinManager or GetDSP, and only for a real m_DSPType and a running kit system. Enabling and
 * disabling only toggle its bypass, while Cleanup releases it and lets a later request create a
 * new one.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(AudioFilter, true)
IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)

AudioFilter* DynamicCastToAudioFilter(Object* object)
{
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), AudioFilter::kClassID))
        return nullptr;
    return static_cast<AudioFilter*>(object);
}

AudioFilter::~AudioFilter()
{
    Cleanup();
}

void AudioFilter::Init()
{
    if (m_DSP != nullptr || m_DSPType == kNoDSP)
        return;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    audiokit::DSP* dsp = nullptr;
    if (!CheckFMODError(manager->GetFMODSystem()->createDSPByType(m_DSPType, &dsp), GetInstanceID()))
        return;
    m_DSP = dsp;
    // GetDSP can create the unit for a disabled component too, so the bypass follows the enabled
    // state from the start.
    m_DSP->setBypass(!GetEnabled());
}

audiokit::DSP* AudioFilter::GetDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    CheckFMODError(m_DSP->release(), GetInstanceID());
    m_DSP = nullptr;
}

void AudioFilter::JoinManager()
{
    if (m_DSP == nullptr)
        Init();
    // The fields are pushed before the bypass is lifted, so the unit does not start on stale
    // parameters.
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::LeaveManager()
{
    // Bypassing keeps the unit and its place in a chain, so enabling again needs no new one.
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

void AudioFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Update();
}
