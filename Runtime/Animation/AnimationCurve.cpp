/*
 * Evaluates keyframed curves by cubic Hermite interpolation and edits their keys. A cached query
 * first asks whether the held segment covers the time; on a miss it finds the segment by hint or
 * binary search, builds its cubic and evaluates that. Free and clamped evaluation keep separate
 * caches, so neither displaces the other's segment. The searches rely on keys in ascending time,
 * and a change to keys or wrap modes has to drop the caches before the next evaluation. The last
 * part derives curves from other curves, by cutting out a range, closing a loop, aligning
 * quaternion signs or merging float curves into components.
 */
#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/Utilities/Log.h"

namespace
{
// Serves both as the open end of a constant cache and as the mark of a stepped slope.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Keys closer than this count as one time when moving and smoothing.
constexpr float kTimeEpsilon = 0.00001f;
// Segments shorter than this are built as if this long, so the cubic never divides by zero.
constexpr float kMinimumSegmentLength = 0.0001f;

// std::lower_bound calls its comparison as (key, time) and std::upper_bound as (time, key), hence
// the two functions.
template <class T>
bool KeyTimeLess(const KeyframeOf<T>& key, float t) { return key.time < t; }
template <class T>
bool TimeLessKey(float t, const KeyframeOf<T>& key) { return t < key.time; }
}

// The two numberings overlap (2 is loop in one and clamp in the other), so a mode must pass
// through here before it is stored. Default, once and unknown values all become clamp.
template <class T>
int AnimationCurveOf<T>::WrapModeToInternal(int wrapMode)
{
    if (wrapMode == kWrapModeLoop)
        return kInternalRepeat;
    if (wrapMode == kWrapModePingPong)
        return kInternalPingPong;
    return kInternalClamp;
}

// The way back loses detail: a mode set as kWrapModeOnce is stored as clamp and reads back as
// kWrapModeClampForever.
template <class T>
int AnimationCurveOf<T>::InternalToWrapMode(int internal)
{
    if (internal == kInternalRepeat)
        return kWrapModeLoop;
    if (internal == kInternalPingPong)
        return kWrapModePingPong;
    return kWrapModeClampForever;
}

template <class T>
void AnimationCurveOf<T>::SetPreInfinity(int wrapMode)
{
    m_PreInfinity = WrapModeToInternal(wrapMode);
    // m_Cache may hold a constant or a shifted segment built under the old mode. Answers tests
    // only the time, so it would keep giving the old result.
    InvalidateCache();
}

template <class T>
void AnimationCurveOf<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = WrapModeToInternal(wrapMode);
    InvalidateCache();
}

template <class T>
void AnimationCurveOf<T>::SetConstantCache(Cache& cache, int index, float start, float end, const T& value)
{
    cache.index = index;
    cache.time = start;
    cache.timeEnd = end;
    // With the three upper coefficients zero, the polynomial gives the constant term wherever t
    // lies in the window.
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = ZeroCurveValue<T>();
    cache.coeff[3] = value;
}

// Looks at up to three segments on either side of the hint before it falls back to a binary
// search, which makes steady playback cheap. Callers here handle curves of fewer than two keys
// beforehand.
template <class T>
void AnimationCurveOf<T>::FindSegment(const Cache& cache, float t, int& left, int& right) const
{
    const int count = GetKeyCount();
    const int hint = cache.index;
    const Keyframe* keys = m_Curve.data();
    if (hint >= 0 && hint < count)
    {
        if (keys[hint].time < t)
        {
            for (int j = 0; j < 3; ++j)
            {
                // The first key later than t closes the segment. With keys at 0, 1, 2, 3, hint 0
                // and t = 1.5, key 1 is not later but key 2 is, so the result is (1, 2).
                const int next = hint + j + 1;
                if (next < count && keys[next].time > t)
                {
                    left = hint + j;
                    right = std::min(next, count - 1);
                    return;
                }
            }
        }
        else
        {
            // Starts at the hint itself, because this branch also covers a t exactly on the hinted
            // key.
            for (int i = hint; i >= hint - 2 && i >= 0; --i)
            {
                if (keys[i].time <= t)
                {
                    left = i;
                    right = std::min(i + 1, count - 1);
                    return;
                }
            }
        }
    }
    // upper_bound gives the first key strictly later than t, so a time exactly on a key belongs to
    // the segment that starts there. At the last of four keys upper is 4 and the result is (3, 3).
    const int upper = static_cast<int>(std::upper_bound(keys, keys + count, t, TimeLessKey<T>) - keys);
    // A wrapped time can round to just before the first key: that is still the first segment.
    left = std::max(upper - 1, 0);
    right = std::min(std::max(upper, 1), count - 1);
}

// Turns two keys into polynomial coefficients in x = t - cache.time. The offset moves only the
// window the cache answers for, so a segment repeated in a later period keeps its shape.
template <class T>
void AnimationCurveOf<T>::BuildSegmentCache(Cache& cache, int left, int right, float offset) const
{
    const Keyframe& l = m_Curve[left];
    const Keyframe& r = m_Curve[right];
    cache.index = left;
    cache.time = l.time + offset;
    cache.timeEnd = r.time + offset;

    // Also covers left == right at the last key: the window is then empty, but evaluating at x = 0
    // still gives the key's value.
    const float dx = std::max(kMinimumSegmentLength, r.time - l.time);
    const float inverseDx2 = 1.0f / (dx * dx);
    const float* lValue = CurveComponents<T>::Of(l.value);
    const float* rValue = CurveComponents<T>::Of(r.value);
    const float* lOut = CurveComponents<T>::Of(l.outSlope);
    const float* rIn = CurveComponents<T>::Of(r.inSlope);
    float* cubic = CurveComponents<T>::Of(cache.coeff[0]);
    float* quadratic = CurveComponents<T>::Of(cache.coeff[1]);
    float* linear = CurveComponents<T>::Of(cache.coeff[2]);
    float* constant = CurveComponents<T>::Of(cache.coeff[3]);

    constexpr bool kStepsAsWhole = std::is_same_v<T, Quaternionf>;
    bool anyStepped = false;
    for (int c = 0; c < kComponents; ++c)
    {
        const float dy = rValue[c] - lValue[c];
        const float m1 = lOut[c] * dx;
        const float m2 = rIn[c] * dx;
        // Solved so that the cubic meets both values and both slopes. For values 0 to 1 over dx =
        // 2 with flat slopes, cubic is -0.25 and quadratic 0.75, giving 0.5 at x = 1 and 1 at x =
        // 2.
        cubic[c] = ((m1 + m2 - dy - dy) * inverseDx2) / dx;
        quadratic[c] = (dy + dy + dy - m1 - m1 - m2) * inverseDx2;
        linear[c] = lOut[c];
        constant[c] = lValue[c];
        // An infinite slope has made the coefficients above infinite or NaN. Zeroing them leaves
        // the constant, so the left value holds until the right key.
        const bool stepped = IsStepped(lOut[c]) || IsStepped(rIn[c]);
        anyStepped = anyStepped || stepped;
        // A rotation steps as a whole (below); the other types component by component.
        if (stepped && !kStepsAsWhole)
            cubic[c] = quadratic[c] = linear[c] = 0.0f;
    }
    if (anyStepped && kStepsAsWhole)
    {
        // One stepped component is enough to hold all four; blending the rest would mix parts of
        // two rotations.
        for (int c = 0; c < kComponents; ++c)
        {
            cubic[c] = quadratic[c] = linear[c] = 0.0f;
            constant[c] = lValue[c];
        }
    }
}

// Writes the mutable m_Cache although it is const, so simultaneous calls on one curve need outside
// synchronisation.
template <class T>
float AnimationCurveOf<T>::Evaluate(float t) const requires std::is_same_v<T, float>
{
    // Compilers that instantiate constrained members anyway compile an empty body for other types.
    if constexpr (!std::is_same_v<T, float>)
        return 0.0f;
    else
    {
        if (m_Cache.Answers(t))
            return m_Cache.Evaluate(t);
        // Curves with no key or one key return before any cache is filled, and the wrap modes play
        // no part for them.
        const int count = GetKeyCount();
        if (count == 0)
            return 0.0f;
        if (count == 1)
            return m_Curve[0].value;

        const float first = m_Curve[0].time;
        const float last = m_Curve[count - 1].time;
        int mode;
        // The last key's time already counts as outside. Under repeat it therefore starts the next
        // period and gives the first key's value.
        if (t >= last)
            mode = m_PostInfinity;
        else if (t < first)
            mode = m_PreInfinity;
        else
        {
            int left, right;
            FindSegment(m_Cache, t, left, right);
            BuildSegmentCache(m_Cache, left, right, 0.0f);
            return m_Cache.Evaluate(t);
        }

        const float length = last - first;
        if (mode == kInternalRepeat && length > 0.0f)
        {
            const float x = t - first;
            // floor rounds down for negative x too, so times before the first key wrap correctly.
            // With keys spanning 1 to 3 and t = 6, x is 5, two whole periods are removed and
            // wrapped is 2.
            const float wrapped = first + x - length * std::floor(x / length);
            int left, right;
            FindSegment(m_Cache, wrapped, left, right);
            // The offset t - wrapped places the window around the real t (4 in the example above),
            // so later times in the same repetition are answered without wrapping again.
            BuildSegmentCache(m_Cache, left, right, t - wrapped);
            return m_Cache.Evaluate(t);
        }
        if (mode == kInternalClamp)
        {
            // The window before the first key starts at a finite time because Evaluate subtracts
            // it: a start of -infinity would give 0 times infinity, which is NaN. A time earlier
            // than t - 1000 just builds a new window.
            if (t >= last)
                SetConstantCache(m_Cache, count - 1, last, kInfinity, m_Curve[count - 1].value);
            else
                SetConstantCache(m_Cache, 0, t - 1000.0f, first, m_Curve[0].value);
            return m_Cache.Evaluate(t);
        }
        // Reached by ping-pong, whose backward passes are mirrored; a cached segment can be
        // shifted in time but not reversed. A repeat over a range of no length ends here too.
        return EvaluateUncached(t);
    }
}

// Times from the first to the last key, both included, come back unchanged, as does any time when
// there are no keys.
template <class T>
float AnimationCurveOf<T>::WrapTime(float t) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    int mode;
    float bound;
    if (t < first)
    {
        mode = m_PreInfinity;
        bound = first;
    }
    else if (t > last)
    {
        mode = m_PostInfinity;
        bound = last;
    }
    else
        return t;

    const float length = last - first;
    // A range of no length has nothing to repeat: it holds its one time.
    if (mode == kInternalClamp || length <= 0.0f)
        return bound;
    // From here on the time is measured from the first key, so ranges that do not begin at zero
    // wrap the same way.
    const float x = t - first;
    // One full cycle is forward plus back, 2 * length. With first 0, length 2 and t = 3: 3 - 0 - 2
    // = 1, then 2 - |1| = 1, a point on the way back. At t = 5 the result is 1 again, going
    // forward.
    if (mode == kInternalPingPong)
        return first + length - std::fabs(x - 2.0f * length * std::floor(x / (2.0f * length)) - length);
    return first + x - length * std::floor(x / length);
}

// Evaluates the Hermite form directly and stores nothing; it reads m_Cache only for the search
// hint.
template <class T>
float AnimationCurveOf<T>::EvaluateUncached(float t) const requires std::is_same_v<T, float>
{
    if constexpr (!std::is_same_v<T, float>)
        return 0.0f;
    else
    {
        const int count = GetKeyCount();
        if (count == 0)
            return 0.0f;
        if (count == 1)
            return m_Curve[0].value;

        const float w = WrapTime(t);
        int left, right;
        FindSegment(m_Cache, w, left, right);
        const Keyframe& l = m_Curve[left];
        const Keyframe& r = m_Curve[right];
        // Must come before the slopes are multiplied: an infinite slope times a zero weight at u =
        // 0 would be NaN.
        if (IsStepped(l.outSlope) || IsStepped(r.inSlope))
            return l.value;
        const float dx = r.time - l.time;
        float u = 0.0f, s0 = 0.0f, s1 = 0.0f;
        // A zero dx arises at the last key, where left and right are the same. With u, s0 and s1
        // left at zero the formula reduces to l.value.
        if (dx != 0.0f)
        {
            u = (w - l.time) / dx;
            s0 = l.outSlope * dx;
            s1 = r.inSlope * dx;
        }
        const float u2 = u * u;
        const float u3 = u2 * u;
        // The four weights belong to left value, left slope, right slope and right value. For
        // values 0 to 1 with flat slopes, u = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
        return l.value * (2.0f * u3 - 3.0f * u2 + 1.0f) + s0 * (u3 - 2.0f * u2 + u) + s1 * (u3 - u2) +
               r.value * (3.0f * u2 - 2.0f * u3);
    }
}

// Ignores the stored wrap modes and holds the end values instead. Like Evaluate, it fills a
// mutable cache from a const method.
template <class T>
T AnimationCurveOf<T>::EvaluateClamp(float t) const
{
    if (m_ClampCache.Answers(t))
        return m_ClampCache.Evaluate(t);
    const int count = GetKeyCount();
    if (count == 0)
        return ZeroCurveValue<T>();
    if (count == 1)
        return m_Curve[0].value;

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    // A t equal to last goes to the segment branch, which yields the last value but an empty
    // window, so a repeated query at that time builds it again.
    if (t > last)
        SetConstantCache(m_ClampCache, count - 1, last, kInfinity, m_Curve[count - 1].value);
    else if (t < first)
        SetConstantCache(m_ClampCache, 0, t - 1000.0f, first, m_Curve[0].value);
    else
    {
        int left, right;
        FindSegment(m_ClampCache, t, left, right);
        BuildSegmentCache(m_ClampCache, left, right, 0.0f);
    }
    return m_ClampCache.Evaluate(t);
}

// Finds the place by binary search, so the existing keys must already be in order. Only an exactly
// equal time is refused; a key a hair away goes in beside it.
template <class T>
int AnimationCurveOf<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    Keyframe* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time, KeyTimeLess<T>);
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    const int index = static_cast<int>(position - m_Curve.begin());
    // The insertion reports no failure of its own, so an unchanged size is the sign that it did
    // not happen.
    const size_t before = m_Curve.size();
    m_Curve.insert(position, key);
    if (m_Curve.size() == before)
        return -1;  // the memory was refused (reported by the memory manager)
    return index;
}

template <class T>
int AnimationCurveOf<T>::AddKeySmoothed(float time, float value) requires std::is_same_v<T, float>
{
    if constexpr (!std::is_same_v<T, float>)
        return -1;
    else
    {
        // The new key changes the slopes of the keys beside it, so up to three keys are smoothed,
        // overwriting any slopes the neighbours had. SmoothTangents reads only times and values,
        // so the order of the calls does not matter.
        const int index = AddKey(Keyframe(time, value));
        if (index == -1)
            return -1;
        if (index > 0)
            SmoothTangents(index - 1, 0.0f);
        SmoothTangents(index, 0.0f);
        if (index + 1 < GetKeyCount())
            SmoothTangents(index + 1, 0.0f);
        return index;
    }
}

template <class T>
int AnimationCurveOf<T>::RemoveKeys(int first, int end)
{
    InvalidateCache();
    // first is clamped before end because it is end's lower bound. A reversed range thus removes
    // nothing: (3, 1) on five keys becomes (3, 3).
    first = std::clamp(first, 0, GetKeyCount());
    end = std::clamp(end, first, GetKeyCount());
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + end);
    return GetKeyCount();
}

// index must name an existing key, since its time is read before RemoveKey clamps anything.
template <class T>
int AnimationCurveOf<T>::MoveKey(int index, const Keyframe& key)
{
    const float oldTime = m_Curve[index].time;
    // Taken out first, so that the key is not found to be its own neighbour when it moves only
    // slightly.
    RemoveKey(index);
    Keyframe moved = key;
    const int bound = FindIndex(key.time);
    if (bound >= 0)
    {
        const int count = GetKeyCount();
        // Times this close count as a collision. With another key at 1.0, a move to 1.000005 keeps
        // the old time, while value and slopes still come from the new key.
        auto near = [&](int i) { return std::fabs(m_Curve[i].time - key.time) <= kTimeEpsilon; };
        if ((bound > 0 && near(bound - 1)) || near(bound) || (bound + 1 < count && near(bound + 1)) || near(count - 1))
            moved.time = oldTime;
    }
    // The index can change: moving key 0 of keys at 0, 1, 2 to time 1.5 returns 1.
    return AddKey(moved);
}

// A time on an inner key gives the segment that ends there, the opposite of FindSegment: with keys
// at 0, 1, 2, t = 1 gives 0.
template <class T>
int AnimationCurveOf<T>::FindIndex(float t) const
{
    const int count = GetKeyCount();
    if (count == 0 || t <= m_Curve[0].time || t >= m_Curve[count - 1].time)
        return -1;
    const int lower = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), t, KeyTimeLess<T>) - m_Curve.begin());
    return std::clamp(lower - 1, 0, count - 2);
}

// Needs two keys, else -1. Times outside the keys are clamped to the first or last segment, so a
// result k always has a key k + 1.
template <class T>
int AnimationCurveOf<T>::FindIndexHinted(int hint, float t) const
{
    const int count = GetKeyCount();
    if (count < 2)
        return -1;
    if (hint >= 0 && hint < count)
    {
        // The margin of three keys keeps the scan inside the array; near the ends, or with a hint
        // of -1, the binary search takes over.
        if (t > m_Curve[hint].time && hint + 3 < count)
        {
            for (int i = hint; i < hint + 3; ++i)
            {
                // On a time equal to an inner key this scan can return the segment starting there,
                // where the binary search returns the one ending there. Callers must accept
                // either, as MergeComponentCurve does by comparing t with both ends.
                if (m_Curve[i + 1].time > t)
                    return i;
            }
        }
        else if (t <= m_Curve[hint].time && hint - 3 >= 0)
        {
            for (int i = hint - 1; i >= hint - 3; --i)
            {
                if (m_Curve[i].time < t)
                    return i;
            }
        }
    }
    const int lower = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), t, KeyTimeLess<T>) - m_Curve.begin());
    // The clamp stops at count - 2 because the result names the left key of a pair.
    return std::clamp(lower - 1, 0, count - 2);
}

// Sets in and out slope alike, so a stepped or broken tangent at the key is lost. An index out of
// range is ignored.
template <class T>
void AnimationCurveOf<T>::SmoothTangents(int index, float bias)
{
    const int count = GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    Keyframe& key = m_Curve[index];
    float* inSlope = CurveComponents<T>::Of(key.inSlope);
    float* outSlope = CurveComponents<T>::Of(key.outSlope);
    const float* value = CurveComponents<T>::Of(key.value);
    // The slope of a neighbour pair; keys sharing one time give a flat slope rather than a division by zero.
    auto slope = [](float dv, float dt, float minimum) { return std::fabs(dt) > minimum ? dv / dt : 0.0f; };
    for (int c = 0; c < kComponents; ++c)
    {
        float s;
        // An end key has one neighbour, so it takes that pair's slope and bias has no effect.
        if (index == 0)
        {
            const Keyframe& next = m_Curve[1];
            s = slope(CurveComponents<T>::Of(next.value)[c] - value[c], next.time - key.time, 0.0f);
        }
        else if (index == count - 1)
        {
            const Keyframe& previous = m_Curve[index - 1];
            s = slope(value[c] - CurveComponents<T>::Of(previous.value)[c], key.time - previous.time, 0.0f);
        }
        else
        {
            const Keyframe& previous = m_Curve[index - 1];
            const Keyframe& next = m_Curve[index + 1];
            const float sp = slope(value[c] - CurveComponents<T>::Of(previous.value)[c], key.time - previous.time, kTimeEpsilon);
            const float sn = slope(CurveComponents<T>::Of(next.value)[c] - value[c], next.time - key.time, kTimeEpsilon);
            // The two weights add up to 1. With slopes 1 on the left and 3 on the right, bias 0
            // gives 2, bias 1 gives 1 and bias -1 gives 3.
            s = 0.5f * (1.0f + bias) * sp + 0.5f * (1.0f - bias) * sn;
        }
        inSlope[c] = outSlope[c] = s;
    }
    InvalidateCache();
}

template <class T>
std::pair<float, float> AnimationCurveOf<T>::GetRange() const
{
    // The inverted range is neutral when ranges are combined by minimum and maximum.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve[0].time, m_Curve[m_Curve.size() - 1].time};
}

template <class T>
void AnimationCurveOf<T>::ScaleTime(float factor)
{
    // Tested before any key is touched, so a refused factor leaves the curve as it was.
    if (factor == 0.0f || !std::isfinite(factor))
    {
        ErrorString("Cannot scale the time of an animation curve by zero or a value that is not finite");
        return;
    }
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        float* inSlope = CurveComponents<T>::Of(key.inSlope);
        float* outSlope = CurveComponents<T>::Of(key.outSlope);
        for (int c = 0; c < kComponents; ++c)
        {
            // Slopes are value per time, so they shrink as time stretches: with factor 2, a slope
            // of 3 becomes 1.5 and the shape is kept. Under a positive factor a stepped slope
            // stays infinite.
            inSlope[c] /= factor;
            outSlope[c] /= factor;
        }
    }
    InvalidateCache();
}

// Needed after keys were assigned or edited out of order, since the binary searches assume order.
// Keys with equal times all remain, in no guaranteed order among themselves.
template <class T>
void AnimationCurveOf<T>::SortKeys()
{
    InvalidateCache();
    std::sort(m_Curve.begin(), m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    InvalidateCache();
}


// --- building curves from other curves ---

namespace
{
// Normalised positions outside these copy the nearer key.
constexpr float kInterpolationLowerBound = -0.00001f;
constexpr float kInterpolationUpperBound = 1.00001f;
// Segments shorter than this get the fallback slope instead of a quotient.
constexpr float kMinimumSlopeInterval = 0.00000017453293f;
constexpr float kFallbackSlope = 5729578.0f;
// A range end this close to a key uses the key itself; a shorter range copies nothing.
constexpr float kRangeTolerance = 0.001f;
// A float key this close to a key of the target adds no key.
constexpr float kMergeTolerance = 0.000002f;

float QuaternionDot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
}

// Computes both value and derivative of the segment at t, so a key inserted there leaves the
// curve's shape as it was.
template <class T>
KeyframeOf<T> InterpolateKeyframe(const KeyframeOf<T>& left, const KeyframeOf<T>& right, float t)
{
    const float dx = right.time - left.time;
    // Two keys at one time have no inside: the later key holds from that time on.
    if (dx == 0.0f)
        return KeyframeOf<T>(t, right.value);
    const float u = (t - left.time) / dx;
    if (u < kInterpolationLowerBound)
        return KeyframeOf<T>(t, left.value);
    if (u > kInterpolationUpperBound)
        return KeyframeOf<T>(t, right.value);

    KeyframeOf<T> key(t, left.value);
    constexpr int kCount = CurveComponents<T>::kCount;
    const float* lValue = CurveComponents<T>::Of(left.value);
    const float* rValue = CurveComponents<T>::Of(right.value);
    const float* m0 = CurveComponents<T>::Of(left.outSlope);
    const float* m1 = CurveComponents<T>::Of(right.inSlope);
    float* value = CurveComponents<T>::Of(key.value);
    float* inSlope = CurveComponents<T>::Of(key.inSlope);
    float* outSlope = CurveComponents<T>::Of(key.outSlope);
    const float u2 = u * u;
    const float u3 = u2 * u;
    bool anyStepped = false;
    for (int c = 0; c < kCount; ++c)
    {
        // Both halves of a split stepped segment must still hold the left value, so the new key
        // carries infinite slopes on both sides.
        const bool stepped = m0[c] == kInfinity || m1[c] == kInfinity;
        anyStepped = anyStepped || stepped;
        if (stepped)
        {
            value[c] = lValue[c];
            inSlope[c] = outSlope[c] = kInfinity;
            continue;
        }
        value[c] = lValue[c] * (2.0f * u3 - 3.0f * u2 + 1.0f) + dx * m0[c] * (u3 - 2.0f * u2 + u) +
                   dx * m1[c] * (u3 - u2) + rValue[c] * (3.0f * u2 - 2.0f * u3);
        // This is the derivative by u, not by time, hence the division by dx below. For values 0
        // to 1, dx = 2 and flat slopes, u = 0.5 gives d = 1.5 and a slope of 0.75.
        const float d = lValue[c] * (6.0f * u2 - 6.0f * u) + dx * m0[c] * (3.0f * u2 - 4.0f * u + 1.0f) +
                        dx * m1[c] * (3.0f * u2 - 2.0f * u) + rValue[c] * (6.0f * u - 6.0f * u2);
        inSlope[c] = outSlope[c] = dx > kMinimumSlopeInterval ? d / dx : kFallbackSlope;
    }
    // A rotation steps as a whole.
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        // Components that are not stepped were blended in the loop, so the whole value is put
        // back. Their finite slopes do no harm, as one infinite component makes the neighbouring
        // segments step.
        if (anyStepped)
            key.value = left.value;
    }
    return key;
}

// Without keys this returns -1.
template <class T>
int AnimationCurveOf<T>::ClosestKeyIndex(float t) const
{
    const int count = GetKeyCount();
    const int p = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), t, KeyTimeLess<T>) - m_Curve.begin());
    if (p == count)
        return count - 1;
    const int q = std::max(p - 1, 0);
    return std::fabs(m_Curve[p].time - t) < std::fabs(m_Curve[q].time - t) ? p : q;
}

template <class T>
bool AnimationCurveOf<T>::CopyRange(const AnimationCurveOf& source, AnimationCurveOf& destination, float start, float end)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const Keyframe* keys = source.m_Curve.data();
    const float first = keys[0].time;
    const float last = keys[count - 1].time;
    const float s = start < first ? first : std::min(start, last);
    const float e = end < first ? first : std::min(end, last);
    if (std::fabs(s - e) < kRangeTolerance)
        return false;

    // The segment holding a time strictly inside the keys.
    auto segment = [&](float t) { return std::clamp(source.FindIndex(t), 0, count - 2); };
    // The branches below adjust i to the first source key after the start, and j to the exclusive
    // end of the keys copied whole.
    int i = source.ClosestKeyIndex(s);
    int j = source.ClosestKeyIndex(e);
    KeyArray collected(source.m_Curve.get_memory_label());
    // The matching key is used as it is, with its separate in and out slopes; i then moves on so
    // it is not copied twice.
    if (std::fabs(s - keys[i].time) < kRangeTolerance)
        collected.push_back(keys[i++]);
    else
    {
        const int k = segment(s);
        collected.push_back(InterpolateKeyframe(keys[k], keys[k + 1], s));
        if (s > keys[i].time)
            ++i;
    }
    Keyframe endKey;
    // Here j stays put: key j becomes endKey, and the copy loop stops just before it.
    if (std::fabs(e - keys[j].time) < kRangeTolerance)
        endKey = keys[j];
    else
    {
        const int k = segment(e);
        endKey = InterpolateKeyframe(keys[k], keys[k + 1], e);
        if (e > keys[j].time)
            ++j;
    }
    for (int k = i; k < j; ++k)
        collected.push_back(keys[k]);
    collected.push_back(endKey);
    // Shifts by the requested start, not the clamped one, so a range that begins before the first
    // key keeps its lead-in gap.
    for (Keyframe& key : collected)
        key.time -= start;
    // All reading of the source is finished by now, so source and destination may be the same
    // curve.
    destination.Swap(collected);
    return true;
}

// time should lie after the last key, because the closing step smooths whichever key is last as
// the counterpart of key 0.
template <class T>
void AnimationCurveOf<T>::AddLoopFrame(float time)
{
    if (GetKeyCount() < 2)
        return;
    Keyframe loop(time, m_Curve[0].value);
    loop.inSlope = loop.outSlope = m_Curve[0].outSlope;
    AddKey(loop);
    SmoothTangentsLooped(0, 0.0f);
    SmoothTangentsLooped(GetKeyCount() - 1, 0.0f);
}

template <class T>
void AnimationCurveOf<T>::SmoothTangentsLooped(int index, float bias)
{
    const int count = GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    // The last key stands for the first one a period later, so each skips the other as a
    // neighbour. With four keys, both index 0 and index 3 use keys 2 and 1.
    const int previous = index == 0 ? count - 2 : index - 1;
    const int next = index + 1 == count ? 1 : index + 1;
    Keyframe& key = m_Curve[index];
    const Keyframe& p = m_Curve[previous];
    const Keyframe& n = m_Curve[next];
    const float dtPrevious = key.time - p.time;
    const float dtNext = n.time - key.time;
    const float* value = CurveComponents<T>::Of(key.value);
    const float* previousValue = CurveComponents<T>::Of(p.value);
    const float* nextValue = CurveComponents<T>::Of(n.value);
    float* inSlope = CurveComponents<T>::Of(key.inSlope);
    float* outSlope = CurveComponents<T>::Of(key.outSlope);
    for (int c = 0; c < kComponents; ++c)
    {
        const float sp = std::fabs(dtPrevious) > kTimeEpsilon ? (value[c] - previousValue[c]) / dtPrevious : 0.0f;
        const float sn = std::fabs(dtNext) > kTimeEpsilon ? (nextValue[c] - value[c]) / dtNext : 0.0f;
        inSlope[c] = outSlope[c] = 0.5f * (1.0f + bias) * sp + 0.5f * (1.0f - bias) * sn;
    }
    InvalidateCache();
}

// q and -q are the same rotation, but blending components between opposite signs takes the long
// way round. A negative dot product reveals such a pair.
template <class T>
void AnimationCurveOf<T>::MakeSignContinuous() requires std::is_same_v<T, Quaternionf>
{
    if constexpr (!std::is_same_v<T, Quaternionf>)
        return;
    else
    {
        const int count = GetKeyCount();
        if (count < 2)
            return;
        // Starting from the last key lines up the first key with it, for curves that loop.
        Quaternionf previous = m_Curve[count - 1].value;
        for (Keyframe& key : m_Curve)
        {
            if (QuaternionDot(previous, key.value) < 0.0f)
                key.value = -key.value;
            // Stored after the flip, so each key is compared with its corrected predecessor.
            previous = key.value;
        }
        // Waits until all signs are settled, since slopes come from neighbouring values.
        // SmoothTangents also drops the caches, which the flips themselves do not.
        for (int i = 0; i < count; ++i)
            SmoothTangents(i, 0.0f);
    }
}

// Compares just the last two keys, which suits a curve whose earlier keys are already aligned.
template <class T>
void AnimationCurveOf<T>::MakeLastKeySignContinuous() requires std::is_same_v<T, Quaternionf>
{
    if constexpr (!std::is_same_v<T, Quaternionf>)
        return;
    else
    {
        const int count = GetKeyCount();
        if (count < 2)
            return;
        Keyframe& last = m_Curve[count - 1];
        if (QuaternionDot(last.value, m_Curve[count - 2].value) < 0.0f)
            last.value = -last.value;
        SmoothTangentsLooped(count - 1, 0.0f);
    }
}

// Works in two passes: the target first gains a key at each time of the component curve, then each
// target key has this component rewritten. An out-of-range component changes nothing.
template <class T>
void MergeComponentCurve(const AnimationCurve& curve, int component, AnimationCurveOf<T>& target)
{
    using TargetKey = KeyframeOf<T>;
    if (component < 0 || component >= CurveComponents<T>::kCount)
        return;
    if (component == 0)
    {
        target.SetPreInfinity(curve.GetPreInfinity());
        target.SetPostInfinity(curve.GetPostInfinity());
    }
    auto setComponent = [component](TargetKey& key, float value, float inSlope, float outSlope) {
        CurveComponents<T>::Of(key.value)[component] = value;
        CurveComponents<T>::Of(key.inSlope)[component] = inSlope;
        CurveComponents<T>::Of(key.outSlope)[component] = outSlope;
    };
    const int sourceCount = curve.GetKeyCount();
    // An empty target takes over the source's keys directly. Its other components stay zero, even
    // for a quaternion, until their own curves are merged.
    if (target.GetKeyCount() == 0)
    {
        typename AnimationCurveOf<T>::KeyArray& keys = target.GetKeysForEditing();
        for (int i = 0; i < sourceCount; ++i)
        {
            const Keyframe& source = curve.GetKey(i);
            TargetKey key;
            key.time = source.time;
            setComponent(key, source.value, source.inSlope, source.outSlope);
            keys.push_back(key);
        }
        target.InvalidateCache();
        return;
    }

    // Keys of the target wherever the component curve has one.
    int hint = -1;
    for (int i = 0; i < sourceCount; ++i)
    {
        const float t = curve.GetKey(i).time;
        // A single key has no segment to interpolate, so its value is repeated at t; AddKey
        // refuses the copy if the time is the same.
        if (target.GetKeyCount() < 2)
        {
            TargetKey copy = target.GetKey(0);
            copy.time = t;
            target.AddKey(copy);
            continue;
        }
        const int k = target.FindIndexHinted(hint, t);
        hint = k;
        const TargetKey& left = target.GetKey(k);
        const TargetKey& right = target.GetKey(k + 1);
        if (std::fabs(t - left.time) >= kMergeTolerance && std::fabs(t - right.time) >= kMergeTolerance)
        {
            // Interpolating the target's own segment preserves its other components. left and
            // right refer into the array that AddKey changes, so they must not be read afterwards.
            target.AddKey(InterpolateKeyframe(left, right, t));
            // Indices after the insertion have moved, so the next lookup searches afresh.
            hint = -1;
        }
    }

    // The component of every target key from the component curve at that key's time.
    typename AnimationCurveOf<T>::KeyArray& keys = target.GetKeysForEditing();
    int sourceHint = -1;
    for (TargetKey& key : keys)
    {
        // A source without keys writes zeros, and a single key writes a constant with flat slopes.
        if (sourceCount == 0)
            setComponent(key, 0.0f, 0.0f, 0.0f);
        else if (sourceCount == 1)
            setComponent(key, curve.GetKey(0).value, 0.0f, 0.0f);
        else
        {
            const int k = curve.FindIndexHinted(sourceHint, key.time);
            sourceHint = k;
            const Keyframe& left = curve.GetKey(k);
            const Keyframe& right = curve.GetKey(k + 1);
            Keyframe source;
            // Near a source key the key itself is taken, because interpolation would return one
            // slope for both sides and lose a broken tangent.
            if (std::fabs(key.time - left.time) < kMergeTolerance)
                source = left;
            else if (std::fabs(key.time - right.time) < kMergeTolerance)
                source = right;
            else
                source = InterpolateKeyframe(left, right, key.time);
            setComponent(key, source.value, source.inSlope, source.outSlope);
        }
    }
    target.InvalidateCache();
}

// The template bodies live here, so using another value type elsewhere needs its own instantiation
// in this list, or linking fails.
template KeyframeOf<float> InterpolateKeyframe(const KeyframeOf<float>&, const KeyframeOf<float>&, float);
template KeyframeOf<Vector3f> InterpolateKeyframe(const KeyframeOf<Vector3f>&, const KeyframeOf<Vector3f>&, float);
template KeyframeOf<Quaternionf> InterpolateKeyframe(const KeyframeOf<Quaternionf>&, const KeyframeOf<Quaternionf>&, float);
template void MergeComponentCurve(const AnimationCurve&, int, AnimationCurveOf<Vector3f>&);
template void MergeComponentCurve(const AnimationCurve&, int, AnimationCurveOf<Quaternionf>&);

template class AnimationCurveOf<float>;
template class AnimationCurveOf<Vector3f>;
template class AnimationCurveOf<Quaternionf>;
