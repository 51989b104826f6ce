#pragma once

#include "Runtime/BaseClasses/GameManager.h"

// One clock: its current and previous time, their difference and a smoothed difference.
struct TimeHolder
{
    double curFrameTime = 0;
    double lastFrameTime = 0;
    float deltaTime = 0;
    float smoothDeltaTime = 0;
    float smoothingWeight = 0;
    float invDeltaTime = 0;
};

// The engine's clocks, manager slot 7: the frame clock, the clock of the fixed steps, the time
// scale, the real time since start-up and the frame counts. Every time query reads the active
// clock: a copy of the fixed one while a fixed step runs, of the frame clock otherwise.
class TimeManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TimeManager, GlobalGameManager, 5)
    DECLARE_OBJECT_SERIALIZE()

public:
    TimeManager(MemLabelId label, ObjectCreationMode mode);

    void AwakeFromLoad(int awakeMode) override;
    // The fixed step into 0.0001..10, the maximum step at least the fixed step.
    void CheckConsistency() override;

    // Once per frame, first in the player loop: counts the frame and advances the frame clock
    // by the real time passed (clamped to the maximum step, scaled by the time scale).
    virtual void Update();
    // True while another fixed step fits before the frame time: the fixed clock advances one step
    // and becomes active. False makes the frame clock active again.
    bool StepFixedTime();
    // Play starts again at time 0; the next Update advances nothing.
    void ResetTime();
    // After a level load: the next frame advances nothing, the one after 0.02 x time scale.
    void DidLoadLevel();
    // On pause and on resume: the next frame advances by 0.02 x time scale.
    void SetPaused();
    // Moves the frame clock to time and makes it active.
    void SetTime(double time);

    // Seconds on the active clock.
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    // Clamped into 0.0001..10; raises the maximum step to it when needed.
    void SetFixedDeltaTime(float fixedStep);
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    // Never below the fixed step.
    void SetMaximumDeltaTime(float maximumStep);
    float GetTimeScale() const { return m_TimeScale; }
    // 0..100; anything else is refused with an error.
    void SetTimeScale(float scale);
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }
    // Seconds of the real clock since the last reset; scripts read it in single precision.
    double GetRealtimeSinceStartup() const;
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curFrameTime + m_LevelLoadOffset; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    // A real clock that moves by `seconds` at every Update instead of the wall clock, so each frame
    // takes exactly that much real and game time (the frames after a reset, a pause or a level load
    // keep their own steps); 0 goes back to the wall clock.
    void SetSteppedRealTime(double seconds);

protected:
    // Monotonic seconds; the clock every real-time reading of the manager comes from.
    virtual double GetRealTime() const;

private:
    // The stepped clock when one is set, else GetRealTime.
    double ReadRealTime() const;
    // The frame clock's delta, inverse and smoothing after its times changed; the frame clock
    // becomes the active one.
    void UpdateFrameDelta(float delta);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFrameAfterPause = true;
    bool m_FirstFixedFrameAfterReset = true;
    int m_FrameCount = 0;
    int m_RenderedFrameCount = 0;
    int m_CaptureFramerate = 0;
    double m_ZeroTime = 0;           // real time at which frame time 0 lay
    double m_RealZeroTime = 0;       // real time at the last reset
    double m_LevelLoadOffset = 0;    // minus the frame time at the last level load
    double m_RealtimeStartOfFrame = 0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 1.0f / 3.0f;
    double m_RealTimeStep = 0;       // 0: the wall clock
    double m_SteppedRealTime = 0;
};

// The manager in slot 7.
TimeManager& GetTimeManager();
