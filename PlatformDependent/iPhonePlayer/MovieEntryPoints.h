#pragma once
// The shell's full-screen movie playback as the engine reaches it: a table the shell installs
// (SetMovieHooks) before the engine starts. Without it this player plays no movies. Main
// thread only.

#ifdef __cplusplus
extern "C" {
#endif

struct MovieHooks
{
    // location: a URL when isURL, else a path in the application bundle's folder; color: red, green, blue, alpha in 0 .. 1; controlStyle
    // the platform's (0 none, 1 embedded, 2 full screen); scalingMode 0 .. 3 as scripts give it.
    // True when the movie starts (on the next run-loop turn; the player is paused and the
    // keyboard hidden at once).
    bool (*play)(const char* location, bool isURL, const float* color, int controlStyle, int scalingMode,
                 bool cancelOnTouch);
    void (*stop)(void);
    bool (*isPlaying)(void);
};
// Implemented by the engine.
void SetMovieHooks(const struct MovieHooks* hooks);

#ifdef __cplusplus
}
#endif
