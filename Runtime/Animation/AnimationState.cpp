/*
 * Plays one clip: it advances time, wraps it into the clip's range, fires the events passed on the
 * way and fades the weight. UpdateAnimationState drives this, running FireEvents over the distance
 * covered and then UpdateFading, which may stop the state. m_Time runs on unwrapped, while
 * m_WrappedTime is the matching position in the clip. An event cursor remembers the next event;
 * changes of time or direction mark it for resync, which is also how FireEvents notices that a
 * handler interfered. States are linked into their clip's list, so that ClipUsersChanged can
 * refresh or detach them.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

AnimationState::WrapperReleaseCallback AnimationState::s_ReleaseWrapper = nullptr;

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Zero is a sign of its own, so in SetSpeed a change from moving to standing still counts as a
// change of direction.
int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }
}

AnimationState::AnimationState() : m_ClipUserLink(this) {}

// The state must leave the clip's list here, or ClipUsersChanged would later walk into freed
// memory. The wrapper callback runs only if a managed handle exists and a callback is installed.
AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    ReleaseCurveTable();
    m_ClipUserLink.RemoveFromList();
    if (m_ManagedHandle != 0 && s_ReleaseWrapper != nullptr)
        s_ReleaseWrapper(*this);
}

void AnimationState::LinkToClip()
{
    // Unlinking first keeps the state in at most one clip's list; with a null clip it ends up in
    // none.
    m_ClipUserLink.RemoveFromList();
    if (m_Clip != nullptr)
        m_Clip->GetStateList().push_back(m_ClipUserLink);
}

// Resets playback to time zero, disabled and with no weight. With a null clip, the range and the
// name keep their earlier values.
void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    m_Clip = clip;
    m_Flags &= ~UInt32(kHasEvents | kIsClone);
    if (isClone)
        m_Flags |= kIsClone;
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeStop = range.second;
        LinkToClip();
        m_Name = name;
        if (!clip->GetEvents().empty())
            m_Flags |= kHasEvents;
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_AutoFadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = m_EffectiveSpeed = 1.0f;
    // kOwnsCurveTable is deliberately absent from both masks: clearing it here would leak a table
    // the state still owns.
    m_Flags &= ~UInt32(kFading | kEnabled | kStopWhenFaded | kDestroyWhenStopped | kAutoFadeOutStarted | kFinished | kEventCursorMask);
    SetEventCursorMode(kCursorResync);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, {m_RangeStart, m_RangeStop}, m_WrapMode);
    SetEventCursorMode(kCursorResync);
    m_DirtyMask = kDirtyBindings | kDirtyLayer;
}

float AnimationState::WrapTime(float t, std::pair<float, float> range, int wrapMode)
{
    const float s = range.first;
    const float e = range.second;
    const float length = e - s;
    if (s <= t && t < e)
        return t;
    if (wrapMode == kWrapModeOnce || wrapMode == kWrapModeClampForever)
        return t >= e ? e : s;
    // A range of no length has nothing to repeat.
    if (length <= 0.0f)
        return (wrapMode == kWrapModeLoop || wrapMode == kWrapModePingPong) ? s : t;
    if (wrapMode == kWrapModeLoop)
        return s + (t - s) - length * std::floor((t - s) / length);
    if (wrapMode == kWrapModePingPong)
        return s + length - std::fabs((t - s) - 2.0f * length * std::floor((t - s) / (2.0f * length)) - length);
    // Other modes let the time run on outside the range.
    return t;
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time, {m_RangeStart, m_RangeStop}, m_WrapMode);
    // The old cursor belongs to the old position; the next FireEvents searches again from the new
    // wrapped time.
    SetEventCursorMode(kCursorResync);
}

// Numbers the pass through the range that holds an unwrapped time. In ping-pong, odd passes run
// through the clip backward.
int AnimationState::CycleOf(double time) const
{
    const double length = double(m_RangeStop) - double(m_RangeStart);
    if (length <= 0.0)
        return 0;
    double cycles = (time - m_RangeStart) / length;
    if (cycles < 0.0)
        cycles -= 0.99999994;
    return int(cycles);
}

// The stop limit is the end of the range the state is heading for, or infinity in modes that never
// run out. It depends on both wrap mode and speed, so both setters call this. Speed zero counts as
// forward.
void AnimationState::UpdateStopLimit()
{
    if (m_WrapMode <= kWrapModeOnce)
        m_StopLimit = m_EffectiveSpeed >= 0.0f ? m_RangeStop : m_RangeStart;
    else
        m_StopLimit = m_EffectiveSpeed >= 0.0f ? kInfinity : -kInfinity;
}

void AnimationState::SetSpeed(float speed)
{
    // The state was halted by its own event handler and the cursor still rests on that event.
    // Moving on must step past it, or it would fire a second time.
    if (GetEventCursorMode() == kCursorPausedAtEvent && speed != 0.0f)
    {
        int direction = speed > 0.0f ? 1 : -1;
        // In an odd ping-pong pass the clip position moves against the speed, so with speed 1 the
        // next event is the one at the lower index.
        if (m_WrapMode == kWrapModePingPong && (CycleOf(m_Time) & 1) != 0)
            direction = -direction;
        SetEventCursorMode(kCursorInStep);
        m_EventIndex += direction;
    }
    else if (Sign(m_Speed) != Sign(speed))
        SetEventCursorMode(kCursorResync);
    // Assigned only after the sign test above, which needs the old speed.
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopLimit();
}

void AnimationState::SetWrapMode(int wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapTime(float(m_Time), {m_RangeStart, m_RangeStop}, m_WrapMode);
    UpdateStopLimit();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarts the clock only on the change from disabled to enabled. Otherwise the next update
    // would count the whole disabled time as one step, while enabling a running state must not
    // drop time still to be played.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetTimeManager().GetCurTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~UInt32(kEnabled);
}

void AnimationState::Fade(float target, float length, bool stopWhenFaded)
{
    // Weight change per second, with its sign: from 0.2 to 1 in 0.4 seconds gives 2. Very short
    // lengths get a huge speed instead of a division by almost zero.
    const float newSpeed = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // Repeated calls with the same target and length see an ever smaller distance left and would
    // slow the fade down each time, so a faster fade already under way to that target keeps its
    // speed.
    const bool keepFaster = (m_Flags & kFading) != 0 && std::fabs(m_FadeTarget - target) < 0.0001f &&
                            std::fabs(m_FadeSpeed) > std::fabs(newSpeed);
    if (!keepFaster)
        m_FadeSpeed = newSpeed;
    // With the weight already at the target the speed would be zero and ApplyFade could never pass
    // the target. A large speed lets the fade complete, and with it the requested stop.
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    m_Flags &= ~UInt32(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    m_Flags |= kFading;
}

// Ends a running fade where it is and lets the automatic fade out start anew.
void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~UInt32(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

void AnimationState::Stop()
{
    // Only a state that was enabled is marked finished, so stopping it again does not set the mark
    // anew.
    if ((m_Flags & kEnabled) != 0 && (m_Flags & kDestroyWhenStopped) != 0)
        m_Flags |= kFinished;
    m_Flags &= ~UInt32(kEnabled);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, {m_RangeStart, m_RangeStop}, m_WrapMode);
    m_Flags &= ~UInt32(kFading | kStopWhenFaded);
    SetEventCursorMode(kCursorResync);
}

// Moves the weight by one step and returns true only when the fade completed and stopped the
// state. Completion needs the weight to pass the target, so landing exactly on it finishes one
// step later, unless immediate is set.
bool AnimationState::ApplyFade(float step, bool immediate)
{
    m_Weight += m_FadeSpeed * step;
    const bool complete = immediate || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) ||
                          (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!complete)
        return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~UInt32(kFading | kAutoFadeOutStarted);
    if ((m_Flags & kStopWhenFaded) != 0)
    {
        // Saved before Stop rewinds the wrapped time, so that BeginStopSample can still pose the
        // clip where it ended.
        m_StopSampleTime = m_WrappedTime;
        Stop();
        return true;
    }
    return false;
}

bool AnimationState::UpdateFading(float step)
{
    bool result = false;
    if ((m_Flags & kAutoFadeOutStarted) == 0 && m_WrapMode <= kWrapModeOnce && m_WrapMode >= 0)
    {
        // How far the time is into the closing stretch of the clip. With a stop limit of 2 and a
        // fade length of 0.5, time 1.6 gives 0.1, which the new fade is advanced by at once. With
        // a fade length of zero this turns positive only past the limit, and the state stops
        // immediately.
        const float overshoot = m_Speed >= 0.0f ? float(m_Time - (double(m_StopLimit) - m_AutoFadeOutLength))
                                                 : float((double(m_StopLimit) + m_AutoFadeOutLength) - m_Time);
        if (overshoot > 0.0f)
        {
            Fade(0.0f, m_AutoFadeOutLength, true);
            // Must follow Fade, which clears this flag; set earlier, it would be lost and the fade
            // would be started again on the next update.
            m_Flags |= kAutoFadeOutStarted;
            result = ApplyFade(overshoot, m_AutoFadeOutLength == 0.0f);
        }
    }
    // A stop just above has cleared kFading, so this is skipped then and the true result survives.
    if ((m_Flags & kFading) != 0)
        result = ApplyFade(step, false);
    return result;
}

// Fires the events from the cursor up to and including target, in clip time. True means the
// stretch was completed and the caller may go on beyond a wrap; false means a handler changed time
// or direction and the rest of the step must be dropped. c is the unwrapped time that belongs to
// clip time b, and reversedFlag says that the two run in opposite directions.
bool AnimationState::FireEvents(float target, bool forward, Animation& animation, float b, double c, bool reversedFlag)
{
    if (m_Clip == nullptr)
        return true;
    AnimationClip::Events& events = m_Clip->GetEvents();
    const int count = int(events.size());
    // m_WrappedTime still holds the position before this step, as UpdateAnimationState stores the
    // new one last. The comparisons include equality, so an event exactly at the starting position
    // fires.
    if (GetEventCursorMode() == kCursorResync)
    {
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if (events[i].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if (events[i].time <= m_WrappedTime)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventCursorMode(kCursorInStep);
        }
        else
        {
            // Nothing ahead: the cursor moves past the end so that no passed event fires again.
            m_EventIndex = forward ? count : -1;
            SetEventCursorMode(kCursorNoEventAhead);
        }
    }
    // Kept to tell afterwards whether a handler changed the direction, the time or both.
    const float startSpeed = m_EffectiveSpeed;
    const float startWrappedTime = m_WrappedTime;
    // Clip and event count are read again on each pass because a handler may replace or clear
    // either. A cursor outside the list ends the loop at once.
    for (int i = m_EventIndex; m_Clip != nullptr && i >= 0 && i < int(m_Clip->GetEvents().size());)
    {
        const float h = m_Clip->GetEvents()[i].time;
        // The cursor stays on this event, so the next update continues with it.
        if ((forward && h > target) || (!forward && h < target))
            return true;
        // A copy: the handler may change the clip's event list.
        AnimationEvent event = m_Clip->GetEvents()[i];
        FireAnimationEvent(event, *this, animation);
        // No resync request means the handler left time and direction alone.
        if (GetEventCursorMode() != kCursorResync)
        {
            i += forward ? 1 : -1;
            m_EventIndex = i;
            continue;
        }
        // With the direction unchanged, the request came from setting the time or stopping. The
        // cursor stays in resync and the next update searches from the new position.
        if (Sign(m_EffectiveSpeed) == Sign(startSpeed) || m_WrappedTime != startWrappedTime)
            return false;
        // The handler reversed the direction without setting the time.
        m_Time = reversedFlag ? c - (h - b) : c + (h - b);
        // Playback is put back exactly onto the event, dropping the part of the step beyond it.
        m_WrappedTime = h;
        if (m_EffectiveSpeed == 0.0f)
        {
            SetEventCursorMode(kCursorPausedAtEvent);
            // The cursor stays on the fired event; SetSpeed moves it on when playback resumes.
            m_EventIndex = i;
        }
        else
        {
            SetEventCursorMode(kCursorInStep);
            // The next event in the new direction, so the one just handled does not fire again.
            m_EventIndex = forward ? i - 1 : i + 1;
        }
        return false;
    }
    return true;
}

// Advances the state to globalTime and returns true if a fade stopped it in this update. Fading
// uses the unscaled time step, so it goes on at speed zero, when no events are fired.
bool AnimationState::UpdateAnimationState(double globalTime, Animation& animation)
{
    const float dt = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = dt * m_EffectiveSpeed;
    if (delta != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += delta;
        // Compared at the end to find out whether an event handler moved the position.
        const float w0 = m_WrappedTime;
        float w = w0 + delta;
        const float s = m_RangeStart;
        const float e = m_RangeStop;
        const float length = e - s;
        const bool forward = m_EffectiveSpeed >= 0.0f;
        const bool events = (m_Flags & kHasEvents) != 0;
        switch (m_WrapMode)
        {
            case kWrapModeDefault:
                if (events)
                    FireEvents(w, forward, animation, s, s, false);
                break;
            case kWrapModeOnce:
            case kWrapModeClampForever:
                // The pose is clamped to the range, but events are tested against the unclamped
                // time.
                w = m_Time < s ? s : (m_Time > e ? e : float(m_Time));
                if (events)
                    FireEvents(float(m_Time), forward, animation, s, s, false);
                break;
            case kWrapModeLoop:
            {
                const bool past = w >= e;
                const bool before = w < s;
                if ((past || before) && length > 0.0f)
                    w = float(s + (m_Time - s) - length * std::floor((m_Time - s) / length));
                else if (past || before)
                    w = s;
                if (!events)
                    break;
                if (past)
                {
                    // Unwrapped time at the start of the cycle being left. For the range 0 to 2
                    // and time 4.3, w is 0.3 and this is 2, so an event at 1.8 belongs to time
                    // 3.8; the second stretch then counts from 4.
                    const double c0 = m_Time - (w - s) - length;
                    if (FireEvents(e, forward, animation, s, c0, false))
                    {
                        // The new cycle is entered at its start, so the cursor restarts at the
                        // first event.
                        m_EventIndex = 0;
                        SetEventCursorMode(kCursorInStep);
                        FireEvents(w, forward, animation, s, c0 + length, false);
                    }
                }
                else if (before)
                {
                    // Playing backward, this is the unwrapped time at which the range start was
                    // crossed.
                    const double c0 = m_Time + (e - w);
                    if (FireEvents(s, forward, animation, s, c0, false))
                    {
                        // A handler in the first stretch may have removed the clip, hence the null
                        // test.
                        m_EventIndex = m_Clip != nullptr ? int(m_Clip->GetEvents().size()) - 1 : -1;
                        SetEventCursorMode(kCursorInStep);
                        FireEvents(w, forward, animation, s, c0 - length, false);
                    }
                }
                else
                    FireEvents(w, forward, animation, s, m_Time - (w - s), false);
                break;
            }
            case kWrapModePingPong:
            {
                const float x = float(m_Time) - s;
                w = length > 0.0f ? s + length - std::fabs(x - 2.0f * length * std::floor(x / (2.0f * length)) - length) : s;
                if (!events)
                    break;
                const int oldCycle = CycleOf(previousTime);
                const int newCycle = CycleOf(m_Time);
                // Direction in clip time after the step: it opposes the speed in odd passes.
                const bool direction = forward != ((newCycle & 1) != 0);
                if (oldCycle == newCycle)
                    FireEvents(w, direction, animation, s, m_Time - (w - s), false);
                else if (direction)
                {
                    // Bounced off the range start.
                    const double c0 = m_EffectiveSpeed < 0.0f ? m_Time + (w - s) : m_Time - (w - s);
                    if (FireEvents(s, false, animation, s, c0, forward))
                    {
                        const AnimationClip::Events& clipEvents = m_Clip->GetEvents();
                        // An event exactly at the start was fired by the stretch leading to it, so
                        // the way back begins with the next one.
                        m_EventIndex = !clipEvents.empty() && clipEvents.front().time == s ? 1 : 0;
                        SetEventCursorMode(kCursorInStep);
                        FireEvents(w, true, animation, e, c0, !forward);
                    }
                }
                else
                {
                    // Bounced off the range stop.
                    const double c0 = m_EffectiveSpeed < 0.0f ? m_Time + (e - w) : m_Time - (e - w);
                    if (FireEvents(e, true, animation, e, c0, !forward))
                    {
                        const AnimationClip::Events& clipEvents = m_Clip->GetEvents();
                        const int eventCount = int(clipEvents.size());
                        // The mirror case: an event exactly at the stop has fired already. An
                        // empty list gives -1, which ends FireEvents at once.
                        m_EventIndex = eventCount > 0 && clipEvents.back().time == e ? eventCount - 2 : eventCount - 1;
                        SetEventCursorMode(kCursorInStep);
                        FireEvents(w, false, animation, s, c0, forward);
                    }
                }
                break;
            }
            default:
                ErrorString("Unknown wrapMode");
                break;
        }
        // Stored only if no handler changed the position; otherwise the handler's time stands.
        if (m_WrappedTime == w0)
            m_WrappedTime = w;
    }
    return UpdateFading(dt);
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // Kept by instance ID instead of pointer, so a transform destroyed later leaves no dangling
    // reference.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_DirtyMask |= kDirtyBindings;
}

void AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
        ErrorString(std::string("RemoveMixingTransform couldn't find transform '") + transform.GetName() +
                    "' in a list of mixing transforms. You can only remove transforms that have been added through AddMixingTransform");
    m_DirtyMask |= kDirtyBindings;
}

// An empty list means no restriction. A plain entry matches just its own transform, a recursive
// one also the transforms below it; a recursive entry whose transform no longer exists matches
// nothing.
bool AnimationState::ShouldMixTransform(const Transform* transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    const int id = transform != nullptr ? transform->GetInstanceID() : 0;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (recursive)
        {
            const Transform* mixing = dynamic_cast<Transform*>(InstanceIDToObject(instanceID));
            if (mixing != nullptr && transform != nullptr && transform->IsChildOf(*mixing))
                return true;
        }
        else if (id == instanceID)
            return true;
    }
    return false;
}

// Slots start out null, and a count of zero still allocates one so the pointer is never null. The
// pointer is overwritten, so a table already owned has to be released before this call.
void AnimationState::AllocateCurveTable(size_t slotCount)
{
    m_CurveTable = new const void*[slotCount == 0 ? 1 : slotCount]();
    m_Flags |= kOwnsCurveTable;
}

void AnimationState::ReleaseCurveTable()
{
    // Only the owner deletes; a shared table is merely forgotten.
    if ((m_Flags & kOwnsCurveTable) != 0)
        delete[] m_CurveTable;
    m_CurveTable = nullptr;
    m_Flags &= ~UInt32(kOwnsCurveTable);
}

// Borrows the table without taking ownership, so the other state must keep it alive for as long as
// this one uses it.
void AnimationState::ShareCurveTable(const AnimationState& other)
{
    ReleaseCurveTable();
    m_CurveTable = other.m_CurveTable;
}

// Makes a state that has just faded out and stopped briefly playable again at the position it
// stopped at, with a tiny weight in place of its own. kEnabled is set directly because SetEnabled
// would also restart the clock. Pair each call with exactly one EndStopSample.
void AnimationState::BeginStopSample()
{
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    m_Flags |= kEnabled;
}

void AnimationState::EndStopSample()
{
    // The same swap undoes the first one, so an unpaired call would leave the two times exchanged.
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~UInt32(kEnabled);
}

// Brings the states in the list up to date after their clip changed; a null clip detaches them
// from it. Either way their bindings are marked for rebuilding.
void AnimationState::ClipUsersChanged(AnimationClip* clip, AnimationClip::StateList& states)
{
    for (AnimationClip::StateNode* node = states.first(); !states.IsHead(*node); node = node->GetNext())
    {
        AnimationState& state = *node->GetData();
        if (clip != nullptr)
        {
            const std::pair<float, float> range = clip->GetRange();
            state.m_RangeStart = range.first;
            state.m_RangeStop = range.second;
            if (!clip->GetEvents().empty())
                state.m_Flags |= kHasEvents;
            else
                state.m_Flags &= ~UInt32(kHasEvents);
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_Flags &= ~UInt32(kHasEvents);
        }
        state.m_DirtyMask |= kDirtyBindings;
    }
    if (clip == nullptr)
        states.clear();
}
