#pragma once
// The sound asset: encoded bytes, a region of a streamed resource file, a web request's download
// or script callbacks, made into one kit sound in one of three load modes (decompressed on load,
// compressed in memory, streamed). Sources ask it for a paused channel for every play.
#include <cstdint>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Memory/DynamicArray.h"

class WWW;
struct ScriptingMethod;

// The kit's file handle over a web request.
struct AudioClipStreamHandle
{
    WWW* request = nullptr;
    uint32_t position = 0;
    uint32_t estimatedSize = 0;
    // The opening clip's: the request's clip may be a later one, or one being destroyed, when
    // the audio thread seeks.
    bool realTime = false;
};

class AudioClip : public NamedObject
{
    REGISTER_DERIVED_CLASS(AudioClip, NamedObject, 83)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum LoadState
    {
        kReady = 0,
        kNotLoaded = 3,
    };
    // One playback of a stream clip: its own kit sound, and the channel playing it.
    struct SoundInstance
    {
        audiokit::Sound* sound = nullptr;
        audiokit::Channel channel;
    };

    AudioClip(MemLabelId label, ObjectCreationMode mode);
    ~AudioClip() override;

    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    int GetExtraMemoryUsage() const override;

    // Set-up; each ends by loading the sound.
    bool InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int stream, bool fromRequest, int type, int format);
    bool InitStream(WWW* request, bool realTime, int type);
    bool CreateUserSound(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D, bool stream);
    void InitWithSound(audiokit::Sound* sound);
    static bool IsStreamableExtension(const std::string& extension);
    // The sound type an extension names (0 for none).
    static int TypeFromExtension(const std::string& extension);

    bool LoadSound();
    void Reload();
    bool ReadyToPlay();
    // A paused channel on the clip's sound, or an empty one.
    audiokit::Channel CreateChannel();
    void ReleaseAllSounds();

    float GetLengthSeconds() const;
    unsigned GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool IsStreamedSound() const;
    bool Is3D() const { return m_3D; }
    void Set3D(bool is3D) { m_3D = is3D; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetLoadMode() const { return m_Stream; }
    bool GetUseHardware() const { return m_UseHardware; }
    bool IsFromRequest() const { return m_FromRequest; }
    bool HasAudioData() const { return m_AudioData.size() != 0; }
    audiokit::Sound* GetSound() const { return m_Sound; }
    const std::vector<SoundInstance>& GetInstances() const { return m_Instances; }
    uint32_t CalculateSoundMode() const;
    int GetRuntimeMemoryUsage() const;

    // Samples as floats, frames x channels values; offsets in frames.
    void GetData(float* data, unsigned frames, int offsetFrames) const;
    void SetData(const float* data, unsigned frames, int offsetFrames);

    // The kit's callbacks.
    static audiokit::Result PCMReadCallback(audiokit::Sound* sound, void* data, unsigned byteLength);
    static audiokit::Result PCMSetPositionCallback(audiokit::Sound* sound, int subsound, unsigned position, unsigned timeUnit);
    static audiokit::Result StreamFileOpen(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
    static audiokit::Result StreamFileClose(void* handle, void* userData);
    static audiokit::Result StreamFileRead(void* handle, void* buffer, unsigned wanted, unsigned* bytesRead, void* userData);
    static audiokit::Result StreamFileSeek(void* handle, unsigned position, void* userData);

private:
    friend struct AudioClipTransferAccess;
    audiokit::Sound* CreateSound();
    void BuildCreateSoundInfo(audiokit::CreateSoundExInfo& info) const;
    void ReadSoundInfo();
    void CachePCMCallbacks();
    audiokit::Channel CreateStreamChannel();
    audiokit::Channel CreateInstanceChannel();
    void FreeAudioData();
    // The sound's bytes of frames frames from offsetFrames (taken modulo sampleCount, the clip's
    // length in frames; a negative offset as 0), locked for GetData and SetData, which unlock them.
    struct LockedSamples
    {
        void* pieces[2] = {};
        unsigned lengths[2] = {};
        uint64_t lengthBytes = 0;
        unsigned bytesPerSample = 1;
    };
    // False, with nothing locked, when the range is empty or beyond what the kit addresses.
    bool LockSamples(unsigned frames, int offsetFrames, unsigned sampleCount, LockedSamples& locked) const;

    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = 0;
    DynamicArray<UInt8> m_AudioData;

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    uint32_t m_StreamingOffset = 0;
    uint32_t m_StreamingSize = 0;
    std::string m_StreamingPath;
    bool m_UserClip = false;
    int m_UserLengthSamples = 0;
    bool m_UserStream = true;
    WWW* m_Request = nullptr;
    bool m_FromRequest = false;
    bool m_RealTime = false;
    audiokit::Sound* m_Sound = nullptr;
    int m_LoadState = kNotLoaded;
    MonoDomain* m_ScriptingDomain = nullptr;
    ScriptingMethod* m_PCMReaderMethod = nullptr;
    ScriptingMethod* m_PCMSetPositionMethod = nullptr;
    std::vector<SoundInstance> m_Instances;
};
