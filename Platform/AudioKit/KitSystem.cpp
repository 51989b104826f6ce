/*
 * Keeps the kit's voices, groups, sounds, DSPs and reverbs and mixes them, a block at a time, into
 * the master group's buffer. init builds the buffers, the device and the master group, and close
 * takes the groups and device down. A real-time device gets a thread that calls MixBlock; for
 * others update mixes the time advanceTime has added. Playing a sound fills a voice slot and
 * returns a handle, which stops matching once the slot is stopped. A recursive lock guards the
 * mixing state, and PublishVoice copies a voice's handle and paused flag into an atomic for
 * lock-free reading.
 */
#include "Platform/AudioKit/KitSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Platform/AudioKit/KitDecoder.h"
#include "Platform/AudioKit/KitEffects.h"
#include "Platform/AudioKit/KitLimiter.h"
#include "Platform/AudioKit/KitOutput.h"

namespace audiokit
{
namespace
{
constexpr int kMaxSoundChannels = 16;
// 1 GiB, the most bytes a decoded sample, or the encoded file of a compressed one, may take.
constexpr uint64_t kMaxSampleBytes = 1ull << 30;
constexpr float kSpeedOfSound = 340.0f;
// A handle keeps the voice's index plus one in its low 12 bits and the generation in the upper 20.
// Index 0 therefore means no voice, and init allows at most 4095 voices, the largest value the
// mask holds.
constexpr unsigned kHandleIndexBits = 12;
constexpr uint32_t kHandleIndexMask = (1u << kHandleIndexBits) - 1;

// The samples of a script-fed sound, asked for block by block.
class UserDecoder : public Decoder
{
public:
    explicit UserDecoder(Sound* sound, PCMReadCallback callback) : m_Sound(sound), m_Callback(callback) {}
    Result read(void* out, unsigned frames, unsigned* framesRead) override
    {
        const unsigned bytes = frames * unsigned(BytesPerFrame());
        // The callback may fill only part of the block or be null, so the rest has to be silence
        // already. The read claims the full count each time; the sound ends where VoiceReader
        // reaches the length CreateSoundInternal set.
        std::memset(out, 0, bytes);
        if (m_Callback != nullptr)
            m_Callback(m_Sound, out, bytes);
        *framesRead = frames;
        return kOK;
    }
    Result seekFrame(uint64_t) override { return kOK; }

private:
    Sound* m_Sound;
    PCMReadCallback m_Callback;
};

Vector Sub(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vector& a) { return std::sqrt(Dot(a, a)); }
Vector Cross(const Vector& a, const Vector& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// UTF-16 (native order, zero-terminated) to UTF-8.
std::string Utf16ToUtf8(const uint16_t* text)
{
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i)
    {
        uint32_t code = text[i];
        // A high surrogate followed by a low one is a single code point: 0xD83D 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Looking at text[i + 1] stays in bounds because
        // text[i] is not the terminator.
        if (code >= 0xD800 && code < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80)
            out += char(code);
        else if (code < 0x800)
        {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        else
        {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The whole of a decoder's sound into samples, block by block; kErrMemory past the kit's limit.
Result DecodeWhole(Decoder& decoder, KitBytes& samples)
{
    const unsigned frameBytes = unsigned(decoder.BytesPerFrame());
    // The stated length is tested first so that a huge one is refused before memory is reserved
    // for it. The test inside the loop covers a decoder that delivers more than it stated.
    if (decoder.lengthFrames * frameBytes > kMaxSampleBytes)
        return kErrMemory;
    samples.reserve(size_t(decoder.lengthFrames * frameBytes));
    std::vector<uint8_t> block(size_t(4096) * frameBytes);
    for (;;)
    {
        unsigned got = 0;
        const Result result = decoder.read(block.data(), 4096, &got);
        // A failed read ends the loop just as the end of the sound does and kOK is still returned,
        // so callers judge the result by the size of samples.
        if (result != kOK || got == 0)
            break;
        if (samples.size() + size_t(got) * frameBytes > kMaxSampleBytes)
            return kErrMemory;
        samples.insert(samples.end(), block.begin(), block.begin() + size_t(got) * frameBytes);
    }
    return kOK;
}
}  // namespace

Result CreateSystem(System** system)
{
    if (system == nullptr)
        return kErrInvalidParam;
    *system = new System();
    return kOK;
}

System::~System()
{
    // close() comes first because it joins the mixer thread, which still uses these objects.
    // Sounds, DSPs and reverbs survive a close() and are deleted here unless they were released
    // one by one before.
    close();
    for (Sound* sound : m_Sounds)
        delete sound;
    for (DSP* dsp : m_DSPs)
        delete dsp;
    for (Reverb3D* reverb : m_Reverbs)
        delete reverb;
}

Result System::release()
{
    delete this;
    return kOK;
}

Result System::setOutput(int outputType)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (outputType != kOutputAutodetect && outputType != kOutputNoSound)
        return kErrUnsupported;
    m_OutputType = outputType;
    return kOK;
}

Result System::getOutput(int* outputType)
{
    if (outputType == nullptr)
        return kErrInvalidParam;
    *outputType = m_OutputType;
    return kOK;
}

Result System::getNumDrivers(int* count)
{
    if (count == nullptr)
        return kErrInvalidParam;
    // The WAV and null outputs count as one driver; for ALSA the count depends on whether a device
    // can be found.
    const OutputConfiguration configuration = GetOutputConfiguration();
    *count = configuration.device == OutputDevice::kAlsa ? (AlsaDeviceAvailable() ? 1 : 0) : 1;
    return kOK;
}

Result System::getDriverInfo(int id, char* name, int length)
{
    if (id != 0 || name == nullptr || length < 1)
        return kErrInvalidParam;
    const OutputConfiguration configuration = GetOutputConfiguration();
    const char* text = configuration.device == OutputDevice::kWav ? "WAV capture" : configuration.device == OutputDevice::kAlsa ? "ALSA default" : "Null output";
    std::snprintf(name, size_t(length), "%s", text);
    return kOK;
}

Result System::getDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency, int* controlPanelSpeakerMode)
{
    if (id != 0)
        return kErrInvalidParam;
    if (caps != nullptr)
        *caps = 0;
    if (minFrequency != nullptr)
        *minFrequency = 8000;
    if (maxFrequency != nullptr)
        *maxFrequency = 192000;
    if (controlPanelSpeakerMode != nullptr)
        *controlPanelSpeakerMode = 2;
    return kOK;
}

Result System::getDriver(int* driver)
{
    if (driver == nullptr)
        return kErrInvalidParam;
    *driver = 0;
    return kOK;
}

Result System::setDriver(int driver)
{
    return driver == 0 ? kOK : kErrInvalidParam;
}

Result System::setSpeakerMode(int speakerMode)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (speakerMode < 0 || speakerMode > 7)
        return kErrInvalidSpeaker;
    m_SpeakerMode = speakerMode;
    return kOK;
}

Result System::getSpeakerMode(int* speakerMode)
{
    if (speakerMode == nullptr)
        return kErrInvalidParam;
    *speakerMode = m_SpeakerMode;
    return kOK;
}

Result System::setDSPBufferSize(unsigned length, int count)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    // The mix buffers are sized from this length in init and createChannelGroup, which is why it
    // cannot change while initialised. The count is passed on to the ALSA output.
    if (length < 16 || length > 16384 || count < 2 || count > 64)
        return kErrInvalidParam;
    m_BufferLength = length;
    m_BufferCount = count;
    return kOK;
}

Result System::getDSPBufferSize(unsigned* length, int* count)
{
    if (length != nullptr)
        *length = m_BufferLength;
    if (count != nullptr)
        *count = m_BufferCount;
    return kOK;
}

Result System::setSoftwareFormat(int sampleRate, int format, int outputChannels, int maxInputChannels, int resampler)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    // format and resampler are accepted without being stored, as mixing is done in floats. The
    // limit of 8 output channels matches the gains array in RenderVoice, which would overflow with
    // more.
    if (sampleRate < 8000 || sampleRate > 192000 || outputChannels < 0 || outputChannels > 8 || maxInputChannels < 1 ||
        maxInputChannels > kMaxSoundChannels)
        return kErrInvalidParam;
    m_SampleRate = sampleRate;
    m_MaxInputChannels = maxInputChannels;
    // 0 output channels: as many as the speaker mode has.
    m_OutputChannels = outputChannels;
    return kOK;
}

Result System::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels, int* resampler, int* bits)
{
    if (sampleRate != nullptr)
        *sampleRate = m_SampleRate;
    if (format != nullptr)
        *format = kFormatPCMFloat;
    if (outputChannels != nullptr)
        *outputChannels = m_OutputChannels;
    if (maxInputChannels != nullptr)
        *maxInputChannels = m_MaxInputChannels;
    if (resampler != nullptr)
        *resampler = 1;
    if (bits != nullptr)
        *bits = 32;
    return kOK;
}

Result System::setStreamBufferSize(unsigned size, unsigned timeUnit)
{
    if (size == 0)
        return kErrInvalidParam;
    m_StreamBufferSize = size;
    m_StreamBufferUnit = timeUnit;
    return kOK;
}

Result System::getStreamBufferSize(unsigned* size, unsigned* timeUnit)
{
    if (size != nullptr)
        *size = m_StreamBufferSize;
    if (timeUnit != nullptr)
        *timeUnit = m_StreamBufferUnit;
    return kOK;
}

Result System::setCallback(SystemCallback callback)
{
    m_Callback = callback;
    return kOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    m_RolloffCallback = callback;
    return kOK;
}

Result System::init(int maxChannels, unsigned, void*)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > int(kHandleIndexMask))
        return kErrInvalidParam;
    if (m_OutputChannels == 0)
        m_OutputChannels = SpeakerModeChannels(m_SpeakerMode);
    // Every buffer the mixer writes is made here, at its whole size: a block the host's memory
    // hooks refuse fails this call, never a mix (which may run on the mixer thread).
    const size_t samples = size_t(m_BufferLength) * size_t(m_OutputChannels);
    // The limiter and the master buffer stay local until the device and the master group exist, so
    // an early return drops them on its own.
    std::unique_ptr<MasterLimiter> limiter;
    KitFloats masterBuffer;
    try
    {
        limiter = std::make_unique<MasterLimiter>(m_SampleRate, m_OutputChannels);
        masterBuffer.assign(samples, 0.0f);
        m_VoiceBuffer.assign(samples, 0.0f);
        m_ReverbSend.assign(samples, 0.0f);
        m_SourceFrame.assign(size_t(kMaxSoundChannels) * 2, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        return kErrMemory;
    }
    // An explicit no-sound choice overrides the configuration. A WAV output that cannot be made
    // fails init, while an ALSA output that cannot be made falls through to the null output below
    // and init goes on.
    const OutputConfiguration configuration = GetOutputConfiguration();
    if (m_OutputType == kOutputNoSound)
        m_Device = MakeNullOutput();
    else if (configuration.device == OutputDevice::kWav)
    {
        m_Device = MakeWavOutput(configuration.wavPath, m_SampleRate, m_OutputChannels);
        if (m_Device == nullptr)
            return kErrOutputInit;
    }
    else if (configuration.device == OutputDevice::kAlsa)
        m_Device = MakeAlsaOutput(m_SampleRate, m_OutputChannels, m_BufferLength, m_BufferCount);
    if (m_Device == nullptr)
        m_Device = MakeNullOutput();
    m_Voices.clear();
    m_Voices.resize(size_t(maxChannels));
    // The published array is replaced only when it has to grow and may therefore be longer than
    // m_Voices. Zero marks an empty slot: a live handle is never 0, because its index part starts
    // at 1.
    if (size_t(maxChannels) > m_PublishedVoiceCount)
    {
        m_PublishedVoices = std::make_unique<std::atomic<uint64_t>[]>(size_t(maxChannels));
        m_PublishedVoiceCount = size_t(maxChannels);
    }
    for (size_t i = 0; i < m_PublishedVoiceCount; ++i)
        m_PublishedVoices[i].store(0, std::memory_order_release);
    m_Master = new ChannelGroup();
    m_Master->m_System = this;
    m_Master->m_Name = "ChannelGroup master";
    // The head DSP is not entered in m_DSPs, so whoever deletes a group must delete its head too.
    m_Master->m_Head = new DSP();
    m_Master->m_Head->m_System = this;
    m_Master->m_Head->m_HeadOf = m_Master;
    m_Master->m_Buffer = std::move(masterBuffer);
    // A ring of the last kHistoryFrames frames of the finished mix, interleaved, written by
    // MixBlock.
    m_History.assign(size_t(kHistoryFrames) * m_OutputChannels, 0.0f);
    m_HistoryWrite = 0;
    m_ReverbBus = std::make_unique<ReverbProcessor>(m_SampleRate, m_OutputChannels);
    m_Limiter = std::move(limiter);
    m_Clock = 0;
    m_OwedFrames = 0.0;
    m_Records.clear();
    for (const RecordDeviceConfiguration& device : configuration.recordDevices)
    {
        RecordState record;
        record.device = device;
        m_Records.push_back(record);
    }
    m_Initialised = true;
    // The thread starts last, since MixBlock touches everything set up above; it waits for the
    // lock until init returns. m_StopMixer must be cleared first because an earlier close() left
    // it set.
    if (m_Device->IsRealTime())
    {
        m_StopMixer = false;
        m_MixerThread = std::thread([this] { MixerThread(); });
    }
    return kOK;
}

Result System::close()
{
    {
        // The lock is dropped before the join: the mixer thread needs it to see m_StopMixer, so
        // joining while holding it would wait for good.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Initialised)
            return kOK;
        m_StopMixer = true;
    }
    if (m_MixerThread.joinable())
        m_MixerThread.join();
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Voices stop while their groups still exist, because StopVoice lowers the group's count of
    // playing voices.
    for (ChannelState& voice : m_Voices)
        if (voice.active)
            StopVoice(voice);
    for (RecordState& record : m_Records)
        record.recording = false;
    for (ChannelGroup* group : m_Groups)
    {
        delete group->m_Head;
        delete group;
    }
    m_Groups.clear();
    // DSPs outlive the groups, so a pointer to a deleted group's chain must not stay behind.
    for (DSP* dsp : m_DSPs)
        dsp->m_Chain = nullptr;
    delete m_Master->m_Head;
    delete m_Master;
    m_Master = nullptr;
    m_Device.reset();
    m_Voices.clear();
    m_Initialised = false;
    return kOK;
}

void System::MixerThread()
{
    for (;;)
    {
        std::vector<float> block;
        {
            // The block is mixed and copied under the lock, then written outside it, so a device
            // that waits for room does not hold up the callers of System.
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            if (m_StopMixer)
                return;
            MixBlock();
            block.assign(m_Master->m_Buffer.begin(), m_Master->m_Buffer.end());
        }
        m_Device->Write(block.data(), m_BufferLength);
    }
}

Result System::update()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Initialised)
        return kErrUninitialized;
    // A real-time device is fed by its thread, leaving nothing to do here. Otherwise whole blocks
    // are mixed and the remainder is carried: at 48000 Hz with 1024-frame blocks, 0.05 s owes 2400
    // frames, which makes two blocks and leaves 352.
    if (m_Device->IsRealTime())
        return kOK;
    while (m_OwedFrames >= double(m_BufferLength))
    {
        MixBlock();
        m_OwedFrames -= double(m_BufferLength);
    }
    return kOK;
}

Result System::advanceTime(double seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Initialised)
        return kErrUninitialized;
    // The negated test also refuses NaN, and the cap of an hour bounds how much one call can make
    // update mix.
    if (!(seconds >= 0.0) || seconds > 3600.0)
        return kErrInvalidParam;
    m_OwedFrames += seconds * m_SampleRate;
    return kOK;
}

Result System::mixFrames(unsigned frames)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Initialised)
        return kErrUninitialized;
    // Rounds up to whole blocks: 1500 frames with a 1024-frame buffer mix 2048. The frames owed
    // from advanceTime are untouched.
    for (unsigned mixed = 0; mixed < frames; mixed += m_BufferLength)
        MixBlock();
    return kOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // Written as negations so that NaN fails. The distance factor divides distances and cannot be
    // 0; a doppler scale of 0 switches the pitch shift off and a rolloff scale of 0 keeps the
    // built-in attenuation at 1.
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOK;
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    if (dopplerScale != nullptr)
        *dopplerScale = m_DopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = m_DistanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = m_RolloffScale;
    return kOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (position != nullptr)
        m_Listener.position = *position;
    if (velocity != nullptr)
        m_Listener.velocity = *velocity;
    if (forward != nullptr)
        m_Listener.forward = *forward;
    if (up != nullptr)
        m_Listener.up = *up;
    return kOK;
}

Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (position != nullptr)
        *position = m_Listener.position;
    if (velocity != nullptr)
        *velocity = m_Listener.velocity;
    if (forward != nullptr)
        *forward = m_Listener.forward;
    if (up != nullptr)
        *up = m_Listener.up;
    return kOK;
}

Result System::getDSPClock(unsigned* high, unsigned* low)
{
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    // Both halves are taken under one lock; a mix between them could carry from the low word into
    // the high one and give a clock far off.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *high = unsigned(m_Clock >> 32);
    *low = unsigned(m_Clock & 0xFFFFFFFFu);
    return kOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kErrInvalidParam;
    *group = m_Master;
    return m_Master != nullptr ? kOK : kErrUninitialized;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (group == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *group = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    // The group's mix buffer, made now at its whole size (see init).
    KitFloats buffer;
    try
    {
        buffer.assign(size_t(m_BufferLength) * size_t(m_OutputChannels), 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        return kErrMemory;
    }
    ChannelGroup* created = new ChannelGroup();
    created->m_Buffer = std::move(buffer);
    created->m_System = this;
    created->m_Name = name != nullptr ? name : "";
    created->m_Head = new DSP();
    created->m_Head->m_System = this;
    created->m_Head->m_HeadOf = created;
    created->m_Parent = m_Master;
    m_Master->m_Children.push_back(created);
    m_Groups.push_back(created);
    *group = created;
    return kOK;
}

void System::ReleaseGroup(ChannelGroup* group)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The pointer is looked up before it is used, so a group already released is ignored, and the
    // master is left for close() to delete.
    if (group == m_Master || std::find(m_Groups.begin(), m_Groups.end(), group) == m_Groups.end())
        return;
    for (ChannelGroup* child : group->m_Children)
    {
        child->m_Parent = m_Master;
        m_Master->m_Children.push_back(child);
    }
    // A stopped voice holds no group, so only a group something plays in has voices to move.
    if (group->m_PlayingVoices > 0)
        for (ChannelState& voice : m_Voices)
            if (voice.group == group)
                voice.group = m_Master;
    // The count moves in one step to match the voices just handed to the master. Reassigning them
    // through SetVoiceGroup as well would count them twice.
    m_Master->m_PlayingVoices += group->m_PlayingVoices;
    // The group's DSPs stay in m_DSPs and are not deleted with it; only their link to this chain
    // is cut.
    for (DSP* dsp : group->m_Chain)
        dsp->m_Chain = nullptr;
    if (group->m_Parent != nullptr)
    {
        auto& siblings = group->m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
    delete group->m_Head;
    delete group;
}

Result System::createSound(const char* name, uint32_t mode, CreateSoundExInfo* info, Sound** sound)
{
    return CreateSoundRefusingOnNoMemory(name, mode, info, (mode & kModeCreateStream) != 0, sound);
}

Result System::createStream(const char* name, uint32_t mode, CreateSoundExInfo* info, Sound** sound)
{
    return CreateSoundRefusingOnNoMemory(name, mode | kModeCreateStream, info, true, sound);
}

Result System::CreateSoundRefusingOnNoMemory(const char* name, uint32_t mode, CreateSoundExInfo* info, bool stream, Sound** sound)
{
    // A sample buffer the host's memory hooks refuse fails this sound, not the caller's program.
    try
    {
        return CreateSoundInternal(name, mode, info, stream, sound);
    }
    catch (const std::bad_alloc&)
    {
        if (sound != nullptr)
            *sound = nullptr;
        return kErrMemory;
    }
}

Result System::CreateSoundInternal(const char* name, uint32_t mode, CreateSoundExInfo* info, bool stream, Sound** sound)
{
    if (sound == nullptr)
        return kErrInvalidParam;
    *sound = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Initialised)
        return kErrUninitialized;
    CreateSoundExInfo empty;
    const CreateSoundExInfo& given = info != nullptr ? *info : empty;
    // Held by the unique_ptr until it is ready for m_Sounds, so that each early return frees it.
    std::unique_ptr<Sound> created(new Sound());
    created->m_System = this;
    created->m_Info = given;
    created->m_UserData = given.userData;
    created->m_Mode = mode;
    if (!(mode & (kMode2D | kMode3D)))
        created->m_Mode |= kMode2D;

    if (mode & kModeOpenUser)
    {
        const int width = BitsOfFormat(given.format) / 8;
        if (given.numChannels < 1 || given.numChannels > kMaxSoundChannels || given.defaultFrequency < 1 || given.format < kFormatPCM8 ||
            given.format > kFormatPCMFloat)
            return kErrInvalidParam;
        const uint64_t frameBytes = uint64_t(given.numChannels) * width;
        created->m_Type = kSoundTypeUser;
        created->m_Format = given.format;
        created->m_Channels = given.numChannels;
        created->m_Frequency = float(given.defaultFrequency);
        // Whole frames only: 4002 bytes of 16-bit stereo, at 4 bytes a frame, make 1000 frames and
        // the last 2 bytes are dropped.
        created->m_LengthFrames = given.length / frameBytes;
        // Keeps one request to the callback within 16384 bytes: 16 float channels take 64 bytes a
        // frame, which gives 256 frames instead of 1024.
        created->m_DecodeFrames = std::max(1u, std::min(1024u, unsigned(16384 / frameBytes)));
        if (created->m_LengthFrames == 0)
            return kErrInvalidParam;
        auto decoder = std::make_unique<UserDecoder>(created.get(), given.pcmReadCallback);
        decoder->channels = given.numChannels;
        decoder->frequency = given.defaultFrequency;
        decoder->format = given.format;
        decoder->type = kSoundTypeUser;
        decoder->lengthFrames = created->m_LengthFrames;
        if (stream)
        {
            created->m_Kind = Sound::Kind::kStream;
            created->m_Decoder = std::move(decoder);
        }
        else
        {
            const uint64_t bytes = created->m_LengthFrames * frameBytes;
            if (bytes > kMaxSampleBytes)
                return kErrMemory;
            created->m_Samples.assign(size_t(bytes), 0);
            // The reader fills the whole sound now, block by block.
            if (given.pcmReadCallback != nullptr)
            {
                for (uint64_t frame = 0; frame < created->m_LengthFrames; frame += created->m_DecodeFrames)
                {
                    // The last block may be shorter. The callback runs under the lock and before
                    // the sound is in m_Sounds, so playing it from there gives kErrInvalidHandle.
                    const uint64_t frames = std::min<uint64_t>(created->m_DecodeFrames, created->m_LengthFrames - frame);
                    given.pcmReadCallback(created.get(), created->m_Samples.data() + frame * frameBytes, unsigned(frames * frameBytes));
                }
            }
        }
        Sound* result = created.release();
        m_Sounds.push_back(result);
        *sound = result;
        return kOK;
    }

    std::unique_ptr<ByteSource> source;
    // In the memory modes name is not a path but the file's bytes, and given.length says how many
    // there are.
    const bool fromMemory = (mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0;
    if (fromMemory)
    {
        if (name == nullptr || given.length == 0)
            return kErrInvalidParam;
        source = stream ? MakeMemorySource(name, given.length) : MakeOwnedMemorySource(name, given.length);
    }
    else if (given.fileOpen != nullptr)
    {
        if (const Result result = MakeCallbackSource(name, given, source); result != kOK)
            return result;
    }
    else
    {
        if (name == nullptr)
            return kErrInvalidParam;
        const std::string path = (mode & kModeUnicode) ? Utf16ToUtf8(reinterpret_cast<const uint16_t*>(name)) : std::string(name);
        if (const Result result = MakeFileSource(path, given.fileOffset, given.length, source); result != kOK)
            return result;
    }

    KitBytes encoded;
    const bool compressed = !stream && (mode & kModeCreateCompressedSample);
    if (compressed)
    {
        // A compressed sample needs its whole file in memory, as each voice opens its own decoder
        // on it later. A short read is refused because those decoders would meet the same gap.
        const uint64_t size = source->size();
        if (size == 0 || size > kMaxSampleBytes)
            return kErrFormat;
        encoded.resize(size_t(size));
        unsigned got = 0;
        source->seek(0);
        if (source->read(encoded.data(), unsigned(size), &got) != kOK || got != size)
            return kErrFileEOF;
        source = MakeMemorySource(encoded.data(), encoded.size());
    }
    std::unique_ptr<Decoder> decoder;
    if (const Result result = OpenDecoder(given.suggestedSoundType, (mode & kModeOpenRaw) != 0, given, std::move(source), decoder);
        result != kOK)
        return result;
    if (decoder->type == kSoundTypeAudioQueue)
        return kErrFormat;
    created->m_Type = decoder->type;
    created->m_Format = decoder->format;
    created->m_Channels = decoder->channels;
    created->m_Frequency = float(decoder->frequency);
    created->m_LengthFrames = decoder->lengthFrames;
    // decodeBufferSize is in bytes. With 4-byte frames 8192 gives 2048 frames, and the result is
    // held between 64 and 16384.
    if (given.decodeBufferSize > 0)
        created->m_DecodeFrames = std::min(16384u, std::max(64u, given.decodeBufferSize / unsigned(decoder->BytesPerFrame())));
    // For these types a request for a compressed sample still yields a decoded one, and the
    // deferral further down is skipped, as the file is already plain PCM.
    const bool pcmType = decoder->type == kSoundTypeWAV || decoder->type == kSoundTypeAIFF || decoder->type == kSoundTypeRaw;
    if (stream)
    {
        created->m_Kind = Sound::Kind::kStream;
        created->m_Decoder = std::move(decoder);
    }
    else if (compressed && !pcmType)
    {
        created->m_Kind = Sound::Kind::kCompressedSample;
        created->m_Format = kFormatCompressed;
        created->m_Encoded = std::move(encoded);
    }
    else
    {
        created->m_Kind = Sound::Kind::kSample;
        const unsigned frameBytes = unsigned(decoder->BytesPerFrame());
        if (const Result result = DecodeWhole(*decoder, created->m_Samples); result != kOK)
            return result;
        // Counted from what was really decoded, since the stated length may differ.
        // DecodeDeferredSamples later compares its own result against this number.
        created->m_LengthFrames = created->m_Samples.size() / frameBytes;
        if (created->m_LengthFrames == 0)
            return kErrFileEOF;
        // A game loads far more clips than it plays (every language's voices): a sample decoded
        // from a compressed file in memory keeps that file, several times smaller, and is decoded
        // again when first played or read. This decode found its length and that it decodes.
        if (fromMemory && !pcmType && !(mode & kModeOpenRaw) && size_t(given.length) < created->m_Samples.size())
        {
            // name still points at the caller's file here, so its bytes can be kept without
            // opening the source again. That holds only for sounds opened from memory.
            const uint8_t* file = reinterpret_cast<const uint8_t*>(name);
            created->m_Encoded.assign(file, file + given.length);
            // Swapping with an empty buffer gives the memory back, whereas clear() would keep the
            // capacity.
            KitBytes().swap(created->m_Samples);
            created->m_SamplesDeferred = true;
        }
    }
    Sound* result = created.release();
    m_Sounds.push_back(result);
    *sound = result;
    return kOK;
}

Result System::DecodeDeferredSamples(Sound* sound)
{
    // The decode runs outside the kit lock, which the real-time mixer takes for every block: the
    // file is copied under it, and the samples put in place under it again if the sound still
    // waits for them (a sound released meanwhile is the caller's invalid handle).
    KitBytes encoded;
    CreateSoundExInfo info;
    uint64_t lengthFrames = 0;
    try
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        // The pointer is only compared until it is found in m_Sounds. A null or released sound
        // therefore gives kOK here, and the caller has to make its own check.
        if (std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end() || !sound->m_SamplesDeferred)
            return kOK;
        encoded = sound->m_Encoded;
        info = sound->m_Info;
        lengthFrames = sound->m_LengthFrames;
    }
    catch (const std::bad_alloc&)
    {
        return kErrMemory;
    }
    KitBytes samples;
    try
    {
        std::unique_ptr<Decoder> decoder;
        // Works on the private copies, so the sound itself is not touched here. The raw flag is
        // false because CreateSoundInternal does not defer a sound opened raw.
        if (const Result result = OpenDecoder(info.suggestedSoundType, false, info, MakeMemorySource(encoded.data(), encoded.size()), decoder);
            result != kOK)
            return result;
        if (const Result result = DecodeWhole(*decoder, samples); result != kOK)
            return result;
        // The same bytes through the same decoder: anything else is a fault, not a new sound.
        if (samples.size() != lengthFrames * uint64_t(decoder->BytesPerFrame()))
            return kErrFormat;
    }
    catch (const std::bad_alloc&)
    {
        return kErrMemory;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Looked up again because, during the decode, another thread may have released the sound or
    // finished the same job. This thread's samples are then dropped.
    if (std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end() || !sound->m_SamplesDeferred)
        return kOK;
    sound->m_Samples = std::move(samples);
    KitBytes().swap(sound->m_Encoded);
    sound->m_SamplesDeferred = false;
    return kOK;
}

void System::ReleaseSound(Sound* sound)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto found = std::find(m_Sounds.begin(), m_Sounds.end(), sound);
    if (found == m_Sounds.end())
        return;
    // Voices and recorders hold plain pointers to the sound, so both must let go before it is
    // deleted, or the next MixBlock would read freed memory.
    for (ChannelState& voice : m_Voices)
        if (voice.active && voice.sound == sound)
            StopVoice(voice);
    for (RecordState& record : m_Records)
        if (record.sound == sound)
        {
            record.recording = false;
            record.sound = nullptr;
        }
    m_Sounds.erase(found);
    delete sound;
}

unsigned System::OutputLatencyFrames() const
{
    return m_Limiter != nullptr ? m_Limiter->LatencyFrames() : 0;
}

uint32_t System::HandleOf(const ChannelState& voice) const
{
    // The index comes from the voice's address, so it must be an element of m_Voices and not a
    // copy. Slot 4 with generation 3 gives 3 << 12 | 5, or 12293.
    const uint32_t index = uint32_t(&voice - m_Voices.data());
    return voice.generation << kHandleIndexBits | (index + 1);
}

ChannelState* System::Voice(uint32_t handle)
{
    const uint32_t index = (handle & kHandleIndexMask);
    if (index == 0 || index > m_Voices.size())
        return nullptr;
    ChannelState& voice = m_Voices[index - 1];
    // The generation tells a slot's present voice from earlier ones: StopVoice raises it, so a
    // handle kept from a finished play finds nothing.
    if (!voice.active || voice.generation != (handle >> kHandleIndexBits))
        return nullptr;
    return &voice;
}

bool System::ReadPublishedVoice(uint32_t handle, bool* paused) const
{
    const uint32_t index = (handle & kHandleIndexMask);
    if (index == 0 || index > m_PublishedVoiceCount)
        return false;
    // Handle and paused flag share one 64-bit value, so a single load gives a matching pair
    // without the lock. The acquire pairs with the release in PublishVoice.
    const uint64_t published = m_PublishedVoices[index - 1].load(std::memory_order_acquire);
    if (uint32_t(published) != handle)
        return false;
    *paused = (published >> 32) != 0;
    return true;
}

void System::PublishVoice(const ChannelState& voice)
{
    const size_t index = size_t(&voice - m_Voices.data());
    if (index >= m_PublishedVoiceCount)
        return;
    // Bit 32 is the paused flag and the low half the handle: voice 12293 paused publishes
    // 4294979589. Call this after a change to active, generation or paused, or lock-free readers
    // keep the old answer.
    const uint64_t published = voice.active ? uint64_t(voice.paused) << 32 | HandleOf(voice) : 0;
    m_PublishedVoices[index].store(published, std::memory_order_release);
}

ChannelState* System::AllocateVoice(int channelIndex, Channel* channel)
{
    ChannelState* voice = nullptr;
    // A given index takes that slot even when it is busy, stopping what plays there. A negative
    // index takes the first free slot and fails if there is none; priority plays no part.
    if (channelIndex >= 0)
    {
        if (size_t(channelIndex) >= m_Voices.size())
            return nullptr;
        voice = &m_Voices[size_t(channelIndex)];
        if (voice->active)
            StopVoice(*voice);
    }
    else
    {
        for (ChannelState& candidate : m_Voices)
            if (!candidate.active)
            {
                voice = &candidate;
                break;
            }
    }
    if (voice == nullptr)
        return nullptr;
    // Generation and history survive the reset below. Restarting the generation would make old
    // handles match again, and moving the history out saves allocating its buffer for each play.
    const uint32_t generation = voice->generation;
    auto history = std::move(voice->history);
    *voice = ChannelState();
    voice->generation = generation;
    voice->history = std::move(history);
    voice->history.resize(size_t(kHistoryFrames) * m_OutputChannels);
    voice->active = true;
    voice->group = m_Master;
    ++m_Master->m_PlayingVoices;
    *channel = Channel(this, HandleOf(*voice));
    PublishVoice(*voice);
    return voice;
}

void System::SetVoiceGroup(ChannelState& voice, ChannelGroup* group)
{
    // The counts must match the voices in each group, since ReleaseGroup skips its search when the
    // count is 0. group must not be null.
    if (voice.group != nullptr)
        --voice.group->m_PlayingVoices;
    ++group->m_PlayingVoices;
    voice.group = group;
}

void System::StopVoice(ChannelState& voice)
{
    if (voice.active && voice.group != nullptr)
        --voice.group->m_PlayingVoices;
    voice.group = nullptr;
    voice.active = false;
    voice.reader.Close();
    voice.sound = nullptr;
    voice.dsp = nullptr;
    // Wraps within the 20 bits left beside the index: 1048575 is followed by 1, as 0 is passed
    // over.
    voice.generation = (voice.generation + 1) & ((1u << (32 - kHandleIndexBits)) - 1);
    if (voice.generation == 0)
        voice.generation = 1;
    PublishVoice(voice);
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel)
{
    if (channel == nullptr || sound == nullptr)
        return kErrInvalidParam;
    // Done before the lock is taken, because decoding a long sample would otherwise hold up the
    // mixer. The sound could be released in between, hence the search in m_Sounds further down.
    if (const Result result = DecodeDeferredSamples(sound); result != kOK)
    {
        *channel = Channel();
        return result;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *channel = Channel();
    if (!m_Initialised)
        return kErrUninitialized;
    if (std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end())
        return kErrInvalidHandle;
    // A stream has one decoder: a new play takes it from the voice that had it.
    if (sound->m_Kind == Sound::Kind::kStream)
        for (ChannelState& voice : m_Voices)
            if (voice.active && voice.sound == sound)
                StopVoice(voice);
    ChannelState* voice = AllocateVoice(channelIndex, channel);
    if (voice == nullptr)
        return kErrChannelAlloc;
    // A failed open gives the slot back through StopVoice, so it is not left active without a
    // sound, which RenderVoice would dereference.
    if (const Result result = voice->reader.Open(sound); result != kOK)
    {
        StopVoice(*voice);
        *channel = Channel();
        return result;
    }
    // The voice gets copies of the sound's defaults, so later calls to setDefaults affect only new
    // plays.
    voice->sound = sound;
    voice->frequency = sound->m_Frequency;
    voice->priority = sound->m_Priority;
    voice->mode = sound->m_Mode;
    voice->paused = paused;
    PublishVoice(*voice);
    return kOK;
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel)
{
    if (channel == nullptr || dsp == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *channel = Channel();
    if (!m_Initialised)
        return kErrUninitialized;
    if (std::find(m_DSPs.begin(), m_DSPs.end(), dsp) == m_DSPs.end())
        return kErrInvalidHandle;
    ChannelState* voice = AllocateVoice(channelIndex, channel);
    if (voice == nullptr)
        return kErrChannelAlloc;
    voice->dsp = dsp;
    // A DSP voice has no sound and opens no reader; RenderVoice returns from its DSP branch before
    // it reaches either.
    voice->frequency = float(m_SampleRate);
    voice->mode = kMode2D | kModeLoopOff;
    voice->paused = paused;
    PublishVoice(*voice);
    return kOK;
}

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    if (description == nullptr || dsp == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    DSP* created = new DSP();
    created->m_System = this;
    created->m_Description = *description;
    created->m_UserData = description->userData;
    m_DSPs.push_back(created);
    *dsp = created;
    return kOK;
}

Result System::createDSPByType(int type, DSP** dsp)
{
    if (dsp == nullptr)
        return kErrInvalidParam;
    *dsp = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::unique_ptr<EffectProcessor> effect = MakeEffect(type, m_SampleRate, m_OutputChannels);
    if (effect == nullptr)
        return kErrUnsupported;
    DSP* created = new DSP();
    created->m_System = this;
    created->m_Type = type;
    created->m_Effect = std::move(effect);
    m_DSPs.push_back(created);
    *dsp = created;
    return kOK;
}

void System::ReleaseDSP(DSP* dsp)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto found = std::find(m_DSPs.begin(), m_DSPs.end(), dsp);
    if (found == m_DSPs.end())
        return;
    dsp->remove();
    // RenderVoice calls the DSP through the voice, so voices that use it as their source stop
    // before it is deleted.
    for (ChannelState& voice : m_Voices)
        if (voice.active && voice.dsp == dsp)
            StopVoice(voice);
    m_DSPs.erase(found);
    delete dsp;
}

Result System::createReverb3D(Reverb3D** reverb)
{
    if (reverb == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Reverb3D* created = new Reverb3D();
    created->m_System = this;
    m_Reverbs.push_back(created);
    *reverb = created;
    return kOK;
}

void System::ReleaseReverb(Reverb3D* reverb)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto found = std::find(m_Reverbs.begin(), m_Reverbs.end(), reverb);
    if (found == m_Reverbs.end())
        return;
    m_Reverbs.erase(found);
    delete reverb;
}

Result System::setReverbAmbientProperties(const ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Ambient = *properties;
    return kOK;
}

Result System::getReverbAmbientProperties(ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    *properties = m_Ambient;
    return kOK;
}

Result System::getChannelsPlaying(int* count)
{
    if (count == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *count = int(std::count_if(m_Voices.begin(), m_Voices.end(), [](const ChannelState& voice) { return voice.active; }));
    return kOK;
}

// --- Recording ---
Result System::getRecordNumDrivers(int* count)
{
    if (count == nullptr)
        return kErrInvalidParam;
    // The list of devices outlives close(), so the count is forced to 0 when not initialised.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    *count = m_Initialised ? int(m_Records.size()) : 0;
    return kOK;
}

Result System::getRecordDriverInfo(int id, char* name, int length)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size() || name == nullptr || length < 1)
        return kErrInvalidParam;
    std::snprintf(name, size_t(length), "%s", m_Records[size_t(id)].device.name.c_str());
    return kOK;
}

Result System::getRecordDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size())
        return kErrInvalidParam;
    const RecordDeviceConfiguration& device = m_Records[size_t(id)].device;
    if (caps != nullptr)
        *caps = device.caps;
    if (minFrequency != nullptr)
        *minFrequency = device.minFrequency;
    if (maxFrequency != nullptr)
        *maxFrequency = device.maxFrequency;
    return kOK;
}

Result System::recordStart(int id, Sound* sound, bool loop)
{
    // Record writes straight into m_Samples, so they must exist first. A null sound passes through
    // the decode with kOK and is refused below.
    if (const Result result = DecodeDeferredSamples(sound); result != kOK)
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size() || sound == nullptr || sound->m_Kind != Sound::Kind::kSample)
        return kErrInvalidParam;
    RecordState& record = m_Records[size_t(id)];
    record.sound = sound;
    record.loop = loop;
    record.recording = true;
    record.position = 0.0;
    return kOK;
}

Result System::recordStop(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size())
        return kErrInvalidParam;
    // Sound and position are kept, so getRecordPosition can still be asked after the stop.
    m_Records[size_t(id)].recording = false;
    return kOK;
}

Result System::isRecording(int id, bool* recording)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size() || recording == nullptr)
        return kErrInvalidParam;
    *recording = m_Records[size_t(id)].recording;
    return kOK;
}

Result System::getRecordPosition(int id, unsigned* position)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (id < 0 || size_t(id) >= m_Records.size() || position == nullptr)
        return kErrInvalidParam;
    *position = unsigned(m_Records[size_t(id)].position);
    return kOK;
}

// Synthesises the input: a sine at the device's toneFrequency, at half of full scale, is written
// into each recording sound for the time the given output frames cover.
void System::Record(unsigned frames)
{
    for (RecordState& record : m_Records)
    {
        if (!record.recording || record.sound == nullptr)
            continue;
        Sound& sound = *record.sound;
        const double rate = sound.m_Frequency;
        // Output frames become frames at the sound's own rate: 1024 at 48000 Hz are 341.33 at
        // 16000 Hz. The position keeps the fraction, so three blocks write 341, 341 and 342 frames
        // and no time is lost.
        const double soundFrames = double(frames) * rate / m_SampleRate;
        const int width = BitsOfFormat(sound.m_Format) / 8;
        const double step = 2.0 * M_PI * record.device.toneFrequency / rate;
        const double end = record.position + soundFrames;
        for (double position = std::floor(record.position); position < std::floor(end); position += 1.0)
        {
            uint64_t index = uint64_t(position);
            if (index >= sound.m_LengthFrames)
            {
                if (!record.loop)
                {
                    record.recording = false;
                    break;
                }
                index %= sound.m_LengthFrames;
            }
            const float value = float(0.5 * std::sin(record.phase));
            record.phase += step;
            uint8_t* frame = sound.m_Samples.data() + size_t(index) * sound.m_Channels * width;
            for (int c = 0; c < sound.m_Channels; ++c)
            {
                uint8_t* sample = frame + c * width;
                switch (sound.m_Format)
                {
                    // 8-bit samples are stored signed, so silence is 0 and not 128.
                    case kFormatPCM8: sample[0] = uint8_t(int8_t(std::lround(value * 127.0f))); break;
                    case kFormatPCM16:
                    {
                        const int16_t v = int16_t(std::lround(value * 32767.0f));
                        std::memcpy(sample, &v, 2);
                        break;
                    }
                    case kFormatPCM24:
                    {
                        const int32_t v = int32_t(std::lround(value * 8388607.0f));
                        sample[0] = uint8_t(v);
                        sample[1] = uint8_t(v >> 8);
                        sample[2] = uint8_t(v >> 16);
                        break;
                    }
                    case kFormatPCM32:
                    {
                        // Worked in double, because as a float 2147483647 rounds up to 2147483648.
                        const int32_t v = int32_t(std::lround(double(value) * 2147483647.0));
                        std::memcpy(sample, &v, 4);
                        break;
                    }
                    case kFormatPCMFloat: std::memcpy(sample, &value, 4); break;
                    default: break;
                }
            }
        }
        if (record.recording)
            record.position = record.loop ? std::fmod(end, double(sound.m_LengthFrames)) : std::min(end, double(sound.m_LengthFrames));
    }
}

// --- Mixing ---
void System::ComputeVoiceGains(ChannelState& voice, float* gains, float& frequency)
{
    float volume = voice.mute ? 0.0f : voice.volume;
    float pan = voice.pan;
    frequency = voice.frequency;
    if (voice.mode & kMode3D)
    {
        const Vector toSource = Sub(voice.position3D, m_Listener.position);
        const float distance = Length(toSource) / m_DistanceFactor;
        float attenuation;
        const uint32_t soundMode = voice.sound != nullptr ? voice.sound->m_Mode : 0;
        // The callback runs with the lock held, on the thread that mixes, and gets a distance
        // already divided by the distance factor. The custom bit counts whether it is set on the
        // sound or on the voice.
        if (((soundMode | voice.mode) & kMode3DCustomRolloff) && m_RolloffCallback != nullptr)
            attenuation = m_RolloffCallback(Channel(this, HandleOf(voice)), distance);
        else
        {
            // Inverse rolloff from the minimum distance on. With minimum 1, maximum 100 and scale
            // 1, distance 4 gives 1 / 4 = 0.25; beyond 100 it falls no further. The inner max
            // keeps std::clamp's bounds in order when the maximum lies below the minimum.
            const float clamped = std::clamp(distance, voice.minDistance, std::max(voice.minDistance, voice.maxDistance));
            const float denominator = voice.minDistance + m_RolloffScale * (clamped - voice.minDistance);
            attenuation = denominator > 0.0f ? voice.minDistance / denominator : 1.0f;
        }
        // A callback can return NaN, which std::clamp would let through.
        if (!std::isfinite(attenuation))
            attenuation = 0.0f;
        attenuation = std::clamp(attenuation, 0.0f, 1.0f);

        float cone = 1.0f;
        const float orientationLength = Length(voice.coneOrientation);
        // Without an orientation, or with the listener on the source, there is no angle to
        // measure; an inside angle of 360 covers every direction. The cone then leaves the volume
        // alone.
        if (orientationLength > 0.0f && Length(toSource) > 0.0f && voice.coneInside < 360.0f)
        {
            const Vector toListener = {-toSource.x, -toSource.y, -toSource.z};
            const float cosine = Dot(voice.coneOrientation, toListener) / (orientationLength * Length(toListener));
            // Rounding can push the cosine slightly past 1, where acos gives NaN.
            const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * float(180.0 / M_PI);
            const float inside = voice.coneInside * 0.5f;
            // Cone angles are full widths, hence the halves. For inside 90, outside 180 and
            // outside volume 0.2, a listener 60 degrees off the axis gets 1 - 0.8 * 15 / 45 =
            // 0.73. Raising outside to at least inside keeps that division from being by 0.
            const float outside = std::max(inside, voice.coneOutside * 0.5f);
            if (angle >= outside)
                cone = voice.coneOutsideVolume;
            else if (angle > inside)
                cone = 1.0f + (voice.coneOutsideVolume - 1.0f) * (angle - inside) / (outside - inside);
        }

        // Pan from the listener's point of view: -1 fully left, 1 fully right.
        Vector right = Cross(m_Listener.up, m_Listener.forward);
        const float rightLength = Length(right);
        float pan3D = 0.0f;
        const float sourceDistance = Length(toSource);
        if (rightLength > 0.0f && sourceDistance > 0.0f)
            pan3D = Dot(toSource, right) / (rightLength * sourceDistance);
        // Spread narrows the panning: 0 keeps it, 90 halves it, 180 centres the sound and 360
        // swaps the sides.
        pan3D *= 1.0f - std::clamp(voice.spread, 0.0f, 360.0f) / 180.0f;

        const float level = std::clamp(voice.panLevel, 0.0f, 1.0f);
        pan = pan * (1.0f - level) + pan3D * level;
        // panLevel fades between the 2D and the 3D result. At 0.5, an attenuation of 0.25 with no
        // cone scales the volume by 1 - 0.75 * 0.5 = 0.625.
        volume *= 1.0f + (attenuation * cone - 1.0f) * level;
        voice.lastAttenuation = attenuation;

        const float doppler = voice.dopplerLevel * m_DopplerScale;
        if (doppler > 0.0f && sourceDistance > 0.0f)
        {
            const Vector unit = {toSource.x / sourceDistance, toSource.y / sourceDistance, toSource.z / sourceDistance};
            const float sourceTowardListener = -Dot(voice.velocity3D, unit);
            const float listenerTowardSource = Dot(m_Listener.velocity, unit);
            // A source closing at 34 with a doppler of 1 plays at 340 / 306, about 1.11 times its
            // frequency. The lower limits stop a listener fleeing faster than sound from turning
            // playback backwards, and a source near or above that speed from dividing by 0 or
            // less.
            const float numerator = std::max(0.0f, kSpeedOfSound + doppler * listenerTowardSource);
            const float denominator = std::max(kSpeedOfSound * 0.01f, kSpeedOfSound - doppler * sourceTowardListener);
            frequency *= numerator / denominator;
        }
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    for (int c = 0; c < m_OutputChannels; ++c)
        gains[c] = 0.0f;
    if (m_OutputChannels == 1)
        gains[0] = volume;
    else
    {
        // The near side stays at full gain and the far side falls: pan 0.5 gives left 0.5 and
        // right 1, and pan 0 leaves both at 1. Channels after the second stay silent.
        gains[0] = volume * std::min(1.0f, 1.0f - pan);
        gains[1] = volume * std::min(1.0f, 1.0f + pan);
    }
    voice.lastFrequency = frequency;
}

void System::RenderVoice(ChannelState& voice, unsigned frames, float* out)
{
    float gains[8];
    float frequency = 0.0f;
    ComputeVoiceGains(voice, gains, frequency);
    const int outChannels = m_OutputChannels;
    // The buffer begins as silence, so the early returns and skipped frames below need no clearing
    // of their own.
    std::fill(out, out + size_t(frames) * outChannels, 0.0f);
    if (voice.dsp != nullptr)
    {
        // A custom unit as the voice's source: it writes into silence.
        if (!voice.dsp->m_Bypass)
            voice.dsp->Process(out, frames, outChannels);
        for (unsigned f = 0; f < frames; ++f)
            for (int c = 0; c < outChannels; ++c)
                out[size_t(f) * outChannels + c] *= c < 2 ? gains[c] : 0.0f;
        return;
    }
    Sound& sound = *voice.sound;
    const int channels = sound.m_Channels;  // at most kMaxSoundChannels: init made room for two frames
    float* a = m_SourceFrame.data();
    float* b = a + channels;
    // Source frames per output frame: a 22050 Hz sound in a 44100 Hz mix advances 0.5. A negative
    // frequency plays backwards.
    const double ratio = double(frequency) / m_SampleRate;
    const bool loop = (voice.mode & kModeLoopNormal) != 0;
    for (unsigned f = 0; f < frames; ++f)
    {
        // Start and end are checked frame by frame against the clock, so a voice can begin or stop
        // in the middle of a block. Waiting does not move its position.
        const uint64_t now = m_Clock + f;
        if (voice.hasStart && now < voice.startClock)
            continue;
        if (voice.hasEnd && now >= voice.endClock)
        {
            StopVoice(voice);
            return;
        }
        int64_t index = int64_t(std::floor(voice.position));
        VoiceReader::Status status = voice.reader.Frame(index, a);
        if (status == VoiceReader::kEnd)
        {
            // Asked for after the read, because the reader may correct its known length on
            // reaching the end. A position of 1000.25 in a sound of 1000 frames goes on at 0.25,
            // so the loop keeps its fraction and does not drift.
            const int64_t length = voice.reader.Length();
            if (!loop || length <= 0)
            {
                StopVoice(voice);
                return;
            }
            voice.position = std::fmod(voice.position, double(length));
            if (voice.position < 0.0)
                voice.position += double(length);
            index = int64_t(std::floor(voice.position));
            status = voice.reader.Frame(index, a);
            if (status != VoiceReader::kFrame)
            {
                StopVoice(voice);
                return;
            }
        }
        // The decoder has nothing ready yet. The position stays, so the voice resumes at this very
        // frame in the next block and the rest of this one is silent.
        if (status == VoiceReader::kStall)
            return;
        const float fraction = float(voice.position - double(index));
        if (fraction > 0.0f)
        {
            if (voice.reader.Frame(index + 1, b) != VoiceReader::kFrame)
            {
                // At the seam a looping in-memory sample blends into its first frame. For the
                // other kinds, reading frame 0 could make the reader seek away from the end, so
                // the last frame is repeated instead.
                if (!(loop && voice.reader.sound->m_Kind == Sound::Kind::kSample && voice.reader.Frame(0, b) == VoiceReader::kFrame))
                    std::memcpy(b, a, sizeof(float) * channels);
            }
            for (int c = 0; c < channels; ++c)
                a[c] += (b[c] - a[c]) * fraction;
        }
        float* frame = out + size_t(f) * outChannels;
        if (outChannels == 1)
        {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += a[c];
            frame[0] = sum / float(channels) * gains[0];
        }
        else if (channels == 1)
        {
            frame[0] = a[0] * gains[0];
            frame[1] = a[0] * gains[1];
        }
        else
        {
            frame[0] = a[0] * gains[0];
            frame[1] = a[1] * gains[1];
        }
        voice.position += ratio;
        // Backward playback passed the start: with 1000 frames, -0.5 continues at 999.5 when
        // looping.
        if (voice.position < 0.0)
        {
            if (!loop || voice.reader.Length() <= 0)
            {
                StopVoice(voice);
                return;
            }
            voice.position += double(voice.reader.Length());
        }
    }
}

void System::MixBlock()
{
    const unsigned frames = m_BufferLength;
    const int channels = m_OutputChannels;
    const size_t samples = size_t(frames) * channels;
    m_MixOrder.clear();
    m_MixOrder.push_back(m_Master);
    // Lists the groups breadth first, a parent ahead of its children. The walk goes by index
    // because the vector grows under it, which could invalidate iterators.
    for (size_t i = 0; i < m_MixOrder.size(); ++i)
        for (ChannelGroup* child : m_MixOrder[i]->m_Children)
            m_MixOrder.push_back(child);
    // Within the sizes init and createChannelGroup gave: nothing is allocated while mixing.
    for (ChannelGroup* group : m_MixOrder)
        std::fill(group->m_Buffer.begin(), group->m_Buffer.end(), 0.0f);

    // The reverb at the listener: the active 3D reverbs weighted by distance, the ambient
    // properties for what their weights leave.
    ReverbProperties reverb = m_Ambient;
    float totalWeight = 0.0f;
    ReverbProperties weighted;
    bool anyReverb = false;
    for (Reverb3D* zone : m_Reverbs)
    {
        if (!zone->m_Active)
            continue;
        const float distance = Length(Sub(m_Listener.position, zone->m_Position));
        float weight = 0.0f;
        // Taking the minimum distance first means the division below runs only where the maximum
        // is larger than the minimum.
        if (distance <= zone->m_MinDistance)
            weight = 1.0f;
        else if (distance < zone->m_MaxDistance)
            weight = (zone->m_MaxDistance - distance) / (zone->m_MaxDistance - zone->m_MinDistance);
        if (weight <= 0.0f)
            continue;
        // A running weighted mean: with weights 0.5 and 0.25 the second zone is blended in at 0.25
        // / 0.75, so the two count 2 to 1. Their sum of 0.75 then leaves a quarter to the ambient
        // properties.
        weighted = anyReverb ? BlendReverbProperties(weighted, zone->m_Properties, weight / (totalWeight + weight)) : zone->m_Properties;
        totalWeight += weight;
        anyReverb = true;
    }
    if (anyReverb)
        reverb = totalWeight >= 1.0f ? weighted : BlendReverbProperties(m_Ambient, weighted, totalWeight);
    // A room level of -10000 is silence, so the sends and the bus are skipped for the whole block.
    const bool reverbOn = reverb.room > -10000;
    if (reverbOn)
    {
        m_ReverbBus->SetProperties(reverb);
        std::fill(m_ReverbSend.begin(), m_ReverbSend.end(), 0.0f);
    }

    for (ChannelState& voice : m_Voices)
    {
        if (!voice.active || voice.paused)
            continue;
        // A pause anywhere up the chain of parents holds the voice. It is not rendered, so its
        // position does not move.
        bool groupPaused = false;
        for (ChannelGroup* group = voice.group; group != nullptr; group = group->m_Parent)
            groupPaused = groupPaused || group->m_Paused;
        if (groupPaused)
            continue;
        RenderVoice(voice, frames, m_VoiceBuffer.data());
        ChannelGroup* group = voice.group != nullptr ? voice.group : m_Master;
        for (size_t i = 0; i < samples; ++i)
            group->m_Buffer[i] += m_VoiceBuffer[i];
        if (reverbOn && voice.reverbRoom > -10000)
        {
            const float send = MillibelsToGain(float(voice.reverbRoom));
            for (size_t i = 0; i < samples; ++i)
                m_ReverbSend[i] += m_VoiceBuffer[i] * send;
        }
        if (!voice.history.empty())
        {
            for (size_t i = 0; i < samples; ++i)
            {
                // Keeps the voice's latest output in a ring; historyFilled stops at the ring's
                // size, so a reader can tell how much of it has been written.
                voice.history[voice.historyWrite] = m_VoiceBuffer[i];
                voice.historyWrite = (voice.historyWrite + 1) % voice.history.size();
            }
            voice.historyFilled = std::min(voice.history.size(), voice.historyFilled + samples);
        }
    }

    // Backwards through the list, so a group has received its children's sound before its own
    // chain runs. Chain, then volume, then the sum into the parent is the order in each group.
    for (auto it = m_MixOrder.rbegin(); it != m_MixOrder.rend(); ++it)
    {
        ChannelGroup* group = *it;
        for (DSP* dsp : group->m_Chain)
            if (!dsp->m_Bypass)
                dsp->Process(group->m_Buffer.data(), frames, channels);
        const float volume = group->m_Mute ? 0.0f : group->m_Volume;
        if (volume != 1.0f)
            for (float& sample : group->m_Buffer)
                sample *= volume;
        // A disconnected head keeps the group out of its parent, though its chain has still been
        // run.
        if (group->m_Parent != nullptr && group->m_Head->m_OutputConnected)
            for (size_t i = 0; i < samples; ++i)
                group->m_Parent->m_Buffer[i] += group->m_Buffer[i];
    }
    // The wet signal joins after the group pass and before the limiter, so the limiter sees the
    // complete sum.
    if (reverbOn)
        m_ReverbBus->Process(m_ReverbSend.data(), m_Master->m_Buffer.data(), frames);
    m_Limiter->Process(m_Master->m_Buffer.data(), frames);

    for (size_t i = 0; i < samples; ++i)
    {
        m_History[m_HistoryWrite] = m_Master->m_Buffer[i];
        m_HistoryWrite = (m_HistoryWrite + 1) % m_History.size();
    }
    Record(frames);
    // Moved only now, because RenderVoice takes m_Clock as the time of the block's first frame.
    m_Clock += frames;
    // With a real-time device the mixer thread writes its own copy after dropping the lock;
    // writing here as well would play the block twice.
    if (!m_Device->IsRealTime())
        m_Device->Write(m_Master->m_Buffer.data(), frames);
}
}  // namespace audiokit
