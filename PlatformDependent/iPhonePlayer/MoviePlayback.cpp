#include "PlatformDependent/iPhonePlayer/MoviePlayback.h"

#include <cmath>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
uint8_t ChannelByte(float channel)
{
    const float limited = std::isnan(channel) || channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<uint8_t>(limited * 255.0f + 0.5f);
}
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

bool PlayFullScreenMovie(const std::string& path, ColorRGBA32 background, int controlMode, int scalingMode)
{
    if (path.empty())
        return false;
    WarningString(FormatString("Cannot play the movie %s: this player has no movie playback", path.c_str()));
    return false;
}
