#pragma once
// The shell's activity indicator as scripts reach it: a table the shell installs
// (SetActivityIndicatorHooks) before the engine starts. Without it nothing is shown. Main thread
// only.

#ifdef __cplusplus
extern "C" {
#endif

struct ActivityIndicatorHooks
{
    // style: the player settings' activity-indicator style; negative shows none.
    void (*show)(int style);
    void (*hide)(void);
};
// Implemented by the engine.
void SetActivityIndicatorHooks(const struct ActivityIndicatorHooks* hooks);

#ifdef __cplusplus
}
#endif

// The engine's side: show with the player settings' style (negative: none), hide.
void PlatformStartActivityIndicator(int style);
void PlatformStopActivityIndicator();
