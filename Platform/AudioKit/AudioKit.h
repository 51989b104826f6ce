#pragma once
// The audio kit: a software mixer with the system, sounds, channels, channel groups, DSP effects,
// 3D positioning and reverbs that the engine's audio code drives. Nothing of the engine is
// included here.
//
// Output devices (chosen by SetOutputConfiguration before the system initialises):
//   null  the default: the mix goes nowhere; the sample clock advances by what AdvanceTime is
//         told (the engine tells it the frame time), so a headless run is deterministic.
//   wav   the same clock, and the mix is written to a 16-bit PCM WAV file as it is made.
//   alsa  a real device through ALSA; a mixer thread keeps the device fed and the clock follows
//         the device. Falls back to null when no device opens.
// Every operation returns a Result, 0 for success. Operations are safe to call from any thread:
// one lock guards the kit, held while mixing (callbacks run under it, on the mixing thread).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audiokit
{
class System;
class Sound;
class ChannelGroup;
class DSP;
class Reverb3D;
struct ChannelState;

// Result codes. The kit's table has a text for every code 0..95 (GetErrorText).
enum Result : int
{
    kOK = 0,
    kErrBadCommand = 1,
    kErrChannelAlloc = 2,
    kErrDSPConnection = 7,
    kErrDSPFormat = 8,
    kErrDSPNotFound = 9,
    kErrFileBad = 19,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialized = 33,
    kErrInternal = 34,
    kErrInvalidFloat = 35,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrInvalidSpeaker = 39,
    kErrMemory = 43,
    kErrNeeds3D = 46,
    kErrNotReady = 54,
    kErrOutputInit = 62,
    kErrRecord = 70,
    kErrReverbInstance = 72,
    kErrTagNotFound = 77,
    kErrUninitialized = 79,
    kErrUnsupported = 80,
    kErrVersion = 83,
    kErrMusicNoCallback = 95,
};
// The text of a code ("Unknown error." outside 0..95); every text but that of 0 ends in a blank.
const char* GetErrorText(int result);

// Sound type codes.
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeAIFF = 2,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOGGVORBIS = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeUser = 19,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    kSoundTypeAudioQueue = 24,  // the platform's hardware decoder: not here, refused as unsupported
};

// Sample formats. Compressed samples report kFormatCompressed (their bytes cannot be locked).
enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
    kFormatCompressed = 9,
};
int BitsOfFormat(int format);

// Mode bits of sounds and channels.
enum Mode : uint32_t
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeUnicode = 0x1000000,
    kModeIgnoreTags = 0x2000000,
    kMode3DCustomRolloff = 0x4000000,
    kModeOpenMemoryPoint = 0x10000000,
};

enum TimeUnit : unsigned
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum DelayType : int
{
    kDelayDSPClockStart = 1,
    kDelayDSPClockEnd = 2,
};

enum OutputType : int
{
    kOutputAutodetect = 0,  // the configured device
    kOutputNoSound = 2,     // mixes, writes nothing
};

// Speaker modes: 0 raw, 1 mono, 2 stereo, 3 quad, 4 surround, 5 5.1, 6 7.1, 7 matrix stereo.
int SpeakerModeChannels(int speakerMode);

// Built-in DSP types and their parameter indices.
enum DSPType : int
{
    kDSPTypeLowPass = 3,       // 0 cutoff Hz (10..22000), 1 resonance (1..10)
    kDSPTypeHighPass = 5,      // 0 cutoff Hz (10..22000), 1 resonance (1..10)
    kDSPTypeEcho = 6,          // 0 delay ms (10..5000), 1 decay ratio, 2 channel limit, 3 dry mix, 4 wet mix
    kDSPTypeDistortion = 8,    // 0 level (0..1)
    kDSPTypeChorus = 12,       // 0 dry, 1..3 wet taps, 4 delay ms, 5 rate Hz, 6 depth
    kDSPTypeSFXReverb = 17,    // the ReverbProperties fields as parameters (KitReverb.h)
};

// The FFT windows of the spectrum queries; other values are rectangular.
enum FFTWindow : int
{
    kFFTRect = 0,
    kFFTTriangle = 1,
    kFFTHamming = 2,
    kFFTHanning = 3,
    kFFTBlackman = 4,
    kFFTBlackmanHarris = 5,
};

struct Vector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A playing voice. A value naming one play of a sound: once the voice ends (or is stopped, or
// its slot is taken by a later play), every call answers kErrInvalidHandle.
class Channel
{
public:
    Channel() = default;
    Channel(System* system, uint32_t handle) : m_System(system), m_Handle(handle) {}
    explicit operator bool() const { return m_Handle != 0; }
    bool operator==(const Channel& other) const { return m_System == other.m_System && m_Handle == other.m_Handle; }
    uint32_t GetHandle() const { return m_Handle; }

    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    // Whether the voice still plays (and, when it does, its paused flag), as isPlaying and
    // getPaused answer but without the kit's lock, which the mixer holds for every block.
    bool isPlayingWithoutLock(bool* paused) const;
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result setMute(bool mute);
    Result setPriority(int priority);
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result setPosition(unsigned position, unsigned timeUnit);
    Result getPosition(unsigned* position, unsigned timeUnit);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    // Sample-clock delays: the start holds the voice silent until the clock reaches it, the end
    // stops it there.
    Result setDelay(int delayType, unsigned clockHigh, unsigned clockLow);
    Result getDelay(int delayType, unsigned* clockHigh, unsigned* clockLow);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result set3DConeOrientation(const Vector* orientation);
    Result set3DSpread(float degrees);
    Result set3DPanLevel(float level);
    Result set3DDopplerLevel(float level);
    // The share sent to the 3D reverbs, in millibels (-10000 sends nothing, 0 everything).
    Result setReverbRoomLevel(int roomLevel);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getCurrentSound(Sound** sound);
    // The last `count` output samples of one output channel (newest last).
    Result getWaveData(float* values, int count, int channelOffset);
    Result getSpectrum(float* values, int count, int channelOffset, int window);

private:
    System* m_System = nullptr;
    uint32_t m_Handle = 0;
};

// Callbacks.
using PCMReadCallback = Result (*)(Sound* sound, void* data, unsigned byteLength);
using PCMSetPositionCallback = Result (*)(Sound* sound, int subsound, unsigned position, unsigned timeUnit);
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned wanted, unsigned* bytesRead, void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned position, void* userData);
using RolloffCallback = float (*)(Channel channel, float distance);
// Kind 0: the list of output devices changed.
using SystemCallback = Result (*)(System* system, int kind, void* data1, void* data2);
using MemoryAllocCallback = void* (*)(unsigned size, unsigned type);
using MemoryReallocCallback = void* (*)(void* pointer, unsigned size, unsigned type);
using MemoryFreeCallback = void (*)(void* pointer, unsigned type);

// What a custom DSP's read callback gets: the DSP itself.
struct DSPState
{
    DSP* instance = nullptr;
};
// Interleaved float blocks; the output block must be written entirely or left alone.
using DSPReadCallback = Result (*)(DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                                   int outChannels);

struct DSPDescription
{
    char name[32] = {};
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// What createSound needs beyond the name and mode. Zero fields mean "not given".
struct CreateSoundExInfo
{
    int cbsize = sizeof(CreateSoundExInfo);
    unsigned length = 0;         // bytes of memory data, of the file region, or of a user sound
    unsigned fileOffset = 0;     // start of the region inside a file
    int numChannels = 0;         // user and raw sounds
    int defaultFrequency = 0;
    int format = 0;              // user and raw sounds
    unsigned decodeBufferSize = 0;  // frames decoded per stream refill
    int suggestedSoundType = 0;
    int codecPolicy = 0;         // 0 hardware first, 1 software only
    PCMReadCallback pcmReadCallback = nullptr;
    PCMSetPositionCallback pcmSetPositionCallback = nullptr;
    void* userData = nullptr;    // the sound's user data
    FileOpenCallback fileOpen = nullptr;
    void* fileUserData = nullptr;  // what fileOpen finds in its user data before it sets its own
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
};

struct RecordDeviceConfiguration
{
    std::string name;
    int minFrequency = 8000;
    int maxFrequency = 48000;
    unsigned caps = 0x10;  // 16-bit input
    float toneFrequency = 440.0f;  // what the device "hears": a sine at half scale
};

enum class OutputDevice
{
    kNull,
    kWav,
    kAlsa,
};

struct OutputConfiguration
{
    OutputDevice device = OutputDevice::kNull;
    std::string wavPath;  // kWav
    std::vector<RecordDeviceConfiguration> recordDevices;  // none unless configured
};
// The process's output choice, read when a system initialises.
void SetOutputConfiguration(const OutputConfiguration& configuration);
OutputConfiguration GetOutputConfiguration();

// Routes the kit's large buffers (sample data, stream buffers) through the hooks; null restores
// the C allocator. Set before any sound exists.
Result SetMemoryHooks(MemoryAllocCallback allocate, MemoryReallocCallback reallocate, MemoryFreeCallback release);
Result SetDebugLevel(unsigned level);

Result CreateSystem(System** system);
}  // namespace audiokit
