/*
 * Opens a movie through FFmpeg and hands out its video as tightly packed BGRA frames with times in
 * seconds. Open builds the demuxer and, when there is a video stream, its decoder; ReadFrame then
 * pulls packets through DecodeNext and converts the result in ConvertCurrent. Seek shares that
 * path: it decodes forward to the target and parks the frame it finds, which the next ReadFrame
 * returns first. A false result with an empty error means there is no video or no further frame,
 * while a failure fills the error text.
 */
#include "Platform/MovieKit/MovieReader.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace
{
// Frames larger than this are no movie of ours: 8K by 8K.
constexpr int kMaxDimension = 8192;
// A server silent this long ends the read rather than holding the player: 10 s in microseconds.
constexpr char kNetworkReadTimeout[] = "10000000";

std::string AVErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The reader keeps its FFmpeg objects as void pointers and these casts restore the types
// unchecked, so each must be given the member that holds its own type.
AVFormatContext* Format(void* p) { return static_cast<AVFormatContext*>(p); }
AVCodecContext* Decoder(void* p) { return static_cast<AVCodecContext*>(p); }
AVPacket* Packet(void* p) { return static_cast<AVPacket*>(p); }
AVFrame* Frame(void* p) { return static_cast<AVFrame*>(p); }
}

// Returns null with an error on failure. A file without a video stream still succeeds, with its
// duration and audio track count filled in. Each object is stored in the reader as soon as it
// exists, so that an early return frees it through the destructor.
std::unique_ptr<MovieReader> MovieReader::Open(const std::string& path, std::string& error, MovieSource source)
{
    std::unique_ptr<MovieReader> reader(new MovieReader());
    AVFormatContext* format = nullptr;
    // Only the protocols the source needs, so a path such as "concat:a|b" or "subfile,,..." or a
    // redirect to another scheme cannot reach the rest of FFmpeg's protocols.
    AVDictionary* options = nullptr;
    // HTTP runs over TCP and HTTPS over TLS, so the lower protocols must be listed as well.
    if (source == MovieSource::kNetwork)
    {
        av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls", 0);
        av_dict_set(&options, "rw_timeout", kNetworkReadTimeout, 0);
    }
    else
        av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avformat_open_input(&format, path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, which must be freed whether or
    // not the open succeeded.
    av_dict_free(&options);
    if (result < 0)
    {
        error = "cannot open " + path + ": " + AVErrorText(result);
        return nullptr;
    }
    // Only stored after success, since a failed avformat_open_input frees the context itself.
    reader->m_Format = format;
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0 || format->nb_streams == 0)
    {
        error = "no streams in " + path + (result < 0 ? ": " + AVErrorText(result) : std::string());
        return nullptr;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i)
    {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++reader->m_AudioTracks;
    }
    // The container's duration is in microseconds: 90500000 is 90.5 s.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        reader->m_Duration = static_cast<double>(format->duration) / AV_TIME_BASE;

    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        return reader;
    AVStream* stream = format->streams[video];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
    {
        error = "no decoder for the video of " + path;
        return nullptr;
    }
    // Refuses bad sizes before a decoder is opened. ConvertCurrent checks again, because decoded
    // frames may differ from what the container declares.
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0 || stream->codecpar->width > kMaxDimension ||
        stream->codecpar->height > kMaxDimension)
    {
        error = "the video of " + path + " has an unusable size";
        return nullptr;
    }
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    reader->m_Decoder = decoder;
    if (decoder == nullptr || avcodec_parameters_to_context(decoder, stream->codecpar) < 0 ||
        (result = avcodec_open2(decoder, codec, nullptr)) < 0)
    {
        // The FFmpeg text is added only if avcodec_open2 failed; for the two earlier steps result
        // still holds the non-negative value from reading the stream info.
        error = "cannot decode the video of " + path + (result < 0 ? ": " + AVErrorText(result) : std::string());
        return nullptr;
    }
    reader->m_Packet = av_packet_alloc();
    reader->m_Frame = av_frame_alloc();
    if (reader->m_Packet == nullptr || reader->m_Frame == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    reader->m_VideoStream = video;
    reader->m_Width = stream->codecpar->width;
    reader->m_Height = stream->codecpar->height;
    // Seconds per timestamp tick: with a time base of 1/90000, 180000 ticks are 2 s.
    reader->m_TimeBase = av_q2d(stream->time_base);
    // A negative duration means the container gave none. The stream's own is in its ticks, so it
    // needs the time base set just above.
    if (reader->m_Duration < 0.0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        reader->m_Duration = stream->duration * reader->m_TimeBase;
    return reader;
}

// Also runs for a reader that Open gave up on halfway; each of these calls accepts null. They take
// the address of a typed pointer, hence the local copies.
MovieReader::~MovieReader()
{
    sws_freeContext(static_cast<SwsContext*>(m_Scaler));
    AVFrame* frame = Frame(m_Frame);
    av_frame_free(&frame);
    AVPacket* packet = Packet(m_Packet);
    av_packet_free(&packet);
    AVCodecContext* decoder = Decoder(m_Decoder);
    avcodec_free_context(&decoder);
    AVFormatContext* format = Format(m_Format);
    avformat_close_input(&format);
}

// Leaves the next video frame in m_Frame. It never clears the error, so callers must do so first
// to tell the end of the track from a failure.
bool MovieReader::DecodeNext(std::string& error)
{
    AVCodecContext* decoder = Decoder(m_Decoder);
    for (;;)
    {
        // Frames are taken before input is given, since one packet can yield several frames and
        // others wait inside the decoder. Only when it asks for more (EAGAIN) is a packet read.
        const int received = avcodec_receive_frame(decoder, Frame(m_Frame));
        if (received == 0)
            return true;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
        {
            error = "decoding failed: " + AVErrorText(received);
            return false;
        }
        if (m_InputEnded)
            return false;
        const int read = av_read_frame(Format(m_Format), Packet(m_Packet));
        if (read < 0)
        {
            // The end of the file (or a read error, which ends the track alike): drain the decoder.
            m_InputEnded = true;
            // A null packet starts draining: the following receives return the delayed frames and
            // then AVERROR_EOF.
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (Packet(m_Packet)->stream_index == m_VideoStream)
        {
            const int sent = avcodec_send_packet(decoder, Packet(m_Packet));
            if (sent < 0 && sent != AVERROR(EAGAIN))
            {
                av_packet_unref(Packet(m_Packet));
                error = "decoding failed: " + AVErrorText(sent);
                return false;
            }
        }
        // Packets of other streams are dropped here too; without the unref each packet's data
        // would leak.
        av_packet_unref(Packet(m_Packet));
    }
}

bool MovieReader::ConvertCurrent(MovieFrame& frame, std::string& error)
{
    AVFrame* decoded = Frame(m_Frame);
    if (decoded->width <= 0 || decoded->height <= 0 || decoded->width > kMaxDimension || decoded->height > kMaxDimension)
    {
        error = "a decoded frame has an unusable size";
        return false;
    }
    // Returns the same context while size and format stay the same; otherwise it frees the old
    // one. The result must therefore replace m_Scaler at once, even when null, or the destructor
    // would free it twice.
    SwsContext* scaler = sws_getCachedContext(static_cast<SwsContext*>(m_Scaler), decoded->width, decoded->height,
                                              static_cast<AVPixelFormat>(decoded->format), decoded->width, decoded->height,
                                              AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    m_Scaler = scaler;
    if (scaler == nullptr)
    {
        error = "no conversion of the frame's pixel format";
        return false;
    }
    frame.width = decoded->width;
    frame.height = decoded->height;
    // The conversion writes whole vectors, past the last pixel of a row whose width is no
    // multiple of them (an 11-pixel-wide movie overran a tight frame and broke the heap): it
    // converts into rows aligned as FFmpeg allocates images, which are then copied out tightly.
    uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    int strides[4] = {0, 0, 0, 0};
    if (av_image_alloc(planes, strides, frame.width, frame.height, AV_PIX_FMT_BGRA, 64) < 0)
    {
        error = "no memory for a decoded frame";
        av_frame_unref(decoded);
        return false;
    }
    sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
    // For a width of 11 pixels, 44 bytes are kept of each wider aligned row.
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    frame.bgra.resize(rowBytes * static_cast<size_t>(frame.height));
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(frame.bgra.data() + rowBytes * static_cast<size_t>(row), planes[0] + static_cast<ptrdiff_t>(strides[0]) * row,
                    rowBytes);
    // All planes share one allocation, which starts at the first.
    av_freep(&planes[0]);
    int64_t timestamp = decoded->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        timestamp = decoded->pts;
    const AVStream* stream = Format(m_Format)->streams[m_VideoStream];
    // Makes times count from the start of the stream: tick 93600 with a start of 3600 and a time
    // base of 1/90000 is 1.0 s. Seek adds the same start back.
    if (timestamp != AV_NOPTS_VALUE && stream->start_time != AV_NOPTS_VALUE)
        timestamp -= stream->start_time;
    frame.time = timestamp == AV_NOPTS_VALUE ? 0.0 : timestamp * m_TimeBase;
    av_frame_unref(decoded);
    return true;
}

bool MovieReader::ReadFrame(MovieFrame& frame, std::string& error)
{
    error.clear();
    if (!HasVideo())
        return false;
    // A frame parked by Seek has already left the decoder, so it has to go out before decoding
    // continues.
    if (m_HaveHeldFrame)
    {
        frame = std::move(m_HeldFrame);
        m_HaveHeldFrame = false;
        return true;
    }
    if (!DecodeNext(error))
        return false;
    return ConvertCurrent(frame, error);
}

// Positions the reader so that the next ReadFrame gives the first frame at or after the given
// time, or the last one if the time lies beyond the end. Negative and non-finite times go to the
// start.
bool MovieReader::Seek(double seconds, std::string& error)
{
    error.clear();
    if (!HasVideo())
        return false;
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    const AVStream* stream = Format(m_Format)->streams[m_VideoStream];
    int64_t target = static_cast<int64_t>(std::floor(seconds / m_TimeBase));
    if (stream->start_time != AV_NOPTS_VALUE)
        target += stream->start_time;
    // The backward flag picks a key frame at or before the target, as decoding cannot begin
    // between key frames. If this fails, the decoder and any parked frame are left as they were.
    const int result = av_seek_frame(Format(m_Format), m_VideoStream, target, AVSEEK_FLAG_BACKWARD);
    if (result < 0)
    {
        error = "seeking failed: " + AVErrorText(result);
        return false;
    }
    // Discards frames buffered from the old position and ends draining, so that a reader that had
    // reached the end accepts packets again; m_InputEnded is reset to match.
    avcodec_flush_buffers(Decoder(m_Decoder));
    m_InputEnded = false;
    m_HaveHeldFrame = false;
    // From the key frame before the target, decode forward to the target.
    MovieFrame candidate;
    bool haveCandidate = false;
    constexpr double kTolerance = 1e-6;
    while (DecodeNext(error))
    {
        if (!ConvertCurrent(candidate, error))
            return false;
        haveCandidate = true;
        // The tolerance absorbs rounding from multiplying ticks by the time base. At 25 frames per
        // second, seeking to 0.1 passes over the frame at 0.08 and stops at 0.12.
        if (candidate.time + kTolerance >= seconds)
            break;
    }
    // The loop also ends when DecodeNext returns false, and only the error text tells a failure
    // from the end of the track.
    if (!error.empty())
        return false;
    if (haveCandidate)
    {
        m_HeldFrame = std::move(candidate);
        m_HaveHeldFrame = true;
    }
    return true;
}
