/*
 * Keeps the time of a playing movie: an item opens the movie to learn its facts, and a player
 * works out its position from the media clock instead of counting ticks. play, pause and seekTo
 * each store a new pair of movie time and clock reading, from which rawTime extrapolates. While
 * playing, the run loop calls fire about 60 times a second so that update can notice the end.
 */
#include "Platform/Shell/MoviePlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/Shell/Application.h"

namespace
{
// How often a playing player looks for its end.
constexpr double kEndPollInterval = 1.0 / 60.0;
constexpr char kFileScheme[] = "file://";

// The URL's scheme in lower case ("" without "://").
std::string SchemeOf(const std::string& url)
{
    const size_t end = url.find("://");
    if (end == std::string::npos)
        return {};
    std::string scheme = url.substr(0, end);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
}

ShellMediaClock& ShellMediaClock::shared()
{
    static ShellMediaClock* clock = new ShellMediaClock();
    return *clock;
}

double ShellMediaClock::now() const
{
    return m_Manual ? m_ManualTime : ShellRunLoop::now();
}

void ShellMediaClock::setManual(bool manual)
{
    m_Manual = manual;
    // Both directions start the manual time at 0. A player's m_BaseClock belongs to the clock it
    // was read from, so switch while none is playing.
    m_ManualTime = 0.0;
}

bool ShellMovieItem::IsFileURL(const std::string& url)
{
    return url.rfind(kFileScheme, 0) == 0 || (!url.empty() && url[0] == '/');
}

bool ShellMovieItem::IsNetworkURL(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    return scheme == "http" || scheme == "https";
}

std::shared_ptr<ShellMovieItem> ShellMovieItem::create(const std::string& url, std::string& error)
{
    auto item = std::make_shared<ShellMovieItem>();
    item->m_URL = url;
    // sizeof counts the closing null, so exactly the 7 characters of the prefix go and the slash
    // that starts the path stays.
    if (IsFileURL(url))
        item->m_Path = url.rfind(kFileScheme, 0) == 0 ? url.substr(sizeof(kFileScheme) - 1) : url;
    else if (IsNetworkURL(url))
    {
        // FFmpeg knows its protocols by their lower-case names.
        const std::string scheme = SchemeOf(url);
        item->m_Path = scheme + url.substr(scheme.size());
        item->m_Source = MovieSource::kNetwork;
    }
    else
    {
        error = "The URL " + url + " is neither a file nor an http or https URL, which are all this platform plays.";
        return nullptr;
    }
    std::unique_ptr<MovieReader> reader = MovieReader::Open(item->m_Path, error, item->m_Source);
    if (!reader)
        return nullptr;
    item->m_HasVideo = reader->HasVideo();
    item->m_AudioTracks = reader->AudioTrackCount();
    item->m_Width = reader->Width();
    item->m_Height = reader->Height();
    item->m_Duration = reader->Duration();
    return item;
}

std::unique_ptr<MovieReader> ShellMovieItem::makeReader(std::string& error) const
{
    return MovieReader::Open(m_Path, error, m_Source);
}

ShellMoviePlayer::ShellMoviePlayer(std::shared_ptr<ShellMovieItem> item) : m_Item(std::move(item))
{
    m_BaseClock = ShellMediaClock::shared().now();
}

ShellMoviePlayer::~ShellMoviePlayer()
{
    if (m_TimerAdded && ShellApplication::shared() != nullptr)
        ShellApplication::shared()->mainRunLoop().removeTimer(this);
}

void ShellMoviePlayer::replaceCurrentItem(std::shared_ptr<ShellMovieItem> item)
{
    m_Item = std::move(item);
    seekTo(0.0);
}

double ShellMoviePlayer::rawTime() const
{
    if (m_Rate == 0.0f)
        return m_BaseTime;
    // With base time 10, base clock 100 and the clock now at 103.5, the result is 13.5. It may run
    // past the duration, which update relies on.
    return m_BaseTime + (ShellMediaClock::shared().now() - m_BaseClock) * m_Rate;
}

double ShellMoviePlayer::currentTime() const
{
    double time = std::max(rawTime(), 0.0);
    if (m_Item && m_Item->duration() >= 0.0)
        time = std::min(time, m_Item->duration());
    return time;
}

void ShellMoviePlayer::play()
{
    if (m_Rate != 0.0f)
        return;
    // At the end, playing again starts nothing: the time stays where it is until a seek.
    m_BaseTime = currentTime();
    // Refreshed before the rate becomes 1, or the time spent paused would count as played.
    m_BaseClock = ShellMediaClock::shared().now();
    m_Rate = 1.0f;
    // Run loop time, not media time: polling goes on even when the media clock is manual.
    m_NextPoll = ShellRunLoop::now();
    if (!m_TimerAdded && ShellApplication::shared() != nullptr)
    {
        ShellApplication::shared()->mainRunLoop().addTimer(this, kShellRunLoopCommonModes);
        m_TimerAdded = true;
    }
    // After a seek to the end this reports it at once, so didPlayToEnd may run before play
    // returns.
    update();
}

void ShellMoviePlayer::pause()
{
    // Read before the rate drops to 0, after which rawTime would return the old base.
    m_BaseTime = currentTime();
    m_BaseClock = ShellMediaClock::shared().now();
    m_Rate = 0.0f;
    m_NextPoll = kNever;
}

void ShellMoviePlayer::seekTo(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    if (m_Item && m_Item->duration() >= 0.0)
        seconds = std::min(seconds, m_Item->duration());
    m_BaseTime = seconds;
    m_BaseClock = ShellMediaClock::shared().now();
    m_EndReported = false;
}

double ShellMoviePlayer::nextFireTime() const
{
    return m_NextPoll;
}

void ShellMoviePlayer::fire(double now)
{
    // Set before update, which may pause and put kNever here; the other order would keep the timer
    // polling.
    m_NextPoll = m_Rate != 0.0f ? now + kEndPollInterval : kNever;
    update();
}

void ShellMoviePlayer::update()
{
    if (m_Rate == 0.0f || !m_Item || m_Item->duration() < 0.0 || m_EndReported)
        return;
    if (rawTime() < m_Item->duration())
        return;
    // Flag and pause come before the callback so that it can loop the movie: seekTo clears the
    // flag, and play, which does nothing at a non-zero rate, starts again.
    m_EndReported = true;
    pause();
    if (didPlayToEnd)
        didPlayToEnd();
}
