#include "PlatformDependent/iPhonePlayer/MoviePlayback.h"

#include <cmath>

#include "PlatformDependent/iPhonePlayer/MovieEntryPoints.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
MovieHooks gHooks{};

uint8_t ChannelByte(float channel)
{
    const float limited = std::isnan(channel) || channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<uint8_t>(limited * 255.0f + 0.5f);
}
}

void SetMovieHooks(const MovieHooks* hooks)
{
    gHooks = hooks != nullptr ? *hooks : MovieHooks{};
}

ColorRGBA32 MovieBackgroundColor(const ColorRGBAf& color)
{
    ColorRGBA32 bytes;
    bytes.r = ChannelByte(color.r);
    bytes.g = ChannelByte(color.g);
    bytes.b = ChannelByte(color.b);
    bytes.a = ChannelByte(color.a);
    return bytes;
}

std::string MovieLocationForPath(const std::string& path)
{
    if (path.find("://") != std::string::npos || (!path.empty() && path[0] == '/'))
        return path;
    return "Data/Raw/" + path;
}

int MovieControlStyle(int controlMode)
{
    switch (controlMode)
    {
        case 0: return 2;
        case 1: return 1;
        default: return 0;
    }
}

bool PlayFullScreenMovie(const std::string& path, ColorRGBA32 background, int controlMode, int scalingMode)
{
    if (path.empty())
        return false;
    if (gHooks.play == nullptr)
    {
        WarningString(FormatString("Cannot play the movie %s: this player has no movie playback", path.c_str()));
        return false;
    }
    // A request while a movie plays is dropped, not queued.
    if (gHooks.isPlaying != nullptr && gHooks.isPlaying())
        return false;
    const float color[4] = {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f};
    const bool isURL = path.find("://") != std::string::npos;
    return gHooks.play(MovieLocationForPath(path).c_str(), isURL, color, MovieControlStyle(controlMode), scalingMode,
                       controlMode == 2);
}
