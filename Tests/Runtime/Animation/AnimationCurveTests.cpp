/*
 * Checks the evaluation, key editing and wrap modes of animation curves against a reference script
 * and values worked out by hand. Evaluate follows the wrap modes, EvaluateClamp holds the end
 * values, and EvaluateUncached serves as a comparison that does not depend on the caches. Those
 * caches live in the curve, so the tests of edits evaluate once before an edit to fill them and
 * again after it to see that nothing stale is left. Refused edits show as an index of -1 or as a
 * logged error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string RunPython(const std::string& arguments)
{
    return RunProcessOutput("/usr/bin/python3 " + arguments);
}

// Relative above 1 and absolute below it: an expected 50 allows 0.001, an expected 0.1 allows
// 0.00002.
float Tolerance(double expected) { return static_cast<float>(2e-5 * std::max(1.0, std::fabs(expected))); }
}

// Free and clamped evaluation against an independent evaluation of the Hermite formula and the
// wrap rules, over times before, inside and after the keys.
TEST(AnimationCurve, EvaluationMatchesTheReferenceFormula)
{
    const std::string output = RunPython(std::string(KORVA_TEST_FIXTURES) + "/curve_reference.py");
    ASSERT_FALSE(output.empty()) << "the reference script did not run";
    std::istringstream lines(output);
    std::string word;
    std::string name;
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    int evaluations = 0;
    // The script's output is a stream of words. A "curve" record gives name, modes, key count and
    // the keys, and replaces the current curve; each "eval" record after it gives a time with its
    // free and clamped result for that curve.
    while (lines >> word)
    {
        if (word == "curve")
        {
            int pre, post, count;
            lines >> name >> pre >> post >> count;
            keys.clear();
            for (int i = 0; i < count; ++i)
            {
                // Read as words and converted by strtof, which accepts "inf"; extracting straight
                // into a float does not, and would stop the stream.
                std::string keyWord, time, value, in, out;
                lines >> keyWord >> time >> value >> in >> out;
                keys.push_back(Key(std::strtof(time.c_str(), nullptr), std::strtof(value.c_str(), nullptr),
                                   std::strtof(in.c_str(), nullptr), std::strtof(out.c_str(), nullptr)));
            }
            curve.Assign(keys.data(), keys.data() + keys.size());
            curve.SetPreInfinityInternal(pre);
            curve.SetPostInfinityInternal(post);
        }
        else if (word == "eval")
        {
            std::string timeText, freeText, clampText;
            lines >> timeText >> freeText >> clampText;
            const float t = std::strtof(timeText.c_str(), nullptr);
            const double expectedFree = std::strtod(freeText.c_str(), nullptr);
            const double expectedClamp = std::strtod(clampText.c_str(), nullptr);
            EXPECT_NEAR(curve.Evaluate(t), expectedFree, Tolerance(expectedFree)) << name << " at " << t;
            EXPECT_NEAR(curve.EvaluateClamp(t), expectedClamp, Tolerance(expectedClamp)) << name << " clamped at " << t;
            ++evaluations;
        }
    }
    // Without this, output that holds no "eval" record would pass with nothing compared.
    EXPECT_GT(evaluations, 0);
}

TEST(AnimationCurve, WorkedValuesOfTheTwoKeyCurve)
{
    struct Case { int pre, post; float t, expected; bool uncachedAgrees; };
    // With flat slopes the curve from (0, 0) to (1, 1) is t * t * (3 - 2 * t): 0.0625 * 2.5 =
    // 0.15625 at 0.25, and 0.5625 * 1.5 = 0.84375 at 0.75.
    const Case cases[] = {
        {kWrapModeClampForever, kWrapModeClampForever, 0.5f, 0.5f, true},
        {kWrapModeClampForever, kWrapModeClampForever, -1.0f, 0.0f, true},
        {kWrapModeClampForever, kWrapModeClampForever, 3.0f, 1.0f, true},
        {kWrapModeClampForever, kWrapModeClampForever, 1.0f, 1.0f, true},
        // At exactly the last key the free evaluation repeats; the time wrap leaves t in range.
        {kWrapModeLoop, kWrapModeLoop, 1.0f, 0.0f, false},
        {kWrapModeLoop, kWrapModeLoop, 1.25f, 0.15625f, true},         // the value at 0.25
        {kWrapModePingPong, kWrapModePingPong, 1.25f, 0.84375f, true}, // the value at 0.75
        {kWrapModePingPong, kWrapModePingPong, -0.25f, 0.15625f, true},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
        curve.SetPreInfinity(c.pre);
        curve.SetPostInfinity(c.post);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << c.pre << "/" << c.post << " at " << c.t;
        if (c.uncachedAgrees)
        {
            EXPECT_FLOAT_EQ(curve.EvaluateUncached(c.t), c.expected) << c.pre << "/" << c.post << " at " << c.t;
        }
    }

    // An infinite out slope holds the left key's value until the next key. Without the step the
    // value at 0.99 would be almost 1.
    AnimationCurve stepped = MakeCurve({Key(0, 0, 0, kInf), Key(1, 1)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(stepped.EvaluateClamp(0.99f), 0.0f);
    EXPECT_EQ(stepped.EvaluateUncached(0.99f), 0.0f);

    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(1.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateUncached(1.0f), 0.0f);
}

TEST(AnimationCurve, SegmentCacheOfAShortSegmentIsBuiltAsIfItWereLonger)
{
    // Keys 0.00005 apart: dx is taken as 0.0001, so with flat slopes the cubic is -2 / dx^3 ...
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(0.00005f, 1)});
    SegmentCache<float> cache;
    curve.BuildSegmentCache(cache, 0, 1, 0.0f);
    EXPECT_EQ(cache.time, 0.0f);
    // The segment keeps its real end time; only the coefficients are worked out with the longer
    // dx.
    EXPECT_EQ(cache.timeEnd, 0.00005f);
    // Coefficients run from the highest power down: -2 / 0.0001^3 = -2e12 and 3 / 0.0001^2 = 3e8,
    // then slope and start value, both 0. The tolerances are one part in ten thousand.
    EXPECT_NEAR(cache.coeff[0], -2e12f, 2e8f);
    EXPECT_NEAR(cache.coeff[1], 3e8f, 3e4f);
    EXPECT_EQ(cache.coeff[2], 0.0f);
    EXPECT_EQ(cache.coeff[3], 0.0f);
    // ... and at the segment's end it has reached only part of the way (u = 0.5).
    EXPECT_NEAR(cache.Evaluate(0.00005f), 0.5f, 1e-3f);
    EXPECT_TRUE(std::isfinite(curve.Evaluate(0.00002f)));
}

TEST(AnimationCurve, SteppedVectorAndRotationSegments)
{
    AnimationCurveVec3 position;
    KeyframeOf<Vector3f> a(0.0f, Vector3f(0, 0, 0));
    KeyframeOf<Vector3f> b(1.0f, Vector3f(1, 2, 3));
    a.outSlope.y = kInf;
    KeyframeOf<Vector3f> vectorKeys[] = {a, b};
    position.Assign(vectorKeys, vectorKeys + 2);
    const Vector3f p = position.EvaluateClamp(0.5f);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_EQ(p.y, 0.0f) << "only the stepped component holds";
    EXPECT_FLOAT_EQ(p.z, 1.5f);

    AnimationCurveQuat rotation;
    KeyframeOf<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1));
    KeyframeOf<Quaternionf> q1(1.0f, Quaternionf(0, 1, 0, 0));
    // One infinite component is enough here, unlike the vector above, where x and z kept moving.
    // Otherwise y would already be on its way from 0 to 1.
    q0.outSlope.w = kInf;
    KeyframeOf<Quaternionf> rotationKeys[] = {q0, q1};
    rotation.Assign(rotationKeys, rotationKeys + 2);
    const Quaternionf r = rotation.EvaluateClamp(0.5f);
    EXPECT_EQ(r, Quaternionf(0, 0, 0, 1)) << "a stepped w holds all four components";
    EXPECT_EQ(rotation.EvaluateClamp(2.0f), Quaternionf(0, 1, 0, 0));
    EXPECT_EQ(rotation.EvaluateClamp(-2.0f), Quaternionf(0, 0, 0, 1));
}

TEST(AnimationCurve, KeyInsertionRemovalAndMoves)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1), Key(2, 0)});
    // A key at a time already taken is refused with -1, and the old key keeps its value.
    EXPECT_EQ(curve.AddKey(Key(1, 5)), -1);
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 1.0f);
    EXPECT_EQ(curve.AddKey(Key(1.5f, 7)), 2);
    // The result is the index at which the key was inserted. A key put in front shifts the others,
    // so the one just added at index 2 is now found at 3.
    EXPECT_EQ(curve.AddKey(Key(-1, 7)), 0);
    EXPECT_EQ(curve.GetKey(3).time, 1.5f);
    // The range excludes its end, so this removes key 0 alone. The result is the number of keys
    // left, 4 of 5.
    EXPECT_EQ(curve.RemoveKeys(0, 1), 4);
    EXPECT_EQ(curve.GetKey(0).time, 0.0f);

    struct MoveCase { float newTime; int expectedIndex; float expectedTime; };
    const MoveCase moves[] = {
        {1.500004f, 1, 1.0f},  // within 0.00001 of another key inside the range: keeps its old time
        {0.5f, 1, 0.5f},
        {2.0f, -1, 0.0f},      // the last key's time, outside the closeness test: refused, key gone
    };
    for (const MoveCase& m : moves)
    {
        AnimationCurve moving = MakeCurve({Key(0, 0), Key(1, 1), Key(1.5f, 2), Key(2, 3)});
        Keyframe key = moving.GetKey(1);
        key.time = m.newTime;
        // The key is taken out before it is inserted at its new time. When that insertion is
        // refused the key is lost, so after -1 a caller has one key fewer and its old indices no
        // longer hold.
        EXPECT_EQ(moving.MoveKey(1, key), m.expectedIndex) << m.newTime;
        if (m.expectedIndex >= 0)
            EXPECT_EQ(moving.GetKey(m.expectedIndex).time, m.expectedTime) << m.newTime;
        else
            EXPECT_EQ(moving.GetKeyCount(), 3) << "the removed key stays removed";
    }

    AnimationCurve empty;
    EXPECT_EQ(empty.AddKeySmoothed(0.5f, 2.0f), 0);
    EXPECT_EQ(empty.GetKey(0).inSlope, 0.0f);
    EXPECT_EQ(empty.GetKey(0).outSlope, 0.0f);
}

TEST(AnimationCurve, SmoothedTangents)
{
    struct Case { int index; float bias; float expected; };
    const Case cases[] = {
        {0, 0.0f, 2.0f},      // (2 - 0) / (1 - 0)
        {1, 0.0f, 1.25f},     // halfway between 2 and 0.5
        {1, 1.0f, 2.0f},      // all left
        {1, -1.0f, 0.5f},     // all right
        {2, 0.0f, 0.5f},      // (3 - 2) / (3 - 1)
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 2), Key(3, 3)});
        // Both tangents get the same slope. An end key has one neighbour and uses the slope
        // towards it; the middle key blends its two sides by the bias.
        curve.SmoothTangents(c.index, c.bias);
        EXPECT_FLOAT_EQ(curve.GetKey(c.index).inSlope, c.expected) << c.index << " " << c.bias;
        EXPECT_FLOAT_EQ(curve.GetKey(c.index).outSlope, c.expected) << c.index << " " << c.bias;
    }
    // End keys sharing a time with their neighbour get a flat slope, not a division by zero.
    AnimationCurve shared = MakeCurve({Key(1, 0), Key(1, 2)});
    shared.SmoothTangents(0, 0.0f);
    shared.SmoothTangents(1, 0.0f);
    EXPECT_EQ(shared.GetKey(0).outSlope, 0.0f);
    EXPECT_EQ(shared.GetKey(1).inSlope, 0.0f);

    AnimationCurve smoothed = MakeCurve({Key(0, 0), Key(2, 4)});
    // The new key lies between slopes of 1 and 3 and gets their mean, 2. Its neighbours are
    // smoothed as well: each is an end key and takes the slope to the new key, 1 on the left and 3
    // on the right.
    EXPECT_EQ(smoothed.AddKeySmoothed(1, 1), 1);
    EXPECT_FLOAT_EQ(smoothed.GetKey(0).outSlope, 1.0f);
    EXPECT_FLOAT_EQ(smoothed.GetKey(1).outSlope, 2.0f);
    EXPECT_FLOAT_EQ(smoothed.GetKey(2).inSlope, 3.0f);
}

TEST(AnimationCurve, SegmentIndices)
{
    const AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 0), Key(2, 0), Key(3, 0), Key(4, 0), Key(5, 0)});
    struct Case { float t; int index; int hint; int hinted; };
    // FindIndex gives a key's own time to the segment on its left, so 1.0 is in segment 0, and
    // returns -1 at or beyond either end. FindIndexHinted clamps to the first or last segment
    // instead. The hint does not change the result: 3 for time 1.0 still leads to 0, and -1 is
    // accepted.
    const Case cases[] = {
        {-1.0f, -1, -1, 0}, {0.0f, -1, -1, 0}, {0.5f, 0, 0, 0}, {1.0f, 0, 3, 0}, {1.5f, 1, 0, 1},
        {3.5f, 3, 1, 3}, {4.5f, 4, 4, 4}, {5.0f, -1, 2, 4}, {7.0f, -1, -1, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(curve.FindIndex(c.t), c.index) << c.t;
        EXPECT_EQ(curve.FindIndexHinted(c.hint, c.t), c.hinted) << c.t << " hint " << c.hint;
    }
    const std::pair<float, float> range = curve.GetRange();
    EXPECT_EQ(range.first, 0.0f);
    EXPECT_EQ(range.second, 5.0f);
    const std::pair<float, float> none = AnimationCurve().GetRange();
    // The range of an empty curve is inverted, so taking the minimum and maximum with another
    // range yields that other range.
    EXPECT_EQ(none.first, kInf);
    EXPECT_EQ(none.second, -kInf);
}

TEST(AnimationCurve, WrapModesConvertBothWays)
{
    // Several modes share one stored value, so reading does not always return what was set:
    // Default, Once and the unknown 3 come back as ClampForever.
    struct Case { int set; int stored; int read; };
    const Case cases[] = {
        {kWrapModeDefault, kInternalClamp, kWrapModeClampForever},
        {kWrapModeOnce, kInternalClamp, kWrapModeClampForever},
        {kWrapModeLoop, kInternalRepeat, kWrapModeLoop},
        {kWrapModePingPong, kInternalPingPong, kWrapModePingPong},
        {kWrapModeClampForever, kInternalClamp, kWrapModeClampForever},
        {3, kInternalClamp, kWrapModeClampForever},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinityInternal(), c.stored) << c.set;
        EXPECT_EQ(curve.GetPreInfinity(), c.read) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.read) << c.set;
    }
}

TEST(AnimationCurve, EditsInvalidateTheCaches)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(0.5f), 0.5f);
    Keyframe raised = curve.GetKey(1);
    raised.value = 3.0f;
    // Raising the end value from 1 to 3 moves the midpoint from 0.5 to 1.5; a cache kept from the
    // calls above would still give 0.5.
    curve.SetKey(1, raised);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(0.5f), 1.5f);

    curve.ScaleTime(2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.5f);
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);

    curve.SetPostInfinity(kWrapModeLoop);
    // The keys now span 0 to 2, so looping takes 3 back to 1, the midpoint.
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 1.5f);

    Keyframe descending[] = {Key(2, 2), Key(1, 1), Key(0, 0)};
    curve.Assign(descending, descending + 3);
    // Assign keeps the order it is given, here descending. The keys have to be sorted before the
    // curve is evaluated, since the search for a segment relies on ascending times.
    curve.SortKeys();
    EXPECT_EQ(curve.GetKey(0).time, 0.0f);
    EXPECT_EQ(curve.GetKey(2).time, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), curve.EvaluateUncached(1.5f));

    TestLogCapture log;
    // A factor of 0 would put the keys at one time; it is refused with an error and the times stay
    // as they were.
    curve.ScaleTime(0.0f);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(curve.GetKey(2).time, 2.0f);
}

TEST(AnimationCurve, RepeatedCurveKeepsHittingItsCache)
{
    // Evaluating one repetition after another gives the same values as the first repetition.
    AnimationCurve curve = MakeCurve({Key(0, 1, 0, 2), Key(0.5f, 3, -1, -1), Key(1, 1, 2, 0)});
    curve.SetPreInfinity(kWrapModeLoop);
    curve.SetPostInfinity(kWrapModeLoop);
    for (int step = 0; step < 40; ++step)
    {
        // Runs from 0 to 0.975 and so stays short of 1, where the looping and the uncached
        // evaluation differ.
        const float local = 0.025f * step;
        // The keys span exactly 1, so whole offsets reach the same place in the curve. Jumping
        // between distant repetitions, before and after the keys, makes a segment cached for one
        // repetition give wrong values if it is reused for another without moving it.
        for (float repetition : {-3.0f, -1.0f, 2.0f, 7.0f})
            EXPECT_NEAR(curve.Evaluate(local + repetition), curve.EvaluateUncached(local), 1e-4f) << local << "+" << repetition;
    }
}
