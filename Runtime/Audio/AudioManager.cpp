/*
 * Owns the kit system and what hangs on it: driver set-up, channel groups, the script buffer pool
 * and the lists of sources, listeners and reverb zones. InitFMOD brings the system up, CloseFMOD
 * makes its users let go of their kit objects before closing it, and ReloadFMOD does both and
 * rebuilds the users in order. ScheduleSource only queues a source; the next Update sets its start
 * and files it as playing or paused. SetPause and GetDSPTime share a tick count that keeps paused
 * time out of the audio clock.
 */
#include "Runtime/Audio/AudioManager.h"

#include <cmath>
#include <cstring>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBufferPool.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/UTF8.h"

IMPLEMENT_CLASS(AudioManager, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

namespace
{
constexpr int kMaxChannels = 100;
constexpr unsigned kStreamFileBufferBytes = 64000;

// A refused block is reported as out of memory; the kit then fails the call that asked for it.
void* FMODAllocate(unsigned size, unsigned)
{
    return MallocWithLabel(size, 16, kMemFMOD, 0, __FILE__, __LINE__);
}

void* FMODReallocate(void* pointer, unsigned size, unsigned)
{
    return ReallocWithLabel(pointer, size, 16, kMemFMOD, 0, __FILE__, __LINE__);
}

void FMODFree(void* pointer, unsigned)
{
    FreeWithLabel(pointer, kMemFMOD);
}

// The record a platform driver is handed at initialisation.
struct PlatformDriverRecord
{
    int32_t audioCategory;
    uint8_t reserved;
    uint8_t mixWithOthers;
    uint8_t unused[2];
};

audiokit::Vector ToKit(const Vector3f& v)
{
    return audiokit::Vector{v.x, v.y, v.z};
}

// Collects the objects first and then acts on them. The cast is unchecked, so classID must be that
// of T or of a class derived from it.
template <class T>
void ForEachLoaded(int classID, void (*action)(T&))
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects, false);
    for (Object* object : objects)
        action(*static_cast<T*>(object));
}
}  // namespace

const char* GetFMODErrorString(int result)
{
    return audiokit::GetErrorText(result);
}

void LogFMODError(const char* message, int result)
{
    ErrorString(FormatString("%s. result=%d (%s)", message, result, GetFMODErrorString(result)));
}

// Logs against an object and returns success as a bool, without touching the manager's last-error
// fields; RecordFMODResult and CheckFMODResult are the ones that set those.
bool CheckFMODError(int result, int instanceID)
{
    if (result == audiokit::kOK)
        return true;
    ErrorStringObject(GetFMODErrorString(result), instanceID);
    return false;
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(GetManagerByIndex(kAudioManagerSlot));
}

AudioManager* GetAudioManagerIfExists()
{
    return static_cast<AudioManager*>(GetManagerByIndexIfExists(kAudioManagerSlot));
}

AudioManager::AudioManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

AudioManager::~AudioManager()
{
    // CloseFMOD needs the system to release its users' kit objects, so it comes before the
    // system's own release.
    CloseFMOD();
    if (m_FMODSystem != nullptr)
        m_FMODSystem->release();
    m_FMODSystem = nullptr;
    // The components unlink their own nodes; what is left is only unlinked here.
    while (AudioSourceNode* node = m_Sources.front())
        node->RemoveFromList();
    while (AudioSourceNode* node = m_PausedSources.front())
        node->RemoveFromList();
    while (AudioSourceNode* node = m_ScheduledSources.front())
        node->RemoveFromList();
    while (AudioListenerNode* node = m_Listeners.front())
        node->RemoveFromList();
    while (AudioReverbZoneNode* node = m_Reverbs.front())
        node->RemoveFromList();
    m_MicrophoneDevices.clear();
}

void AudioManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_SpeedOfSound = 347.0f;
    m_DopplerFactor = 1.0f;
    m_SpeakerMode = 2;
    m_DSPBufferSize = 0;
    m_DisableAudio = false;
}

// Stores a failure without logging it; a success leaves the previous error in place. Sound
// creation and playback use this form, while set-up uses CheckFMODResult, which also logs.
bool AudioManager::RecordFMODResult(int result)
{
    if (result == audiokit::kOK)
        return true;
    m_LastErrorString = GetFMODErrorString(result);
    m_LastFMODErrorResult = result;
    return false;
}

bool AudioManager::CheckFMODResult(int result, const char* message)
{
    if (RecordFMODResult(result))
        return true;
    ErrorString(std::string(message) + m_LastErrorString);
    return false;
}

bool AudioManager::InitFMOD()
{
    const std::string level = GetFirstCommandLineValue("fmoddebuglevel");
    audiokit::SetDebugLevel(level.empty() ? 0u : unsigned(std::atoi(level.c_str())));
    // After CloseFMOD the system object still exists, so a reload skips creation and only
    // configures and initialises it again.
    if (m_FMODSystem == nullptr)
    {
        // The hooks must be in place before the kit allocates anything, or a block could be freed
        // by an allocator that did not hand it out.
        audiokit::SetMemoryHooks(&FMODAllocate, &FMODReallocate, &FMODFree);
        if (!CheckFMODResult(audiokit::CreateSystem(&m_FMODSystem), "FMOD failed to initialize ... "))
            return false;
    }
    if (!InitFMODDriver())
        return false;
    if (!CheckFMODResult(m_FMODSystem->setStreamBufferSize(kStreamFileBufferBytes, audiokit::kTimeUnitRawBytes), "FMOD failed to initialize ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem->setCallback(&FMODSystemCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem->set3DRolloffCallback(&AudioSource::FMODRolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem->getMasterChannelGroup(&m_MasterGroup), "FMOD failed to setup channel groups ... "))
        return false;
    const char* const message = "FMOD failed to setup channel groups ... ";
    if (!CheckFMODResult(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVol), message) ||
        !CheckFMODResult(m_FMODSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVol), message) ||
        !CheckFMODResult(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVol), message) ||
        !CheckFMODResult(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVol), message))
        return false;
    // Each UseVol group sits under its IgnoreVol group, and both pairs hang from the master. The
    // listener volume is set on the UseVol groups alone, and listener filters go on FX_IgnoreVol,
    // so they reach FX_UseVol too but neither NoFX group.
    if (!CheckFMODResult(m_MasterGroup->addGroup(m_ChannelGroup_FX_IgnoreVol), message) ||
        !CheckFMODResult(m_ChannelGroup_FX_IgnoreVol->addGroup(m_ChannelGroup_FX_UseVol), message) ||
        !CheckFMODResult(m_MasterGroup->addGroup(m_ChannelGroup_NoFX_IgnoreVol), message) ||
        !CheckFMODResult(m_ChannelGroup_NoFX_IgnoreVol->addGroup(m_ChannelGroup_NoFX_UseVol), message))
        return false;
    // Records the requested mode even if the driver was given a lesser one. With 6 requested on a
    // driver limited to 2, AwakeFromLoad then compares 6 with 6 and does not reload each time.
    m_ActiveSpeakerMode = m_SpeakerMode;
    return true;
}

bool AudioManager::InitFMODDriver()
{
    int drivers = 0;
    if (!CheckFMODResult(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // With no device, or with audio disabled, the system still starts on a silent output, so
    // groups, channels and the clock keep working for the callers.
    if (drivers == 0 || m_DisableAudio)
    {
        if (!CheckFMODResult(m_FMODSystem->setOutput(audiokit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
            return false;
    }
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    if (!CheckFMODResult(m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, nullptr, &m_DriverSpeakerMode),
                         "FMOD failed to get driver capabilities ... "))
        return false;
    int mode = m_SpeakerMode;
    m_ActiveSpeakerMode = mode;
    // The request is lowered to what the driver reports, so 6 on a driver reporting 2 becomes 2; a
    // request of 7 is passed on unchanged.
    if (m_DriverSpeakerMode < mode && mode != 7)
    {
        mode = m_DriverSpeakerMode;
        m_ActiveSpeakerMode = mode;
    }
    int result = m_FMODSystem->setSpeakerMode(mode);
    if (result != audiokit::kOK)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        // Initialisation goes on in stereo, and fails only if that is refused as well.
        result = m_FMODSystem->setSpeakerMode(2);
    }
    if (!CheckFMODResult(result, "FMOD failed to set speaker mode ... "))
        return false;
    const unsigned flags = HasCommandLineFlag("fmodprofiler") ? 0x20u : 0u;
    PlatformDriverRecord record = {};
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    // Recording takes precedence for the category, but mixing depends on the music setting alone:
    // with both set, the record holds category 4 and mixWithOthers 0.
    record.audioCategory = recording ? 4 : overrideMusic ? 2 : 1;
    record.mixWithOthers = overrideMusic ? 0 : 1;
    // Zero keeps the kit's own buffer size. The size has to be set before init, which opens the
    // output with it.
    if (m_DSPBufferSize != 0)
    {
        if (!CheckFMODResult(m_FMODSystem->setDSPBufferSize(unsigned(m_DSPBufferSize), 4), "FMOD failed to set DSP Buffer size ... "))
            return false;
    }
    return CheckFMODResult(m_FMODSystem->init(kMaxChannels, flags, &record), "FMOD failed to initialize ... ");
}

// Acts only on kind 0, a change of output device, by moving to driver 0. With no driver left there
// is nothing to move to, and the result of the query is returned as it is.
audiokit::Result AudioManager::FMODSystemCallback(audiokit::System* system, int kind, void*, void*)
{
    if (kind != 0)
        return audiokit::kOK;
    int drivers = 0;
    audiokit::Result result = system->getNumDrivers(&drivers);
    if (result != audiokit::kOK || drivers == 0)
        return result;
    result = system->setDriver(0);
    if (result != audiokit::kOK)
        ErrorString(FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). This may be because "
                                 "the audio device that Korva was started on and the device switched to have different sampling rates or "
                                 "speaker configurations. To get sound back you can either adjust the sampling rate on the new device (on "
                                 "Windows using the control panel, on Mac via the Audio MIDI Setup application), switch back to the old "
                                 "device or restart Korva.",
                                 GetFMODErrorString(result)));
    return result;
}

void AudioManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A null master group marks a system that is closed or did not come up, so loading tries again
    // in that case too.
    if (m_FMODSystem == nullptr || m_MasterGroup == nullptr)
    {
        InitFMOD();
        m_IsPaused = false;
        if (m_MasterGroup == nullptr)
            return;
    }
    // InitFMOD has just made the two modes equal on success, so this reload serves a manager that
    // was already running and whose setting changed.
    if (m_SpeakerMode != m_ActiveSpeakerMode)
    {
        ReloadFMOD();
        if (m_MasterGroup == nullptr)
            return;
    }
    // Loading resets the running volume to the stored one. SetVolume changes only m_ListenerVolume
    // and leaves m_Volume alone.
    m_ListenerVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVol != nullptr)
        m_ChannelGroup_FX_UseVol->setVolume(m_Volume);
    if (m_ChannelGroup_NoFX_UseVol != nullptr)
        m_ChannelGroup_NoFX_UseVol->setVolume(m_Volume);
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::CloseFMOD()
{
    if (m_FMODSystem != nullptr)
    {
        // Everything that holds kit objects lets go of them before close: sources first, so that
        // no playback still uses the filters, groups and clips released after them.
        ForEachLoaded<AudioSource>(AudioSource::kClassID, [](AudioSource& source) { source.CleanupFMOD(); });
        ForEachLoaded<AudioListener>(AudioListener::kClassID, [](AudioListener& listener) { listener.ReleaseFilters(); });
        ForEachLoaded<AudioReverbZone>(AudioReverbZone::kClassID, [](AudioReverbZone& zone) { zone.Cleanup(); });
        for (audiokit::ChannelGroup** group :
             {&m_ChannelGroup_FX_IgnoreVol, &m_ChannelGroup_NoFX_IgnoreVol, &m_ChannelGroup_FX_UseVol, &m_ChannelGroup_NoFX_UseVol})
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        m_MasterGroup = nullptr;
        ForEachLoaded<AudioClip>(AudioClip::kClassID, [](AudioClip& clip) { clip.ReleaseAllSounds(); });
        // Script filters own kit units too; they come back on the next request.
        ForEachLoaded<MonoBehaviour>(MonoBehaviour::kClassID, [](MonoBehaviour& behaviour) {
            if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilter())
                filter->Cleanup();
        });
        // The system is closed but not released, so InitFMOD can start it again; only the
        // destructor releases it.
        m_FMODSystem->close();
    }
    // The pool's size came from the old mixing format, so it is dropped and made anew for the next
    // one.
    m_ScriptBufferPool.reset();
}

// Rebuilds in order of dependence: clips need the new system, sources need loaded clips, and the
// listeners attach filter units to the new groups. Playing sounds do not survive the close; the
// sources are awakened again instead.
void AudioManager::ReloadFMOD()
{
    CloseFMOD();
    InitFMOD();
    CreateScriptBufferPool();
    ForEachLoaded<AudioClip>(AudioClip::kClassID, [](AudioClip& clip) { clip.Reload(); });
    ForEachLoaded<MonoBehaviour>(MonoBehaviour::kClassID, [](MonoBehaviour& behaviour) {
        // A recreated unit starts bypassed, so its state is taken from the component again.
        if (audiokit::DSP* dsp = behaviour.GetOrCreateAudioFilterDSP())
            dsp->setBypass(!behaviour.GetEnabled());
    });
    ForEachLoaded<AudioSource>(AudioSource::kClassID, [](AudioSource& source) { source.AwakeFromLoad(0); });
    for (AudioListenerNode* node = m_Listeners.first(); node != m_Listeners.end(); node = node->GetNext())
        node->GetData()->ApplyFilters();
    for (AudioReverbZoneNode* node = m_Reverbs.first(); node != m_Reverbs.end(); node = node->GetNext())
        node->GetData()->Init();
    if (m_MasterGroup != nullptr)
    {
        // Uses the running volume rather than m_Volume, so a level set through SetVolume outlives
        // the reload.
        m_ChannelGroup_FX_UseVol->setVolume(m_ListenerVolume);
        m_ChannelGroup_NoFX_UseVol->setVolume(m_ListenerVolume);
        m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
    }
}

void AudioManager::CreateScriptBufferPool()
{
    if (m_ScriptBufferPool != nullptr || m_FMODSystem == nullptr)
        return;
    unsigned length = 0;
    int count = 0;
    m_FMODSystem->getDSPBufferSize(&length, &count);
    int outputChannels = 0;
    int inputChannels = 0;
    m_FMODSystem->getSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    // Sized for the larger of the two channel counts: 1024 frames with 6 output and 2 input
    // channels give 6144.
    m_ScriptBufferPool = std::make_unique<ScriptBufferPool>(4096, int(length) * std::max(outputChannels, inputChannels));
}

ScriptBufferPool& AudioManager::GetScriptBufferPool()
{
    if (m_ScriptBufferPool == nullptr)
    {
        CreateScriptBufferPool();
        // Without a kit system there is no format to ask for, so a fixed size keeps the returned
        // reference valid. This pool then stays until CloseFMOD drops it.
        if (m_ScriptBufferPool == nullptr)
            m_ScriptBufferPool = std::make_unique<ScriptBufferPool>(4096, 1024 * 8);
    }
    return *m_ScriptBufferPool;
}

void AudioManager::SetSpeakerMode(int mode)
{
    m_SpeakerMode = mode;
    if (m_SpeakerMode != m_ActiveSpeakerMode)
        ReloadFMOD();
}

void AudioManager::SetVolume(float volume)
{
    // With no groups to set, the call is dropped entirely and m_ListenerVolume keeps its old
    // value.
    if (m_FMODSystem == nullptr || m_ChannelGroup_FX_UseVol == nullptr)
        return;
    m_ChannelGroup_FX_UseVol->setVolume(volume);
    m_ChannelGroup_NoFX_UseVol->setVolume(volume);
    m_ListenerVolume = volume;
}

uint64_t AudioManager::ReadDSPClock() const
{
    unsigned high = 0;
    unsigned low = 0;
    if (m_FMODSystem != nullptr)
        m_FMODSystem->getDSPClock(&high, &low);
    // Joins the kit's two 32-bit halves: high 1 and low 5 make 4294967301.
    return uint64_t(high) << 32 | low;
}

void AudioManager::SetPause(bool paused)
{
    // A repeated call must not overwrite the stored pause clock or count the same pause twice.
    if (paused == m_IsPaused)
        return;
    m_IsPaused = paused;
    const uint64_t clock = ReadDSPClock();
    if (paused)
    {
        m_PausedDSPClock = clock;
        for (AudioSourceNode* node = m_Sources.first(); node != m_Sources.end();)
        {
            // Taken before the push below, which moves the node into the other list and changes
            // its links.
            AudioSourceNode* next = node->GetNext();
            AudioSource& source = *node->GetData();
            if (source.IsPlaying())
            {
                source.Pause();
                m_PausedSources.push_back(*node);
            }
            // One-shots are paused for every source in the list, even one whose main sound is not
            // playing.
            source.PauseOneShots();
            node = next;
        }
    }
    else
    {
        const uint64_t elapsed = clock - m_PausedDSPClock;
        // Pauses add up here, and GetDSPTime subtracts the total.
        m_PauseTicks += elapsed;
        for (AudioSourceNode* node = m_PausedSources.first(); node != m_PausedSources.end();)
        {
            AudioSourceNode* next = node->GetNext();
            AudioSource& source = *node->GetData();
            source.Play(0.0);
            // Scheduled times are held in device clock ticks, which ran on during the pause, so
            // they move back by its length.
            if (source.HasScheduledStartOrEnd())
                source.ShiftScheduledTimes(elapsed);
            node = next;
        }
        for (AudioSourceNode* node = m_Sources.first(); node != m_Sources.end(); node = node->GetNext())
            node->GetData()->SyncOneShotPause();
    }
}

double AudioManager::GetDSPTime() const
{
    if (m_FMODSystem == nullptr)
        return 0.0;
    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The clock stands still while paused and resumes without a jump. At a rate of 48000, a pause
    // at tick 96000 reads 2.0 seconds throughout; resuming at 144000 adds 48000 pause ticks, and
    // the result is still 2.0.
    const uint64_t clock = m_IsPaused ? m_PausedDSPClock : ReadDSPClock();
    return rate > 0 ? double(clock - m_PauseTicks) / double(rate) : 0.0;
}

void AudioManager::ScheduleSource(AudioSource& source, double time)
{
    AudioSourceNode& node = source.GetScheduledNode();
    // Scheduling again replaces the earlier request: the source keeps one entry, now at the end,
    // with the new time.
    node.RemoveFromList();
    source.SetScheduledTime(time);
    m_ScheduledSources.push_back(node);
}

// Both lists use the same node of the source, so it is in one of them at most.
void AudioManager::AddToPlayingOrPausedSources(AudioSource& source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).push_back(source.GetListNode());
}

void AudioManager::RemoveAudioSource(AudioSource& source)
{
    source.GetListNode().RemoveFromList();
    source.GetScheduledNode().RemoveFromList();
}

bool AudioManager::IsSourcePlayingOrPaused(const AudioSource& source) const
{
    // Tests the shared list node only. A source that is merely queued sits in the scheduled list
    // through its other node and does not count.
    return const_cast<AudioSource&>(source).GetListNode().IsInList();
}

void AudioManager::AddAudioListener(AudioListener& listener)
{
    m_Listeners.push_back(listener.GetListNode());
}

void AudioManager::RemoveAudioListener(AudioListener& listener)
{
    listener.GetListNode().RemoveFromList();
}

AudioListener* AudioManager::GetAudioListener() const
{
    if (m_Listeners.empty())
        return nullptr;
    // The listener that joined last wins; when it leaves, the one before it takes over.
    return m_Listeners.end()->GetPrev()->GetData();
}

void AudioManager::AddAudioReverbZone(AudioReverbZone& zone)
{
    m_Reverbs.push_back(zone.GetListNode());
}

void AudioManager::RemoveAudioReverbZone(AudioReverbZone& zone)
{
    zone.GetListNode().RemoveFromList();
}

void AudioManager::UpdateListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward)
{
    if (m_FMODSystem == nullptr)
        return;
    // The kit takes forward before up, the reverse of this method's parameters.
    const audiokit::Vector kitPosition = ToKit(position), kitVelocity = ToKit(velocity), kitForward = ToKit(forward), kitUp = ToKit(up);
    m_FMODSystem->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
}

// Gives 1 when the object or an ancestor carries the component asked for, and 2 otherwise.
// AudioListener moves in FixedUpdate for 1 and in Update for 2.
int AudioManager::GetAutomaticUpdateMode(GameObject& gameObject)
{
    // Walks up the parents one by one; the hierarchy's depth is data, so no recursion.
    for (Transform* transform = gameObject.GetTransformPtr(); transform != nullptr; transform = transform->GetParent())
    {
        if (transform->GetGameObject().QueryComponentByClassID(54) != nullptr)
            return 1;
    }
    return 2;
}

audiokit::Sound* AudioManager::CreateFMODSoundFromStream(void* stream, uint32_t mode, audiokit::CreateSoundExInfo& info)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    audiokit::Sound* sound = nullptr;
    // The stream pointer travels in the name argument as an opaque value, so the path conversion
    // of CreateFMODSound must not be applied to it.
    const audiokit::Result result = m_FMODSystem->createSound(static_cast<const char*>(stream), mode, &info, &sound);
    if (!RecordFMODResult(result))
        return nullptr;
    sound->setMode(audiokit::kModeLoopOff);
    return sound;
}

audiokit::Sound* AudioManager::CreateFMODSound(const char* name, uint32_t mode, audiokit::CreateSoundExInfo& info, bool useHardware)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    // Declared out here because name may point into it until the last createSound call has
    // returned.
    std::vector<uint16_t> wideName;
    // In the other modes name is not a UTF-8 path: it may be memory, unused, or already wide.
    const bool isPath = !(mode & (audiokit::kModeOpenUser | audiokit::kModeOpenMemory | audiokit::kModeOpenMemoryPoint | audiokit::kModeUnicode));
    if (isPath && name != nullptr)
    {
        UTF8ToUTF16Array(name, wideName);
        wideName.push_back(0);
        wideName.push_back(0);
        name = reinterpret_cast<const char*>(wideName.data());
        mode |= audiokit::kModeUnicode;
    }
    // Streamed MPEG goes to the platform's audio queue codec. The change is made in the caller's
    // info, which keeps it after the call.
    if ((mode & audiokit::kModeCreateStream) && info.suggestedSoundType == audiokit::kSoundTypeMPEG)
    {
        info.suggestedSoundType = audiokit::kSoundTypeAudioQueue;
        info.codecPolicy = useHardware ? 0 : 1;
    }
    audiokit::Sound* sound = nullptr;
    audiokit::Result result = m_FMODSystem->createSound(name, mode, &info, &sound);
    // A format refusal gets one more try as MPEG, whatever type was suggested first, which also
    // covers an audio queue that would not take the data.
    if (result == audiokit::kErrFormat)
    {
        info.suggestedSoundType = audiokit::kSoundTypeMPEG;
        result = m_FMODSystem->createSound(name, mode, &info, &sound);
    }
    if (!RecordFMODResult(result))
        return nullptr;
    sound->setMode(audiokit::kModeLoopOff);
    return sound;
}

audiokit::Channel AudioManager::PlayFMODSound(audiokit::Sound* sound, bool startPaused)
{
    if (m_FMODSystem == nullptr || sound == nullptr)
        return audiokit::Channel();
    audiokit::Channel channel;
    // The index -1 lets the kit pick a free channel. While the whole manager is paused, a new
    // sound starts paused even if the caller did not ask for that.
    const audiokit::Result result = m_FMODSystem->playSound(-1, sound, startPaused || m_IsPaused, &channel);
    if (!RecordFMODResult(result))
        return audiokit::Channel();
    return channel;
}

void AudioManager::ProcessScheduledSources()
{
    const uint64_t now = ReadDSPClock();
    for (AudioSourceNode* node = m_ScheduledSources.first(); node != m_ScheduledSources.end(); node = node->GetNext())
    {
        AudioSource& source = *node->GetData();
        const double time = source.GetScheduledTime();
        audiokit::Channel channel = source.GetChannel();
        // The sign selects the base: a positive time is a point on the GetDSPTime scale, a
        // negative one a delay from now, and zero starts without a delay. At a rate of 48000 with
        // 24000 pause ticks, 2.0 gives tick 120000, while -0.5 gives now plus 24000.
        if (time != 0.0)
        {
            int rate = 0;
            m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            // Saturated: a time past the clock's range is its end, not an undefined conversion.
            const uint64_t ticks = SaturatingCast<uint64_t>(std::fabs(time) * rate);
            const uint64_t target = SaturatingAdd(time > 0.0 ? m_PauseTicks : now, ticks);
            // The delay is set before the channel is unpaused below; otherwise the sound would
            // begin at once.
            channel.setDelay(audiokit::kDelayDSPClockStart, unsigned(target >> 32), unsigned(target & 0xFFFFFFFFu));
            source.SetHasScheduledStart(true);
        }
        // A source held back by the script or by the global pause goes to the paused list, unless
        // it ignores the listener's pause.
        const bool paused = source.IsPausedByScript() || (m_IsPaused && !source.GetIgnoreListenerPause());
        channel.setPaused(paused);
        AddToPlayingOrPausedSources(source, paused);
    }
    // Filing a source above used its other node, so the queue stayed intact during the loop and is
    // emptied only now.
    while (AudioSourceNode* node = m_ScheduledSources.front())
        node->RemoveFromList();
}

void AudioManager::Update()
{
    if (m_FMODSystem == nullptr || m_MasterGroup == nullptr)
        return;
    // Runs first, so a source started in this frame is already in m_Sources for the loop below.
    ProcessScheduledSources();
    for (AudioListenerNode* node = m_Listeners.first(); node != m_Listeners.end(); node = node->GetNext())
        node->GetData()->Update();
    for (AudioSourceNode* node = m_Sources.first(); node != m_Sources.end();)
    {
        // A source may leave the list during its update.
        AudioSourceNode* next = node->GetNext();
        node->GetData()->Update();
        node = next;
    }
    for (AudioReverbZoneNode* node = m_Reverbs.first(); node != m_Reverbs.end(); node = node->GetNext())
        node->GetData()->Update();
    // A device without a clock of its own mixes as much as the frame lasted, unscaled: sound
    // keeps its pitch whatever the time scale.
    if (Object* manager = GetManagerByIndexIfExists(kTimeManagerSlot))
    {
        const TimeManager& time = *static_cast<TimeManager*>(manager);
        const float scale = time.GetTimeScale();
        const double realNow = time.GetRealtimeSinceStartup();
        // Dividing by the scale recovers real time: a delta of 0.01 at scale 0.5 lasted 0.02
        // seconds. Near scale zero the division is useless, so the real clock's advance since the
        // last update is used, never below zero.
        const double elapsed = scale > 0.000001f ? double(time.GetDeltaTime()) / scale : std::max(0.0, realNow - m_LastRealTime);
        // Refreshed at any scale, so the first frame after time stops measures one frame and not
        // the whole run so far.
        m_LastRealTime = realNow;
        // A long stall mixes at most one second instead of catching up in full.
        m_FMODSystem->advanceTime(std::min(elapsed, 1.0));
    }
    m_FMODSystem->update();
}

void AudioManager::FixedUpdate()
{
    if (m_FMODSystem == nullptr || m_MasterGroup == nullptr)
        return;
    for (AudioListenerNode* node = m_Listeners.first(); node != m_Listeners.end(); node = node->GetNext())
        node->GetData()->FixedUpdate();
    for (AudioSourceNode* node = m_Sources.first(); node != m_Sources.end();)
    {
        // Read ahead as in Update, since the source may unlink itself during the call.
        AudioSourceNode* next = node->GetNext();
        node->GetData()->FixedUpdate();
        node = next;
    }
}
