/*
 * Opens a movie and plays it into a view or as a series of textures. loadVideo queues
 * prepareAsset, which builds the player and sets m_PlayerReady; until then playing, pausing,
 * resuming and setting the volume have no effect. In texture mode a reader works beside the
 * player: the player keeps the clock, and curFrameTexture reads frames until it is ahead of that
 * clock. seekToTimestamp therefore moves both, and unloadPlayer takes the object back to its
 * unprepared state.
 */
#include "Classes/Korva/VideoPlayer.h"

#include <cstdio>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Platform/Shell/Application.h"

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return MainContextIsGLES2() && ShellMovieItem::IsFileURL(url);
}

// The shared cell holds this object's address. Queued preparations keep a weak reference to the
// cell, and the destructor also writes null into it.
VideoPlayer::VideoPlayer() : m_Self(std::make_shared<VideoPlayer*>(this)) {}

VideoPlayer::~VideoPlayer()
{
    *m_Self = nullptr;
    unloadPlayer();
}

void VideoPlayer::ReportError(const std::string& text, const char* category)
{
    printf("[%s]Error: %s\n", category, text.c_str());
    fflush(stdout);
}

// True means only that preparation was queued. A movie that then fails to open is reported on the
// console; the delegate is not called.
bool VideoPlayer::loadVideo(const std::string& url)
{
    if (url.empty() || ShellApplication::shared() == nullptr)
        return false;
    std::weak_ptr<VideoPlayer*> self = m_Self;
    ShellApplication::shared()->mainRunLoop().performAfterDelay(0.0, [self, url] {
        if (std::shared_ptr<VideoPlayer*> player = self.lock(); player && *player != nullptr)
            (*player)->prepareAsset(url);
    });
    return true;
}

// Members change only after the new item has passed both checks, so a failed load leaves an
// earlier item and its player in place.
void VideoPlayer::prepareAsset(const std::string& url)
{
    std::string error;
    std::shared_ptr<ShellMovieItem> item = ShellMovieItem::create(url, error);
    if (!item)
    {
        ReportError(error, "prepareAsset");
        return;
    }
    if (!item->hasVideo() && item->audioTrackCount() == 0)
    {
        ReportError("Item cannot be played", "prepareAsset");
        return;
    }
    m_PlayerItem = item;
    if (!m_Player)
    {
        m_Player = std::make_unique<ShellMoviePlayer>(item);
        // Set once, when the player is made; a later load swaps the item inside the same player.
        m_Player->didPlayToEnd = [this] { itemDidReachEnd(); };
    }
    else if (m_Player->currentItem() != item)
        m_Player->replaceCurrentItem(item);
    else
        m_Player->seekTo(0.0);

    // The player's current item is there, and the item's status turns to ready to play.
    m_ItemReady = true;
    if (item->hasVideo())
        m_VideoSize = ShellSize{static_cast<float>(item->videoWidth()), static_cast<float>(item->videoHeight())};
    m_Duration = item->duration();
    m_AssetReady = true;
    if (m_ItemReady)
    {
        m_PlayerReady = true;
        // Comes last, with size, duration and flags in place, so the delegate can start playback
        // from inside the call.
        if (delegate != nullptr)
            delegate->onPlayerReady();
    }
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return play(view);
}

bool VideoPlayer::playToTexture()
{
    return play(nullptr);
}

bool VideoPlayer::play(VideoPlayerView* view)
{
    // The flag is set only once m_Player exists, and unloadPlayer clears both, so testing it also
    // guards the pointer here and in the methods below.
    if (!m_PlayerReady)
        return false;
    // The view borrows the player and must not use it after unloadPlayer. A failed prepareReader
    // does not stop playback: the player still starts, and curFrameTexture returns 0 for want of a
    // reader.
    if (view != nullptr)
        view->setPlayer(m_Player.get());
    else
        prepareReader();
    m_LastFrameTimestamp = 0.0;
    m_CurFrameTimestamp = 0.0;
    m_Player->play();
    return true;
}

bool VideoPlayer::isPlaying() const
{
    return m_PlayerReady && m_Player->rate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (m_PlayerReady && m_Player->rate() != 0.0f)
        m_Player->pause();
}

void VideoPlayer::resume()
{
    if (m_PlayerReady && m_Player->rate() == 0.0f)
        m_Player->play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(0.0);
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(static_cast<double>(seconds));
}

void VideoPlayer::seekToTimestamp(double seconds)
{
    if (!m_Player)
        return;
    m_Player->seekTo(seconds);
    // Read back from the player instead of reusing the argument, so the reader and both timestamps
    // follow the time the player reports.
    const double time = m_Player->currentTime();
    m_LastFrameTimestamp = time;
    m_CurFrameTimestamp = time;
    if (m_Reader)
    {
        // The reader starts over from the new time, so no frame of the old position is shown.
        std::string error;
        m_HaveSample = false;
        if (m_Reader->Seek(time, error))
            m_ReaderStatus = ReaderStatus::kReading;
        else
        {
            ReportError(error, "seekToTimestamp");
            m_ReaderStatus = ReaderStatus::kFailed;
        }
        // The next request reads, even at the time the last one saw.
        m_CurTime = -1.0;
    }
}

void VideoPlayer::prepareReader()
{
    if (!m_PlayerReady)
        return;
    // With the old reader gone first, each early return below leaves m_Reader null.
    cleanupAssetReader();
    if (!ShellMovieItem::IsFileURL(m_PlayerItem->url()))
    {
        // Network movies play, but their frames are not read into textures.
        ReportError("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    m_Reader = m_PlayerItem->makeReader(error);
    if (!m_Reader)
    {
        ReportError(error, "prepareReader");
        return;
    }
    // Without a video track there is no track output to add.
    if (!m_Reader->HasVideo())
    {
        ReportError("canAddOutput returned false", "prepareReader");
        m_Reader.reset();
        return;
    }
    m_ReaderStatus = ReaderStatus::kReading;
    cleanupCVTextureCache();
    InitVideoSampling(m_VideoSampling);
}

unsigned VideoPlayer::curFrameTexture()
{
    if (!m_Reader)
        return 0;
    const unsigned fallback = VideoSamplingTexture(m_VideoSampling);
    const double time = m_Player ? m_Player->currentTime() : 0.0;
    if (time == m_CurTime || m_ReaderStatus != ReaderStatus::kReading)
        return fallback;
    m_CurTime = time;
    // Reads up to the first frame later than the player's time. With frames at 0.00, 0.04 and 0.08
    // and the player at 0.05, all three are read and only 0.08 is uploaded; a request at 0.06 then
    // reads nothing and gets the same texture.
    while (m_ReaderStatus == ReaderStatus::kReading && m_CurFrameTimestamp <= m_CurTime)
    {
        std::string error;
        if (!m_Reader->ReadFrame(m_SampleBuffer, error))
        {
            if (!error.empty())
                ReportError(error, "curFrameTexture");
            // ReadFrame returning false without an error text is the movie's end; with one it is a
            // failure. Both stop further reading until a seek or a new reader.
            m_ReaderStatus = error.empty() ? ReaderStatus::kCompleted : ReaderStatus::kFailed;
            m_HaveSample = false;
            cleanupCVTextureCache();
            return 0;
        }
        m_HaveSample = true;
        m_CurFrameTimestamp = m_SampleBuffer.time;
    }
    // m_LastFrameTimestamp is the time of the last upload, or of the last seek, so a frame already
    // uploaded is not sent again.
    if (m_HaveSample && m_LastFrameTimestamp < m_CurFrameTimestamp)
    {
        m_LastFrameTimestamp = m_CurFrameTimestamp;
        return UploadVideoSample(m_VideoSampling, m_SampleBuffer);
    }
    return fallback;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    // A volume given before the player is ready is not remembered; the caller has to set it again.
    if (!m_PlayerReady)
        return false;
    m_Player->setVolume(volume);
    return true;
}

void VideoPlayer::cleanupCVTextureCache()
{
    m_SampleBuffer = MovieFrame{};
    m_HaveSample = false;
    ReleaseVideoSampling(m_VideoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    m_Reader.reset();
    m_ReaderStatus = ReaderStatus::kCompleted;
}

void VideoPlayer::cleanupPlayer()
{
    if (m_Player)
    {
        // Cleared first, since the callback holds a bare this and nothing should reach the
        // delegate during the teardown.
        m_Player->didPlayToEnd = nullptr;
        m_Player->pause();
        m_Player.reset();
    }
    m_PlayerItem.reset();
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    m_VideoSize = ShellSize{};
    m_CurTime = 0.0;
    // Negative marks the duration as unknown, which durationSeconds turns into 0.
    m_Duration = -1.0;
    m_LastFrameTimestamp = 0.0;
    m_CurFrameTimestamp = 0.0;
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}

void VideoPlayer::itemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}
