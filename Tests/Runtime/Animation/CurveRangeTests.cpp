/*
 * Checks the operations that cut, extend and combine animation curves against values worked out by
 * hand. Interpolating a key inside a segment is tested first because copying a range and merging
 * components both need new keys between existing ones. The remaining tests cover nearest-key
 * lookup, closing a loop, and keeping neighbouring quaternions on the same sign. Most expectations
 * use flat-ended segments, where the Hermite curve reduces to the smoothstep polynomial.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// As a slope, infinity marks a stepped segment that holds its left value.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Hermite value and derivative of the segment from (0, 0, slope 0) to (1, 1, slope 0) at u:
// 3u^2 - 2u^3 and 6u - 6u^2.
float Smoothstep(float u) { return 3 * u * u - 2 * u * u * u; }
// This is the derivative by u, not by time; a segment lasting d seconds needs it divided by d.
float SmoothstepSlope(float u) { return 6 * u - 6 * u * u; }
}

TEST(CurveRange, InterpolatedKeysCarryTheHermiteValueAndSlope)
{
    // The segment lasts two seconds, so u = (t - 1) / 2 and slopes are halved. At t = 1.5, u is
    // 0.25, the value 0.15625 and the slope 1.125 / 2 = 0.5625.
    const Keyframe left = Key(1, 0), right = Key(3, 1);
    struct Case { float t, value, slope; };
    const Case cases[] = {
        {1.5f, Smoothstep(0.25f), SmoothstepSlope(0.25f) / 2},
        {2.0f, 0.5f, SmoothstepSlope(0.5f) / 2},
        {0.0f, 0.0f, 0.0f},   // before the segment: the left key, flat
        {4.0f, 1.0f, 0.0f},   // after: the right key, flat
    };
    for (const Case& c : cases)
    {
        const Keyframe key = InterpolateKeyframe(left, right, c.t);
        EXPECT_EQ(key.time, c.t);
        EXPECT_FLOAT_EQ(key.value, c.value) << c.t;
        EXPECT_FLOAT_EQ(key.inSlope, c.slope) << c.t;
        EXPECT_FLOAT_EQ(key.outSlope, c.slope) << c.t;
    }
    // The left key's infinite out slope holds its value 2 all the way to the right key, and the
    // new key stays infinite so the rest of the segment remains stepped.
    const Keyframe stepped = InterpolateKeyframe(Key(0, 2, 0, kInf), Key(1, 5), 0.5f);
    EXPECT_EQ(stepped.value, 2.0f);
    EXPECT_EQ(stepped.outSlope, kInf);
    // Keys 1e-7 apart: the fallback slope instead of a quotient.
    EXPECT_EQ(InterpolateKeyframe(Key(0, 0, 1, 1), Key(1e-7f, 0, 1, 1), 0.5e-7f).inSlope, 5729578.0f);

    KeyframeOf<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1)), q1(1.0f, Quaternionf(1, 0, 0, 0));
    // Only y is stepped. The value is held as a whole, but slopes are still worked out per
    // component, so x gets its Hermite slope of 1.5.
    q0.outSlope.y = kInf;
    const KeyframeOf<Quaternionf> q = InterpolateKeyframe(q0, q1, 0.5f);
    EXPECT_EQ(q.value, Quaternionf(0, 0, 0, 1)) << "one stepped component holds the whole rotation";
    EXPECT_EQ(q.outSlope.y, kInf);
    EXPECT_FLOAT_EQ(q.outSlope.x, SmoothstepSlope(0.5f));
}

TEST(CurveRange, CopiesTheRangeShiftedToItsStart)
{
    const AnimationCurve source = MakeCurve({Key(0, 0), Key(1, 1), Key(2, 0)});
    struct Case { float start, end; std::vector<float> times; std::vector<float> values; };
    // In the first row both ends fall inside segments and get interpolated keys. In the second the
    // start is only 0.0005 before the key at 1, so that key serves as the first and lands at
    // 0.0005. In the last two rows an end lies outside the curve and no key is added there.
    const Case cases[] = {
        {0.5f, 1.5f, {0.0f, 0.5f, 1.0f}, {Smoothstep(0.5f), 1.0f, 1 - Smoothstep(0.5f)}},
        {0.9995f, 1.5f, {0.0005f, 0.5005f}, {1.0f, 1 - Smoothstep(0.5f)}},
        {-1.0f, 1.0f, {1.0f, 2.0f}, {0.0f, 1.0f}},  // shifted by the requested start
        {0.0f, 5.0f, {0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        AnimationCurve destination;
        ASSERT_TRUE(AnimationCurve::CopyRange(source, destination, c.start, c.end)) << c.start;
        // Stops the test on a wrong count, since the loop below indexes the keys by the expected
        // one.
        ASSERT_EQ(destination.GetKeyCount(), int(c.times.size())) << c.start;
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            EXPECT_NEAR(destination.GetKey(int(i)).time, c.times[i], 1e-6f) << c.start << " key " << i;
            EXPECT_NEAR(destination.GetKey(int(i)).value, c.values[i], 1e-6f) << c.start << " key " << i;
        }
    }

    // The key at 7 resembles nothing in the source, so a refused copy that had already written to
    // its destination would show.
    AnimationCurve untouched = MakeCurve({Key(7, 7)});
    EXPECT_FALSE(AnimationCurve::CopyRange(source, untouched, 1.0f, 1.0005f)) << "shorter than 0.001";
    EXPECT_FALSE(AnimationCurve::CopyRange(MakeCurve({Key(0, 1)}), untouched, 0.0f, 1.0f)) << "one key";
    EXPECT_EQ(untouched.GetKeyCount(), 1);
    EXPECT_EQ(untouched.GetKey(0).time, 7.0f);
}

TEST(CurveRange, ClosestKeyIndexPrefersTheEarlierKeyOnATie)
{
    const AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 0), Key(2, 0)});
    struct Case { float t; int index; };
    // Times outside the curve give the first or last key; 0.5 and 1.5 are the ties and go to the
    // lower index.
    const Case cases[] = {{-1, 0}, {0.4f, 0}, {0.5f, 0}, {0.6f, 1}, {1.5f, 1}, {1.7f, 2}, {9, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(curve.ClosestKeyIndex(c.t), c.index) << c.t;
}

TEST(CurveRange, LoopFrameClosesTheCurveWithLoopedSlopes)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 2)});
    // Appends a key at 1.5 with the first key's value, so the curve ends where it starts.
    curve.AddLoopFrame(1.5f);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(2).time, 1.5f);
    EXPECT_EQ(curve.GetKey(2).value, 0.0f);
    // Key 0: previous is key 1 across the seam (dt = 0 - 1, dv = -2), next is key 1 (slope 2).
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 0.5f * 2.0f + 0.5f * 2.0f);
    // The last key: previous is key 1 (slope -4), next is key 1 across the seam (dt = -0.5).
    EXPECT_FLOAT_EQ(curve.GetKey(2).inSlope, 0.5f * -4.0f + 0.5f * ((2.0f - 0.0f) / (1.0f - 1.5f)));

    // One key leaves nothing to loop, so no key is added.
    AnimationCurve single = MakeCurve({Key(0, 1)});
    single.AddLoopFrame(1.0f);
    EXPECT_EQ(single.GetKeyCount(), 1);
}

TEST(CurveRange, SignContinuityFlipsOpposedRotations)
{
    AnimationCurveQuat curve;
    // Both keys are the same rotation with opposite signs. Blending them component by component
    // would pass through zero, hence the flip to a common sign.
    KeyframeOf<Quaternionf> keys[] = {KeyframeOf<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)),
                                      KeyframeOf<Quaternionf>(1.0f, Quaternionf(0, 0, 0, -1))};
    curve.Assign(keys, keys + 2);
    curve.MakeSignContinuous();
    EXPECT_EQ(curve.GetKey(0).value, curve.GetKey(1).value);
    EXPECT_EQ(curve.GetKey(1).outSlope, Quaternionf(0, 0, 0, 0));

    // The keys are assigned again because the call above has already flipped the curve's second
    // key.
    curve.Assign(keys, keys + 2);
    curve.MakeLastKeySignContinuous();
    EXPECT_EQ(curve.GetKey(1).value, Quaternionf(0, 0, 0, 1));
}

TEST(CurveRange, MergingComponentsBuildsVectorCurves)
{
    AnimationCurveVec3 position;
    AnimationCurve x = MakeCurve({Key(0, 1, 0, 0.5f), Key(2, 3, 0.5f, 0)});
    x.SetPostInfinity(kWrapModeLoop);
    // Merging into an empty curve creates its keys and leaves the components not yet merged at 0.
    MergeComponentCurve(x, 0, position);
    ASSERT_EQ(position.GetKeyCount(), 2);
    EXPECT_EQ(position.GetKey(0).value, Vector3f(1, 0, 0));
    EXPECT_EQ(position.GetKey(1).value, Vector3f(3, 0, 0));
    EXPECT_EQ(position.GetKey(0).outSlope, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(position.GetPostInfinity(), kWrapModeLoop) << "the x curve gives the wrap modes";

    // A y key between the two keys first adds an interpolated key there.
    MergeComponentCurve(MakeCurve({Key(1, 5)}), 1, position);
    ASSERT_EQ(position.GetKeyCount(), 3);
    EXPECT_EQ(position.GetKey(1).time, 1.0f);
    // The new key takes x from its own curve at time 1. The two slopes of 0.5 cancel at the
    // middle, which gives (1 + 3) / 2 = 2.
    EXPECT_FLOAT_EQ(position.GetKey(1).value.x, InterpolateKeyframe(x.GetKey(0), x.GetKey(1), 1.0f).value);
    for (int i = 0; i < 3; ++i)
    {
        // A single-key component is constant, so it writes 5 with flat slopes to each key, old and
        // new.
        EXPECT_EQ(position.GetKey(i).value.y, 5.0f) << "one y key holds for every key";
        EXPECT_EQ(position.GetKey(i).inSlope.y, 0.0f);
        EXPECT_EQ(position.GetKey(i).value.z, 0.0f);
    }

    AnimationCurveQuat rotation;
    MergeComponentCurve(MakeCurve({Key(0, 1), Key(1, 0)}), 3, rotation);
    EXPECT_EQ(rotation.GetKey(0).value, Quaternionf(0, 0, 0, 1)) << "w merged, the others 0";
    // Merging doesn't normalize: with w at 0 and the others not merged, the key is all zeros and
    // not yet a valid rotation.
    EXPECT_EQ(rotation.GetKey(1).value, Quaternionf(0, 0, 0, 0));
}
