#pragma once
// One clip as played by one animation component: play position, wrapped time, speed, weight and
// its fades, layer, blend mode, mixing transforms and the cursor into the clip's events.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

class Animation;
class Transform;

class AnimationState
{
public:
    enum Flags : UInt32
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kDestroyWhenStopped = 0x8,
        kOwnsCurveTable = 0x10,
        kAutoFadeOutStarted = 0x20,
        kFinished = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kEventCursorMask = 0x600,
    };
    // The event cursor: in step, resynchronise before firing, no event ahead, paused at an event.
    enum EventCursorMode : UInt32
    {
        kCursorInStep = 0,
        kCursorResync = 1,
        kCursorNoEventAhead = 2,
        kCursorPausedAtEvent = 3,
    };
    enum DirtyBits : UInt32
    {
        kDirtyBindings = 1,  // mixing transforms or the clip changed
        kDirtyLayer = 2,
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);
    // Advances the state; true when it stopped in this call.
    bool UpdateAnimationState(double globalTime, Animation& animation);

    void SetTime(float time);
    void SetSpeed(float speed);
    void SetWrapMode(int wrapMode);
    void SetEnabled(bool enabled);
    void Fade(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetAutoFadeOutLength(float length) { m_AutoFadeOutLength = length; }
    void Stop();
    static float WrapTime(float time, std::pair<float, float> range, int wrapMode);

    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldMixTransform(const Transform* transform) const;

    // One slot per binding of the owning component: the clip curve that drives it, or null.
    void AllocateCurveTable(size_t slotCount);
    void ReleaseCurveTable();
    void ShareCurveTable(const AnimationState& other);
    const void* GetCurve(size_t slot) const { return m_CurveTable != nullptr ? m_CurveTable[slot] : nullptr; }
    void SetCurve(size_t slot, const void* curve) { m_CurveTable[slot] = curve; }
    bool HasCurveTable() const { return m_CurveTable != nullptr; }

    // The final sample of a state that stopped: its stop time with a tiny weight, then back.
    void BeginStopSample();
    void EndStopSample();
    // The clip-changed hook: refreshes (or, for a destroyed clip, detaches) the clip's states.
    static void ClipUsersChanged(AnimationClip* clip, AnimationClip::StateList& states);

    // --- fields the component and the scripting layer read and write ---
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    bool IsFinished() const { return (m_Flags & kFinished) != 0; }
    bool HasParentName() const { return IsClone(); }
    bool ShouldDestroyWhenStopped() const { return (m_Flags & kDestroyWhenStopped) != 0; }
    // A queued clone that is removed from the queue: deleted at the next update.
    void MarkForDestruction() { m_Flags |= kDestroyWhenStopped | kFinished; }
    void SetDestroyWhenStopped() { m_Flags |= kDestroyWhenStopped; }
    UInt32 GetFlags() const { return m_Flags; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kDirtyLayer;
    }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    // The normalised-speed setter's direct write.
    void SetSpeedDirect(float speed) { m_Speed = m_EffectiveSpeed = speed; }
    int GetWrapMode() const { return m_WrapMode; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeStop() const { return m_RangeStop; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    UInt32 TakeDirtyMask()
    {
        const UInt32 mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    EventCursorMode GetEventCursorMode() const { return EventCursorMode((m_Flags & kEventCursorMask) >> 9); }
    int GetEventIndex() const { return m_EventIndex; }

    // The managed wrapper's handle (0 for none), kept by the scripting layer.
    uint32_t GetManagedHandle() const { return m_ManagedHandle; }
    void SetManagedHandle(uint32_t handle) { m_ManagedHandle = handle; }
    // Run when the state is deleted: clears the wrapper's pointer and frees the handle.
    using WrapperReleaseCallback = void (*)(AnimationState& state);
    static void SetWrapperReleaseCallback(WrapperReleaseCallback callback) { s_ReleaseWrapper = callback; }

private:
    void SetEventCursorMode(EventCursorMode mode) { m_Flags = (m_Flags & ~UInt32(kEventCursorMask)) | (UInt32(mode) << 9); }
    void UpdateStopLimit();
    // True when the fade completed and stopped the state.
    bool ApplyFade(float step, bool immediate);
    bool UpdateFading(float step);
    // Fires the events passed on the way to target; false when a handler changed the state's
    // course (the caller leaves the rest of this update's events alone).
    bool FireEvents(float target, bool forward, Animation& animation, float b, double c, bool reversedFlag);
    int CycleOf(double time) const;
    void LinkToClip();

    static WrapperReleaseCallback s_ReleaseWrapper;

    uint32_t m_ManagedHandle = 0;
    const void** m_CurveTable = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    SInt32 m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopLimit = 0.0f;
    float m_AutoFadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    UInt32 m_Flags = 0;
    SInt32 m_EventIndex = -1;
    UInt32 m_DirtyMask = 0;
    SInt32 m_WrapMode = 0;
    SInt32 m_BlendMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_StopSampleTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeStop = 0.0f;
    AnimationClip* m_Clip = nullptr;
    AnimationClip::StateNode m_ClipUserLink;
    std::string m_Name;
    std::string m_ParentName;
    std::map<SInt32, bool> m_MixingTransforms;  // transform instance ID -> recursive
};
