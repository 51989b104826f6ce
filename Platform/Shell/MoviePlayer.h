#pragma once
// The platform's movie playback over the movie kit: a movie item (an opened movie file and what
// is known of it), a player whose time runs on the media clock while its rate is 1, seeks to any
// time, pauses at the item's end and tells its observer once it got there. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "Platform/MovieKit/MovieReader.h"
#include "Platform/Shell/RunLoop.h"

// The time players run on: the run loop's monotonic clock, or a clock that moves only when told
// (tests, recorded runs).
class ShellMediaClock
{
public:
    static ShellMediaClock& shared();
    double now() const;
    void setManual(bool manual);
    bool isManual() const { return m_Manual; }
    void advance(double seconds) { m_ManualTime += seconds; }

private:
    bool m_Manual = false;
    double m_ManualTime = 0.0;
};

class ShellMovieItem
{
public:
    // A file path, a "file://" URL, or an "http://" or "https://" URL read from the network;
    // other URLs are refused with error.
    static std::shared_ptr<ShellMovieItem> create(const std::string& url, std::string& error);
    static bool IsFileURL(const std::string& url);
    static bool IsNetworkURL(const std::string& url);

    const std::string& url() const { return m_URL; }
    const std::string& path() const { return m_Path; }
    bool hasVideo() const { return m_HasVideo; }
    int audioTrackCount() const { return m_AudioTracks; }
    int videoWidth() const { return m_Width; }
    int videoHeight() const { return m_Height; }
    // Negative when the movie does not say.
    double duration() const { return m_Duration; }
    // A reader of its own for the movie's frames, from the start.
    std::unique_ptr<MovieReader> makeReader(std::string& error) const;

private:
    std::string m_URL;
    std::string m_Path;  // the file path, or the network URL
    MovieSource m_Source = MovieSource::kFile;
    bool m_HasVideo = false;
    int m_AudioTracks = 0;
    int m_Width = 0;
    int m_Height = 0;
    double m_Duration = -1.0;
};

class ShellMoviePlayer : public ShellRunLoopTimer
{
public:
    explicit ShellMoviePlayer(std::shared_ptr<ShellMovieItem> item);
    ~ShellMoviePlayer() override;
    ShellMoviePlayer(const ShellMoviePlayer&) = delete;
    ShellMoviePlayer& operator=(const ShellMoviePlayer&) = delete;

    const std::shared_ptr<ShellMovieItem>& currentItem() const { return m_Item; }
    // Replaces the item; the time goes back to 0 and the rate is kept.
    void replaceCurrentItem(std::shared_ptr<ShellMovieItem> item);
    void play();
    void pause();
    float rate() const { return m_Rate; }
    // Seconds, within 0 .. the item's duration.
    double currentTime() const;
    void seekTo(double seconds);
    float volume() const { return m_Volume; }
    void setVolume(float volume) { m_Volume = volume; }
    // Called once each time playback reaches the item's end (the player pauses there).
    std::function<void()> didPlayToEnd;

    // The run loop's polling of the end while playing.
    double nextFireTime() const override;
    void fire(double now) override;
    // Checks for the end now.
    void update();

private:
    double rawTime() const;

    std::shared_ptr<ShellMovieItem> m_Item;
    float m_Rate = 0.0f;
    float m_Volume = 1.0f;
    double m_BaseTime = 0.0;       // the time when the clock read m_BaseClock
    double m_BaseClock = 0.0;
    bool m_EndReported = false;
    bool m_TimerAdded = false;
    double m_NextPoll = kNever;
};
