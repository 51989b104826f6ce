#pragma once
// The engine's one keyframed function of time: float, Vector3 and quaternion curves with cubic
// Hermite segments, two segment caches and a wrap mode before and after the keys.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The value types a curve can hold, seen as arrays of float components.
template <class T> struct CurveComponents;
template <> struct CurveComponents<float>
{
    static constexpr int kCount = 1;
    static float* Of(float& v) { return &v; }
    static const float* Of(const float& v) { return &v; }
};
template <> struct CurveComponents<Vector3f>
{
    static constexpr int kCount = 3;
    static float* Of(Vector3f& v) { return &v.x; }
    static const float* Of(const Vector3f& v) { return &v.x; }
};
template <> struct CurveComponents<Quaternionf>
{
    static constexpr int kCount = 4;
    static float* Of(Quaternionf& v) { return &v.x; }
    static const float* Of(const Quaternionf& v) { return &v.x; }
};

// A value with every component zero (Quaternionf's default is the identity).
template <class T>
inline T ZeroCurveValue()
{
    T value;
    float* components = CurveComponents<T>::Of(value);
    for (int i = 0; i < CurveComponents<T>::kCount; ++i)
        components[i] = 0.0f;
    return value;
}

// One key. A slope component of +infinity marks a stepped tangent.
template <class T>
struct KeyframeOf
{
    float time = 0.0f;
    T value = ZeroCurveValue<T>();
    T inSlope = ZeroCurveValue<T>();  // derivative arriving at the key
    T outSlope = ZeroCurveValue<T>(); // derivative leaving the key

    KeyframeOf() = default;
    KeyframeOf(float inTime, const T& inValue) : time(inTime), value(inValue) {}

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

template <class T>
struct SerializeTraits<KeyframeOf<T>>
{
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    static void Transfer(KeyframeOf<T>& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(float) * (1 + 3 * CurveComponents<T>::kCount);
};

// The value stored in m_PreInfinity and m_PostInfinity (and in files).
enum InternalWrapMode
{
    kInternalPingPong = 0,
    kInternalRepeat = 1,
    kInternalClamp = 2,
};

// The scripting API's wrap-mode values.
enum WrapMode
{
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,
};

// The cubic of one segment in local time x = t - time, answering time <= t < timeEnd.
template <class T>
struct SegmentCache
{
    SInt32 index = 0;                                  // left key of the segment; the next search's hint
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = 0.0f;                              // exclusive
    T coeff[4] = {ZeroCurveValue<T>(), ZeroCurveValue<T>(), ZeroCurveValue<T>(), ZeroCurveValue<T>()}; // cubic, quadratic, linear, constant

    bool Answers(float t) const { return time <= t && t < timeEnd; }
    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
    }
    T Evaluate(float t) const
    {
        const float x = t - time;
        T result;
        float* out = CurveComponents<T>::Of(result);
        const float* cubic = CurveComponents<T>::Of(coeff[0]);
        const float* quadratic = CurveComponents<T>::Of(coeff[1]);
        const float* linear = CurveComponents<T>::Of(coeff[2]);
        const float* constant = CurveComponents<T>::Of(coeff[3]);
        for (int c = 0; c < CurveComponents<T>::kCount; ++c)
            out[c] = constant[c] + x * (linear[c] + x * (quadratic[c] + x * cubic[c]));
        return result;
    }
};

template <class T>
class AnimationCurveOf
{
public:
    using Keyframe = KeyframeOf<T>;
    using Cache = SegmentCache<T>;
    using KeyArray = DynamicArray<Keyframe>;

    AnimationCurveOf() = default;
    explicit AnimationCurveOf(MemLabelId label) : m_Curve(label) {}

    static const char* GetTypeString() { return "AnimationCurve"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Free evaluation with both wrap modes (float curves), through the first cache.
    float Evaluate(float t) const requires std::is_same_v<T, float>;
    // Evaluation through WrapTime without touching the caches (float curves).
    float EvaluateUncached(float t) const requires std::is_same_v<T, float>;
    // Evaluation clamped on both sides, through the second cache. No keys give zero.
    T EvaluateClamp(float t) const;

    // The time mapped into the key range by the wrap modes.
    float WrapTime(float t) const;
    // Left and right key of the segment holding t, starting from the cache's index as a hint.
    // A time at or past the last key gives (count - 1, count - 1); before the first key, (0, 1).
    void FindSegment(const Cache& cache, float t, int& left, int& right) const;
    // Fills cache with the cubic between keys left and right, shifted in time by offset.
    void BuildSegmentCache(Cache& cache, int left, int right, float offset) const;
    void InvalidateCache() const
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }

    // Inserts in time order and returns the index; -1 (nothing inserted) when a key has that time.
    int AddKey(const Keyframe& key);
    // Inserts a flat key and smooths it and its neighbours (float curves).
    int AddKeySmoothed(float time, float value) requires std::is_same_v<T, float>;
    // Removes [first, end) and returns the new count.
    int RemoveKeys(int first, int end);
    void RemoveKey(int index) { RemoveKeys(index, index + 1); }
    // Replaces key index by key, keeping the old time when the new one lands within 0.00001 of
    // another key; the result of AddKey.
    int MoveKey(int index, const Keyframe& key);
    // The segment strictly inside the key range holding t, else -1.
    int FindIndex(float t) const;
    // As FindIndex without the end test, trying the hint's neighbours first.
    int FindIndexHinted(int hint, float t) const;
    // Both slopes of key index from its neighbours; bias weighs the left slope (+1) or right (-1).
    void SmoothTangents(int index, float bias);
    // (first time, last time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;
    // Stretches the time axis; a factor of zero or not finite is refused.
    void ScaleTime(float factor);

    // Take and give scripting WrapMode values.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const { return InternalToWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InternalToWrapMode(m_PostInfinity); }
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetPostInfinityInternal(int mode) { m_PostInfinity = mode; InvalidateCache(); }

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    // Replaces one key in place (the caller keeps the order).
    void SetKey(int index, const Keyframe& key) { m_Curve[index] = key; InvalidateCache(); }
    const KeyArray& GetKeys() const { return m_Curve; }
    // Copies the keys as given (the caller keeps the order; SortKeys otherwise).
    void Assign(const Keyframe* first, const Keyframe* last)
    {
        m_Curve.assign(first, last);
        InvalidateCache();
    }
    void SortKeys();
    void Swap(KeyArray& keys)
    {
        m_Curve.swap(keys);
        InvalidateCache();
    }
    bool IsValid() const { return m_Curve.size() >= 2; }

    // --- building curves from other curves ---
    // The index of the key nearest to t (the earlier one on a tie).
    int ClosestKeyIndex(float t) const;
    // destination = the keys of source in [start, end] (clamped to its keys, ends interpolated
    // unless within 0.001 of a key), shifted to begin at start. False, destination untouched,
    // when the source has fewer than two keys or the range is shorter than 0.001.
    static bool CopyRange(const AnimationCurveOf& source, AnimationCurveOf& destination, float start, float end);
    // A key at time with the first key's value and out slope, then both ends smoothed looped.
    void AddLoopFrame(float time);
    // As SmoothTangents, with the first and last keys neighbours of each other across the seam.
    void SmoothTangentsLooped(int index, float bias);
    // Flips keys whose rotation points away from the previous key's, then smooths every key.
    void MakeSignContinuous() requires std::is_same_v<T, Quaternionf>;
    // The same for the last key alone, smoothed looped.
    void MakeLastKeySignContinuous() requires std::is_same_v<T, Quaternionf>;
    KeyArray& GetKeysForEditing()
    {
        InvalidateCache();
        return m_Curve;
    }

    static int WrapModeToInternal(int wrapMode);
    static int InternalToWrapMode(int internal);

private:
    static constexpr int kComponents = CurveComponents<T>::kCount;
    static bool IsStepped(float slope) { return slope == std::numeric_limits<float>::infinity(); }
    // A cache holding one value from start (inclusive) to end (exclusive).
    static void SetConstantCache(Cache& cache, int index, float start, float end, const T& value);

    mutable Cache m_Cache;      // free evaluation
    mutable Cache m_ClampCache; // clamped evaluation
    KeyArray m_Curve;
    SInt32 m_PreInfinity = kInternalClamp;
    SInt32 m_PostInfinity = kInternalClamp;
};

using Keyframe = KeyframeOf<float>;
using AnimationCurve = AnimationCurveOf<float>;
using AnimationCurveVec3 = AnimationCurveOf<Vector3f>;
using AnimationCurveQuat = AnimationCurveOf<Quaternionf>;

// The key at time t on the segment from left to right, with the slope there; outside the segment
// the nearer key's value with flat slopes.
template <class T>
KeyframeOf<T> InterpolateKeyframe(const KeyframeOf<T>& left, const KeyframeOf<T>& right, float t);

// Component (0 x, 1 y, 2 z, 3 w) of target becomes curve, keys added where curve has keys; the x
// component also gives target its wrap modes.
template <class T>
void MergeComponentCurve(const AnimationCurve& curve, int component, AnimationCurveOf<T>& target);

extern template class AnimationCurveOf<float>;
extern template class AnimationCurveOf<Vector3f>;
extern template class AnimationCurveOf<Quaternionf>;

template <class T>
template <class TransferFunction>
void AnimationCurveOf<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    bool keysRead = false;
    if constexpr (requires { transfer.GetResourceImageData(0u, 0u); })
    {
        // A file that keeps its large arrays in a resource image stores the key count and the
        // keys' offset there in place of the keys.
        if (ResourceImage* image = transfer.GetResourceImage(kResourceImage))
        {
            UInt32 count = 0;
            UInt32 offset = 0;
            transfer.Transfer(count, "size");
            transfer.Transfer(offset, "offset");
            m_Curve.clear();
            transfer.SetPendingResourceImage(image);
            const UInt64 byteSize = static_cast<UInt64>(count) * sizeof(Keyframe);
            const UInt8* source = byteSize <= UINT32_MAX
                ? transfer.GetResourceImageData(offset, static_cast<UInt32>(byteSize)) : nullptr;
            transfer.SetPendingResourceImage(nullptr);
            if (source != nullptr && count != 0)
            {
                m_Curve.resize(count);
                if (m_Curve.size() == count)
                    std::memcpy(m_Curve.data(), source, static_cast<size_t>(byteSize));
            }
            keysRead = true;
        }
    }
    if (!keysRead)
        transfer.Transfer(m_Curve, "m_Curve");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    if constexpr (TransferFunction::IsReading())
        InvalidateCache();
}
