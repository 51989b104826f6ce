// The audio manager's recording operations.
#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The capability bit that picks the recording format, in the order they are tested.
struct RecordFormat
{
    unsigned capability;
    int format;
    int bytes;
};
// The first matching row wins, so the order is a preference: a device reporting 0x18 has both the
// 0x10 and 0x08 bits and gets format 2 with 2 bytes per sample.
const RecordFormat kRecordFormats[] = {{0x10, 2, 2}, {0x08, 1, 1}, {0x20, 3, 3}, {0x40, 4, 4}, {0x80, 5, 4}};

// The user granted the microphone (Application.RequestUserAuthorization).
bool MicrophoneAccessGranted()
{
    return GetUserAuthorizationManager().HasUserAuthorization(UserAuthorizationManager::kMicrophone);
}
}  // namespace

std::vector<std::string> AudioManager::GetMicrophoneDevices()
{
    // Cleared before the early returns, so with no kit or no permission the name map ends up as
    // empty as the returned list.
    m_MicrophoneDevices.clear();
    std::vector<std::string> names;
    if (m_FMODSystem == nullptr || !MicrophoneAccessGranted())
        return names;
    int count = 0;
    if (m_FMODSystem->getRecordNumDrivers(&count) != audiokit::kOK)
        return names;
    for (int i = 0; i < count; ++i)
    {
        // Zeroed for each driver because the result of the info call is not checked; a call that
        // writes nothing yields an empty name, not the previous driver's.
        char buffer[255] = {};
        m_FMODSystem->getRecordDriverInfo(i, buffer, sizeof(buffer));
        std::string name = buffer;
        // Names are map keys and must be unique. The suffix is always added to the raw name, so
        // three drivers called "Mic" become "Mic", "Mic 1" and "Mic 2".
        for (int suffix = 1; m_MicrophoneDevices.count(name) != 0; ++suffix)
            name = std::string(buffer) + FormatString(" %i", suffix);
        names.push_back(name);
        m_MicrophoneDevices[name] = i;
    }
    return names;
}

int AudioManager::GetMicrophoneDeviceID(const std::string& name)
{
    // The map is filled on the first lookup and then reused; a changed device set shows up only
    // after GetMicrophoneDevices runs again.
    if (m_MicrophoneDevices.empty())
        GetMicrophoneDevices();
    const auto found = m_MicrophoneDevices.find(name);
    // A name not in the map gives 0, which is also the index of the first driver.
    return found != m_MicrophoneDevices.end() ? found->second : 0;
}

bool AudioManager::GetRecordDriverCaps(int device, int& minFrequency, int& maxFrequency)
{
    if (m_FMODSystem == nullptr)
        return false;
    const int result = m_FMODSystem->getRecordDriverCaps(device, nullptr, &minFrequency, &maxFrequency);
    if (result != audiokit::kOK)
    {
        LogFMODError("Failed to get record driver caps", result);
        return false;
    }
    return true;
}

// Needs a running kit and positive length and frequency; StartRecord checks these before calling.
// Returns null after logging on failure, else a sound the caller must release or hand on.
audiokit::Sound* AudioManager::CreateRecordSound(int device, int lengthSeconds, int frequency)
{
    unsigned caps = 0;
    int result = m_FMODSystem->getRecordDriverCaps(device, &caps, nullptr, nullptr);
    if (result != audiokit::kOK)
    {
        LogFMODError("Failed to get record driver caps", result);
        return nullptr;
    }
    // Used when the device reports none of the listed capability bits.
    int format = 2;
    int bytes = 2;
    for (const RecordFormat& candidate : kRecordFormats)
    {
        if (caps & candidate.capability)
        {
            format = candidate.format;
            bytes = candidate.bytes;
            break;
        }
    }
    // The length is computed in 64 bits: a long recording at a high rate overflows 32.
    const uint64_t length = uint64_t(frequency) * uint64_t(lengthSeconds) * uint64_t(bytes);
    // For example, 44100 Hz for 60 s at 2 bytes is 5,292,000 bytes and passes; 48000 Hz for 36000
    // s at 2 bytes is 3,456,000,000 and is refused.
    if (length > 0x7FFFFFFFu)
    {
        LogFMODError("Failed to create sound clip for recording", audiokit::kErrMemory);
        return nullptr;
    }
    audiokit::CreateSoundExInfo info;
    info.length = unsigned(length);
    // One channel, which is why the byte length above has no channel factor.
    info.numChannels = 1;
    info.defaultFrequency = frequency;
    info.format = format;
    audiokit::Sound* sound = nullptr;
    result = m_FMODSystem->createSound(nullptr, audiokit::kMode2D | audiokit::kModeSoftware | audiokit::kModeOpenUser, &info, &sound);
    if (result != audiokit::kOK)
    {
        LogFMODError("Failed to create sound clip for recording", result);
        return nullptr;
    }
    return sound;
}

// Returns the instance ID of a new clip wrapping the recording sound, or 0 for every failure.
int AudioManager::StartRecord(int device, bool loop, int lengthSeconds, int frequency)
{
    if (m_FMODSystem == nullptr || !MicrophoneAccessGranted())
        return 0;
    if (lengthSeconds < 1)
    {
        ErrorString("Length of the recording must be greater than zero (0)");
        return 0;
    }
    if (frequency < 1)
    {
        ErrorString("Frequency must be greater than zero (0)");
        return 0;
    }
    audiokit::Sound* sound = CreateRecordSound(device, lengthSeconds, frequency);
    if (sound == nullptr)
        return 0;
    const int result = m_FMODSystem->recordStart(device, sound, loop);
    if (result != audiokit::kOK)
    {
        LogFMODError("Starting Microphone failed", result);
        // No clip holds the sound yet, so it has to be released here or it would leak.
        sound->release();
        return 0;
    }
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    clip->ResetToDefaults();
    clip->InitWithSound(sound);
    clip->SetName("Microphone");
    return clip->GetInstanceID();
}

bool AudioManager::EndRecord(int device)
{
    if (m_FMODSystem == nullptr)
        return false;
    // The kit's result is ignored: true means only that the kit was there to ask.
    m_FMODSystem->recordStop(device);
    return true;
}

bool AudioManager::IsRecording(int device)
{
    if (m_FMODSystem == nullptr)
        return false;
    // Preset so that a query that fails without writing reads as not recording.
    bool recording = false;
    m_FMODSystem->isRecording(device, &recording);
    return recording;
}

unsigned AudioManager::GetRecordPosition(int device)
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned position = 0;
    m_FMODSystem->getRecordPosition(device, &position);
    return position;
}
