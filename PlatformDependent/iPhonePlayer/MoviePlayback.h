#pragma once
// Full-screen movies as scripts start them (Handheld.PlayFullScreenMovie and the older
// iPhoneUtils.PlayMovie and PlayMovieURL), played by the shell (MovieEntryPoints.h) over the
// whole screen while the player is paused.
#include <string>

#include "Runtime/Math/Color.h"

// Each channel limited to 0 .. 1 (NaN as 0), times 255, plus 0.5, truncated.
ColorRGBA32 MovieBackgroundColor(const ColorRGBAf& color);
// Where the shell finds the movie: a URL (a text with "://") or a path starting with '/' as it
// is, any other path with "Data/Raw/" before it.
std::string MovieLocationForPath(const std::string& path);
// The platform's control style of a scripting control mode: 0 full -> 2, 1 minimal -> 1,
// 2 cancel on input and 3 hidden -> 0.
int MovieControlStyle(int controlMode);
// True only when playback started: nothing starts while a movie plays, for an empty path, for
// a movie that cannot be opened, or where the shell plays no movies.
bool PlayFullScreenMovie(const std::string& path, ColorRGBA32 background, int controlMode, int scalingMode);
