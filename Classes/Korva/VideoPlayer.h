#pragma once
// A small video player for plugins: it opens a movie by URL, prepares it asynchronously (on the
// next run-loop turn), and plays it into a view or into a texture. In the texture mode a reader
// decodes the movie's frames and curFrameTexture hands out the texture of the first frame whose
// time lies after the player's time, uploading each frame once. The delegate hears when the
// player is ready and when the movie has played to its end. Main thread only.
#include <memory>
#include <string>

#include "Classes/Korva/CMVideoSampling.h"
#include "Platform/MovieKit/MovieReader.h"
#include "Platform/Shell/MoviePlayer.h"
#include "Platform/Shell/View.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view that shows a player.
class VideoPlayerView : public ShellView
{
public:
    explicit VideoPlayerView(const ShellRect& frame) : ShellView(frame) {}
    ~VideoPlayerView() override { setPlayer(nullptr); }
    ShellMoviePlayer* player() const { return m_Player; }
    void setPlayer(ShellMoviePlayer* player) { m_Player = player; }

private:
    ShellMoviePlayer* m_Player = nullptr;  // the player's owner keeps it
};

class VideoPlayer
{
public:
    // An OpenGL ES 2 main context and a file URL (a "file://" URL or an absolute path).
    static bool CanPlayToTexture(const std::string& url);

    VideoPlayer();
    // Its owner calls unloadPlayer first; what is left is let go here too.
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // False when the text is no URL; otherwise preparation goes on on the next run-loop turn.
    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    // Fractions of seconds are kept.
    void seekTo(float seconds);
    // The player, and the reader of the texture mode, go to the time: the next frame handed out
    // is one after it, also when the time lies before the frames read so far.
    void seekToTimestamp(double seconds);
    // 0 when there is no frame.
    unsigned curFrameTexture();
    bool setAudioVolume(float volume);
    bool readyToPlay() const { return m_PlayerReady; }
    ShellSize videoSize() const { return m_VideoSize; }
    // Negative while unknown.
    double duration() const { return m_Duration; }
    float durationSeconds() const { return m_Duration >= 0.0 ? static_cast<float>(m_Duration) : 0.0f; }
    void unloadPlayer();

    VideoPlayerDelegate* delegate = nullptr;  // not owned

    // The player's time of the last frame request that read frames (tests).
    ShellMoviePlayer* platformPlayer() const { return m_Player.get(); }

private:
    bool play(VideoPlayerView* view);
    void prepareAsset(const std::string& url);
    void prepareReader();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void itemDidReachEnd();
    static void ReportError(const std::string& text, const char* category);

    enum class ReaderStatus
    {
        kReading,
        kCompleted,
        kFailed
    };

    std::shared_ptr<ShellMovieItem> m_PlayerItem;
    std::unique_ptr<ShellMoviePlayer> m_Player;
    std::unique_ptr<MovieReader> m_Reader;
    ReaderStatus m_ReaderStatus = ReaderStatus::kCompleted;
    MovieFrame m_SampleBuffer;
    bool m_HaveSample = false;
    CMVideoSampling m_VideoSampling;
    double m_Duration = -1.0;
    double m_CurTime = 0.0;
    double m_LastFrameTimestamp = 0.0;
    double m_CurFrameTimestamp = 0.0;
    ShellSize m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    // Pending preparations find out through it whether the player still exists.
    std::shared_ptr<VideoPlayer*> m_Self;
};
