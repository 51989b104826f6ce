// Internal calls of KorvaEngine.AudioReverbZone and the filter components: property reads and
// writes of their serialized fields.
#include <cmath>

#include <mono/metadata/object.h>

#include "Runtime/Audio/AudioBuiltinFilters.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Looks up the native component behind a wrapper and dereferences it at once, relying on the
// lookup raising an error instead of returning null. T has to be the class the script method
// belongs to.
template <class T>
T& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<T>(self);
}

// A script's NaN is refused, the field kept: no clamp stops it, and it would reach the unit's
// parameters and the stored settings. Integer fields have none.
using ::RefusedNaN;
// Lets ZONE_PROPERTY use one setter body for int and float fields. The using line above matters
// because this overload would otherwise hide the global function: a float would then convert to
// int, land here and never be refused.
bool RefusedNaN(int, const char*, int, bool) { return false; }

// A zone field: stored as given, then clamped and handed to the kit.
#define ZONE_PROPERTY(name, Type, field)                                                            \
    Type AudioReverbZone_get_##name(MonoObject* self) { return Self<AudioReverbZone>(self).field; } \
    void AudioReverbZone_set_##name(MonoObject* self, Type value)                                   \
    {                                                                                               \
        AudioReverbZone& zone = Self<AudioReverbZone>(self);                                        \
        if (RefusedNaN(value, "AudioReverbZone." #name, zone.GetInstanceID(), true))                \
            return;                                                                                 \
        zone.field = value;                                                                         \
        zone.ValidateProperties();                                                                  \
        zone.UpdateFMODReverb();                                                                    \
    }

// A filter field: stored as given, then pushed to the unit.
#define FILTER_PROPERTY(Class, name, field)                                        \
    float Class##_get_##name(MonoObject* self) { return Self<Class>(self).field; } \
    void Class##_set_##name(MonoObject* self, float value)                         \
    {                                                                              \
        Class& filter = Self<Class>(self);                                         \
        if (RefusedNaN(value, #Class "." #name, filter.GetInstanceID(), true))     \
            return;                                                                \
        filter.field = value;                                                      \
        filter.Update();                                                           \
    }

// Written by hand, not with ZONE_PROPERTY, because the distances go through the zone's own
// accessors and not straight to a field.
float AudioReverbZone_get_minDistance(MonoObject* self) { return Self<AudioReverbZone>(self).GetMinDistance(); }
void AudioReverbZone_set_minDistance(MonoObject* self, float value)
{
    // The zone is fetched before the check, since a refusal is reported with its instance ID. This
    // also means a missing zone raises an error whatever the value is.
    AudioReverbZone& zone = Self<AudioReverbZone>(self);
    if (!RefusedNaN(value, "AudioReverbZone.minDistance", zone.GetInstanceID(), true))
        zone.SetMinDistance(value);
}
float AudioReverbZone_get_maxDistance(MonoObject* self) { return Self<AudioReverbZone>(self).GetMaxDistance(); }
void AudioReverbZone_set_maxDistance(MonoObject* self, float value)
{
    // Any follow-up work is left to SetMaxDistance; this path calls neither ValidateProperties nor
    // UpdateFMODReverb itself.
    AudioReverbZone& zone = Self<AudioReverbZone>(self);
    if (!RefusedNaN(value, "AudioReverbZone.maxDistance", zone.GetInstanceID(), true))
        zone.SetMaxDistance(value);
}
int AudioReverbZone_get_reverbPreset(MonoObject* self) { return Self<AudioReverbZone>(self).GetReverbPreset(); }
// The preset is an integer, so there is no NaN to refuse, and the value goes to the zone without a
// range check here.
void AudioReverbZone_set_reverbPreset(MonoObject* self, int value) { Self<AudioReverbZone>(self).SetReverbPreset(value); }
// Each line makes a getter and a setter. The setter validates before it updates the reverb, so the
// kit gets the limited value, and a script reading the property back sees what ValidateProperties
// left, not always what it wrote. The first argument becomes part of the script's property name
// and must match its PAIR entry below.
ZONE_PROPERTY(room, int, m_Room)
ZONE_PROPERTY(roomHF, int, m_RoomHF)
ZONE_PROPERTY(roomLF, int, m_RoomLF)
ZONE_PROPERTY(decayTime, float, m_DecayTime)
ZONE_PROPERTY(decayHFRatio, float, m_DecayHFRatio)
ZONE_PROPERTY(reflections, int, m_Reflections)
ZONE_PROPERTY(reflectionsDelay, float, m_ReflectionsDelay)
ZONE_PROPERTY(reverb, int, m_Reverb)
ZONE_PROPERTY(reverbDelay, float, m_ReverbDelay)
ZONE_PROPERTY(HFReference, float, m_HFReference)
ZONE_PROPERTY(LFReference, float, m_LFReference)
ZONE_PROPERTY(roomRolloffFactor, float, m_RoomRolloffFactor)
ZONE_PROPERTY(diffusion, float, m_Diffusion)
ZONE_PROPERTY(density, float, m_Density)

float AudioLowPassFilter_get_cutoffFrequency(MonoObject* self) { return Self<AudioLowPassFilter>(self).GetCutoffFrequency(); }
// A refused NaN leaves the old cutoff in place. Other values, infinities included, go to
// SetCutoffFrequency, which takes the place of the store and Update of the macro setters.
void AudioLowPassFilter_set_cutoffFrequency(MonoObject* self, float value)
{
    AudioLowPassFilter& filter = Self<AudioLowPassFilter>(self);
    if (!RefusedNaN(value, "AudioLowPassFilter.cutoffFrequency", filter.GetInstanceID(), true))
        filter.SetCutoffFrequency(value);
}
float AudioLowPassFilter_get_lowpassResonaceQ(MonoObject* self) { return Self<AudioLowPassFilter>(self).GetLowpassResonanceQ(); }
// The spelling lowpassResonaceQ is part of the name that scripts are bound by, through PAIR, so it
// has to stay the same here and in the table, although the native accessor is spelled differently.
void AudioLowPassFilter_set_lowpassResonaceQ(MonoObject* self, float value)
{
    AudioLowPassFilter& filter = Self<AudioLowPassFilter>(self);
    if (!RefusedNaN(value, "AudioLowPassFilter.lowpassResonaceQ", filter.GetInstanceID(), true))
        filter.SetLowpassResonanceQ(value);
}

// Each line makes a float getter and setter that work on the field directly. Update runs after
// every accepted write, so setting three properties pushes to the unit three times. Unlike the
// zones, no validation step is called between the store and the push.
FILTER_PROPERTY(AudioHighPassFilter, cutoffFrequency, m_CutoffFrequency)
FILTER_PROPERTY(AudioHighPassFilter, highpassResonaceQ, m_HighpassResonanceQ)
FILTER_PROPERTY(AudioDistortionFilter, distortionLevel, m_DistortionLevel)

float AudioEchoFilter_get_delay(MonoObject* self) { return float(Self<AudioEchoFilter>(self).m_Delay); }

// Written by hand because m_Delay is an unsigned integer while the script's property is a float,
// and converting a float outside the unsigned range is undefined in C++. This is also the one
// float setter with an effect that turns NaN into a value instead of refusing it.
void AudioEchoFilter_set_delay(MonoObject* self, float value)
{
    // The test is written as !(value > 0) so that NaN, which fails every comparison, takes the 0
    // branch. Thus 500.9 gives 500, -3 gives 0 and 5e9 gives 4294967295. The upper bound is
    // 4294967296, which a float holds exactly; 4294967295 would round up to it anyway.
    AudioEchoFilter& filter = Self<AudioEchoFilter>(self);
    // Truncated toward zero; negative values and NaN give 0, values past the range its top.
    filter.m_Delay = !(value > 0.0f) ? 0u : value >= 4294967296.0f ? 4294967295u : unsigned(value);
    // Pushes the new delay to the unit, as the macro setters do; without it only the stored field
    // would change.
    filter.Update();
}

// Echo and chorus share property names such as dryMix and delay. The class name in front keeps the
// generated functions apart.
FILTER_PROPERTY(AudioEchoFilter, decayRatio, m_DecayRatio)
FILTER_PROPERTY(AudioEchoFilter, dryMix, m_DryMix)
FILTER_PROPERTY(AudioEchoFilter, wetMix, m_WetMix)
FILTER_PROPERTY(AudioChorusFilter, dryMix, m_DryMix)
FILTER_PROPERTY(AudioChorusFilter, wetMix1, m_WetMix1)
FILTER_PROPERTY(AudioChorusFilter, wetMix2, m_WetMix2)
FILTER_PROPERTY(AudioChorusFilter, wetMix3, m_WetMix3)
FILTER_PROPERTY(AudioChorusFilter, delay, m_Delay)
FILTER_PROPERTY(AudioChorusFilter, rate, m_Rate)
FILTER_PROPERTY(AudioChorusFilter, depth, m_Depth)
// The chorus has no feedback: nothing is read or written, not even the component.
float AudioChorusFilter_get_feedback(MonoObject*) { return 0.0f; }
// Kept, together with its getter, so that the property still resolves for scripts. As the wrapper
// is never looked up, a missing component raises no error here, unlike with the other properties.
void AudioChorusFilter_set_feedback(MonoObject*, float) {}

int AudioReverbFilter_get_reverbPreset(MonoObject* self) { return Self<AudioReverbFilter>(self).GetReverbPreset(); }
// An integer like the zone's preset, so it skips the NaN check and goes through the filter's own
// setter.
void AudioReverbFilter_set_reverbPreset(MonoObject* self, int value) { Self<AudioReverbFilter>(self).SetReverbPreset(value); }
// Here all settings are floats to the script, even room and roomHF, which are ints on the reverb
// zone. The names differ in case too: hfReference and lFReference here, HFReference and
// LFReference there. Both spellings are part of the bound names.
FILTER_PROPERTY(AudioReverbFilter, dryLevel, m_DryLevel)
FILTER_PROPERTY(AudioReverbFilter, room, m_Room)
FILTER_PROPERTY(AudioReverbFilter, roomHF, m_RoomHF)
FILTER_PROPERTY(AudioReverbFilter, roomRolloff, m_RoomRolloff)
FILTER_PROPERTY(AudioReverbFilter, decayTime, m_DecayTime)
FILTER_PROPERTY(AudioReverbFilter, decayHFRatio, m_DecayHFRatio)
FILTER_PROPERTY(AudioReverbFilter, reflectionsLevel, m_ReflectionsLevel)
FILTER_PROPERTY(AudioReverbFilter, reflectionsDelay, m_ReflectionsDelay)
FILTER_PROPERTY(AudioReverbFilter, reverbLevel, m_ReverbLevel)
FILTER_PROPERTY(AudioReverbFilter, reverbDelay, m_ReverbDelay)
FILTER_PROPERTY(AudioReverbFilter, diffusion, m_Diffusion)
FILTER_PROPERTY(AudioReverbFilter, density, m_Density)
FILTER_PROPERTY(AudioReverbFilter, hfReference, m_HFReference)
FILTER_PROPERTY(AudioReverbFilter, roomLF, m_RoomLF)
FILTER_PROPERTY(AudioReverbFilter, lFReference, m_LFReference)

#define PAIR(Class, name) \
    KORVA_ICALL("KorvaEngine." #Class "::get_" #name, Class##_get_##name), KORVA_ICALL("KorvaEngine." #Class "::set_" #name, Class##_set_##name)

const InternalCall kFilterCalls[] = {
    PAIR(AudioReverbZone, minDistance),       PAIR(AudioReverbZone, maxDistance),  PAIR(AudioReverbZone, reverbPreset),
    PAIR(AudioReverbZone, room),              PAIR(AudioReverbZone, roomHF),       PAIR(AudioReverbZone, roomLF),
    PAIR(AudioReverbZone, decayTime),         PAIR(AudioReverbZone, decayHFRatio), PAIR(AudioReverbZone, reflections),
    PAIR(AudioReverbZone, reflectionsDelay),  PAIR(AudioReverbZone, reverb),       PAIR(AudioReverbZone, reverbDelay),
    PAIR(AudioReverbZone, HFReference),       PAIR(AudioReverbZone, LFReference),  PAIR(AudioReverbZone, roomRolloffFactor),
    PAIR(AudioReverbZone, diffusion),         PAIR(AudioReverbZone, density),
    PAIR(AudioLowPassFilter, cutoffFrequency), PAIR(AudioLowPassFilter, lowpassResonaceQ),
    PAIR(AudioHighPassFilter, cutoffFrequency), PAIR(AudioHighPassFilter, highpassResonaceQ),
    PAIR(AudioDistortionFilter, distortionLevel),
    PAIR(AudioEchoFilter, delay),             PAIR(AudioEchoFilter, decayRatio),   PAIR(AudioEchoFilter, dryMix),
    PAIR(AudioEchoFilter, wetMix),
    PAIR(AudioChorusFilter, dryMix),          PAIR(AudioChorusFilter, wetMix1),    PAIR(AudioChorusFilter, wetMix2),
    PAIR(AudioChorusFilter, wetMix3),         PAIR(AudioChorusFilter, delay),      PAIR(AudioChorusFilter, rate),
    PAIR(AudioChorusFilter, depth),           PAIR(AudioChorusFilter, feedback),
    PAIR(AudioReverbFilter, reverbPreset),    PAIR(AudioReverbFilter, dryLevel),   PAIR(AudioReverbFilter, room),
    PAIR(AudioReverbFilter, roomHF),          PAIR(AudioReverbFilter, roomRolloff), PAIR(AudioReverbFilter, decayTime),
    PAIR(AudioReverbFilter, decayHFRatio),    PAIR(AudioReverbFilter, reflectionsLevel), PAIR(AudioReverbFilter, reflectionsDelay),
    PAIR(AudioReverbFilter, reverbLevel),     PAIR(AudioReverbFilter, reverbDelay), PAIR(AudioReverbFilter, diffusion),
    PAIR(AudioReverbFilter, density),         PAIR(AudioReverbFilter, hfReference), PAIR(AudioReverbFilter, roomLF),
    PAIR(AudioReverbFilter, lFReference),
};
// Each PAIR adds two entries, so 17 zone properties give 34. Then follow low pass 4, high pass 4,
// distortion 2, echo 8, chorus 16 and reverb filter 32: 100 entries from 50 pairs. A new property
// raises its class's term by 2. A property macro without a PAIR isn't noticed here, while a PAIR
// without its functions doesn't compile.
static_assert(sizeof(kFilterCalls) / sizeof(kFilterCalls[0]) == 34 + 4 + 4 + 2 + 8 + 16 + 32, "filter and zone calls");
}  // namespace

// Called at the end of RegisterAudioInternalCalls. It is a separate function because the table is
// local to this file.
void RegisterAudioFilterInternalCalls()
{
    RegisterInternalCalls(kFilterCalls);
}
