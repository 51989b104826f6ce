#pragma once
// The kit's system object: device set-up, the voice pool, groups, sounds, DSP units, 3D settings
// and the listener, the sample clock, recording, and the mixer that turns all of it into blocks.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitChannelGroup.h"
#include "Platform/AudioKit/KitDSP.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/KitReverb.h"
#include "Platform/AudioKit/KitSound.h"

namespace audiokit
{
class Decoder;
class MasterLimiter;
class OutputSink;

// Reads the frames of one sound for one voice: direct for samples, through a decoder window for
// compressed samples and streams.
struct VoiceReader
{
    enum Status
    {
        kFrame,
        kEnd,
        kStall,  // the stream's bytes have not arrived
    };
    Sound* sound = nullptr;
    std::unique_ptr<Decoder> ownDecoder;  // compressed samples
    Decoder* decoder = nullptr;
    std::vector<uint8_t> raw;
    std::vector<float> window;  // frames [windowStart, windowStart + windowFrames)
    int64_t windowStart = 0;
    int64_t windowFrames = 0;
    int64_t knownLength = 0;  // 0 until known
    bool atEnd = false;

    Result Open(Sound* sound);
    void Close();
    // The frame's samples (sound channels) into out.
    Status Frame(int64_t index, float* out);
    int64_t Length() const { return knownLength; }
    Result Seek(int64_t frame);

private:
    Status Fill(int64_t index);
};

struct ChannelState
{
    uint32_t generation = 1;
    bool active = false;
    Sound* sound = nullptr;
    DSP* dsp = nullptr;  // a custom unit played as the voice's source
    VoiceReader reader;
    ChannelGroup* group = nullptr;  // while the voice plays; none once it stops
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 44100.0f;
    float pan = 0.0f;
    int priority = 128;
    uint32_t mode = 0;
    double position = 0.0;  // in sound frames
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    bool hasStart = false;
    bool hasEnd = false;
    Vector position3D;
    Vector velocity3D;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    Vector coneOrientation = {0.0f, 0.0f, 1.0f};
    float spread = 0.0f;
    float panLevel = 1.0f;
    float dopplerLevel = 1.0f;
    int reverbRoom = 0;
    void* userData = nullptr;
    std::vector<float, UnsetOnGrowthAllocator<float>> history;  // ring of output frames, unset past historyFilled
    size_t historyWrite = 0;
    // Samples of the ring written since the voice began, up to its size: the rest is silence,
    // cleared only when the ring is read (a play that cleared its ring wrote 128 KiB).
    size_t historyFilled = 0;
    void ClearUnwrittenHistory()
    {
        if (historyFilled >= history.size())
            return;
        std::fill(history.begin() + std::ptrdiff_t(historyFilled), history.end(), 0.0f);
        historyFilled = history.size();
    }
    // What the last block computed: gains per output channel and the effective frequency.
    float lastAttenuation = 1.0f;
    float lastFrequency = 0.0f;
};

struct ListenerAttributes
{
    Vector position;
    Vector velocity;
    Vector forward = {0.0f, 0.0f, 1.0f};
    Vector up = {0.0f, 1.0f, 0.0f};
};

struct RecordState
{
    RecordDeviceConfiguration device;
    Sound* sound = nullptr;
    bool loop = false;
    bool recording = false;
    double position = 0.0;
    double phase = 0.0;
};

class System
{
public:
    ~System();
    Result release();

    // Before init.
    Result setOutput(int outputType);
    Result getOutput(int* outputType);
    Result getNumDrivers(int* count);
    Result getDriverInfo(int id, char* name, int length);
    Result getDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency, int* controlPanelSpeakerMode);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setDSPBufferSize(unsigned length, int count);
    Result getDSPBufferSize(unsigned* length, int* count);
    Result setSoftwareFormat(int sampleRate, int format, int outputChannels, int maxInputChannels, int resampler);
    Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels, int* resampler, int* bits);
    Result setStreamBufferSize(unsigned size, unsigned timeUnit);
    Result getStreamBufferSize(unsigned* size, unsigned* timeUnit);
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);

    Result init(int maxChannels, unsigned flags, void* extraDriverData);
    // Stops every voice, frees the groups and the device; the object can be initialised again.
    Result close();
    // Mixes what the clock owes (null and WAV devices) and finishes ended voices.
    Result update();
    // Device-less outputs owe this many more seconds of mixing at the next update.
    Result advanceTime(double seconds);
    // Mixes frames now (rounded up to whole blocks); for tests and tools.
    Result mixFrames(unsigned frames);

    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    Result getDSPClock(unsigned* high, unsigned* low);

    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    // name: a path (UTF-16 with kModeUnicode), the data itself with kModeOpenMemory or
    // kModeOpenMemoryPoint, or what the file callbacks are handed; ignored with kModeOpenUser.
    Result createSound(const char* name, uint32_t mode, CreateSoundExInfo* info, Sound** sound);
    Result createStream(const char* name, uint32_t mode, CreateSoundExInfo* info, Sound** sound);
    // channelIndex -1: a free voice.
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    Result createDSPByType(int type, DSP** dsp);
    Result createReverb3D(Reverb3D** reverb);
    Result setReverbAmbientProperties(const ReverbProperties* properties);
    Result getReverbAmbientProperties(ReverbProperties* properties);
    Result getChannelsPlaying(int* count);

    // Recording (devices exist only when the output configuration names them).
    Result getRecordNumDrivers(int* count);
    Result getRecordDriverInfo(int id, char* name, int length);
    Result getRecordDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency);
    Result recordStart(int id, Sound* sound, bool loop);
    Result recordStop(int id);
    Result isRecording(int id, bool* recording);
    Result getRecordPosition(int id, unsigned* position);

    // Internal: the voice of a handle (null when it ended), under the kit lock.
    ChannelState* Voice(uint32_t handle);
    // Internal: whether the handle's voice still plays, and its paused flag, read without the kit
    // lock (which the mixer holds for every block) from what every change of either publishes.
    // From the thread that inits and closes the system, as the handles' other calls.
    bool ReadPublishedVoice(uint32_t handle, bool* paused) const;
    // Internal, under the kit lock: the voice's playing handle and paused flag made readable.
    void PublishVoice(const ChannelState& voice);
    std::recursive_mutex& Lock() { return m_Lock; }
    int OutputRate() const { return m_SampleRate; }
    int OutputChannels() const { return m_OutputChannels; }
    // Frames between the sample clock and what leaves the kit: the master limiter's look-ahead.
    unsigned OutputLatencyFrames() const;
    RolloffCallback GetRolloffCallback() const { return m_RolloffCallback; }
    // A sample kept as its compressed file decoded into its samples (kOK when it has them, or
    // when it is no sound of this kit). Called without the kit lock held: it decodes outside it.
    Result DecodeDeferredSamples(Sound* sound);
    void ReleaseSound(Sound* sound);
    void ReleaseGroup(ChannelGroup* group);
    void ReleaseDSP(DSP* dsp);
    void ReleaseReverb(Reverb3D* reverb);
    void StopVoice(ChannelState& voice);
    // A playing voice into another group, each group's count of playing voices kept.
    void SetVoiceGroup(ChannelState& voice, ChannelGroup* group);
    uint32_t HandleOf(const ChannelState& voice) const;
    static constexpr int kHistoryFrames = 16384;

private:
    friend Result CreateSystem(System** system);
    System() = default;
    Result CreateSoundInternal(const char* name, uint32_t mode, CreateSoundExInfo* info, bool stream, Sound** sound);
    // CreateSoundInternal with a refused sample buffer answered as kErrMemory.
    Result CreateSoundRefusingOnNoMemory(const char* name, uint32_t mode, CreateSoundExInfo* info, bool stream, Sound** sound);
    ChannelState* AllocateVoice(int channelIndex, Channel* channel);
    void MixBlock();
    void RenderVoice(ChannelState& voice, unsigned frames, float* out);
    void ComputeVoiceGains(ChannelState& voice, float* gains, float& frequency);
    void Record(unsigned frames);
    void MixerThread();

    std::recursive_mutex m_Lock;
    bool m_Initialised = false;
    int m_OutputType = kOutputAutodetect;
    int m_SpeakerMode = 2;
    unsigned m_BufferLength = 1024;
    int m_BufferCount = 4;
    int m_SampleRate = 44100;
    int m_OutputChannels = 2;
    int m_MaxInputChannels = 6;
    unsigned m_StreamBufferSize = 16384;
    unsigned m_StreamBufferUnit = kTimeUnitRawBytes;
    SystemCallback m_Callback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    ListenerAttributes m_Listener;
    uint64_t m_Clock = 0;
    double m_OwedFrames = 0.0;
    std::vector<ChannelState> m_Voices;
    // Each voice's handle while it plays (0 once it stops) and its paused flag in bit 32; kept,
    // emptied, across a close, so that a handle read after it finds no voice.
    std::unique_ptr<std::atomic<uint64_t>[]> m_PublishedVoices;
    size_t m_PublishedVoiceCount = 0;
    ChannelGroup* m_Master = nullptr;
    std::vector<ChannelGroup*> m_Groups;
    std::vector<Sound*> m_Sounds;
    std::vector<DSP*> m_DSPs;
    std::vector<Reverb3D*> m_Reverbs;
    ReverbProperties m_Ambient = ReverbPreset(0);
    std::unique_ptr<ReverbProcessor> m_ReverbBus;
    std::unique_ptr<MasterLimiter> m_Limiter;  // the last step of every block
    KitFloats m_VoiceBuffer;
    KitFloats m_SourceFrame;
    KitFloats m_ReverbSend;
    std::vector<ChannelGroup*> m_MixOrder;
    std::unique_ptr<OutputSink> m_Device;
    std::vector<float> m_History;  // master output ring
    size_t m_HistoryWrite = 0;
    std::vector<RecordState> m_Records;
    std::thread m_MixerThread;
    bool m_StopMixer = false;
    friend class ChannelGroup;
};

// Wave data and spectrum over a ring of interleaved frames whose next write is at `write`.
Result ReadWaveHistory(const float* ring, size_t ringSize, size_t write, int channels, float* values, int count, int channelOffset);
Result ReadSpectrumHistory(const float* ring, size_t ringSize, size_t write, int channels, float* values, int count,
                           int channelOffset, int window);
}  // namespace audiokit
