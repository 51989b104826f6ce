// Arbitrary bytes as an audio file: the first byte picks the type the caller suggests (or a raw
// format), the rest is the file. Whatever opens must decode to its end and seek without reading
// outside its buffers or reporting frames it did not write.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Platform/AudioKit/KitDecoder.h"

namespace
{
using namespace audiokit;

const int kSuggestedTypes[] = {kSoundTypeUnknown, kSoundTypeWAV, kSoundTypeAIFF, kSoundTypeOGGVORBIS, kSoundTypeMPEG,
                               kSoundTypeMOD,     kSoundTypeXM,  kSoundTypeIT,   kSoundTypeS3M,       kSoundTypeRaw};
const int kRawFormats[] = {kFormatPCM8, kFormatPCM16, kFormatPCM24, kFormatPCM32, kFormatPCMFloat};
constexpr size_t kBufferBytes = 1 << 20;
constexpr uint64_t kMostFrames = 1 << 20;  // keeps a looping or huge stream from running long

void DecodeToEnd(Decoder& decoder, std::vector<uint8_t>& buffer)
{
    const int frameBytes = decoder.BytesPerFrame();
    if (decoder.channels <= 0 || decoder.frequency <= 0 || frameBytes <= 0)
        std::abort();  // an opened decoder must describe its frames
    const unsigned framesPerRead = unsigned(std::max<size_t>(1, kBufferBytes / size_t(frameBytes)));
    if (size_t(framesPerRead) * size_t(frameBytes) > buffer.size())
        return;  // a frame wider than the buffer: nothing the mixer would ask for either
    uint64_t total = 0;
    while (total < kMostFrames)
    {
        unsigned got = 0;
        if (decoder.read(buffer.data(), framesPerRead, &got) != kOK || got == 0)
            break;
        if (got > framesPerRead)
            std::abort();
        total += got;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static std::vector<uint8_t> buffer(kBufferBytes);
    const uint8_t selector = data[0];
    const int suggested = kSuggestedTypes[selector % std::size(kSuggestedTypes)];
    CreateSoundExInfo info;
    info.format = kRawFormats[(selector >> 4) % std::size(kRawFormats)];
    info.numChannels = 1 + (selector >> 6);
    info.defaultFrequency = 22050;
    std::unique_ptr<Decoder> decoder;
    if (OpenDecoder(suggested, suggested == kSoundTypeRaw, info, MakeMemorySource(data + 1, size - 1), decoder) != kOK)
        return 0;
    if (!decoder)
        std::abort();  // success without a decoder
    DecodeToEnd(*decoder, buffer);
    // Back to the start and to the middle of what the header claims, then decode again.
    if (decoder->seekFrame(0) == kOK)
        DecodeToEnd(*decoder, buffer);
    if (decoder->lengthFrames != 0 && decoder->seekFrame(decoder->lengthFrames / 2) == kOK)
        DecodeToEnd(*decoder, buffer);
    return 0;
}
