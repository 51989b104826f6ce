#pragma once
// A sound: decoded samples in memory (made from a compressed file when first played or read), a
// compressed sample that each voice decodes on its own, or a stream with one decoder that one voice
// at a time plays.
#include <cstdint>
#include <memory>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitMemory.h"

namespace audiokit
{
class Decoder;

class Sound
{
public:
    enum class Kind
    {
        kSample,
        kCompressedSample,
        kStream,
    };

    // Stops every voice that plays it.
    Result release();
    Result getLength(unsigned* length, unsigned timeUnit);
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, int* priority);
    Result setDefaults(float frequency, int priority);
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    // Two pieces when the region runs past the end (the second from the start). Samples only.
    Result lock(unsigned offset, unsigned length, void** pointer1, void** pointer2, unsigned* length1, unsigned* length2);
    Result unlock(void* pointer1, void* pointer2, unsigned length1, unsigned length2);
    // Bytes the sound holds (samples, encoded data, stream buffers).
    Result getMemoryUsed(unsigned* bytes);

    Kind GetKind() const { return m_Kind; }
    ~Sound();

private:
    friend class System;
    friend struct VoiceReader;
    friend class Channel;
    Sound() = default;

    System* m_System = nullptr;
    Kind m_Kind = Kind::kSample;
    int m_Type = kSoundTypeUnknown;
    int m_Format = kFormatPCM16;
    int m_Channels = 1;
    float m_Frequency = 44100.0f;
    int m_Priority = 128;
    uint32_t m_Mode = 0;
    uint64_t m_LengthFrames = 0;
    void* m_UserData = nullptr;
    KitBytes m_Samples;  // kSample, in m_Format
    KitBytes m_Encoded;  // kCompressedSample; a kSample's file until it is first played or read
    bool m_SamplesDeferred = false;  // a kSample whose m_Samples are still in m_Encoded
    std::unique_ptr<Decoder> m_Decoder;  // kStream
    CreateSoundExInfo m_Info;
    unsigned m_DecodeFrames = 1024;
    bool m_RecordTarget = false;
};
}  // namespace audiokit
