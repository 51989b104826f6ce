/*
 * Turns audio from a serialized asset, raw bytes, a web request or script callbacks into kit
 * sounds, and hands out channels to play them. LoadSound releases what is held, CreateSound opens
 * a new sound from the clip's fields, and ReadSoundInfo copies the kit's view of it back. Decoded
 * clips share one sound among their channels, while software streams keep a sound per playing
 * channel in m_Instances, with m_Sound pointing at the one used last. The static callbacks at the
 * end are called by the kit and find their clip or download through user data.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Platform/AudioKit/KitDecoder.h"
#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBufferPool.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AudioClip, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

namespace
{
using namespace audiokit;

constexpr int kPCMReaderCapacity = 4096;

bool IsTrackerType(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

bool IsCompressedSampleType(int type)
{
    switch (type)
    {
        case 2: case 9: case 10: case 12: case 13: case 17: case 20: case 21: case 22: return true;
        default: return false;
    }
}

// Attaches a kit thread to the runtime for one callback.
class CallbackThreadScope
{
public:
    // The main thread is usable as it is and is not attached. A kit thread is usable only when
    // attaching succeeded, so a null domain leaves it unusable and the caller must check Usable()
    // before touching script objects.
    explicit CallbackThreadScope(MonoDomain* domain)
    {
        if (!CurrentThreadIsMainThread() && domain != nullptr)
            m_Attached = AttachThreadToScripting(domain) != ThreadID();
        m_Usable = CurrentThreadIsMainThread() || m_Attached;
    }
    ~CallbackThreadScope()
    {
        if (m_Attached)
            ReleaseThreadScriptingAttachment();
    }
    bool Usable() const { return m_Usable; }

private:
    bool m_Attached = false;
    bool m_Usable = false;
};

// Converts with limits, because casting a double outside the int32 range, or a NaN, is undefined
// in C++. A NaN gives 0, 3e9 gives INT32_MAX and 1.9 is cut to 1.
int32_t SaturateToInt32(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(value);
}

// The bytes of one sample of a PCM format; 0 for the kit's compressed formats.
unsigned PCMWidth(int format)
{
    switch (format)
    {
        case kFormatPCM8: return 1;
        case kFormatPCM16: return 2;
        case kFormatPCM24: return 3;
        case kFormatPCM32:
        case kFormatPCMFloat: return 4;
        default: return 0;
    }
}
}  // namespace

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

AudioClip::~AudioClip()
{
    // Sounds go first: an open stream may still read m_AudioData or, through its stream record,
    // the request, so both must outlive it.
    ReleaseAllSounds();
    if (m_Request != nullptr)
    {
        // A later clip of the same request may be its clip now.
        if (m_Request->GetAudioClip() == this)
            m_Request->SetAudioClip(nullptr);
        m_Request->Release();
        m_Request = nullptr;
    }
    FreeAudioData();
}

void AudioClip::FreeAudioData()
{
    m_AudioData.clear();
}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;
    else
    {
        transfer.Transfer(m_Format, "m_Format");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_3D, "m_3D");
        transfer.Transfer(m_UseHardware, "m_UseHardware");
        transfer.Align();
        transfer.Transfer(m_Stream, "m_Stream");
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        {
            ResourceImage* streamed = transfer.GetResourceImage(kStreamingResourceImage);
            // With m_Stream 2 and a streaming image, a size and an offset are read instead of the
            // bytes. The clip keeps these and the image's path, and the non-empty m_StreamingPath
            // later selects opening by path. Without an image the bytes are read below.
            if (m_Stream == 2 && streamed != nullptr)
            {
                transfer.SetPendingResourceImage(streamed);
                UInt32 size = 0;
                UInt32 offset = 0;
                transfer.TransferBasicData(size);
                transfer.TransferBasicData(offset);
                transfer.SetPendingResourceImage(nullptr);
                FreeAudioData();
                m_StreamingSize = size;
                m_StreamingOffset = offset;
                m_StreamingPath = streamed->GetPathName();
                return;
            }
        }
        transfer.Transfer(m_AudioData, "m_AudioData");
        transfer.Align();
    }
}

template void AudioClip::Transfer(BinaryWriteTransfer&);
template void AudioClip::Transfer(BinaryReadTransfer&);
template void AudioClip::Transfer(PPtrRemapTransfer&);
template void AudioClip::Transfer(TypeTreeTransfer&);

void AudioClip::AwakeOnLoadingThread()
{
    LoadSound();
}

void AudioClip::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // With bit value 2 set no load happens here. A repeated load is not harmless: LoadSound
    // releases the current sound first, and a clip decoded from memory has freed its bytes by
    // then, so nothing could replace it.
    if ((awakeMode & 2) == 0)
        LoadSound();
}

int AudioClip::GetExtraMemoryUsage() const
{
    return Super::GetExtraMemoryUsage() + GetRuntimeMemoryUsage();
}

// Copies the bytes, so the caller keeps its own buffer and may free it on return. With size 0 the
// pointer is not read.
bool AudioClip::InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int stream, bool fromRequest, int type,
                               int format)
{
    m_3D = is3D;
    m_UseHardware = useHardware;
    m_Stream = stream;
    m_FromRequest = fromRequest;
    m_Type = type;
    m_Format = format;
    FreeAudioData();
    m_AudioData.resize(size);
    if (size > 0 && m_AudioData.size() == size)
        std::memcpy(m_AudioData.data(), bytes, size);
    return LoadSound();
}

int AudioClip::TypeFromExtension(const std::string& extension)
{
    static const struct
    {
        const char* extension;
        int type;
    } kTypes[] = {{"ogg", 14}, {"mp2", 13}, {"mp3", 13}, {"wav", 20}, {"it", 10}, {"xm", 21}, {"s3m", 17}, {"mod", 12}};
    for (const auto& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return 0;
}

bool AudioClip::IsStreamableExtension(const std::string& extension)
{
    const int type = TypeFromExtension(ToLower(extension));
    return type != 0 && type != kSoundTypeOGGVORBIS;
}

// True means the request was accepted, not that a sound exists: the first LoadSound may fail
// because no data has arrived, and ReadyToPlay tries again later. The refusals come before any
// member is changed, so false leaves the clip as it was.
bool AudioClip::InitStream(WWW* request, bool realTime, int type)
{
    if (request == nullptr)
        return false;
    const std::string url = request->GetUrl() != nullptr ? request->GetUrl() : "";
    std::string lastComponent = url;
    // Query and fragment are cut before the last slash is searched, since either may contain
    // slashes or dots. For "music/Take.1.MP3?v=2.0" this leaves "Take.1.MP3" and the extension
    // "mp3", which maps to 13.
    const size_t query = lastComponent.find_first_of("?#");
    if (query != std::string::npos)
        lastComponent.resize(query);
    const size_t slash = lastComponent.rfind('/');
    if (slash != std::string::npos)
        lastComponent = lastComponent.substr(slash + 1);
    const size_t dot = lastComponent.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : ToLower(lastComponent.substr(dot + 1));
    if (type == 0)
        type = TypeFromExtension(extension);
    if (type == 0)
    {
        ErrorStringObject(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str()),
                          GetInstanceID());
        return false;
    }
    if (realTime && IsTrackerType(type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.",
                          GetInstanceID());
        return false;
    }
    if (type == kSoundTypeOGGVORBIS)
    {
        ErrorStringObject(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()), GetInstanceID());
        return false;
    }
    m_Type = type;
    m_Request = request;
    request->SetAudioClip(this);
    request->Retain();
    m_FromRequest = true;
    m_RealTime = realTime;
    LoadSound();
    return true;
}

// Describes a sound whose samples come from script through PCMReadCallback, as 32-bit floats. The
// byte size must fit in 32 bits: with 2 channels, 536870911 samples need 4294967288 bytes and
// pass, while one more needs 4294967296 and fails. On failure the fields are already changed and
// any earlier sound is released.
bool AudioClip::CreateUserSound(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D, bool stream)
{
    m_UserClip = true;
    m_UserLengthSamples = lengthSamples;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = is3D;
    m_UserStream = stream;
    m_Format = kFormatPCMFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    CachePCMCallbacks();
    // The kit's user-sound record cannot describe more than 4 GiB, nor a shape without samples.
    if (lengthSamples < 1 || channels < 1 || channels > 16 || frequency < 1 ||
        uint64_t(lengthSamples) * uint64_t(channels) * 4u > 0xFFFFFFFFull)
    {
        ErrorStringObject(FormatString("Cannot create the clip '%s': %d samples of %d channels at %d Hz is not a valid sound", name.c_str(),
                                       lengthSamples, channels, frequency),
                          GetInstanceID());
        ReleaseAllSounds();
        return false;
    }
    return LoadSound();
}

// Takes over a sound made elsewhere, which ReleaseAllSounds later releases like one the clip made
// itself. The user data is pointed at this clip so that the PCM callbacks can find it.
void AudioClip::InitWithSound(audiokit::Sound* sound)
{
    ReleaseAllSounds();
    CachePCMCallbacks();
    m_Sound = sound;
    m_LoadState = kReady;
    ReadSoundInfo();
    if (sound != nullptr)
        sound->setUserData(this);
}

// The sources are tested in the order request, script, streaming path, memory, and the first match
// decides. For memory, m_Stream 1 keeps the bytes compressed in a sample for listed types such as
// 13 (mp3) and streams them for others such as 14 (ogg).
uint32_t AudioClip::CalculateSoundMode() const
{
    uint32_t mode = kMode3DCustomRolloff | kModeMPEGSearch | kModeSoftware | kModeLoopNormal | (m_3D ? kMode3D : kMode2D);
    // Any request clip counts as a stream here, even a fully downloaded one that CreateSound opens
    // as a sample with its own mode. GetData and SetData therefore refuse it.
    if (m_FromRequest)
        mode |= kModeCreateStream;
    else if (m_UserClip)
        mode |= kModeOpenUser | (m_UserStream ? uint32_t(kModeCreateStream) : 0u);
    else if (!m_StreamingPath.empty())
        mode |= kModeCreateStream;
    else if (m_Stream != 1)
        mode |= kModeOpenMemory;
    else
        mode |= kModeOpenMemory | (IsCompressedSampleType(m_Type) ? kModeCreateCompressedSample : kModeCreateStream);
    if (m_Type == 10 || m_Type == 12 || m_Type == 13 || m_Type == 17 || m_Type == 21)
        mode |= kModeAccurateTime;
    return mode;
}

bool AudioClip::IsStreamedSound() const
{
    return (CalculateSoundMode() & kModeCreateStream) != 0;
}

void AudioClip::BuildCreateSoundInfo(CreateSoundExInfo& info) const
{
    info = CreateSoundExInfo();
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.length = unsigned(m_AudioData.size());
    info.numChannels = m_Channels;
    info.defaultFrequency = m_Frequency;
    info.userData = const_cast<AudioClip*>(this);
    if (m_UserClip)
    {
        info.length = unsigned(uint64_t(m_Channels) * uint64_t(m_UserLengthSamples) * 4u);
        info.pcmReadCallback = &PCMReadCallback;
        info.pcmSetPositionCallback = &PCMSetPositionCallback;
    }
    else if (!m_StreamingPath.empty())
    {
        info.length = m_StreamingSize;
        info.fileOffset = m_StreamingOffset;
    }
}

// Opens a new sound from the clip's fields without storing it, so the caller must put it in
// m_Sound or m_Instances, or release it. Null can mean no audio manager, no data yet, or a refusal
// by the kit.
audiokit::Sound* AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr)
        return nullptr;
    CreateSoundExInfo info;
    BuildCreateSoundInfo(info);
    if (m_FromRequest)
    {
        // A real-time clip may open during the download; any other waits until it is complete, and
        // null is then a normal waiting state.
        if (m_Request == nullptr || (!m_RealTime && m_Request->GetProgress() != 1.0f))
            return nullptr;
        uint32_t mode = kModeLoopNormal | kMode3DCustomRolloff | kModeSoftware | (m_3D ? kMode3D : kMode2D);
        if (m_Type == kSoundTypeRaw)
            mode |= kModeOpenRaw;
        mode |= m_Type == kSoundTypeMPEG ? kModeMPEGSearch : kModeIgnoreTags;
        mode |= m_RealTime ? kModeCreateStream : kModeCreateSample;
        info.decodeBufferSize = 16384;
        info.userData = m_Request;
        info.fileOpen = &StreamFileOpen;
        info.fileUserData = this;
        info.fileClose = &StreamFileClose;
        info.fileRead = &StreamFileRead;
        info.fileSeek = &StreamFileSeek;
        return manager->CreateFMODSoundFromStream(m_Request, mode, info);
    }
    const uint32_t mode = CalculateSoundMode();
    if (m_UserClip)
        return manager->CreateFMODSound(GetName(), mode, info, m_UseHardware);
    if (m_StreamingPath.empty())
    {
        if (m_AudioData.size() == 0)
            return nullptr;
        audiokit::Sound* sound = manager->CreateFMODSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, info, m_UseHardware);
        // The kit holds the decoded sound; only streams read the bytes later.
        if (sound != nullptr && !(mode & kModeCreateStream))
            FreeAudioData();
        return sound;
    }
    return manager->CreateFMODSound(m_StreamingPath.c_str(), mode, info, m_UseHardware);
}

bool AudioClip::LoadSound()
{
    ReleaseAllSounds();
    m_Sound = CreateSound();
    if (m_Sound == nullptr)
        return false;
    m_LoadState = kReady;
    const bool stream = IsStreamedSound();
    // The first sound of a software stream enters the list with no channel, so the first play uses
    // it instead of opening another. Real-time requests are left out because CreateChannel opens a
    // new sound for each of their plays.
    if (stream && !m_UseHardware && !(m_FromRequest && m_RealTime))
        m_Instances.push_back(SoundInstance{m_Sound, audiokit::Channel()});
    ReadSoundInfo();
    // A hardware stream is opened here only to read its properties. It is closed again and
    // CreateStreamChannel opens a new one for playing, so the result is true although m_Sound is
    // null.
    if (m_UseHardware && stream)
    {
        m_Instances.clear();
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReadSoundInfo()
{
    if (m_Sound == nullptr)
        return;
    int type = 0;
    int format = 0;
    int channels = 0;
    int bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    // A type or format that is already set wins over the kit's; only 0 is filled in. Channels,
    // bits, frequency and 3D are replaced each time, so m_Format can disagree with
    // m_BitsPerSample, which is why GetData and SetData compare widths.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr);
    m_Frequency = int(frequency);
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & kMode3D) != 0;
}

// Rebuilds from whatever source is still held. A decoded memory clip has freed its bytes, so it is
// read from disk again if it is persistent; otherwise nothing happens and its present sound stays.
void AudioClip::Reload()
{
    if (m_AudioData.size() != 0 || m_UserClip || m_FromRequest || !m_StreamingPath.empty())
        LoadSound();
    else if (GetInstanceID() != 0 && IsPersistent())
        GetPersistentManager().ReloadFromDisk(this);
}

// Only request clips can be unready. Each call on one that has no sound yet repeats the load, so
// calling this again is how a finished download gets picked up.
bool AudioClip::ReadyToPlay()
{
    if (!m_FromRequest)
        return true;
    if (m_LoadState == kReady)
        return true;
    LoadSound();
    if (m_Sound != nullptr)
    {
        m_LoadState = kReady;
        return true;
    }
    m_LoadState = kNotLoaded;
    return false;
}

// Channels are stopped before their sounds are released. When the list is not empty m_Sound is one
// of its entries, so releasing it separately as well would release the same sound twice.
void AudioClip::ReleaseAllSounds()
{
    if (m_Instances.empty())
    {
        if (m_Sound != nullptr)
            m_Sound->release();
    }
    else
    {
        for (SoundInstance& instance : m_Instances)
        {
            if (instance.channel)
                instance.channel.stop();
            if (instance.sound != nullptr)
                instance.sound->release();
        }
    }
    m_Instances.clear();
    m_Sound = nullptr;
}

// A decoded sound is shared by its channels, a real-time download gets a new sound that replaces
// the last, and other streams go through CreateStreamChannel. The returned channel is empty when
// there is no audio manager or playing fails.
audiokit::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr)
        return audiokit::Channel();
    audiokit::Channel channel;
    if (!IsStreamedSound())
        channel = manager->PlayFMODSound(m_Sound, true);
    else if (m_FromRequest && m_RealTime)
    {
        // StreamFileSeek refuses to move a real-time stream, so it cannot be rewound for another
        // play. Opening it again gives it a new stream record instead.
        ReleaseAllSounds();
        m_Sound = CreateSound();
        channel = manager->PlayFMODSound(m_Sound, true);
    }
    else
        channel = CreateStreamChannel();
    if (channel)
        channel.setMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

audiokit::Channel AudioClip::CreateStreamChannel()
{
    AudioManager& manager = GetAudioManager();
    if (m_UseHardware)
    {
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateSound();
        return manager.PlayFMODSound(m_Sound, true);
    }
    return CreateInstanceChannel();
}

// Looks for an instance whose channel is not playing and plays its sound again; a playing one,
// paused or not, is in use. If two instances both play, a third sound is opened and added. Entries
// stay until all sounds are released.
audiokit::Channel AudioClip::CreateInstanceChannel()
{
    AudioManager& manager = GetAudioManager();
    for (SoundInstance& instance : m_Instances)
    {
        bool playing = false;
        bool paused = false;
        const bool alive = instance.channel && instance.channel.isPlaying(&playing) == kOK && playing;
        if (alive && instance.channel.getPaused(&paused) == kOK && paused)
            continue;
        if (alive)
            continue;
        if (instance.channel)
        {
            if (AudioSource* owner = AudioSource::GetSourceFromChannel(instance.channel))
                owner->StopChannel(instance.channel);
        }
        instance.channel = manager.PlayFMODSound(instance.sound, true);
        if (instance.channel)
        {
            m_Sound = instance.sound;
            return instance.channel;
        }
    }
    audiokit::Sound* sound = CreateSound();
    if (sound == nullptr)
        return audiokit::Channel();
    audiokit::Channel channel = manager.PlayFMODSound(sound, true);
    if (!channel)
    {
        // The sound is not in the list yet, so ReleaseAllSounds would not reach it; it has to be
        // released here.
        sound->release();
        return channel;
    }
    m_Instances.push_back(SoundInstance{sound, channel});
    m_Sound = sound;
    return channel;
}

float AudioClip::GetLengthSeconds() const
{
    if (m_Sound == nullptr)
        return 0.0f;
    unsigned milliseconds = 0;
    m_Sound->getLength(&milliseconds, kTimeUnitMS);
    return float(milliseconds) / 1000.0f;
}

unsigned AudioClip::GetSampleCount() const
{
    if (m_Sound == nullptr)
        return 0;
    unsigned frames = 0;
    m_Sound->getLength(&frames, kTimeUnitPCM);
    return frames;
}

// An estimate that depends on m_Stream: 0 counts the kit's memory, 2 the kit's stream buffer size,
// and 1 the kept bytes, the kit's memory or both, by type.
int AudioClip::GetRuntimeMemoryUsage() const
{
    unsigned kit = 0;
    if (m_Sound != nullptr)
        m_Sound->getMemoryUsed(&kit);
    switch (m_Stream)
    {
        case 0: return int(kit);
        case 2:
        {
            unsigned size = 0;
            unsigned unit = 0;
            if (AudioManager* manager = GetAudioManagerIfExists(); manager != nullptr && manager->GetFMODSystem() != nullptr)
                manager->GetFMODSystem()->getStreamBufferSize(&size, &unit);
            return int(size);
        }
        case 1:
            if (m_Type == 9 || m_Type == 22)
                return int(m_AudioData.capacity());
            if (m_Type == 14)
                return int(m_AudioData.capacity() + kit);
            return int(kit);
        default: return 0;
    }
}

// Locks a range of a decoded sound and reports the pieces the kit returns. An offset past the end
// wraps: with 1000 frames of 16-bit stereo, offset 1200 becomes 200, which is byte 800, and 100
// frames are 400 bytes. False comes back before a lock is taken, so the callers return without
// unlocking.
bool AudioClip::LockSamples(unsigned frames, int offsetFrames, unsigned sampleCount, LockedSamples& locked) const
{
    // A negative offset would address bytes before the sound; it is taken as 0.
    const uint64_t offset = uint64_t(std::max(offsetFrames, 0)) % std::max(sampleCount, 1u);
    locked.bytesPerSample = unsigned(std::max(m_BitsPerSample, 8) / 8);
    const uint64_t offsetBytes = offset * unsigned(m_Channels) * locked.bytesPerSample;
    locked.lengthBytes = uint64_t(frames) * unsigned(m_Channels) * locked.bytesPerSample;
    if (locked.lengthBytes == 0 || offsetBytes > 0xFFFFFFFFu || locked.lengthBytes > 0xFFFFFFFFu)
        return false;
    const int result = m_Sound->lock(unsigned(offsetBytes), unsigned(locked.lengthBytes), &locked.pieces[0],
                                     &locked.pieces[1], &locked.lengths[0], &locked.lengths[1]);
    if (result != kOK)
        ErrorString(GetFMODErrorString(result));
    return true;
}

void AudioClip::GetData(float* data, unsigned frames, int offsetFrames) const
{
    if (m_Sound == nullptr || data == nullptr)
        return;
    if (IsStreamedSound())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const unsigned count = GetSampleCount();
    if (frames > count)
    {
        WarningString(FormatString("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), int(count)));
        frames = count;
    }
    LockedSamples locked;
    if (!LockSamples(frames, offsetFrames, count, locked))
        return;
    // The kit's pieces drive the copy below, so together they must not exceed the requested bytes,
    // or the loop would write past the caller's array. The lock is given back before leaving.
    if (locked.pieces[1] != nullptr && uint64_t(locked.lengths[0]) + locked.lengths[1] > locked.lengthBytes)
    {
        WarningString(FormatString("Array can not hold the number of samples (%d)", int(uint64_t(locked.lengths[0]) + locked.lengths[1] - locked.lengthBytes)));
        m_Sound->unlock(locked.pieces[0], locked.pieces[1], locked.lengths[0], locked.lengths[1]);
        return;
    }
    float* out = data;
    for (int piece = 0; piece < 2; ++piece)
    {
        if (locked.pieces[piece] == nullptr)
            continue;
        // The format read from the file must step as the decoded samples do: a wider one
        // would read past the end of the locked piece.
        if (PCMWidth(m_Format) != locked.bytesPerSample)
        {
            ErrorString("Conversion from this format NOT supported");
            continue;
        }
        const uint8_t* bytes = static_cast<const uint8_t*>(locked.pieces[piece]);
        const unsigned samples = locked.lengths[piece] / locked.bytesPerSample;
        for (unsigned i = 0; i < samples; ++i)
            *out++ = SampleToFloat(bytes + size_t(i) * locked.bytesPerSample, m_Format);
    }
    m_Sound->unlock(locked.pieces[0], locked.pieces[1], locked.lengths[0], locked.lengths[1]);
}

void AudioClip::SetData(const float* data, unsigned frames, int offsetFrames)
{
    if (m_Sound == nullptr || data == nullptr)
        return;
    if (IsStreamedSound())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const unsigned count = GetSampleCount();
    if (frames > count)
    {
        WarningString(FormatString("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(), int(frames - count)));
        frames = count;
    }
    LockedSamples locked;
    if (!LockSamples(frames, offsetFrames, count, locked))
        return;
    // As for reading: a format wider than the decoded samples would write past the piece.
    const unsigned width = PCMWidth(m_Format);
    if (width != 0 && width != locked.bytesPerSample)
    {
        ErrorString("Conversion from this format NOT supported");
        m_Sound->unlock(locked.pieces[0], locked.pieces[1], locked.lengths[0], locked.lengths[1]);
        return;
    }
    const float* in = data;
    // Bounds the reads from the caller's array to frames times channels, even if the locked pieces
    // are longer; 100 stereo frames allow 200 floats.
    uint64_t remaining = uint64_t(frames) * unsigned(m_Channels);
    for (int piece = 0; piece < 2 && remaining > 0; ++piece)
    {
        if (locked.pieces[piece] == nullptr)
            continue;
        uint8_t* bytes = static_cast<uint8_t*>(locked.pieces[piece]);
        const unsigned samples = unsigned(std::min<uint64_t>(locked.lengths[piece] / locked.bytesPerSample, remaining));
        for (unsigned i = 0; i < samples; ++i)
        {
            uint8_t* sample = bytes + size_t(i) * locked.bytesPerSample;
            const float value = *in++;
            switch (m_Format)
            {
                case kFormatPCM8: sample[0] = uint8_t(SaturateToInt32(double(value) * 128.0)); break;
                case kFormatPCM16:
                {
                    // Stored low byte first: 0.5 becomes 16384, or 0x4000, so the bytes are 0x00
                    // and 0x40.
                    const int32_t v = SaturateToInt32(double(value) * 32768.0);
                    sample[0] = uint8_t(v);
                    sample[1] = uint8_t(v >> 8);
                    break;
                }
                case kFormatPCM32:
                {
                    // At full scale 1.0 gives 2147483648, one above the largest int32, and
                    // saturates to 2147483647 instead of turning negative.
                    const int32_t v = SaturateToInt32(double(value) * 2147483648.0);
                    std::memcpy(sample, &v, 4);
                    break;
                }
                case kFormatPCMFloat: std::memcpy(sample, &value, 4); break;
                default: break;
            }
        }
        remaining -= samples;
    }
    m_Sound->unlock(locked.pieces[0], locked.pieces[1], locked.lengths[0], locked.lengths[1]);
}

// Finds the domain and methods ahead of time for callbacks that may run on a kit thread. If a
// method stays null, its callback returns without calling script.
void AudioClip::CachePCMCallbacks()
{
    m_ScriptingDomain = mono_get_root_domain() != nullptr ? mono_domain_get() : nullptr;
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    if (scripting == nullptr)
        return;
    GetManagedWrapper(this);
    MonoClass* klass = scripting->GetTypeRegistry().FindClass("KorvaEngine", "AudioClip");
    if (klass == nullptr)
        return;
    m_PCMReaderMethod = scripting->GetMethodRegistry().GetMethod(klass, "InvokePCMReaderCallback_Internal", 0);
    m_PCMSetPositionMethod = scripting->GetMethodRegistry().GetMethod(klass, "InvokePCMSetPositionCallback_Internal", 0);
}

// Fills a block of a script clip's sound by calling script. Every early return reports success, so
// a missing method, wrapper or array, or an exception, leaves the rest of the buffer as the kit
// passed it. With a capacity of 4096, a block of 40000 bytes is 10000 floats, asked for as 4096,
// 4096 and 1808.
audiokit::Result AudioClip::PCMReadCallback(audiokit::Sound* sound, void* data, unsigned byteLength)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    AudioClip* clip = static_cast<AudioClip*>(userData);
    if (clip == nullptr || clip->m_PCMReaderMethod == nullptr)
        return kOK;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr)
        return kOK;
    CallbackThreadScope thread(clip->m_ScriptingDomain);
    MonoObject* wrapper = GetManagedWrapper(clip);
    if (!thread.Usable() || wrapper == nullptr)
        return kOK;
    // The script sees at most the array's capacity per call; a longer block is asked in pieces.
    ScriptBufferPool& pool = manager->GetScriptBufferPool();
    uint8_t* out = static_cast<uint8_t*>(data);
    unsigned remaining = byteLength / 4;
    while (remaining > 0)
    {
        const unsigned count = std::min<unsigned>(remaining, unsigned(pool.GetPCMReaderCapacity()));
        MonoArray* array = pool.GetPCMReaderArray(int(count));
        if (array == nullptr)
            return kOK;
        ScriptingInvocation invocation(clip->m_PCMReaderMethod);
        invocation.target = wrapper;
        invocation.logContext = clip;
        invocation.arguments.AddArray(array);
        invocation.Invoke();
        if (invocation.exception != nullptr)
            return kOK;
        std::memcpy(out, mono_array_addr_with_size(array, 4, 0), size_t(count) * 4);
        out += size_t(count) * 4;
        remaining -= count;
    }
    return kOK;
}

// Passes the kit's new read position to script, so that later PCMReadCallback calls can deliver
// samples from there.
audiokit::Result AudioClip::PCMSetPositionCallback(audiokit::Sound* sound, int, unsigned position, unsigned)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    AudioClip* clip = static_cast<AudioClip*>(userData);
    if (clip == nullptr || clip->m_PCMSetPositionMethod == nullptr)
        return kOK;
    CallbackThreadScope thread(clip->m_ScriptingDomain);
    MonoObject* wrapper = GetManagedWrapper(clip);
    if (!thread.Usable() || wrapper == nullptr)
        return kOK;
    ScriptingInvocation invocation(clip->m_PCMSetPositionMethod);
    invocation.target = wrapper;
    invocation.logContext = clip;
    invocation.arguments.AddInt(int32_t(position));
    invocation.Invoke();
    return kOK;
}

// Called while CreateSound opens a request clip. On entry userData points to the clip pointer; on
// success that is replaced by a new record, which StreamFileClose deletes. With no bytes received
// yet it returns kErrNotReady and makes no record.
audiokit::Result AudioClip::StreamFileOpen(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    WWW* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (request == nullptr)
        return kErrInvalidParam;
    request->LockPartialData();
    audiokit::Result result = kOK;
    const int received = request->GetPartialSize();
    if (received <= 0)
        result = kErrNotReady;
    else
    {
        const float progress = request->GetProgress();
        // The full size is projected from the progress: 250000 bytes at 0.25 give 1000000. With
        // progress 0 the received size is used, and the result is capped to 32 bits when stored.
        const double estimate = progress > 0.0f ? 1.0 / double(progress) * double(received) : double(received);
        AudioClipStreamHandle* record = new AudioClipStreamHandle();
        record->request = request;
        // The kit opens on the main thread inside the opening clip's CreateSound.
        const AudioClip* opener = userData != nullptr ? static_cast<const AudioClip*>(*userData) : nullptr;
        record->realTime = opener != nullptr && opener->m_RealTime;
        record->estimatedSize = estimate >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(estimate);
        *fileSize = record->estimatedSize;
        *userData = record;
        *handle = request;
    }
    request->UnlockPartialData();
    return result;
}

audiokit::Result AudioClip::StreamFileClose(void*, void* userData)
{
    if (userData == nullptr)
        return kErrInvalidParam;
    delete static_cast<AudioClipStreamHandle*>(userData);
    return kOK;
}

// Copies from what has arrived so far, under the request's lock since the data can grow while a
// download runs. With 10000 bytes received and position 9000, asking for 4096 copies 1000, moves
// the position to 10000 and returns kErrFileEOF.
audiokit::Result AudioClip::StreamFileRead(void*, void* buffer, unsigned wanted, unsigned* bytesRead, void* userData)
{
    AudioClipStreamHandle* record = static_cast<AudioClipStreamHandle*>(userData);
    if (record == nullptr)
        return kErrInvalidParam;
    *bytesRead = 0;
    WWW* request = record->request;
    request->LockPartialData();
    const uint8_t* bytes = request->GetPartialData();
    const int received = std::max(request->GetPartialSize(), 0);
    // A seek may have gone beyond the received bytes; the read is then not ready rather than at
    // the end. The test also keeps the unsigned subtraction below from wrapping.
    if (record->position > unsigned(received) || bytes == nullptr)
    {
        request->UnlockPartialData();
        return kErrNotReady;
    }
    const unsigned count = std::min(unsigned(received) - record->position, wanted);
    std::memcpy(buffer, bytes + record->position, count);
    record->position += count;
    *bytesRead = count;
    request->UnlockPartialData();
    return count < wanted ? kErrFileEOF : kOK;
}

// Only moves the position; whether bytes are there is decided by the next read. Positions up to
// the estimated size are accepted, except on a real-time stream, which refuses every seek.
audiokit::Result AudioClip::StreamFileSeek(void*, unsigned position, void* userData)
{
    AudioClipStreamHandle* record = static_cast<AudioClipStreamHandle*>(userData);
    if (record == nullptr)
        return kErrInvalidParam;
    if (record->realTime || position > record->estimatedSize)
        return kErrFileCouldNotSeek;
    record->position = position;
    return kOK;
}
