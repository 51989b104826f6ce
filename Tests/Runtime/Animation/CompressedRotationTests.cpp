/*
 * Pins down the packed form of rotation curves bit by bit, then decodes it again to check what
 * survives. Each test builds a curve, compresses it, inspects the packed times, values or slopes,
 * and decompresses into a second curve. Times are kept as steps between keys, rotations as one
 * 32-bit word each, and slopes as six-bit fractions of their common range. The last test covers a
 * curve with no keys and one whose counts disagree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Slopes are zeroed here so that tests about times and values don't depend on them; the slope test
// sets its own afterwards.
AnimationCurveQuat RotationCurve(std::initializer_list<std::pair<float, Quaternionf>> keys)
{
    AnimationCurveQuat curve;
    std::vector<KeyframeOf<Quaternionf>> frames;
    for (const auto& [time, value] : keys)
    {
        KeyframeOf<Quaternionf> key(time, value);
        key.inSlope = key.outSlope = Quaternionf(0, 0, 0, 0);
        frames.push_back(key);
    }
    curve.Assign(frames.data(), frames.data() + frames.size());
    return curve;
}

// Joins four bytes, lowest first, into the word at the given index. The data must hold at least
// (index + 1) * 4 bytes.
UInt32 Word(const std::vector<UInt8>& data, size_t index)
{
    return UInt32(data[index * 4]) | UInt32(data[index * 4 + 1]) << 8 | UInt32(data[index * 4 + 2]) << 16 | UInt32(data[index * 4 + 3]) << 24;
}
}

TEST(CompressedRotation, KeyTimesInHundredths)
{
    const Quaternionf identity(0, 0, 0, 1);
    CompressedAnimationCurve compressed;
    // In hundredths the keys lie at 0, 50 and 125, and the differences 0, 50 and 75 are what gets
    // packed.
    compressed.CompressQuatCurve("Arm", RotationCurve({{0.0f, identity}, {0.5f, identity}, {1.25f, identity}}));
    EXPECT_EQ(compressed.m_Times.GetNumItems(), 3u);
    EXPECT_EQ(compressed.m_Times.GetBitSize(), 7) << "items 0, 50, 75: ceil(log2 76)";
    ASSERT_EQ(compressed.m_Times.GetData().size(), 3u);
    // 0 | 50 << 7 | 75 << 14 in 21 bits.
    const UInt32 bits = 0u | 50u << 7 | 75u << 14;
    // The packed value is 0x12D900, giving the bytes 0x00, 0xD9 and 0x12. The last item straddles
    // the second and third byte, so this also shows that items aren't aligned to bytes.
    EXPECT_EQ(compressed.m_Times.GetData()[0], UInt8(bits & 0xFF));
    EXPECT_EQ(compressed.m_Times.GetData()[1], UInt8((bits >> 8) & 0xFF));
    EXPECT_EQ(compressed.m_Times.GetData()[2], UInt8((bits >> 16) & 0xFF));
    AnimationCurveQuat decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    ASSERT_EQ(decoded.GetKeyCount(), 3);
    EXPECT_EQ(decoded.GetKey(1).time, 0.5f);
    EXPECT_EQ(decoded.GetKey(2).time, 1.25f);
    EXPECT_EQ(compressed.m_Path, "Arm");

    CompressedAnimationCurve negative;
    negative.CompressQuatCurve("", RotationCurve({{-0.5f, identity}, {0.0f, identity}}));
    ASSERT_TRUE(negative.DecompressQuatCurve(decoded));
    EXPECT_EQ(decoded.GetKey(0).time, 0.0f) << "times are kept relative to the earliest key";
    EXPECT_EQ(decoded.GetKey(1).time, 0.5f);
}

// Each word holds, from the lowest bit, the omitted component in 2 bits, its sign in 1, then the
// other three in 9, 10 and 10 bits, 32 in all.
TEST(CompressedRotation, RotationsInThirtyTwoBits)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve("", RotationCurve({{0.0f, Quaternionf(0, 0, 0, 1)}, {1.0f, Quaternionf(0, 0, 0, -1)},
                                                    {2.0f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)}}));
    const std::vector<UInt8>& data = compressed.m_Values.GetData();
    ASSERT_EQ(data.size(), 12u);
    // Omitted w (3), positive; x in 9 bits as 255, y and z in 10 bits as 511.
    EXPECT_EQ(Word(data, 0), 3u | 255u << 3 | 511u << 12 | 511u << 22);
    // The mask 7 keeps just the omitted component's index and its sign bit.
    EXPECT_EQ(Word(data, 1) & 7u, 3u | 4u) << "the negative w keeps its sign bit";
    EXPECT_EQ(Word(data, 2) & 7u, 0u) << "ties keep the earliest component";
    AnimationCurveQuat decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    const Quaternionf q = decoded.GetKey(0).value;
    // Zero has no exact code: it scales to 255.5 and is cut to 255, which decodes to about
    // -0.00196. With 10 bits the error halves to about -0.00098.
    EXPECT_FLOAT_EQ(q.x, float(255.0 / 255.5 - 1.0));
    EXPECT_FLOAT_EQ(q.y, float(511.0 / 511.5 - 1.0));
    // The omitted w is worked out from unit length, so the small errors in x, y and z pull it just
    // below 1.
    EXPECT_NEAR(q.w, 0.999997f, 1e-6f);
    // The same rotation could be written with a positive w; the stored sign brings back the
    // original quaternion.
    EXPECT_LT(decoded.GetKey(1).value.w, 0.0f);
}

TEST(CompressedRotation, SlopesAreSixBitsOverTheirRange)
{
    AnimationCurveQuat curve = RotationCurve({{0.0f, Quaternionf(0, 0, 0, 1)}, {1.0f, Quaternionf(0, 0, 0, 1)}});
    KeyframeOf<Quaternionf> key = curve.GetKey(0);
    key.inSlope = key.outSlope = Quaternionf(0.25f, 0.25f, 0.25f, 0.25f);
    curve.SetKey(0, key);
    key = curve.GetKey(1);
    key.inSlope = key.outSlope = Quaternionf(0.25f, 0.25f, 0.25f, 0.25f);
    curve.SetKey(1, key);
    CompressedAnimationCurve equal;
    equal.CompressQuatCurve("", curve);
    // Out slopes that match the in slopes aren't stored, and decoding copies them from the in
    // slopes.
    EXPECT_EQ(equal.m_Slopes.GetNumItems(), 8u) << "in slopes only: 4 per key";
    EXPECT_EQ(equal.m_Slopes.GetBitSize(), 6);
    AnimationCurveQuat decoded;
    ASSERT_TRUE(equal.DecompressQuatCurve(decoded));
    EXPECT_EQ(decoded.GetKey(1).outSlope, Quaternionf(0.25f, 0.25f, 0.25f, 0.25f)) << "equal slopes decode exactly";

    key = curve.GetKey(1);
    // One differing component makes out slopes be stored for every key: 2 keys * 4 components * 2
    // sides = 16 items. The range then runs from 0.25 to 1.25.
    key.outSlope.x = 1.25f;
    curve.SetKey(1, key);
    CompressedAnimationCurve different;
    different.CompressQuatCurve("", curve);
    EXPECT_EQ(different.m_Slopes.GetNumItems(), 16u);
    EXPECT_EQ(different.m_Slopes.GetStart(), 0.25f);
    EXPECT_EQ(different.m_Slopes.GetRange(), 1.0f);
    ASSERT_TRUE(different.DecompressQuatCurve(decoded));
    // 1.25 and 0.25 are the two ends of the range, codes 63 and 0, so they return without the
    // rounding that values in between get.
    EXPECT_FLOAT_EQ(decoded.GetKey(1).outSlope.x, 1.25f);
    EXPECT_FLOAT_EQ(decoded.GetKey(1).inSlope.x, 0.25f);
}

TEST(CompressedRotation, EmptyAndMalformedCurves)
{
    AnimationCurveQuat empty;
    // A wrap mode is set to check that it survives even without keys.
    empty.SetPostInfinity(kWrapModeLoop);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve("", empty);
    EXPECT_EQ(compressed.m_Times.GetNumItems(), 0u);
    EXPECT_EQ(compressed.m_Times.GetBitSize(), 0);
    EXPECT_EQ(compressed.m_Slopes.GetBitSize(), 6);
    // With no slopes the minimum stays at infinity and the maximum at minus infinity, and their
    // difference is minus infinity.
    EXPECT_EQ(compressed.m_Slopes.GetStart(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(compressed.m_Slopes.GetRange(), -std::numeric_limits<float>::infinity());
    AnimationCurveQuat decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    EXPECT_EQ(decoded.GetKeyCount(), 0);
    EXPECT_EQ(decoded.GetPostInfinityInternal(), kInternalRepeat);

    CompressedAnimationCurve malformed;
    malformed.CompressQuatCurve("Bad", RotationCurve({{0.0f, Quaternionf(0, 0, 0, 1)}, {1.0f, Quaternionf(0, 0, 0, 1)}}));
    // The count now claims 40 rotations while the times still describe two keys, so decoding must
    // refuse, leave no keys and log a single error.
    malformed.m_Values.m_NumItems = 40;  // more rotations than keys
    TestLogCapture log;
    EXPECT_FALSE(malformed.DecompressQuatCurve(decoded));
    EXPECT_EQ(decoded.GetKeyCount(), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
}
