/*
 * Keeps a frame clock and a fixed-step clock and copies whichever is current into m_ActiveTime,
 * which the general time getters read. Update moves the frame clock once per frame; StepFixedTime,
 * called until it returns false, then brings the fixed clock up to it. m_ZeroTime ties frame time
 * to the real clock and is rebased whenever the two part, as under scaling, clamping or a pause.
 * Resets, level loads and pauses set flags that later Update calls consume.
 */
#include "Runtime/Scene/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"

IMPLEMENT_CLASS(TimeManager, false)
IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

namespace
{
constexpr float kDefaultFixedStep = 0.02f;
constexpr float kDefaultMaximumStep = 1.0f / 3.0f;
constexpr float kMaximumTimeScale = 100.0f;
constexpr float kMinimumFixedStep = 0.0001f;
constexpr float kMaximumFixedStep = 10.0f;
// The step of a frame after a pause or a level load, before the time scale.
constexpr float kStepAfterPause = 0.02f;
// Least real time a frame counts for, and also the delta up to which the inverse is given as 1
// instead of dividing.
constexpr float kMinimumFrameStep = 0.00001f;
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only these three settings are transferred; the inverse and smoothed fixed steps are derived
    // again in AwakeFromLoad.
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Must precede ResetTime, which divides by the fixed step.
    m_FixedTime.deltaTime = kDefaultFixedStep;
    ResetTime();
}

void TimeManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The loader has brought stored steps into range (CheckConsistency); the setters keep them so.
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN passes std::clamp and std::max, and a fixed step of NaN never catches up with the
    // frame's time: loaded values that are no number at all take their defaults.
    if (!std::isfinite(m_FixedTime.deltaTime))
        m_FixedTime.deltaTime = kDefaultFixedStep;
    // Only NaN is replaced: positive infinity stays and leaves frames unclamped.
    if (std::isnan(m_MaximumTimestep))
        m_MaximumTimestep = kDefaultMaximumStep;
    // The negated range test also catches NaN. An outside value such as 250 becomes 1, not the
    // nearest bound.
    if (!(m_TimeScale >= 0.0f && m_TimeScale <= kMaximumTimeScale))
        m_TimeScale = 1.0f;
    // Clamped before the maximum is compared with it: stored steps of 20 and 5 both end up as 10.
    m_FixedTime.deltaTime = std::clamp(m_FixedTime.deltaTime, kMinimumFixedStep, kMaximumFixedStep);
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
}

void TimeManager::ResetTime()
{
    m_DynamicTime.curFrameTime = 0;
    m_DynamicTime.lastFrameTime = 0;
    m_DynamicTime.deltaTime = IsPlayMode() ? kStepAfterPause : 0.0f;
    m_DynamicTime.invDeltaTime = IsPlayMode() ? 1.0f / kStepAfterPause : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0;
    m_DynamicTime.smoothingWeight = 0;
    m_FixedTime.curFrameTime = 0;
    m_FixedTime.lastFrameTime = 0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_ActiveTime = m_DynamicTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_ZeroTime = ReadRealTime();
    m_RealZeroTime = m_ZeroTime;
    // Capturing ends with a reset, while the time scale, the step limits and a stepped real clock
    // carry on.
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0;
    m_RealtimeStartOfFrame = 0;
    m_InFixedStep = false;
}

void TimeManager::UpdateFrameDelta(float delta)
{
    TimeHolder& time = m_DynamicTime;
    time.deltaTime = delta;
    time.invDeltaTime = delta > kMinimumFrameStep ? 1.0f / delta : 1.0f;
    // From weight 0 the first call gives 0.2, so newWeight is 1 and the old average is dropped;
    // the second gives 0.36 and about 0.56. The share of a new delta settles towards 0.2.
    time.smoothingWeight = time.smoothingWeight * 0.8f + 0.2f;
    const float newWeight = 0.2f / time.smoothingWeight;
    time.smoothDeltaTime = delta * newWeight + (1.0f - newWeight) * time.smoothDeltaTime;
    m_ActiveTime = m_DynamicTime;
    m_InFixedStep = false;
}

void TimeManager::SetTime(double time)
{
    m_DynamicTime.lastFrameTime = m_DynamicTime.curFrameTime;
    m_DynamicTime.curFrameTime = time;
    UpdateFrameDelta(static_cast<float>(time - m_DynamicTime.lastFrameTime));
    // Rebased so that the next Update measures only the real time from here on: at a reading of
    // 50, time 12 puts the origin at 38.
    m_ZeroTime = ReadRealTime() - m_DynamicTime.curFrameTime;
}

void TimeManager::SetSteppedRealTime(double seconds)
{
    // Read before m_RealTimeStep changes, because that field selects the clock ReadRealTime uses.
    const double now = ReadRealTime();
    m_RealTimeStep = seconds > 0.0 ? seconds : 0.0;
    // The readings go on from where they are, whichever clock gives them.
    const double shift = ReadRealTime() - now;
    m_ZeroTime += shift;
    m_RealZeroTime += shift;
}

void TimeManager::Update()
{
    // Stands before the early returns, so the stepped clock also moves in frames that leave game
    // time alone.
    if (m_RealTimeStep > 0.0)
        m_SteppedRealTime += m_RealTimeStep;
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    if (m_CaptureFramerate > 0)
    {
        // Real time and the maximum step play no part: rate 25 at scale 0.5 advances 0.02. The
        // first-frame flags stay set until capturing stops.
        SetTime(m_DynamicTime.curFrameTime + (1.0 / m_CaptureFramerate) * m_TimeScale);
        return;
    }
    // Leaves the pause flag set, so the following frame takes the branch below, whose SetTime
    // discards the real time spent meanwhile.
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(m_DynamicTime.curFrameTime + kStepAfterPause * m_TimeScale);
        // Cleared after SetTime has used it, so the next measured delta restarts the average and
        // the artificial step drops out.
        m_ActiveTime.smoothingWeight = 0;
        m_DynamicTime.smoothingWeight = 0;
        return;
    }

    const double now = ReadRealTime() - m_ZeroTime;
    m_RealtimeStartOfFrame = now;
    // Unscaled; the limits apply before the time scale. With 0.5 elapsed, a maximum of 1/3 and
    // scale 2, time advances by about 0.67.
    const double elapsed = now - m_DynamicTime.curFrameTime;
    if (elapsed > m_MaximumTimestep)
        SetTime(m_DynamicTime.curFrameTime + m_MaximumTimestep * m_TimeScale);
    else if (elapsed < kMinimumFrameStep)
        SetTime(m_DynamicTime.curFrameTime + kMinimumFrameStep * m_TimeScale);
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // The real time itself: the origin stays where it is.
        m_DynamicTime.lastFrameTime = m_DynamicTime.curFrameTime;
        m_DynamicTime.curFrameTime = now;
        UpdateFrameDelta(static_cast<float>(elapsed));
    }
    else
        SetTime(m_DynamicTime.curFrameTime + m_TimeScale * static_cast<float>(elapsed));
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.curFrameTime + m_FixedTime.deltaTime;
    // After a reset the first step runs at fixed time 0 without advancing. With step 0.02 and
    // frame time 0.05, steps run at 0, 0.02 and 0.04; 0.06 lies past the frame and ends the loop.
    if (next > m_DynamicTime.curFrameTime && !m_FirstFixedFrameAfterReset)
    {
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
    if (!m_FirstFixedFrameAfterReset)
        m_FixedTime.curFrameTime = next;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::DidLoadLevel()
{
    // Added to the active time: a load at 30 makes time 42 read as 12 since the load. The clocks
    // themselves are not rewound.
    m_LevelLoadOffset = -m_DynamicTime.curFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetPaused()
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetFixedDeltaTime(float fixedStep)
{
    if (std::isnan(fixedStep))
    {
        ErrorString("Time.fixedDeltaTime must be a number.");
        return;
    }
    fixedStep = std::clamp(fixedStep, kMinimumFixedStep, kMaximumFixedStep);
    m_FixedTime.deltaTime = fixedStep;
    m_FixedTime.smoothDeltaTime = fixedStep;
    m_FixedTime.invDeltaTime = 1.0f / fixedStep;
    m_MaximumTimestep = std::max(m_MaximumTimestep, fixedStep);
}

void TimeManager::SetMaximumDeltaTime(float maximumStep)
{
    if (std::isnan(maximumStep))
    {
        ErrorString("Time.maximumDeltaTime must be a number.");
        return;
    }
    m_MaximumTimestep = std::max(maximumStep, m_FixedTime.deltaTime);
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons, so it is refused too and the old scale stays.
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return ReadRealTime() - m_RealZeroTime;
}

double TimeManager::GetRealTime() const
{
    return GetTimeSinceStartup();
}

double TimeManager::ReadRealTime() const
{
    return m_RealTimeStep > 0.0 ? m_SteppedRealTime : GetRealTime();
}

TimeManager& GetTimeManager()
{
    // The cast is unchecked: the slot must already hold a TimeManager.
    return *static_cast<TimeManager*>(GetManagerByIndex(kTimeManagerSlot));
}
