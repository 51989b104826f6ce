// WAV (PCM 8/16/24/32-bit, 32-bit float, WAVE_FORMAT_EXTENSIBLE of those), AIFF and AIFF-C
// without compression, and headerless PCM. Samples are delivered little-endian and signed
// (8-bit WAV data is unsigned on disk and is recentred).
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/KitDecoder.h"

namespace audiokit
{
namespace
{
// CheckShape holds every opened file to these two limits, so a frame is at most 16 channels of 4
// bytes, 64 bytes, and a frequency that passed fits an int.
constexpr int kMaxChannels = 16;
constexpr int kMaxFrequency = 768000;

uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t BE32(const uint8_t* p) { return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24; }
uint16_t BE16(const uint8_t* p) { return uint16_t(p[1] | p[0] << 8); }

// A short read counts as a failure even when the source answers kOK, so callers never parse a
// header that is only partly filled.
bool ReadExact(ByteSource& source, void* buffer, unsigned size)
{
    unsigned got = 0;
    return source.read(buffer, size, &got) == kOK && got == size;
}

// The count is 64-bit so that a chunk size of 0xFFFFFFFF plus its pad byte does not wrap to 0,
// which would leave the chunk loops standing still.
bool Skip(ByteSource& source, uint64_t count)
{
    return source.seek(source.tell() + count) == kOK;
}

// 80-bit IEEE extended, as AIFF stores its sample rate.
double Extended80(const uint8_t* p)
{
    // The low 15 bits of the first two bytes are the exponent, biased by 16383; the top bit is the
    // sign. For 44100 Hz the bytes 40 0E give 16398 - 16383 = 15.
    const int exponent = ((p[0] & 0x7F) << 8 | p[1]) - 16383;
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = mantissa << 8 | p[2 + i];
    // A zero result is below CheckShape's minimum of 1 Hz, so a zero or absurd rate ends as
    // kErrFileBad.
    if (mantissa == 0 || exponent < -1000 || exponent > 1000)
        return 0.0;
    // The mantissa carries its integer bit explicitly, so it is a 64-bit integer scaled by 2^63.
    // With exponent 15, AC44 followed by zeros is multiplied by 2^-48, leaving 0xAC44 = 44100.
    const double value = std::ldexp(double(mantissa), exponent - 63);
    return (p[0] & 0x80) ? -value : value;
}

// Only whole-byte widths map to a format; 12 or 20 bits, or a float that is not 32 bits wide, give
// kFormatNone, which CheckShape turns into kErrFormat.
int FormatFromBits(int bits, bool isFloat)
{
    if (isFloat)
        return bits == 32 ? kFormatPCMFloat : kFormatNone;
    switch (bits)
    {
        case 8: return kFormatPCM8;
        case 16: return kFormatPCM16;
        case 24: return kFormatPCM24;
        case 32: return kFormatPCM32;
        default: return kFormatNone;
    }
}

// Delivers frames from a byte range of a source it owns. The opener must set channels and format
// before the first read, since BytesPerFrame and Normalize depend on them.
class PcmDecoder : public Decoder
{
public:
    PcmDecoder(std::unique_ptr<ByteSource> source, uint64_t dataStart, uint64_t dataBytes, bool unsigned8, bool bigEndian)
        : m_Source(std::move(source)), m_DataStart(dataStart), m_DataBytes(dataBytes), m_Unsigned8(unsigned8), m_BigEndian(bigEndian)
    {
    }

    // Delivers whole frames only and may return fewer than asked. kOK with zero frames is what a
    // read at the end of a known data range gives.
    Result read(void* out, unsigned frames, unsigned* framesRead) override
    {
        *framesRead = 0;
        const unsigned frameBytes = unsigned(BytesPerFrame());
        uint64_t remaining = m_DataBytes != 0 ? (m_DataBytes > m_Position ? m_DataBytes - m_Position : 0) : ~0ull;
        // A trailing partial frame is never delivered: with 4-byte frames, 1001 remaining bytes
        // count as 1000.
        remaining -= remaining % frameBytes;
        uint64_t wanted = uint64_t(frames) * frameBytes;
        if (wanted > remaining)
            wanted = remaining;
        // Partial frames of a stream still arriving stay in the carry until they are complete.
        uint8_t* bytes = static_cast<uint8_t*>(out);
        // Carried bytes come before anything new from the source. The carry is shorter than a
        // frame and wanted is a whole number of frames, so the clamp below only acts when wanted
        // is 0.
        unsigned have = unsigned(m_Carry.size());
        if (have > wanted)
            have = unsigned(wanted);
        if (have != 0)
            std::memcpy(bytes, m_Carry.data(), have);
        m_Carry.erase(m_Carry.begin(), m_Carry.begin() + have);
        unsigned got = 0;
        const Result result = wanted > have ? m_Source->read(bytes + have, unsigned(wanted - have), &got) : kOK;
        const unsigned total = have + got;
        // Example with 4-byte frames: the source yields 10 bytes, so 8 go out as two frames and 2
        // are carried. The next call puts those 2 first and asks the source for that many fewer.
        const unsigned whole = total - total % frameBytes;
        m_Carry.insert(m_Carry.begin(), bytes + whole, bytes + total);
        // Carried bytes are not counted, so the position stays on a frame boundary while the
        // source itself may be a few bytes ahead.
        m_Position += whole;
        // An error is reported only when no whole frame came with it; otherwise the frames are
        // handed over first. Bytes of a partial frame are already back in the carry, so a retry
        // loses nothing.
        if (result != kOK && whole == 0)
            return result;
        // Conversion runs on the delivered frames alone. The carry keeps the file's byte order,
        // because its bytes pass through here again once their frame is complete and must not be
        // converted twice.
        Normalize(bytes, whole);
        *framesRead = whole / frameBytes;
        return kOK;
    }

    Result seekFrame(uint64_t frame) override
    {
        const uint64_t offset = frame * uint64_t(BytesPerFrame());
        // An offset equal to the data size is allowed and leaves the decoder at the end. With an
        // unknown size (0) there is no bound here and the source's seek decides.
        if (m_DataBytes != 0 && offset > m_DataBytes)
            return kErrInvalidParam;
        const Result result = m_Source->seek(m_DataStart + offset);
        // Position and carry change only after the source has moved, so a refused seek leaves
        // reading where it was. The carry must go, as its bytes belong to the old position.
        if (result == kOK)
        {
            m_Position = offset;
            m_Carry.clear();
        }
        return result;
    }

private:
    void Normalize(uint8_t* bytes, unsigned count) const
    {
        const int width = BitsOfFormat(format) / 8;
        // Reverses the bytes of each sample, not of each frame; single bytes have no order to
        // change.
        if (m_BigEndian && width > 1)
        {
            for (unsigned i = 0; i + width <= count; i += width)
                for (int a = 0, b = width - 1; a < b; ++a, --b)
                    std::swap(bytes[i + a], bytes[i + b]);
        }
        if (m_Unsigned8 && width == 1)
        {
            // Flipping the top bit subtracts 128: silence 0x80 becomes 0, 0xFF becomes 127 and
            // 0x00 becomes -128.
            for (unsigned i = 0; i < count; ++i)
                bytes[i] = uint8_t(bytes[i] ^ 0x80);
        }
    }

    std::unique_ptr<ByteSource> m_Source;
    uint64_t m_DataStart;
    uint64_t m_DataBytes;  // 0: until the source ends
    // In bytes from m_DataStart, counting delivered whole frames.
    uint64_t m_Position = 0;
    bool m_Unsigned8;
    bool m_BigEndian;
    // The start of a frame whose remaining bytes have not been read yet, in file byte order;
    // always shorter than one frame.
    std::vector<uint8_t> m_Carry;
};

Result CheckShape(int format, int channels, double frequency)
{
    if (format == kFormatNone)
        return kErrFormat;
    // The range test is negated so that a NaN frequency would be refused too.
    if (channels < 1 || channels > kMaxChannels || !(frequency >= 1.0 && frequency <= kMaxFrequency))
        return kErrFileBad;
    return kOK;
}
}  // namespace

// Walks the chunks until "data", which must come after "fmt ". The source is moved into the
// decoder only on success; after an error the caller still owns it, though its read position may
// have changed.
Result OpenWaveDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder)
{
    uint8_t header[12];
    if (!ReadExact(*source, header, 12))
        return kErrFileEOF;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return kErrFormat;
    int format = kFormatNone;
    int channels = 0;
    uint32_t frequency = 0;
    bool haveFormat = false;
    for (;;)
    {
        uint8_t chunk[8];
        // Running out of chunks before any "fmt " means this is no usable WAV; after one, the file
        // merely ends too early.
        if (!ReadExact(*source, chunk, 8))
            return haveFormat ? kErrFileEOF : kErrFormat;
        const uint32_t size = LE32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // 16 bytes are the fields read below; the upper bound is the size of the stack buffer.
            if (size < 16 || size > 1024)
                return kErrFileBad;
            uint8_t fmt[1024];
            if (!ReadExact(*source, fmt, size))
                return kErrFileEOF;
            int tag = LE16(fmt);
            channels = LE16(fmt + 2);
            frequency = LE32(fmt + 4);
            const int bits = LE16(fmt + 14);
            if (tag == 0xFFFE && size >= 40)
                tag = LE16(fmt + 24);  // the sub-format GUID starts with the plain tag
            // Tag 1 is integer PCM and 3 is IEEE float; compressed tags are refused here.
            if (tag != 1 && tag != 3)
                return kErrFormat;
            format = FormatFromBits(bits, tag == 3);
            if (const Result shape = CheckShape(format, channels, frequency); shape != kOK)
                return shape;
            // Chunks are padded to an even length, and the pad byte is not part of the size: a
            // 17-byte chunk occupies 18.
            if (size & 1)
                Skip(*source, 1);
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kErrFormat;
            uint64_t dataBytes = size;
            // Has to be taken before the source is moved into the decoder. A source size of 0 is
            // treated as unknown, and the header's length then stands. Otherwise, a header
            // claiming 4000 bytes at offset 44 of a 1044-byte file is cut to 1000.
            const uint64_t start = source->tell();
            // A data size of 0 or one that runs past the file (a capture cut short) means "to the end".
            if (source->size() != 0 && (dataBytes == 0 || start + dataBytes > source->size()))
                dataBytes = source->size() - start;
            auto pcm = std::make_unique<PcmDecoder>(std::move(source), start, dataBytes, format == kFormatPCM8, false);
            pcm->channels = channels;
            pcm->frequency = int(frequency);
            pcm->format = format;
            pcm->type = kSoundTypeWAV;
            // Needs channels and format set above. If the data size is still 0 the length is 0 as
            // well, and the decoder reads until the source ends.
            pcm->lengthFrames = dataBytes / uint64_t(pcm->BytesPerFrame());
            decoder = std::move(pcm);
            return kOK;
        }
        else if (!Skip(*source, uint64_t(size) + (size & 1)))
            return kErrFileEOF;
    }
}

// Same walk and ownership as OpenWaveDecoder, with big-endian headers. "COMM" has to precede
// "SSND", because the decoder cannot be built without the format.
Result OpenAiffDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder)
{
    uint8_t header[12];
    if (!ReadExact(*source, header, 12))
        return kErrFileEOF;
    const bool aifc = std::memcmp(header + 8, "AIFC", 4) == 0;
    if (std::memcmp(header, "FORM", 4) != 0 || (!aifc && std::memcmp(header + 8, "AIFF", 4) != 0))
        return kErrFormat;
    int format = kFormatNone;
    int channels = 0;
    double frequency = 0.0;
    bool haveCommon = false;
    bool littleEndian = false;
    for (;;)
    {
        uint8_t chunk[8];
        if (!ReadExact(*source, chunk, 8))
            return kErrFileEOF;
        const uint32_t size = BE32(chunk + 4);
        if (std::memcmp(chunk, "COMM", 4) == 0)
        {
            // Channels, frame count, bits and the 10-byte rate take 18 bytes. The frame count at
            // offset 2 is not used; the length comes from the sound data instead.
            if (size < 18 || size > 1024)
                return kErrFileBad;
            uint8_t common[1024];
            if (!ReadExact(*source, common, size))
                return kErrFileEOF;
            channels = BE16(common);
            const int bits = BE16(common + 6);
            frequency = Extended80(common + 8);
            if (aifc)
            {
                if (size < 22)
                    return kErrFileBad;
                // "sowt" marks uncompressed samples stored little-endian, which then need no
                // swapping; "NONE" is the usual big-endian order.
                if (std::memcmp(common + 18, "sowt", 4) == 0)
                    littleEndian = true;
                else if (std::memcmp(common + 18, "NONE", 4) != 0)
                    return kErrFormat;
            }
            format = FormatFromBits(bits, false);
            if (const Result shape = CheckShape(format, channels, frequency); shape != kOK)
                return shape;
            if (size & 1)
                Skip(*source, 1);
            haveCommon = true;
        }
        else if (std::memcmp(chunk, "SSND", 4) == 0)
        {
            if (!haveCommon || size < 8)
                return kErrFormat;
            uint8_t offsets[8];
            if (!ReadExact(*source, offsets, 8))
                return kErrFileEOF;
            const uint32_t offset = BE32(offsets);
            // The size was checked to be at least 8, so the subtraction cannot wrap, and an offset
            // within it keeps dataBytes from wrapping below.
            if (offset > size - 8 || !Skip(*source, offset))
                return kErrFileBad;
            uint64_t dataBytes = size - 8 - offset;
            const uint64_t start = source->tell();
            if (source->size() != 0 && start + dataBytes > source->size())
                dataBytes = source->size() - start;
            // 8-bit AIFF samples are already signed, hence no recentring.
            auto pcm = std::make_unique<PcmDecoder>(std::move(source), start, dataBytes, false, !littleEndian);
            pcm->channels = channels;
            // AIFF rates may be fractional: 22254.55 Hz becomes 22255.
            pcm->frequency = int(std::lround(frequency));
            pcm->format = format;
            pcm->type = kSoundTypeAIFF;
            pcm->lengthFrames = dataBytes / uint64_t(pcm->BytesPerFrame());
            decoder = std::move(pcm);
            return kOK;
        }
        else if (!Skip(*source, uint64_t(size) + (size & 1)))
            return kErrFileEOF;
    }
}

// Nothing is parsed, so the caller's format is taken at its word. The source must stand at byte 0
// on entry: nothing here seeks, and seekFrame counts from there.
Result OpenRawDecoder(std::unique_ptr<ByteSource>& source, int format, int channels, int frequency, std::unique_ptr<Decoder>& decoder)
{
    if (format < kFormatPCM8 || format > kFormatPCMFloat)
        return kErrFormat;
    if (const Result shape = CheckShape(format, channels, frequency); shape != kOK)
        return shape;
    const uint64_t size = source->size();
    auto pcm = std::make_unique<PcmDecoder>(std::move(source), 0, size, false, false);
    pcm->channels = channels;
    pcm->frequency = frequency;
    pcm->format = format;
    pcm->type = kSoundTypeRaw;
    pcm->lengthFrames = size / uint64_t(pcm->BytesPerFrame());
    decoder = std::move(pcm);
    return kOK;
}

// Expects samples as the decoder delivers them, so 8-bit data is signed here. Integers are divided
// by half their range: 16-bit 0x4000 gives 0.5 and the lowest value gives -1. Float samples pass
// through unclamped.
float SampleToFloat(const uint8_t* sample, int format)
{
    switch (format)
    {
        case kFormatPCM8: return float(int8_t(sample[0])) * (1.0f / 128.0f);
        case kFormatPCM16: return float(int16_t(uint16_t(sample[0] | sample[1] << 8))) * (1.0f / 32768.0f);
        case kFormatPCM24:
        {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t value = int32_t(uint32_t(sample[0]) << 8 | uint32_t(sample[1]) << 16 | uint32_t(sample[2]) << 24) >> 8;
            return float(value) * (1.0f / 8388608.0f);
        }
        case kFormatPCM32: return float(int32_t(LE32(sample))) * (1.0f / 2147483648.0f);
        case kFormatPCMFloat:
        {
            float value;
            std::memcpy(&value, sample, 4);
            return value;
        }
        default: return 0.0f;
    }
}

// An unknown format answers 16, so a byte width derived from it is never zero.
int BitsOfFormat(int format)
{
    switch (format)
    {
        case kFormatPCM8: return 8;
        case kFormatPCM16: return 16;
        case kFormatPCM24: return 24;
        case kFormatPCM32: return 32;
        case kFormatPCMFloat: return 32;
        default: return 16;
    }
}
}  // namespace audiokit
