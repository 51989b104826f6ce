// The decoders of compressed formats on Debian's libraries. Each reads its bytes through a
// ByteSource and delivers interleaved 16-bit frames.
#include <cstring>
#include <limits>
#include <vector>

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include "Platform/AudioKit/KitDecoder.h"

namespace audiokit
{
namespace
{
constexpr int kMaxChannels = 16;
constexpr int kTrackerRate = 44100;
// Tracker modules are read into memory whole; larger ones are refused.
constexpr uint64_t kMaxTrackerBytes = 64ull << 20;

// --- Ogg Vorbis ---
size_t VorbisRead(void* buffer, size_t size, size_t count, void* user)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    const size_t wanted = size * count;
    if (size == 0 || wanted > std::numeric_limits<unsigned>::max())
        return 0;
    unsigned got = 0;
    source->read(buffer, unsigned(wanted), &got);
    return got / size;
}

int VorbisSeek(void* user, ogg_int64_t offset, int whence)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(source->tell());
    else if (whence == SEEK_END)
    {
        if (source->size() == 0)
            return -1;
        base = int64_t(source->size());
    }
    const int64_t target = base + offset;
    return target < 0 || source->seek(uint64_t(target)) != kOK ? -1 : 0;
}

long VorbisTell(void* user)
{
    return long(static_cast<ByteSource*>(user)->tell());
}

class VorbisDecoder : public Decoder
{
public:
    explicit VorbisDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
    }

    Result Open()
    {
        ov_callbacks callbacks = {VorbisRead, VorbisSeek, nullptr, VorbisTell};
        if (m_Source->size() == 0)
            callbacks.seek_func = nullptr;  // a stream of unknown length cannot be searched for its end
        if (ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks) != 0)
            return kErrFormat;
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1)
            return kErrFormat;
        channels = info->channels;
        frequency = int(info->rate);
        format = kFormatPCM16;
        type = kSoundTypeOGGVORBIS;
        const ogg_int64_t total = ov_seekable(&m_File) ? ov_pcm_total(&m_File, -1) : 0;
        lengthFrames = total > 0 ? uint64_t(total) : 0;
        return kOK;
    }

    Result read(void* out, unsigned frames, unsigned* framesRead) override
    {
        *framesRead = 0;
        char* bytes = static_cast<char*>(out);
        const unsigned frameBytes = unsigned(BytesPerFrame());
        unsigned wanted = frames * frameBytes;
        while (wanted > 0)
        {
            int section = 0;
            const long got = ov_read(&m_File, bytes, int(wanted > 65536 ? 65536 : wanted), 0, 2, 1, &section);
            if (got == OV_HOLE)
                continue;  // a gap in the stream: carry on after it
            if (got <= 0)
                break;
            const vorbis_info* info = ov_info(&m_File, section);
            if (info == nullptr || info->channels != channels)
                break;  // a chained stream with another shape ends the sound here
            bytes += got;
            wanted -= unsigned(got);
        }
        *framesRead = frames - wanted / frameBytes;
        return kOK;
    }

    Result seekFrame(uint64_t frame) override
    {
        return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0 ? kOK : kErrFileCouldNotSeek;
    }

private:
    std::unique_ptr<ByteSource> m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
};

// --- MPEG ---
mpg123_ssize_t MpegRead(void* user, void* buffer, size_t count)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    unsigned got = 0;
    const Result result = source->read(buffer, unsigned(count > 0x7FFFFFFF ? 0x7FFFFFFF : count), &got);
    return result == kOK ? mpg123_ssize_t(got) : -1;
}

off_t MpegSeek(void* user, off_t offset, int whence)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(source->tell());
    else if (whence == SEEK_END)
    {
        if (source->size() == 0)
            return -1;
        base = int64_t(source->size());
    }
    const int64_t target = base + offset;
    if (target < 0 || source->seek(uint64_t(target)) != kOK)
        return -1;
    return off_t(target);
}

class MpegDecoder : public Decoder
{
public:
    explicit MpegDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~MpegDecoder() override
    {
        if (m_Handle != nullptr)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }

    Result Open()
    {
        static const int initialised = mpg123_init();
        if (initialised != MPG123_OK)
            return kErrInternal;
        int error = 0;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr)
            return kErrMemory;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        if (m_Source->size() == 0)
            mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_NO_PEEK_END, 0.0);
        mpg123_replace_reader_handle(m_Handle, MpegRead, m_Source->size() != 0 ? MpegSeek : nullptr, nullptr);
        if (mpg123_open_handle(m_Handle, m_Source.get()) != MPG123_OK)
            return kErrFormat;
        long rate = 0;
        int channelCount = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channelCount, &encoding) != MPG123_OK || rate < 1 || channelCount < 1)
            return kErrFormat;
        // Fix the output to 16-bit at the stream's own shape.
        mpg123_format_none(m_Handle);
        mpg123_format(m_Handle, rate, channelCount, MPG123_ENC_SIGNED_16);
        channels = channelCount;
        frequency = int(rate);
        format = kFormatPCM16;
        type = kSoundTypeMPEG;
        if (m_Source->size() != 0)
        {
            mpg123_scan(m_Handle);
            const off_t length = mpg123_length(m_Handle);
            lengthFrames = length > 0 ? uint64_t(length) : 0;
        }
        return kOK;
    }

    Result read(void* out, unsigned frames, unsigned* framesRead) override
    {
        *framesRead = 0;
        unsigned char* bytes = static_cast<unsigned char*>(out);
        const unsigned frameBytes = unsigned(BytesPerFrame());
        size_t wanted = size_t(frames) * frameBytes;
        while (wanted > 0)
        {
            size_t done = 0;
            const int result = mpg123_read(m_Handle, bytes, wanted, &done);
            bytes += done;
            wanted -= done;
            if (result == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channelCount = 0;
                int encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channelCount, &encoding);
                if (channelCount != channels || rate != frequency)
                    break;
                continue;
            }
            if (result != MPG123_OK || done == 0)
                break;
        }
        *framesRead = frames - unsigned(wanted / frameBytes);
        return kOK;
    }

    Result seekFrame(uint64_t frame) override
    {
        return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0 ? kOK : kErrFileCouldNotSeek;
    }

private:
    std::unique_ptr<ByteSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
};

// --- Tracker modules ---
class TrackerDecoder : public Decoder
{
public:
    ~TrackerDecoder() override
    {
        if (m_Module != nullptr)
            openmpt_module_destroy(m_Module);
    }

    Result Open(ByteSource& source, int suggestedType)
    {
        const uint64_t size = source.size();
        if (size == 0 || size > kMaxTrackerBytes)
            return kErrFormat;
        std::vector<uint8_t> bytes(size);
        unsigned got = 0;
        if (source.seek(0) != kOK || source.read(bytes.data(), unsigned(size), &got) != kOK || got != size)
            return kErrFileEOF;
        int error = 0;
        m_Module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, nullptr,
                                                      nullptr, &error, nullptr, nullptr);
        if (m_Module == nullptr)
            return kErrFormat;
        channels = 2;
        frequency = kTrackerRate;
        format = kFormatPCM16;
        type = suggestedType;
        if (const char* kind = openmpt_module_get_metadata(m_Module, "type"))
        {
            const std::string text = kind;
            type = text == "it" ? kSoundTypeIT : text == "xm" ? kSoundTypeXM : text == "s3m" ? kSoundTypeS3M
                 : text == "mod" ? kSoundTypeMOD : suggestedType;
            openmpt_free_string(kind);
        }
        const double seconds = openmpt_module_get_duration_seconds(m_Module);
        lengthFrames = seconds > 0.0 ? uint64_t(seconds * kTrackerRate) : 0;
        return kOK;
    }

    Result read(void* out, unsigned frames, unsigned* framesRead) override
    {
        *framesRead = unsigned(openmpt_module_read_interleaved_stereo(m_Module, kTrackerRate, frames, static_cast<int16_t*>(out)));
        return kOK;
    }

    Result seekFrame(uint64_t frame) override
    {
        openmpt_module_set_position_seconds(m_Module, double(frame) / kTrackerRate);
        return kOK;
    }

private:
    openmpt_module* m_Module = nullptr;
};
}  // namespace

Result OpenVorbisDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder)
{
    auto vorbis = std::make_unique<VorbisDecoder>(std::move(source));
    if (const Result result = vorbis->Open(); result != kOK)
        return result;
    decoder = std::move(vorbis);
    return kOK;
}

Result OpenMpegDecoder(std::unique_ptr<ByteSource>& source, std::unique_ptr<Decoder>& decoder)
{
    auto mpeg = std::make_unique<MpegDecoder>(std::move(source));
    if (const Result result = mpeg->Open(); result != kOK)
        return result;
    decoder = std::move(mpeg);
    return kOK;
}

Result OpenTrackerDecoder(std::unique_ptr<ByteSource>& source, int type, std::unique_ptr<Decoder>& decoder)
{
    auto tracker = std::make_unique<TrackerDecoder>();
    if (const Result result = tracker->Open(*source, type); result != kOK)
        return result;
    decoder = std::move(tracker);
    return kOK;
}

namespace
{
bool IsTrackerType(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

// The type the first bytes show, or 0.
int DetectType(ByteSource& source)
{
    uint8_t head[1084] = {};
    unsigned got = 0;
    source.seek(0);
    source.read(head, sizeof(head), &got);
    source.seek(0);
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return kSoundTypeWAV;
    if (got >= 12 && std::memcmp(head, "FORM", 4) == 0 && (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
        return kSoundTypeAIFF;
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
        return kSoundTypeOGGVORBIS;
    if (got >= 4 && std::memcmp(head, "IMPM", 4) == 0)
        return kSoundTypeIT;
    if (got >= 17 && std::memcmp(head, "Extended Module: ", 17) == 0)
        return kSoundTypeXM;
    if (got >= 48 && std::memcmp(head + 44, "SCRM", 4) == 0)
        return kSoundTypeS3M;
    if (got >= 1084)
    {
        static const char* const kSignatures[] = {"M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN"};
        for (const char* signature : kSignatures)
            if (std::memcmp(head + 1080, signature, 4) == 0)
                return kSoundTypeMOD;
    }
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0)
        return kSoundTypeMPEG;
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && ((head[1] >> 1) & 3) != 0)
        return kSoundTypeMPEG;
    return kSoundTypeUnknown;
}
}  // namespace

Result OpenDecoder(int suggestedType, bool raw, const CreateSoundExInfo& info, std::unique_ptr<ByteSource> source,
                   std::unique_ptr<Decoder>& decoder)
{
    if (raw || suggestedType == kSoundTypeRaw)
        return OpenRawDecoder(source, info.format, info.numChannels, info.defaultFrequency, decoder);
    int type = suggestedType;
    // A stream still arriving is not searched (its head may not be there); the suggestion holds.
    if (type == kSoundTypeUnknown || source->size() != 0)
    {
        const int detected = DetectType(*source);
        if (detected != kSoundTypeUnknown)
            type = detected;
    }
    switch (type)
    {
        case kSoundTypeWAV: return OpenWaveDecoder(source, decoder);
        case kSoundTypeAIFF: return OpenAiffDecoder(source, decoder);
        case kSoundTypeOGGVORBIS: return OpenVorbisDecoder(source, decoder);
        case kSoundTypeMPEG: return OpenMpegDecoder(source, decoder);
        default:
            if (IsTrackerType(type))
                return OpenTrackerDecoder(source, type, decoder);
            return kErrFormat;
    }
}
}  // namespace audiokit
