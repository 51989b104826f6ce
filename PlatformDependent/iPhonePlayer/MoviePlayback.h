#pragma once
// Full-screen movies as scripts start them (Handheld.PlayFullScreenMovie and the older
// iPhoneUtils.PlayMovie). This player has no movie playback: nothing ever starts, and the
// answer says so.
#include <string>

#include "Runtime/Math/Color.h"

// Each channel limited to 0 .. 1 (NaN as 0), times 255, plus 0.5, truncated.
ColorRGBA32 MovieBackgroundColor(const ColorRGBAf& color);
// True only when playback started. An empty path starts nothing.
bool PlayFullScreenMovie(const std::string& path, ColorRGBA32 background, int controlMode, int scalingMode);
