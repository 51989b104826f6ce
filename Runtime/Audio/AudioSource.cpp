/*
 * Plays a clip, a script's custom filter or a set of one-shots on kit channels, and keeps those
 * channels in step with the component's fields. Channels feed the dry group, which feeds the wet
 * group holding the filter DSPs, which feeds one of four manager groups; bypassing effects links
 * the dry group straight to the manager's group. Play sets up the channel before it lets it sound,
 * and the manager then tracks the source as playing or paused. Update or FixedUpdate, whichever
 * suits the object, moves the channels and drops finished ones. Stopping detaches the filters once
 * no one-shot is left.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AudioSource, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

namespace
{
using namespace audiokit;

audiokit::Vector ToKit(const Vector3f& v)
{
    return audiokit::Vector{v.x, v.y, v.z};
}

// A curve made of one key at time 0.
void SetSingleKey(AnimationCurve& curve, float value)
{
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(Keyframe(0.0f, value));
    curve.InvalidateCache();
}

// An empty curve gets the default keys; a single key is kept in 0..1.
void CheckCurve(AnimationCurve& curve, std::initializer_list<std::pair<float, float>> defaults)
{
    if (curve.GetKeyCount() == 0)
    {
        // Defaults are (time, value) pairs.
        for (const auto& key : defaults)
            curve.AddKey(Keyframe(key.first, key.second));
        curve.InvalidateCache();
    }
    else if (curve.GetKeyCount() == 1)
    {
        // The key's time stays as it is. Curves with two or more keys pass through unchanged.
        Keyframe key = curve.GetKey(0);
        key.value = ClampNaNToLow(key.value, 0.0f, 1.0f);
        curve.MoveKey(0, key);
    }
}

// The curve at t clamped into its key range; one key gives its value.
float EvaluateInRange(const AnimationCurve& curve, float t)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return curve.GetKey(0).value;
    const std::pair<float, float> range = curve.GetRange();
    // With keys from 0 to 1, a t of 1.8 reads the curve at 1, so a listener beyond the maximum
    // distance gets the curve's end value.
    return curve.Evaluate(std::clamp(t, range.first, range.second));
}

// value, or low when it is less or NaN.
float AtLeast(float value, float low)
{
    return value >= low ? value : low;
}

void* OneShotUserData(AudioSource::OneShot* shot)
{
    // The low bit marks the pointer as a one-shot, since a channel's user data may also be an
    // AudioSource. Both types hold pointers, so their addresses are even and the bit is free:
    // 0x1000 is stored as 0x1001. GetSourceFromChannel clears it again.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u);
}
}  // namespace

AudioSource::AudioSource(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this), m_ScheduledNode(this)
{
    // These match the defaults in CheckConsistency; the rolloff curve stays empty until that
    // method fills it.
    m_PanLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    m_SpreadCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
    // This also reaches SetupGroups, so a source can own its two groups before it is active.
    if (GetAudioManagerIfExists() != nullptr)
        ApplyChannelSettings();
}

AudioSource::~AudioSource()
{
    // The groups may exist even if the source never played, so they are released here too.
    ReleaseChannelGroups();
    m_Node.RemoveFromList();
    m_ScheduledNode.RemoveFromList();
}

void AudioSource::InitializeClass()
{
    // A component added to the object may be a filter, so the filter DSPs are attached anew when
    // that message arrives.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, [](Object* receiver, int, MessageData&) {
        static_cast<AudioSource*>(receiver)->AttachFilterDSPs();
    }, 0);
}

void AudioSource::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_Priority = 128;
    m_Loop = false;
    m_Pan = 0.0f;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_IgnoreListenerPause = false;
    m_Mute = false;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    // The curves are emptied so that CheckConsistency, called last, puts in their default keys.
    for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN from a file takes the lower bound, where a plain clamp or max would keep it; a pitch
    // takes its default instead, as its lower bound plays backwards.
    m_Volume = ClampNaNToLow(m_Volume, 0.0f, 1.0f);
    m_Pitch = std::isnan(m_Pitch) ? 1.0f : std::clamp(m_Pitch, -3.0f, 3.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_DopplerLevel = ClampNaNToLow(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = AtLeast(m_MinDistance, 0.0f);
    // Uses the minimum already corrected above. With a minimum of 1 the maximum ends just above
    // it, but at 500 the small step is lost in float rounding and the two can be equal;
    // EvaluateRolloff handles that case.
    m_MaxDistance = AtLeast(m_MaxDistance, m_MinDistance + 0.000001f);
    CheckCurve(m_RolloffCustomCurve, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    CheckCurve(m_PanLevelCustomCurve, {{0.0f, 1.0f}});
    CheckCurve(m_SpreadCustomCurve, {{0.0f, 0.0f}});
}

void AudioSource::AwakeFromLoad(int awakeMode)
{
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    if (active)
        SetupGroups();
    ApplyChannelSettings();
    // Velocity comes from the change in position, so the starting point is recorded here.
    // Otherwise an object placed 100 units from the old value would appear to move 6000 units a
    // second at 60 updates a second.
    if (active && (awakeMode & (0x1 | 0x4 | 0x8)) != 0)
        m_LastPosition = GetGameObject().GetTransformPtr()->GetPosition();
    Super::AwakeFromLoad(awakeMode);
}

void AudioSource::Deactivate(int deactivateMode)
{
    // In this mode the groups are kept and the base class is not called.
    if (deactivateMode == 1)
        return;
    Super::Deactivate(deactivateMode);
    ReleaseChannelGroups();
}

void AudioSource::ReleaseChannelGroups()
{
    for (ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        // The pointers are cleared even if a release reports an error, so SetupGroups creates new
        // groups next time and a second call does nothing.
        if (*group != nullptr)
            CheckFMODError((*group)->release(), GetInstanceID());
        *group = nullptr;
    }
}

void AudioSource::JoinManager()
{
    // The IsPlaying test keeps a source that is already sounding from being restarted.
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && GetGameObject().IsActive() && GetEnabled())
        Play(0.0);
}

void AudioSource::LeaveManager()
{
    // One-shots end with the source, as their channels point back to it through their user data.
    Stop(true);
}

// --- Settings ---
void AudioSource::ApplyChannelSettings()
{
    // Sends the stored settings by passing each field to its own setter, so a new channel gets
    // them with the usual limits. Call it once the channel is stored in m_Channel or m_OneShots;
    // before that the setters cannot reach it.
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes first, because SetMaxDistance holds the maximum to at least m_MinDistance.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = m_AudioClip;
    // The mode depends on the clip. A channel playing a custom filter has no clip and keeps the 3D
    // mode Play gave it.
    if (clip != nullptr && m_Channel)
        m_Channel.setMode(clip->Is3D() ? kMode3D : kMode2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = ClampNaNToLow(volume, 0.0f, 1.0f);
    if (m_Channel)
        m_Channel.setVolume(m_Volume);
    // A one-shot's own scale multiplies the source's volume: a volume of 0.5 and a scale of 0.8
    // give 0.4.
    for (const auto& shot : m_OneShots)
        shot->channel.setVolume(m_Volume * shot->volumeScale);
}

void AudioSource::ApplyPitch(Channel channel)
{
    Sound* sound = nullptr;
    // Pitch is relative to the sound's default frequency, so without a sound the channel is left
    // as it is.
    if (channel.getCurrentSound(&sound) != kOK || sound == nullptr)
        return;
    float frequency = 0.0f;
    if (sound->getDefaults(&frequency, nullptr) != kOK)
        return;
    // A default of 44100 at pitch 0.5 gives 22050; a negative pitch gives a negative frequency.
    channel.setFrequency(m_Pitch * frequency);
}

void AudioSource::SetPitch(float pitch)
{
    // An infinite or NaN pitch is logged and dropped, so the old pitch stays in the field and on
    // the channels.
    if (std::isinf(pitch))
    {
        ErrorStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    // Stored as given; the -3 to 3 range is applied by CheckConsistency.
    m_Pitch = pitch;
    if (m_Channel && static_cast<AudioClip*>(m_AudioClip) != nullptr)
        ApplyPitch(m_Channel);
    for (const auto& shot : m_OneShots)
        ApplyPitch(shot->channel);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ForEachChannel([&](Channel& channel) { channel.setPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = ClampNaNToLow(level, 0.0f, 5.0f);
    ForEachChannel([&](Channel& channel) { channel.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = AtLeast(distance, 0.0f);
    ForEachChannel([&](Channel& channel) { channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // A maximum below the minimum, or NaN, becomes the minimum.
    m_MaxDistance = AtLeast(distance, m_MinDistance);
    ForEachChannel([&](Channel& channel) { channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan = ClampNaNToLow(pan, -1.0f, 1.0f);
    ForEachChannel([&](Channel& channel) { channel.setPan(m_Pan); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel)
        m_Channel.setMode(loop ? kModeLoopNormal : kModeLoopOff);
    // One-shots do not follow the source's loop setting: DoUpdate removes them when they stop
    // playing, and a looping one would not end.
    for (const auto& shot : m_OneShots)
        shot->channel.setMode(kModeLoopOff);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](Channel& channel) { channel.setMute(mute); });
}

float AudioSource::GetPanLevel() const
{
    // Reads the first key alone, so for a curve with several keys this is its starting value, not
    // the level in use at the current distance.
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 1.0f;
}

void AudioSource::SetPanLevel(float level)
{
    // Replaces the whole curve by one key. The channels take the new level at the next
    // UpdateChannelAttributes.
    SetSingleKey(m_PanLevelCustomCurve, ClampNaNToLow(level, 0.0f, 1.0f));
}

float AudioSource::GetSpread() const
{
    return m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value * 360.0f : 0.0f;
}

void AudioSource::SetSpread(float spread)
{
    // The curve holds the spread as a fraction of 360 degrees, so 90 is stored as 0.25; GetSpread
    // multiplies it back.
    SetSingleKey(m_SpreadCustomCurve, ClampNaNToLow(spread, 0.0f, 360.0f) / 360.0f);
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

void AudioSource::SetConeInsideAngle(float angle)
{
    m_ConeInsideAngle = angle;
    ForEachChannel([&](Channel& channel) {
        // The kit takes the three cone values together, so the setters for the outside angle and
        // volume store their value and then come through here.
        channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeOutsideAngle(float angle)
{
    m_ConeOutsideAngle = angle;
    SetConeInsideAngle(m_ConeInsideAngle);
}

void AudioSource::SetConeOutsideVolume(float volume)
{
    m_ConeOutsideVolume = ClampNaNToLow(volume, 0.0f, 1.0f);
    SetConeInsideAngle(m_ConeInsideAngle);
}

void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerIfExists();
    // Without a running kit or a master group there is nothing to attach to; the call can be
    // repeated later.
    if (manager == nullptr || manager->GetFMODSystem() == nullptr || manager->GetMasterGroup() == nullptr)
        return;
    System* system = manager->GetFMODSystem();
    // Groups are created once and reused, so this method may run before playing and after any
    // change of a routing flag.
    if (m_DryGroup == nullptr)
        CheckFMODError(system->createChannelGroup("Dry Group", &m_DryGroup), GetInstanceID());
    if (m_WetGroup == nullptr)
        CheckFMODError(system->createChannelGroup("Wet Group", &m_WetGroup), GetInstanceID());
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    // Two flags choose one of four manager groups: whether the listener's effects apply, and
    // whether the listener's volume does.
    ChannelGroup* target = !m_BypassListenerEffects
                               ? (m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume() : manager->GetChannelGroup_FX_UseVolume())
                               : (m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                                         : manager->GetChannelGroup_NoFX_UseVolume());
    ChannelGroup* parent = nullptr;
    m_DryGroup->getParentGroup(&parent);
    if (m_BypassEffects)
    {
        // The dry group skips the wet group, and so the filters hanging there.
        if (parent != target)
            CheckFMODError(target->addGroup(m_DryGroup), GetInstanceID());
        DSP* head = nullptr;
        // The wet group is off the sound's path now, so its head DSP is disconnected as well.
        m_WetGroup->getDSPHead(&head);
        if (head != nullptr)
            CheckFMODError(head->disconnectAll(false, true), GetInstanceID());
    }
    else
    {
        // Channels stay in the dry group in both layouts; only the link behind it changes, so a
        // playing channel need not be moved.
        if (parent != m_WetGroup)
            CheckFMODError(m_WetGroup->addGroup(m_DryGroup), GetInstanceID());
        // Done on each pass without testing the parent, which also puts the wet group back after
        // the disconnect in the other branch.
        CheckFMODError(target->addGroup(m_WetGroup), GetInstanceID());
    }
    ApplyReverbProperties();
}

void AudioSource::ApplyReverbProperties()
{
    // -10000 is the bottom of the level range used by the reverb classes, which mutes the zones'
    // reverb for these channels; 0 leaves it at full level.
    const int room = m_BypassReverbZones ? -10000 : 0;
    ForEachChannel([&](Channel& channel) { channel.setReverbRoomLevel(room); });
}

// --- Playing ---
bool AudioSource::IsPausedNow() const
{
    AudioManager* manager = GetAudioManagerIfExists();
    // Covers the manager's global pause only; a pause from the script is kept in m_PausedByScript.
    return manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
}

AudioManager* AudioSource::PrepareToPlay()
{
    AudioManager* manager = GetAudioManagerIfExists();
    // Disabled audio is a silent refusal, while a disabled source or inactive object logs a
    // warning. Null tells the caller to give up.
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    if (!GetEnabled() || GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return nullptr;
    }
    // Run before a channel is made, because the caller puts the channel into m_DryGroup.
    SetupGroups();
    return manager;
}

void AudioSource::Play(double time)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    AudioClip* clip = m_AudioClip;
    // A clip that is not ready is skipped without a retry; the caller has to play again.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    // A paused channel is resumed where it stood, and the time argument is not used. A channel
    // that is not paused is stopped and the sound starts again.
    if (m_Channel)
    {
        m_Channel.setChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel.getPaused(&paused) == kOK && paused)
        {
            // A resumed source is no longer paused by its script: else a start still waiting for
            // the manager's update would pause it again there.
            m_PausedByScript = false;
            ApplyChannelSettings();
            const bool globallyPaused = IsPausedNow();
            // Under a global pause the channel stays paused and the source goes on the manager's
            // paused side.
            m_Channel.setPaused(globallyPaused);
            manager->AddToPlayingOrPausedSources(*this, globallyPaused);
            return;
        }
        // One-shots keep sounding across a restart.
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel();
    else
    {
        std::vector<DSP*> dsps;
        // Without a clip the source can play a script's filter; passing true creates the script
        // DSPs not made yet.
        if (!GetFilterDSPs(dsps, true))
            return;
        void* userData = nullptr;
        dsps.front()->getUserData(&userData);
        AudioCustomFilter* custom = nullptr;
        GameObject& gameObject = GetGameObject();
        // The first DSP's user data is compared as a bare address with the custom filters on this
        // object. It is used as a filter only after a match, since another kind of DSP may store
        // something else there.
        for (int i = 0; i < gameObject.GetComponentCount() && custom == nullptr; ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            if (Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::kClassID))
            {
                AudioCustomFilter* candidate = static_cast<MonoBehaviour&>(component).GetAudioCustomFilter();
                if (candidate != nullptr && candidate == userData)
                    custom = candidate;
            }
        }
        if (custom != nullptr)
        {
            custom->SetPlayingSource(this);
            m_PlayDSP = dsps.front();
            // The DSP is taken out of the filter chain before it becomes the sound's origin;
            // AttachFilterDSPs skips it for the same reason.
            m_PlayDSP->remove();
            CheckFMODError(manager->GetFMODSystem()->playDSP(-1, m_PlayDSP, true, &m_Channel), GetInstanceID());
            // ApplyChannelSettings sets the mode from a clip, so the clipless channel gets it
            // here.
            if (m_Channel)
                CheckFMODError(m_Channel.setMode(kMode3D), GetInstanceID());
        }
        else
            WarningStringObject(FormatString("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
                                             gameObject.GetName()),
                                GetInstanceID());
    }
    if (!m_Channel)
        return;
    m_Channel.setChannelGroup(m_DryGroup);
    AttachFilterDSPs();
    // The plain pointer, with its low bit clear, marks the source's main channel.
    m_Channel.setUserData(this);
    ApplyChannelSettings();
    // Position, velocity and pan are set before the channel is let go, so the first sound heard
    // already has them.
    UpdateChannelAttributes(m_Channel);
    // Starts from the position stored by SetTime or SetTimeSamples.
    m_Channel.setPosition(m_SamplePosition, kTimeUnitPCM);
    // The schedule is handed over before the pause is lifted below.
    manager->ScheduleSource(*this, time);
    m_PausedByScript = false;
    const bool paused = IsPausedNow();
    m_Channel.setPaused(paused);
    manager->AddToPlayingOrPausedSources(*this, paused);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    // Allocated on its own because the channel keeps the shot's address; growth of m_OneShots
    // moves the owning pointer but not the shot.
    auto shot = std::make_unique<OneShot>();
    shot->channel = clip.CreateChannel();
    if (!shot->channel)
        return;
    shot->channel.setChannelGroup(m_DryGroup);
    AttachFilterDSPs();
    shot->channel.setUserData(OneShotUserData(shot.get()));
    shot->clip = &clip;
    shot->volumeScale = volumeScale;
    shot->source = this;
    const audiokit::Vector position = ToKit(GetGameObject().GetTransformPtr()->GetPosition());
    const audiokit::Vector still;
    // Starts with a default velocity; later updates send the real one.
    shot->channel.set3DAttributes(&position, &still);
    // The handle is copied first, because shot is empty after the move.
    Channel channel = shot->channel;
    // Added before ApplyChannelSettings, whose setters walk m_OneShots and so give the new channel
    // its volume, pitch and loop mode.
    m_OneShots.push_back(std::move(shot));
    ApplyChannelSettings();
    const bool paused = IsPausedNow();
    channel.setPaused(paused);
    manager->AddToPlayingOrPausedSources(*this, paused);
}

void AudioSource::DetachFilterDSPsWhenIdle()
{
    // Remaining one-shots still sound through the filters. m_Channel is not tested here, so
    // callers must have cleared it.
    if (!m_OneShots.empty())
        return;
    std::vector<DSP*> dsps;
    // Passing false avoids creating script DSPs just to remove them.
    GetFilterDSPs(dsps, false);
    for (DSP* dsp : dsps)
        CheckFMODError(dsp->remove(), GetInstanceID());
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioSource(*this);
    else
    {
        // With no manager left, the source leaves both lists by itself.
        m_Node.RemoveFromList();
        m_ScheduledNode.RemoveFromList();
    }
}

void AudioSource::Stop(bool stopOneShots)
{
    // The schedule belonged to the old channel; without this, ShiftScheduledTimes would treat the
    // next channel as scheduled.
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    if (m_Channel)
        m_Channel.stop();
    // An empty handle makes the tests of m_Channel elsewhere fail, so later setters only store
    // their values.
    m_Channel = Channel();
    if (stopOneShots)
    {
        for (const auto& shot : m_OneShots)
            shot->channel.stop();
        m_OneShots.clear();
    }
    ReleasePlayDSP();
    DetachFilterDSPsWhenIdle();
}

void AudioSource::ReleasePlayDSP()
{
    if (m_PlayDSP == nullptr)
        return;
    m_PlayDSP->remove();
    void* userData = nullptr;
    m_PlayDSP->getUserData(&userData);
    // The cast holds because Play sets m_PlayDSP only after its user data matched a custom filter.
    // The filter is told that no source plays it now.
    if (userData != nullptr)
        static_cast<AudioCustomFilter*>(userData)->SetPlayingSource(nullptr);
    m_PlayDSP = nullptr;
}

void AudioSource::StopChannel(Channel channel)
{
    // The channel comes in by value, so resetting m_Channel below cannot change the handle being
    // compared.
    if (channel == m_Channel)
    {
        m_HasScheduledStart = false;
        m_HasScheduledEnd = false;
        m_Channel.stop();
        m_Channel = Channel();
        ReleasePlayDSP();
    }
    else
    {
        // A handle that belongs to neither the main channel nor a one-shot stops nothing.
        auto found = std::find_if(m_OneShots.begin(), m_OneShots.end(), [&](const auto& shot) { return shot->channel == channel; });
        if (found != m_OneShots.end())
        {
            (*found)->channel.stop();
            m_OneShots.erase(found);
        }
    }
    if (!m_Channel && m_OneShots.empty())
        DetachFilterDSPsWhenIdle();
}

void AudioSource::Pause()
{
    // The flag is set even without a channel; Play clears it. One-shots go on, as PauseOneShots
    // handles them.
    m_PausedByScript = true;
    if (m_Channel)
        m_Channel.setPaused(true);
}

void AudioSource::PauseOneShots()
{
    for (const auto& shot : m_OneShots)
        shot->channel.setPaused(true);
}

void AudioSource::SyncOneShotPause()
{
    // One-shots follow the global pause, so this also resumes those stopped by PauseOneShots when
    // no global pause applies.
    const bool paused = IsPausedNow();
    for (const auto& shot : m_OneShots)
        shot->channel.setPaused(paused);
}

bool AudioSource::IsPlaying() const
{
    // A rumble's script asks every frame: read without the mixer's lock, which the mixer holds
    // for every block (so the script's call need not wait for it either).
    bool paused = false;
    if (!m_Channel || !m_Channel.isPlayingWithoutLock(&paused))
        return false;
    // A source held by the global pause still counts as playing. The answer is false only if the
    // script asked for the pause and the channel is in fact paused.
    return !m_PausedByScript || !paused;
}

bool AudioSource::SetScheduledDelay(int delayType, double seconds)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!m_Channel || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return false;
    // A time before the clock's start (or no number) is its start.
    const uint64_t target = SaturatingAdd(SaturatingCast<uint64_t>(manager->GetFMODSystem()->OutputRate() * seconds), manager->GetPauseTicks());
    // The kit takes the 64-bit clock in two halves. At a rate of 48000, 2.5 seconds are 120000
    // samples; with 4800 pause ticks the target is 124800, so the high half is 0 and the low half
    // 124800.
    m_Channel.setDelay(delayType, unsigned(target >> 32), unsigned(target & 0xFFFFFFFFu));
    return true;
}

void AudioSource::SetScheduledStartTime(double seconds)
{
    if (SetScheduledDelay(kDelayDSPClockStart, seconds))
        m_HasScheduledStart = true;
}

void AudioSource::SetScheduledEndTime(double seconds)
{
    if (SetScheduledDelay(kDelayDSPClockEnd, seconds))
        m_HasScheduledEnd = true;
}

void AudioSource::ShiftScheduledTimes(uint64_t samples)
{
    for (int type : {int(kDelayDSPClockStart), int(kDelayDSPClockEnd)})
    {
        // A time that was not scheduled is left alone, so shifting does not turn an unset delay
        // into a real one.
        if ((type == kDelayDSPClockStart && !m_HasScheduledStart) || (type == kDelayDSPClockEnd && !m_HasScheduledEnd))
            continue;
        unsigned high = 0;
        unsigned low = 0;
        if (m_Channel.getDelay(type, &high, &low) != kOK)
            continue;
        // The halves are joined before adding so that a carry passes between them: high 0 and low
        // 4294967295 plus 1 gives high 1 and low 0.
        const uint64_t clock = SaturatingAdd(uint64_t(high) << 32 | low, samples);
        m_Channel.setDelay(type, unsigned(clock >> 32), unsigned(clock & 0xFFFFFFFFu));
    }
}

float AudioSource::GetTime() const
{
    if (m_Channel)
    {
        unsigned milliseconds = 0;
        // The copy of the handle allows the call from a const method.
        Channel(m_Channel).getPosition(&milliseconds, kTimeUnitMS);
        return float(milliseconds) / 1000.0f;
    }
    AudioClip* clip = m_AudioClip;
    // With no channel the stored start position is reported: 22050 samples at 44100 give 0.5
    // seconds. A clip with frequency 0 gives 0.
    if (clip != nullptr && clip->GetFrequency() > 0)
        return float(m_SamplePosition) / float(clip->GetFrequency());
    return 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    // A negative time (or no number) is the clip's start.
    if (m_Channel)
        m_Channel.setPosition(SaturatingCast<unsigned>(double(seconds) * 1000.0), kTimeUnitMS);
    AudioClip* clip = m_AudioClip;
    // Kept in samples for the next Play, while the channel above is moved in milliseconds: 1.5
    // seconds is 1500 ms, or 66150 samples at 44100. Without a clip there is no rate to convert
    // with, so 0 is stored.
    m_SamplePosition = clip != nullptr ? SaturatingCast<unsigned>(double(seconds) * clip->GetFrequency()) : 0;
}

unsigned AudioSource::GetTimeSamples() const
{
    if (m_Channel)
    {
        unsigned samples = 0;
        if (Channel(m_Channel).getPosition(&samples, kTimeUnitPCM) != kOK)
            return 0;
        return samples;
    }
    return m_SamplePosition;
}

void AudioSource::SetTimeSamples(unsigned samples)
{
    if (m_Channel)
        m_Channel.setPosition(samples, kTimeUnitPCM);
    // Stored besides moving the channel, so a later Play starts from here as well.
    m_SamplePosition = samples;
}

void AudioSource::GetOutputData(float* samples, int count, int channelOffset)
{
    // Reads the main channel, not the one-shots; with no channel the caller's buffer is left as it
    // was.
    if (m_Channel)
        m_Channel.getWaveData(samples, count, channelOffset);
}

void AudioSource::GetSpectrumData(float* samples, int count, int channelOffset, int window)
{
    if (m_Channel)
        m_Channel.getSpectrum(samples, count, channelOffset, window);
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_AudioClip.GetInstanceID())
        return;
    // The old clip's channel and the one-shots end before the clip is exchanged.
    Stop(true);
    m_AudioClip = clip;
}

// --- 3D ---
AudioSource* AudioSource::GetSourceFromChannel(Channel channel)
{
    void* userData = nullptr;
    if (channel.getUserData(&userData) != kOK || userData == nullptr)
        return nullptr;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    // The low bit set by OneShotUserData tells the two kinds of pointer apart; it must be cleared
    // before the address is used.
    if (bits & 1u)
        return reinterpret_cast<OneShot*>(bits & ~uintptr_t(1))->source;
    return static_cast<AudioSource*>(userData);
}

float AudioSource::FMODRolloffCallback(Channel channel, float distance)
{
    const AudioSource* source = GetSourceFromChannel(channel);
    // A channel that cannot be traced to a source gets gain 0 and is silent.
    return source != nullptr ? source->EvaluateRolloff(distance) : 0.0f;
}

float AudioSource::EvaluateRolloff(float distance) const
{
    const float minimum = m_MinDistance;
    const float maximum = m_MaxDistance;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            float scaled = distance;
            const AudioManager* manager = GetAudioManagerIfExists();
            const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
            // The scale stretches only the part beyond the minimum: with a minimum of 1, a
            // distance of 4 and a scale of 2, the result is 7 and the gain 1/7 instead of 1/4.
            if (minimum < distance && scale != 1.0f)
                scaled = minimum + (distance - minimum) * scale;
            // The floor avoids dividing by zero at the source itself. Inside the minimum the ratio
            // exceeds 1 and is cut to 1 below; the maximum distance plays no part in this mode.
            gain = minimum / std::max(scaled, 0.000001f);
            break;
        }
        case kRolloffLinear:
        {
            const float range = maximum - minimum;
            // From 1 to 500, a distance of 250.5 gives 249.5 / 499, or 0.5. Beyond the maximum the
            // result is negative and becomes 0 below.
            gain = range > 0.0f ? (maximum - distance) / range : 1.0f;
            break;
        }
        case kRolloffCustom:
            // The curve's time axis is the distance as a fraction of the maximum.
            gain = maximum > 0.0f ? m_RolloffCustomCurve.Evaluate(distance / maximum) : 1.0f;
            break;
        default: gain = 1.0f; break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

bool AudioSource::UpdateChannelAttributes(Channel channel)
{
    bool playing = false;
    // False means the channel is gone, and DoUpdate then drops the one-shot; other results of
    // isPlaying do not stop the update.
    if (!channel || channel.isPlaying(&playing) == kErrInvalidHandle)
        return false;
    GameObject& gameObject = GetGameObject();
    const Transform& transform = *gameObject.GetTransformPtr();
    const Vector3f position = transform.GetPosition();
    Vector3f velocity;
    if (Rigidbody* body = gameObject.QueryComponent<Rigidbody>())
        velocity = body->GetVelocity();
    else
        velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    Vector3f orientation(0.0f, 0.0f, 0.0f);
    QuaternionToEuler(transform.GetRotation(), orientation);
    const float length = Magnitude(orientation);
    orientation = length > 0.00001f ? orientation / length : Vector3f(0.0f, 0.0f, 0.0f);
    const audiokit::Vector kitOrientation = ToKit(orientation);
    channel.set3DConeOrientation(&kitOrientation);
    const audiokit::Vector kitPosition = ToKit(position);
    const audiokit::Vector kitVelocity = ToKit(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManagerIfExists();
    if (AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr)
    {
        const float distance = Magnitude(position - listener->GetPosition());
        // Pan level, spread and low-pass curves share this axis, where 1 is the maximum distance.
        const float t = distance / m_MaxDistance;
        channel.set3DPanLevel(std::clamp(EvaluateInRange(m_PanLevelCustomCurve, t), 0.0f, 1.0f));
        // A source with no clip, such as one playing a custom filter, keeps the spread it has.
        if (m_AudioClip.GetInstanceID() != 0)
            channel.set3DSpread(std::clamp(EvaluateInRange(m_SpreadCustomCurve, t) * 360.0f, 0.0f, 360.0f));
        if (AudioLowPassFilter* lowPass = gameObject.QueryComponent<AudioLowPassFilter>())
        {
            const AnimationCurve& curve = lowPass->GetCustomLowpassLevelCurve();
            // The filter follows distance only with a real curve of two or more keys; otherwise
            // its cutoff is left alone.
            if (curve.GetKeyCount() >= 2)
            {
                // Curve value 0 gives a cutoff of 22000, 0.5 gives 11005 and 1 gives 10, so a
                // higher value muffles more.
                lowPass->SetCutoffFrequencyField(EvaluateInRange(curve, t) * -21990.0f + 22000.0f);
                lowPass->Update();
            }
        }
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::DoUpdate()
{
    if (!GetEnabled() || !GetGameObject().IsActive())
        return;
    // The index moves on only when the shot is kept, because erasing brings the next one into the
    // same place.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        bool playing = true;
        m_OneShots[i]->channel.isPlaying(&playing);
        if (playing && UpdateChannelAttributes(m_OneShots[i]->channel))
        {
            ++i;
            continue;
        }
        m_OneShots[i]->channel.stop();
        m_OneShots.erase(m_OneShots.begin() + long(i));
    }
    if (m_Channel)
    {
        bool paused = false;
        // An invalid handle means the kit no longer has the channel, so the handle and its
        // schedule flags are dropped.
        if (m_Channel.getPaused(&paused) == kErrInvalidHandle)
        {
            m_HasScheduledStart = false;
            m_HasScheduledEnd = false;
            m_Channel = Channel();
        }
        else if (!paused)
            UpdateChannelAttributes(m_Channel);
    }
}

void AudioSource::Update()
{
    // Mode 0 means not yet decided; the manager's choice is then kept. Mode 2 updates here and
    // mode 1 in FixedUpdate, so one of the two does the work and position changes are measured on
    // a single clock.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

// --- Filters ---
bool AudioSource::GetFilterDSPs(std::vector<DSP*>& dsps, bool createScriptDSPs)
{
    dsps.clear();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    // DSPs are gathered in component order. Those without a DSP are left out, and an empty result
    // returns false.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        DSP* dsp = nullptr;
        if (AudioFilter* filter = DynamicCastToAudioFilter(&component))
            dsp = filter->GetDSP();
        else if (Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::kClassID))
        {
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
            // Creating a script's DSP is left to the caller's choice: playing and attaching need
            // it, detaching does not.
            dsp = createScriptDSPs ? behaviour.GetOrCreateAudioFilterDSP() : behaviour.GetAudioFilterDSPIfExists();
        }
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void AudioSource::AttachFilterDSPs()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<DSP*> dsps;
    GetFilterDSPs(dsps, true);
    for (DSP* dsp : dsps)
    {
        // The DSP being played is the sound's origin, so it must not hang in the wet group as
        // well.
        if (dsp == m_PlayDSP)
            continue;
        // Removing first lets this run repeatedly, on each Play or added component, without
        // inserting a DSP twice.
        CheckFMODError(dsp->remove(), GetInstanceID());
        CheckFMODError(m_WetGroup->addDSP(dsp), GetInstanceID());
    }
}

void AudioSource::CleanupFMOD()
{
    // Channels stop first, then the filters give up their DSPs, and the groups that held them go
    // last.
    Stop(true);
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (AudioFilter* filter = DynamicCastToAudioFilter(&component))
                filter->Cleanup();
            else if (Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::kClassID))
            {
                // Scripts without a custom filter have nothing to clean up, and none is created
                // here.
                if (AudioCustomFilter* custom = static_cast<MonoBehaviour&>(component).GetAudioCustomFilter())
                    custom->Cleanup();
            }
        }
    }
    ReleaseChannelGroups();
}
