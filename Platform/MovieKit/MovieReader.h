#pragma once
// A movie file's first video track, decoded in presentation order into 32-bit BGRA frames (rows
// top first, no padding), with the presentation time of each. Also what an asset knows before
// it plays: whether it opens, its tracks, the video's size and the duration. One thread at a
// time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MovieFrame
{
    double time = 0.0;  // seconds
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

// Where a movie comes from; it decides which of FFmpeg's protocols may open it.
enum class MovieSource
{
    kFile,     // a file path, read by the file protocol only
    kNetwork,  // an http:// or https:// URL, with a read timeout
};

class MovieReader
{
public:
    // Null with the reason in error when the movie cannot be opened or holds no stream at all.
    static std::unique_ptr<MovieReader> Open(const std::string& path, std::string& error,
                                             MovieSource source = MovieSource::kFile);
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    bool HasVideo() const { return m_VideoStream >= 0; }
    int AudioTrackCount() const { return m_AudioTracks; }
    // The video's size in pixels; 0 x 0 without video.
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Seconds; negative when the file does not say.
    double Duration() const { return m_Duration; }

    // The next frame; false at the end of the track or when decoding fails (error says which:
    // empty at the end).
    bool ReadFrame(MovieFrame& frame, std::string& error);
    // Repositions the track: the decoder's queued frames are dropped, and the next frame read is
    // the first whose time is not before seconds (the last frame when seconds lie beyond it).
    bool Seek(double seconds, std::string& error);

private:
    MovieReader() = default;
    // Decodes until a frame is there (true) or the track ends.
    bool DecodeNext(std::string& error);
    bool ConvertCurrent(MovieFrame& frame, std::string& error);

    void* m_Format = nullptr;   // AVFormatContext
    void* m_Decoder = nullptr;  // AVCodecContext
    void* m_Packet = nullptr;   // AVPacket
    void* m_Frame = nullptr;    // AVFrame
    void* m_Scaler = nullptr;   // SwsContext
    int m_VideoStream = -1;
    int m_AudioTracks = 0;
    int m_Width = 0;
    int m_Height = 0;
    double m_Duration = -1.0;
    double m_TimeBase = 0.0;
    bool m_InputEnded = false;
    // A frame decoded ahead by a seek, handed out by the next read.
    bool m_HaveHeldFrame = false;
    MovieFrame m_HeldFrame;
};
