#pragma once
// One frame of the engine, in the fixed order scripts rely on; the player's pause state, the
// target frame rate and the frame's profiler record.
#include <cstdint>

class RenderTexture;

// Sums of monotonic-clock ticks of one frame and its fixed-step count; for the steps and the
// scripts also the main thread's CPU nanoseconds, which time the machine gave to other threads
// or processes does not inflate.
struct FrameProfilerTotals
{
    enum Total
    {
        kFixedBehaviourUpdate,
        kPhysicsFixedStep,
        kBehaviourUpdate,   // Update and LateUpdate
        kDelayedCalls,      // all modes but the end of the frame
        kSkinning,
        kAnimation,
        kRendering,         // with the end-of-frame calls and presentation
        kTotalCount,
        kCpuTimedCount = kBehaviourUpdate + 1  // the totals before it are CPU-timed too
    };
    uint64_t ticks[kTotalCount] = {};
    uint64_t cpuTicks[kCpuTimedCount] = {};
    int32_t fixedUpdateCount = 0;
};
FrameProfilerTotals& GetFrameProfilerTotals();

// Called twice per frame when given to PlayerLoop: after the particle and renderer updates and
// after the update manager's pass.
class PlayerLoopCallback
{
public:
    virtual ~PlayerLoopCallback() = default;
    virtual void Run() = 0;
};

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 2
};

// One pass; refuses to re-enter itself. With a target the loop neither renders cameras nor
// presents. Returns 1.
int PlayerLoop(RenderTexture* target, bool render, PlayerLoopCallback* callback);

// Does nothing when unchanged or before the engine started; otherwise pauses or resumes and
// sends OnApplicationPause (true when pausing) to every active game object.
void PlayerPause(bool paused);
PlayerPauseState GetPlayerPauseState();
// Tells the screen manager whether the input manager's pointer lies on the screen (edges included).
void UpdateCursorInsideWindow();
// The state alone, without the notifications (shutdown).
void SetPlayerPauseState(PlayerPauseState state);

// -1 until set (no target).
int GetTargetFrameRate();
// Stores the rate and tells the shell, which sets its display link's frame interval by it.
void SetTargetFrameRate(int frameRate);
// The hook through which the shell hears of a new target frame rate.
using TargetFrameRateChanged = void (*)(int frameRate);
void SetTargetFrameRateChangedCallback(TargetFrameRateChanged callback);

bool GetRunInBackground();
void SetRunInBackground(bool runInBackground);

// The presentation steps of a pass.
bool RenderAndPresent(bool presentNow);
void PresentPendingFrame();
void FinishFramePresentation(bool presentedByDevice);

// Incremented once per pass.
int GetFontFrameCounter();
// Moves the counter on by one pass, for tests that run no player loop.
void AdvanceFontFrameCounterForTesting();
