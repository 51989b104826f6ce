/*
 * Compiles animation curves into clips and samples the result with the runtime's own samplers,
 * comparing it with values worked out apart from the compiler. StreamReader holds a sampler's view
 * and cache over a compiled key stream, and dense clips are viewed directly. Further tests follow
 * curves into the bindings, the root and humanoid tables and the loop poses, and check the exact
 * message of each refused clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "External/kinetra/clips/ClipSampling.h"
#include "tools/AnimatorCompiler/ClipCompiler.h"

namespace
{
using nlohmann::json;

// One curve of three keys: a rise with slopes, then a fall easing into a hold. The expected
// values are numpy's cubic Hermite evaluation of these keys (and, dense at 4 a second, its
// linear interpolation between the samples).
ClipCurve RiseAndHold(const char* path = "Arm", const char* attribute = "PositionY")
{
    // A key is time, value, slope coming in and slope going out. The middle key comes in at 3 and
    // leaves at -1, so swapping the two slopes would change the values on both sides of it.
    return {path, attribute, {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 3.0f, -1.0f}, {2.0f, 2.0f, 0.0f, 0.0f}}};
}

// Looks into the compiled clip's stream without copying it, so the CompiledClip must outlive the
// reader. The cache carries over from one At to the next, as it does in playback.
struct StreamReader
{
    explicit StreamReader(const CompiledClip& compiled)
        : keys(compiled.streamedCurveCount)
    {
        clip.m_DataCount = std::uint32_t(compiled.stream.size());
        clip.m_Data = compiled.stream.data();
        clip.m_CurveCount = compiled.streamedCurveCount;
        Rewind();
    }
    void Rewind()
    {
        // One cache key for each curve. With the time at minus infinity and the offset at 0, the
        // next sample comes after the cached time and reads the stream from its start.
        cache.m_Keys = keys.data();
        cache.m_Count = std::int32_t(keys.size());
        cache.m_Time = -std::numeric_limits<float>::infinity();
        cache.m_Offset = 0;
    }
    std::vector<float> At(float time)
    {
        std::vector<float> out(clip.m_CurveCount);
        kinetra::SampleStreamedClip(clip, cache, time, out.data());
        return out;
    }
    kinetra::StreamedClip clip;
    std::vector<kinetra::StreamedCacheKey> keys;
    kinetra::StreamedClipCache cache;
};

TEST(ClipCompiler, AKeyStreamSamplesAsTheKeysHermiteSegments)
{
    CompiledClip compiled;
    std::string error;
    ASSERT_TRUE(CompileAnimatorClip({RiseAndHold(), {"", "PositionX", {{0.5f, 4.0f, 0.0f, 0.0f}}}}, json::object(), compiled, error))
        << error;
    EXPECT_EQ(compiled.streamedCurveCount, 2u);
    EXPECT_EQ(compiled.denseCurveCount, 0u);
    kinetra::Clip view;
    // The temporary reader goes at the end of this statement, but the view it leaves behind points
    // at compiled's stream, which stays.
    view.m_StreamedClip = StreamReader(compiled).clip;
    // As many bindings as the clip has curves: two in the stream and none dense.
    std::vector<kinetra::ValueConstant> bindings(2);
    view.m_BindingCount = 2;
    view.m_Binding = bindings.data();
    EXPECT_EQ(kinetra::CheckClip(view), kinetra::kClipValid);

    StreamReader reader(compiled);
    // At 0.25 the first segment has the slope terms 0.140625 · 1 and -0.046875 · 3, which cancel,
    // and the value term 0.15625 · 2 = 0.3125. At 2.5, past the last key, the last value holds.
    // The times rise, so the cache moves forward.
    const struct
    {
        float time, value;
    } kCases[] = {{0.0f, 0.0f}, {0.25f, 0.3125f}, {0.5f, 0.75f}, {1.0f, 2.0f}, {1.3f, 1.853f}, {2.0f, 2.0f}, {2.5f, 2.0f}};
    for (const auto& c : kCases)
    {
        const std::vector<float> values = reader.At(c.time);
        EXPECT_NEAR(values[0], c.value, 1e-5f) << "at " << c.time;
        EXPECT_EQ(values[1], 4.0f) << "a single key holds before and after it";
    }
    // Back to an earlier time: the stream is read again from its start, as a fresh cache would.
    const float rewound = reader.At(0.25f)[0];
    StreamReader fresh(compiled);
    // Equal to the last bit, since both readers go through the same stream from the same starting
    // state.
    EXPECT_EQ(rewound, fresh.At(0.25f)[0]);
    EXPECT_NEAR(rewound, 0.3125f, 1e-5f);
}

TEST(ClipCompiler, DenseFramesAreTheCurveSampledAtTheRate)
{
    CompiledClip compiled;
    std::string error;
    ASSERT_TRUE(CompileAnimatorClip({RiseAndHold()}, {{"encoding", "dense"}, {"sampleRate", 4}}, compiled, error)) << error;
    EXPECT_TRUE(compiled.stream.empty());
    // 2 s · 4 = 8 steps, and one more frame so that both ends are sampled.
    EXPECT_EQ(compiled.frameCount, 9) << "0 to 2 s at 4 a second";
    EXPECT_EQ(compiled.denseCurveCount, 1u);
    kinetra::DenseClip dense{compiled.frameCount, compiled.denseCurveCount, compiled.sampleRate, compiled.beginTime,
                             std::uint32_t(compiled.samples.size()), compiled.samples.data()};
    // 0.6 lies 0.4 of the way from the frame at 0.5 (0.75) to the one at 0.75 (1.3125): 0.75 + 0.4
    // · 0.5625 = 0.975. The curve's own value there is not what a dense clip gives. At 3.0, past
    // the last frame, that frame's value holds.
    for (const auto& [time, value] : std::vector<std::pair<float, float>>{{0.6f, 0.975f}, {1.9f, 1.98125f}, {3.0f, 2.0f}})
    {
        float out = 0.0f;
        kinetra::SampleDenseClip(dense, time, &out);
        EXPECT_NEAR(out, value, 1e-5f) << "at " << time;
    }
}

TEST(ClipCompiler, BindingsRootSlotsAndLoopValuesFollowTheCurves)
{
    std::vector<ClipCurve> curves = {RiseAndHold("Rig/Arm", "PositionY"), RiseAndHold("", "PositionX"),
                                     RiseAndHold("", "QuaternionW"), RiseAndHold("", "Speed")};
    CompiledClip compiled;
    std::string error;
    ASSERT_TRUE(CompileAnimatorClip(curves, {{"root", ""}, {"loop", true}, {"stop", 1.0}}, compiled, error)) << error;
    // A node by the last element of its path, the root by 0; attributes by their names' CRC-32.
    EXPECT_EQ(compiled.bindings[0].id, kinetra::ValueIDFromName("Arm"));
    EXPECT_EQ(compiled.bindings[1].id, 0u);
    EXPECT_EQ(compiled.bindings[0].typeID, kinetra::ValueIDFromName("PositionY"));
    // Three slots for the position and four for the rotation. The root has PositionX as curve 1
    // and QuaternionW as curve 2; the PositionY of curve 0 belongs to the arm, so that slot stays
    // at -1.
    EXPECT_EQ((std::array<std::int32_t, 7>{1, -1, -1, -1, -1, -1, 2}), compiled.rootCurves);
    EXPECT_EQ(compiled.additionalCurves, std::vector<std::int32_t>{3}) << "only a curve of no transform channel";
    EXPECT_TRUE(compiled.loopBlend);
    EXPECT_EQ(compiled.stopTime, 1.0f);
    ASSERT_EQ(compiled.valueDeltas.size(), 4u);
    // A pair holds the curve's value at the clip's start and at its stop, here 0 at 0 s and 2 at 1
    // s.
    EXPECT_EQ(compiled.valueDeltas[0][0], 0.0f);
    EXPECT_EQ(compiled.valueDeltas[0][1], 2.0f);
    EXPECT_EQ(compiled.motionStop[0], 2.0f) << "the root's PositionX at the stop";
    // The curve's w is 2 at the stop, and dividing by the length gives 1.
    EXPECT_EQ(compiled.motionStop[6], 1.0f) << "a rotation of w alone normalises to the identity";
}

// The flat slopes ease between the two values. The tests use the ends, at 0 and 1 s, where the
// value is exactly from and to.
ClipCurve Ramp(const char* attribute, float from, float to)
{
    return {"", attribute, {{0.0f, from, 0.0f, 0.0f}, {1.0f, to, 0.0f, 0.0f}}};
}

// The root walks 2 along x while turning a quarter about y; the start pose is the root at 0 and
// the delta pose carries the end onto it: inverse(E)·S, worked by hand, has t = rotate(-90° about
// y, (-2, 0, 0)) = (0, 0, -2) and q = conj(qE) = (0, -sin 45°, 0, cos 45°).
TEST(ClipCompiler, HumanoidCurvesFillTheIndexTableAndTheStartAndDeltaPoses)
{
    const float half = 0.70710677f;
    // The order matters, as the tables below name curves by their position here: RootT.x is 0,
    // Speed is 8 and the Hips curve is 9.
    const std::vector<ClipCurve> curves = {
        Ramp("RootT.x", 0.0f, 2.0f), Ramp("RootT.y", 1.0f, 1.0f), Ramp("RootQ.y", 0.0f, half), Ramp("RootQ.w", 1.0f, half),
        Ramp("Spine Front-Back", 0.2f, 0.5f), Ramp("Left Thumb 1 Stretched", 0.0f, 1.0f),
        Ramp("Right Little 3 Stretched", -1.0f, 0.0f), Ramp("LeftFootT.y", 0.1f, 0.1f), Ramp("Speed", 0.0f, 1.0f),
        {"Hips", "PositionX", {{0.0f, 0.0f, 0.0f, 0.0f}}}};
    CompiledClip compiled;
    std::string error;
    ASSERT_TRUE(CompileAnimatorClip(curves, {{"humanoid", true}, {"loop", true}, {"mirror", true}}, compiled, error)) << error;
    EXPECT_TRUE(compiled.humanoid);
    EXPECT_TRUE(compiled.mirror);
    // Pairs of a slot and the curve expected in it. RootT.x and RootT.y are in 7 and 8, and 9
    // stays at -1 because no curve gives RootT.z. The thumb is the first left finger value, at 94;
    // twenty left ones and then the right hand's index 19 lead to 133.
    const std::pair<int, int> slots[] = {{7, 0}, {8, 1}, {9, -1}, {11, 2}, {13, 3}, {14, -1}, {15, 7},
                                         {42, 4}, {93, -1}, {94, 5}, {133, 6}, {0, -1}};
    for (const auto& [slot, curve] : slots)
        EXPECT_EQ(compiled.humanSlots[slot], curve) << "slot " << slot;
    // Speed is the one curve left over: curve 9 is a transform channel and the rest are human
    // values.
    EXPECT_EQ(compiled.additionalCurves, std::vector<std::int32_t>{8}) << "human values drive no parameter";

    EXPECT_FLOAT_EQ(compiled.startX.t.y, 1.0f);
    EXPECT_FLOAT_EQ(compiled.startX.q.w, 1.0f);
    const kinetra::math::xform& delta = compiled.deltaPose.m_RootX;
    // Translation, rotation and one lane of the scale. The height is 1 at both ends, so t.y needs
    // no correction and is 0.
    const float expected[8] = {0.0f, 0.0f, -2.0f, 0.0f, -half, 0.0f, half, 1.0f};
    const float actual[8] = {delta.t.x, delta.t.y, delta.t.z, delta.q.x, delta.q.y, delta.q.z, delta.q.w, delta.s.x};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "lane " << i;
    EXPECT_FLOAT_EQ(compiled.leftFootStartX.t.y, 0.1f) << "the left foot at the start, relative to the root";
    EXPECT_NEAR(compiled.deltaPose.m_GoalArray[0].m_X.t.y, 0.0f, 1e-6f) << "a foot that holds still needs no correction";
    // The spine goes from 0.2 to 0.5, so 0.2 - 0.5 = -0.3 brings the end back to the start.
    EXPECT_FLOAT_EQ(compiled.deltaPose.m_DoFArray[0], -0.3f) << "start minus end";
    EXPECT_FLOAT_EQ(compiled.deltaPose.m_LeftHandPose.m_DoFArray[0], -1.0f);
    // The last of the right hand's twenty values goes from -1 to 0, and -1 - 0 = -1.
    EXPECT_FLOAT_EQ(compiled.deltaPose.m_RightHandPose.m_DoFArray[19], -1.0f);
}

TEST(ClipCompiler, ClipsAtFaultAreRefusedWithTheirReason)
{
    const ClipCurve good = RiseAndHold();
    ClipCurve noKeys{"Arm", "PositionX", {}};
    // Both keys are at 1 s. Equal times are refused as well as falling ones, and the message names
    // the second key.
    ClipCurve backwards{"Arm", "PositionX", {{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    ClipCurve notANumber{"Arm", "PositionX", {{0.0f, std::nanf(""), 0.0f, 0.0f}}};
    const struct
    {
        std::vector<ClipCurve> curves;
        json options;
        const char* reason;
    } kCases[] = {
        {{}, json::object(), "a clip needs at least one curve"},
        {{noKeys}, json::object(), "curve \"Arm\" PositionX has no keys"},
        {{backwards}, json::object(), "curve \"Arm\" PositionX: key 1 does not come after the one before"},
        {{notANumber}, json::object(), "curve \"Arm\" PositionX: key 0 is not a number"},
        {{good}, {{"encoding", "sparse"}}, "the clip's encoding is \"stream\" or \"dense\", not \"sparse\""},
        {{good}, {{"looping", true}}, "unknown clip option \"looping\""},
        {{good}, {{"root", "Arm"}}, "the root \"Arm\" has no PositionX curve"},
        {{good}, {{"start", 2}, {"stop", 1}}, "the clip's stop must not come before its start"},
        {{good}, {{"encoding", "dense"}, {"sampleRate", 0}}, "the clip's sample rate must be above 0"},
        {{good}, {{"encoding", "dense"}, {"sampleRate", 1e9}}, "the clip would need more than 16 Mi dense samples"},
        {{good}, {{"mirror", true}}, "\"mirror\" and \"heightFromFeet\" are options of humanoid clips"},
        {{good}, {{"humanoid", true}, {"root", ""}}, "a humanoid clip moves by its RootT and RootQ curves, not by a \"root\" path"},
        {{Ramp("RootT.x", 0.0f, 1.0f), Ramp("RootT.x", 1.0f, 0.0f)}, {{"humanoid", true}},
         "curve \"\" RootT.x drives the same humanoid value as an earlier curve"},
    };
    for (const auto& c : kCases)
    {
        CompiledClip compiled;
        std::string error;
        EXPECT_FALSE(CompileAnimatorClip(c.curves, c.options, compiled, error)) << c.reason;
        // Compared whole, so a changed word in a message fails here.
        EXPECT_EQ(error, c.reason);
    }
}
}
