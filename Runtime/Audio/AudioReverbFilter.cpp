/*
 * Feeds a reverb DSP with fourteen values, taken from a preset table or, when the table has no
 * record for the preset, from the filter's own fields. Update first copies the preset's record
 * over the fields, then sends the fields by index to the inherited m_DSP. A field set by hand
 * therefore lasts only until the next Update unless the preset has no record. CheckConsistency
 * limits the fields but leaves the preset number as it is.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include <algorithm>

#include "Platform/AudioKit/KitDSP.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(AudioReverbFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

AudioReverbFilter::AudioReverbFilter(MemLabelId label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = audiokit::kDSPTypeSFXReverb;
}

void AudioReverbFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // Preset 27 stands for the filter's own fields, so the values set above stay in force.
    m_ReverbPreset = 27;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN takes the lower bound: a NaN level becomes -10000, the quietest value, while a decay
    // time of 50 becomes 20.
    m_DryLevel = ClampNaNToLow(m_DryLevel, -10000.0f, 0.0f);
    m_Room = ClampNaNToLow(m_Room, -10000.0f, 0.0f);
    m_RoomHF = ClampNaNToLow(m_RoomHF, -10000.0f, 0.0f);
    m_RoomRolloff = ClampNaNToLow(m_RoomRolloff, 0.0f, 10.0f);
    m_DecayTime = ClampNaNToLow(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = ClampNaNToLow(m_DecayHFRatio, 0.1f, 2.0f);
    m_ReflectionsLevel = ClampNaNToLow(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = ClampNaNToLow(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = ClampNaNToLow(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = ClampNaNToLow(m_Diffusion, 0.0f, 100.0f);
    m_Density = ClampNaNToLow(m_Density, 0.0f, 100.0f);
    m_HFReference = ClampNaNToLow(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = ClampNaNToLow(m_RoomLF, -10000.0f, 0.0f);
    m_LFReference = ClampNaNToLow(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::ApplyPreset()
{
    const audiokit::ReverbProperties* record = ::GetReverbPreset(m_ReverbPreset);
    // With no record the fields keep their values, which is how the user preset works.
    if (record == nullptr)
        return;
    m_Room = float(record->room);
    m_RoomHF = float(record->roomHF);
    m_RoomLF = float(record->roomLF);
    m_DecayTime = record->decayTime;
    m_DecayHFRatio = record->decayHFRatio;
    m_ReflectionsLevel = float(record->reflections);
    m_ReverbLevel = float(record->reverb);
    m_ReverbDelay = record->reverbDelay;
    m_HFReference = record->hfReference;
    m_LFReference = record->lfReference;
    m_Diffusion = record->diffusion;
    m_Density = record->density;
}

void AudioReverbFilter::Update()
{
    ApplyPreset();
    if (m_DSP == nullptr)
        return;
    // The position in this array is the parameter number the value is sent under: the dry level is
    // 0 and the LF reference 13. Moving an entry changes the meaning of those after it, and the
    // loop's 14 must match the length.
    const float values[] = {m_DryLevel,     m_Room,        m_RoomHF,    m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReflectionsDelay,
                            m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density,   m_HFReference,  m_RoomLF,           m_LFReference};
    for (int i = 0; i < 14; ++i)
        m_DSP->setParameter(i, values[i]);
}

void AudioReverbFilter::SetReverbPreset(int preset)
{
    m_ReverbPreset = preset;
    ApplyPreset();
    Update();
}
