#pragma once
// The component that plays sound in the scene: a clip on a main channel, one-shot plays of
// clips, or (without a clip) the output of a script filter. It owns a dry and a wet channel
// group, routes its game object's filter units into the wet group, and computes its distance
// roll-off, pan level, spread and velocity for the kit.
#include <memory>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class AudioSource : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioSource, AudioBehaviour, 82)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };
    struct OneShot
    {
        audiokit::Channel channel;
        PPtr<AudioClip> clip;
        float volumeScale = 1.0f;
        AudioSource* source = nullptr;
    };

    AudioSource(MemLabelId label, ObjectCreationMode mode);
    ~AudioSource() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Deactivate(int deactivateMode) override;
    void Update() override;
    void FixedUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    // Playing. time 0 plays now, > 0 at that DSP time in seconds, < 0 after -time seconds.
    void Play(double time);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    void SetScheduledStartTime(double seconds);
    void SetScheduledEndTime(double seconds);
    float GetTime() const;
    void SetTime(float seconds);
    unsigned GetTimeSamples() const;
    void SetTimeSamples(unsigned samples);
    void GetOutputData(float* samples, int count, int channelOffset);
    void GetSpectrumData(float* samples, int count, int channelOffset, int window);
    void SetAudioClip(AudioClip* clip);
    PPtr<AudioClip> GetAudioClip() const { return m_AudioClip; }

    // Used by the audio manager and the clips.
    void PauseOneShots();
    void SyncOneShotPause();
    void ShiftScheduledTimes(uint64_t samples);
    bool HasScheduledStartOrEnd() const { return m_HasScheduledStart || m_HasScheduledEnd; }
    void SetHasScheduledStart(bool value) { m_HasScheduledStart = value; }
    void CleanupFMOD();
    void StopChannel(audiokit::Channel channel);
    static AudioSource* GetSourceFromChannel(audiokit::Channel channel);
    static float FMODRolloffCallback(audiokit::Channel channel, float distance);
    float EvaluateRolloff(float distance) const;
    audiokit::Channel GetChannel() const { return m_Channel; }
    bool IsPausedByScript() const { return m_PausedByScript; }
    AudioSourceNode& GetListNode() { return m_Node; }
    AudioSourceNode& GetScheduledNode() { return m_ScheduledNode; }
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }
    const std::vector<std::unique_ptr<OneShot>>& GetOneShots() const { return m_OneShots; }
    audiokit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    audiokit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    // Properties.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan; }
    void SetPan(float pan);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    float GetPanLevel() const;
    void SetPanLevel(float level);
    float GetSpread() const;
    void SetSpread(float spread);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    void SetupGroups();
    void ApplyChannelSettings();
    bool UpdateChannelAttributes(audiokit::Channel channel);
    // The filter units of the game object in component order (script units created on request).
    bool GetFilterDSPs(std::vector<audiokit::DSP*>& dsps, bool createScriptDSPs);
    void AttachFilterDSPs();

private:
    void DoUpdate();
    void ApplyPitch(audiokit::Channel channel);
    void ReleaseChannelGroups();
    void DetachFilterDSPsWhenIdle();
    bool IsPausedNow() const;
    void ApplyReverbProperties();
    // Puts the channel's start or end (delayType) at seconds on the output clock, the ticks spent
    // paused added; false, with nothing set, without a channel or an output.
    bool SetScheduledDelay(int delayType, double seconds);
    // The audio manager, with this source's groups set up, when the source may start a sound:
    // audio on, the source enabled and its game object active (else a warning); null otherwise.
    AudioManager* PrepareToPlay();
    // Takes the custom filter the source plays (no clip) out of the mix and lets it go.
    void ReleasePlayDSP();
    // Calls apply with the playing channel, when there is one, then with each one-shot's.
    template <class Apply>
    void ForEachChannel(Apply apply)
    {
        if (m_Channel)
            apply(m_Channel);
        for (const auto& shot : m_OneShots)
            apply(shot->channel);
    }

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    bool m_IgnoreListenerPause = false;
    std::vector<std::unique_ptr<OneShot>> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    AudioSourceNode m_Node;
    audiokit::Channel m_Channel;
    AudioSourceNode m_ScheduledNode;
    double m_ScheduledTime = 0.0;
    audiokit::ChannelGroup* m_DryGroup = nullptr;
    audiokit::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    unsigned m_SamplePosition = 0;
    bool m_PausedByScript = true;
    audiokit::DSP* m_PlayDSP = nullptr;
};

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}
