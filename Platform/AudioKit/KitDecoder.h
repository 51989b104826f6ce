#pragma once
// Where encoded bytes come from (memory, a region of a file, the caller's file callbacks) and the
// decoders that turn them into PCM frames: our own WAV/AIFF/raw reader, Ogg Vorbis through
// libvorbisfile, MPEG layers 2 and 3 through libmpg123, tracker modules through libopenmpt.
#include <cstdint>
#include <memory>

#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // kErrNotReady when the bytes have not arrived yet (nothing is read then); a short read at the
    // end answers kOK with fewer bytes.
    virtual Result read(void* buffer, unsigned wanted, unsigned* bytesRead) = 0;
    virtual Result seek(uint64_t position) = 0;
    virtual uint64_t tell() const = 0;
    // 0 when unknown.
    virtual uint64_t size() const = 0;
};

// Bytes the caller keeps alive for the source's lifetime.
std::unique_ptr<ByteSource> MakeMemorySource(const void* data, uint64_t size);
// A copy the source owns.
std::unique_ptr<ByteSource> MakeOwnedMemorySource(const void* data, uint64_t size);
// length 0: to the end of the file.
Result MakeFileSource(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source);
Result MakeCallbackSource(const char* name, const CreateSoundExInfo& info, std::unique_ptr<ByteSource>& source);

// Frames in the decoder's native sample format, interleaved.
class Decoder
{
public:
    virtual ~Decoder() = default;
    int channels = 0;
    int frequency = 0;
    int format = kFormatPCM16;
    int type = kSoundTypeUnknown;
    uint64_t lengthFrames = 0;  // 0 when unknown (a stream still arriving)

    // Up to `frames` frames; 0 frames with kOK is the end. kErrNotReady: try again later.
    virtual Result read(void* out, unsigned frames, unsigned* framesRead) = 0;
    virtual Result seekFrame(uint64_t frame) = 0;
    int BytesPerFrame() const { return channels * BitsOfFormat(format) / 8; }
};

// Opens the source as the suggested type, or as the type its first bytes show. Raw sources
// take format, channels and frequency from the info.
Result OpenDecoder(int suggestedType, bool raw, const CreateSoundExInfo& info, std::unique_ptr<ByteSource> source,
                   std::unique_ptr<Decoder>& decoder);

// The decoders by kind (KitWaveDecoder.cpp, KitVorbisDecoder.cpp, KitMpegDecoder.cpp,
// KitTrackerDecoder.cpp).
Result OpenWaveDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder);
Result OpenAiffDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder);
Result OpenRawDecoder(std::unique_ptr<ByteSource>& source, int format, int channels, int frequency,
                      std::unique_ptr<Decoder>& decoder);
Result OpenVorbisDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder);
Result OpenMpegDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder);
Result OpenTrackerDecoder(std::unique_ptr<ByteSource>& source, int type, std::unique_ptr<Decoder>& decoder);

// One sample of a PCM format as float in -1..1.
float SampleToFloat(const uint8_t* sample, int format);
}  // namespace audiokit
