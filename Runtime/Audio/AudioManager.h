#pragma once
// The audio manager (manager slot 3): the audio kit's system, the tree of four channel groups
// every sound is routed into, the global settings of the main data file, global pause on the
// kit's sample clock, the lists of sources, listeners and reverb zones it drives each frame, and
// sound creation for clips. Kit result codes become error texts here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/Vector3.h"

class AudioSource;
class AudioListener;
class AudioReverbZone;
class GameObject;
class ScriptBufferPool;

using AudioSourceNode = ListNode<AudioSource>;
using AudioListenerNode = ListNode<AudioListener>;
using AudioReverbZoneNode = ListNode<AudioReverbZone>;

// The kit's error text of a code ("Unknown error." for codes the kit has no text for).
const char* GetFMODErrorString(int result);
// Logs "%s. result=%d (%s)" as an error.
void LogFMODError(const char* message, int result);
// Logs the bare error text as an error; false for a failure.
bool CheckFMODError(int result, int instanceID = 0);

class AudioManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(AudioManager, GlobalGameManager, 11)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioManager(MemLabelId label, ObjectCreationMode mode);
    ~AudioManager() override;

    void ResetToDefaults() override;
    // Starts the kit when it is not running, restarts it for a new speaker mode, applies the
    // volume and the 3D settings.
    void AwakeFromLoad(int awakeMode) override;

    bool InitFMOD();
    void CloseFMOD();
    void ReloadFMOD();
    audiokit::System* GetFMODSystem() const { return m_FMODSystem; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }

    // Settings.
    void SetSpeakerMode(int mode);
    int GetSpeakerMode() const { return m_SpeakerMode; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetSpeakerModeCaps() const { return m_DriverSpeakerMode; }
    void SetVolume(float volume);
    float GetVolume() const { return m_ListenerVolume; }
    void SetPause(bool paused);
    bool GetPause() const { return m_IsPaused; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScaleForTesting(float scale) { m_RolloffScale = scale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSizeSetting(int size) { m_DSPBufferSize = size; }
    double GetDSPTime() const;
    uint64_t GetPauseTicks() const { return m_PauseTicks; }

    // Result check: true for success; else the error is kept and logged after the message.
    bool CheckFMODResult(int result, const char* message);
    const std::string& GetLastError() const { return m_LastErrorString; }
    int GetLastErrorCode() const { return m_LastFMODErrorResult; }

    // Lists.
    void ScheduleSource(AudioSource& source, double time);
    void AddToPlayingOrPausedSources(AudioSource& source, bool paused);
    void RemoveAudioSource(AudioSource& source);
    void AddAudioListener(AudioListener& listener);
    void RemoveAudioListener(AudioListener& listener);
    // The listener added most recently, or null.
    AudioListener* GetAudioListener() const;
    void AddAudioReverbZone(AudioReverbZone& zone);
    void RemoveAudioReverbZone(AudioReverbZone& zone);
    bool IsSourcePlayingOrPaused(const AudioSource& source) const;

    // Kit services.
    void UpdateListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward);
    // 1 (fixed) with a rigid body on the object or an ancestor, else 2 (dynamic).
    static int GetAutomaticUpdateMode(GameObject& gameObject);
    audiokit::Sound* CreateFMODSoundFromStream(void* stream, uint32_t mode, audiokit::CreateSoundExInfo& info);
    audiokit::Sound* CreateFMODSound(const char* name, uint32_t mode, audiokit::CreateSoundExInfo& info, bool useHardware);
    audiokit::Channel PlayFMODSound(audiokit::Sound* sound, bool startPaused);
    audiokit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVol; }
    audiokit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVol; }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVol; }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVol; }
    audiokit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    ScriptBufferPool& GetScriptBufferPool();
    void CreateScriptBufferPool();

    // Player-loop steps.
    void Update();
    void FixedUpdate();
    void ProcessScheduledSources();

    // Microphone.
    std::vector<std::string> GetMicrophoneDevices();
    int GetMicrophoneDeviceID(const std::string& name);
    bool GetRecordDriverCaps(int device, int& minFrequency, int& maxFrequency);
    int StartRecord(int device, bool loop, int lengthSeconds, int frequency);
    bool EndRecord(int device);
    bool IsRecording(int device);
    unsigned GetRecordPosition(int device);

private:
    bool InitFMODDriver();
    audiokit::Sound* CreateRecordSound(int device, int lengthSeconds, int frequency);
    static audiokit::Result FMODSystemCallback(audiokit::System* system, int kind, void* data1, void* data2);
    uint64_t ReadDSPClock() const;
    // Keeps a failed result and its text as the last error; true for success.
    bool RecordFMODResult(int result);

    float m_Volume = 1.0f;
    float m_ListenerVolume = 1.0f;
    float m_RolloffScale = 1.0f;
    bool m_IsPaused = false;
    List<AudioSource> m_Sources;
    List<AudioSource> m_PausedSources;
    List<AudioListener> m_Listeners;
    List<AudioSource> m_ScheduledSources;
    std::map<std::string, int> m_MicrophoneDevices;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    List<AudioReverbZone> m_Reverbs;
    audiokit::System* m_FMODSystem = nullptr;
    audiokit::ChannelGroup* m_MasterGroup = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_IgnoreVol = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_UseVol = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVol = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_UseVol = nullptr;
    int m_SpeakerMode = 2;
    int m_ActiveSpeakerMode = 2;
    unsigned m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    std::string m_LastErrorString;
    int m_LastFMODErrorResult = 0;
    std::unique_ptr<ScriptBufferPool> m_ScriptBufferPool;
    uint64_t m_PauseTicks = 0;
    uint64_t m_PausedDSPClock = 0;
    bool m_DisableAudio = false;
    double m_LastRealTime = 0.0;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerIfExists();

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_SpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}
