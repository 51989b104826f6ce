/*
 * Packs a quaternion curve into three bit vectors and rebuilds it from them. Both directions share
 * one slope layout, four floats per key with the in slopes first, and the out half is dropped when
 * it repeats the in half. Unpacking recognises that case from the item counts alone, so it checks
 * the counts before it sizes or reads the arrays.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <vector>

#include "Runtime/Utilities/Log.h"

void CompressedAnimationCurve::CompressQuatCurve(const std::string& path, const AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    std::vector<float> times(static_cast<size_t>(count));
    std::vector<Quaternionf> values(static_cast<size_t>(count));
    // x, y, z, w of every in slope, then of every out slope.
    std::vector<float> slopes(static_cast<size_t>(count) * 8);
    bool outEqualsIn = true;
    for (int i = 0; i < count; ++i)
    {
        const KeyframeOf<Quaternionf>& key = curve.GetKey(i);
        times[i] = key.time;
        values[i] = key.value;
        for (int c = 0; c < 4; ++c)
        {
            slopes[size_t(i) * 4 + c] = key.inSlope[c];
            // The out half starts after all the in slopes: with 3 keys, key 1 has its in slope at
            // floats 4 to 7 and its out slope at 16 to 19.
            slopes[size_t(count + i) * 4 + c] = key.outSlope[c];
            outEqualsIn = outEqualsIn && key.inSlope[c] == key.outSlope[c];
        }
    }
    m_Path = path;
    PackKeyTimes(times.data(), count, m_Times);
    m_Values.StoreRotations(values.data(), count);
    // An item count of count * 4 leaves the second half out, so 3 keys store 12 floats instead of
    // 24; one differing component keeps both halves.
    m_Slopes.StoreFloats(slopes.data(), 1, sizeof(float), count * (outEqualsIn ? 4 : 8), 6, false);
    m_PreInfinity = curve.GetPreInfinityInternal();
    m_PostInfinity = curve.GetPostInfinityInternal();
}

bool CompressedAnimationCurve::DecompressQuatCurve(AnimationCurveQuat& curve) const
{
    const UInt32 count = m_Times.GetNumItems();
    curve.SetPreInfinityInternal(m_PreInfinity);
    curve.SetPostInfinityInternal(m_PostInfinity);
    typename AnimationCurveQuat::KeyArray& keys = curve.GetKeysForEditing();
    keys.clear();
    const UInt32 slopeCount = m_Slopes.GetNumItems();
    // The products are taken in 64 bits because 2^30 keys times 4 would wrap to 0 in 32 bits and
    // match an empty slope vector.
    const bool consistent = m_Times.IsConsistent() && m_Slopes.IsConsistent() &&
        m_Values.GetNumItems() == count && m_Values.GetData().size() == size_t(count) * 4 &&
        (UInt64(slopeCount) == UInt64(count) * 4 || UInt64(slopeCount) == UInt64(count) * 8);
    if (!consistent)
    {
        ErrorString("The compressed rotation curve '" + m_Path + "' holds inconsistent key counts; it is left empty");
        return false;
    }
    std::vector<float> times;
    UnpackKeyTimes(m_Times, times);
    std::vector<Quaternionf> values(count);
    m_Values.LoadRotations(values.data());
    std::vector<float> slopes(slopeCount);
    m_Slopes.LoadFloats(slopes.data(), 1, sizeof(float), 0, int(slopeCount));
    keys.resize(count);
    if (keys.size() != count)
        return false;  // the memory was refused (reported)
    // With no keys both accepted slope counts are 0 and this is true, but the loop below does not
    // run.
    const bool hasOutSlopes = UInt64(slopeCount) == UInt64(count) * 8;
    for (UInt32 i = 0; i < count; ++i)
    {
        KeyframeOf<Quaternionf>& key = keys[i];
        key.time = times[i];
        key.value = values[i];
        for (int c = 0; c < 4; ++c)
        {
            key.inSlope[c] = slopes[size_t(i) * 4 + c];
            key.outSlope[c] = hasOutSlopes ? slopes[size_t(count + i) * 4 + c] : key.inSlope[c];
        }
    }
    curve.InvalidateCache();
    return true;
}
