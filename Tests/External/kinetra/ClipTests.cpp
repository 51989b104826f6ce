/*
 * Samples streamed and dense animation clips and derives root motion from them, comparing the
 * results with known numbers. The fixtures own the data a Clip points into, and a ClipMemory made
 * for that clip keeps the sampling position between calls, so the tests also cover repeated,
 * rewound and not-a-number times. CheckClip comes before sampling, and a set of damaged clips
 * shows which code each kind of damage gets. The root motion tests run a synthetic clip whose
 * translation and turn grow linearly with time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "External/kinetra/clips/GenericClip.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

std::vector<std::uint32_t> StreamWords()
{
    const std::vector<std::uint8_t> bytes = test::LoadFixture("streamed_clip.bin");
    std::vector<std::uint32_t> words(bytes.size() / 4);
    // Copied with memcpy because a byte buffer may not be read through a word pointer; the
    // division above drops any tail shorter than a word.
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

std::vector<ValueConstant> Bindings(std::uint32_t count)
{
    std::vector<ValueConstant> bindings(count);
    for (std::uint32_t i = 0; i < count; ++i)
        bindings[i] = {i + 1, 0, kFloatType, i};
    return bindings;
}

// Three floats written by SampleClip.
struct Values
{
    float floats[3] = {};
    ValueArray array;
    Values()
    {
        array.m_FloatCount = 3;
        array.m_FloatValues.Set(floats);
    }
};

struct StreamedFixture
{
    // words and bindings must keep their storage while clip is in use: clip is given the addresses
    // of both, once, in the constructor body.
    std::vector<std::uint32_t> words = StreamWords();
    std::vector<ValueConstant> bindings = Bindings(3);
    Clip clip;
    test::CountingAllocator allocator;
    StreamedFixture()
    {
        clip.m_StreamedClip = {static_cast<std::uint32_t>(words.size()), words.data(), 3};
        clip.m_BindingCount = 3;
        clip.m_Binding = bindings.data();
    }
};

// Expected values from fixtures/make_clip_fixtures.py, which wrote the stream with struct and
// evaluates it by the stream rules on its own.
TEST(KinetraClipSampling, StreamedClipMatchesPythonEvaluator)
{
    StreamedFixture fixture;
    ASSERT_EQ(CheckClip(fixture.clip), kClipValid);
    ClipMemory* memory = CreateClipMemory(fixture.clip, fixture.allocator);
    struct Case
    {
        float time;
        float values[3];
    };
    const Case cases[] = {
        {0.0f, {1.0f, 2.5f, -1.0f}},
        {0.25f, {1.25f, 2.453125f, -1.0f}},
        // A frame at 0.5 is not consumed at 0.5: the segment that ends there gives 1.5, not 10.
        {0.5f, {1.5f, 2.625f, -1.0f}},
        {0.6f, {10.0f, 2.776f, 4.102f}},
        {0.8f, {10.0f, 3.252f, 4.354f}},
        {0.9f, {10.0f, 0.009999998f, 4.528f}},
        {1.25f, {10.0f, 0.2025f, 5.59375f}},
        {1.5f, {0.6640625f, 1.75f, 7.0f}},
        {3.0f, {5.585938f, 0.25f, 7.0f}},
    };
    // One memory serves the whole ascending list, so each time continues from what the one before
    // left cached.
    for (const Case& c : cases)
    {
        Values values;
        SampleClip(fixture.clip, c.time, *memory, values.array);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(values.floats[i], c.values[i], 1e-5f) << "time " << c.time << " curve " << i;
            EXPECT_NEAR(SampleClipCurve(fixture.clip, c.time, *memory, i), c.values[i], 1e-5f) << "single curve " << i;
        }
    }
    DestroyClipMemory(memory, fixture.allocator);
    EXPECT_TRUE(fixture.allocator.live.empty());
}

TEST(KinetraClipSampling, RepeatedTimeKeepsCacheAndRewindEqualsFreshCache)
{
    StreamedFixture fixture;
    ClipMemory* played = CreateClipMemory(fixture.clip, fixture.allocator);
    Values values;
    SampleClip(fixture.clip, 1.5f, *played, values.array);
    // A position in bytes, as the comparison with words.size() * 4 below shows; sampling the same
    // time twice must not move it.
    const std::int32_t offset = played->m_Cache.m_Offset;
    SampleClip(fixture.clip, 1.5f, *played, values.array);
    EXPECT_EQ(played->m_Cache.m_Offset, offset);
    EXPECT_EQ(offset, static_cast<std::int32_t>(fixture.words.size() * 4)) << "every frame before 1.5 was read";

    SampleClip(fixture.clip, 3.0f, *played, values.array);
    Values rewound;
    // 0.7 lies before the segments cached at 3.0, so the sampler cannot just read on; the result
    // is compared exactly with that of a memory that has never played.
    SampleClip(fixture.clip, 0.7f, *played, rewound.array);
    ClipMemory* fresh = CreateClipMemory(fixture.clip, fixture.allocator);
    Values direct;
    SampleClip(fixture.clip, 0.7f, *fresh, direct.array);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rewound.floats[i], direct.floats[i]) << "curve " << i;
    EXPECT_EQ(played->m_Cache.m_Offset, fresh->m_Cache.m_Offset);
    DestroyClipMemory(played, fixture.allocator);
    DestroyClipMemory(fresh, fixture.allocator);
}

// A script can hand the clip a time that is not a number (a NaN speed or playback time); the
// next real time, even an earlier one, samples as from a fresh cache.
TEST(KinetraClipSampling, ATimeThatIsNotANumberLeavesNoStaleSegments)
{
    StreamedFixture fixture;
    ClipMemory* played = CreateClipMemory(fixture.clip, fixture.allocator);
    Values values;
    SampleClip(fixture.clip, 3.0f, *played, values.array);
    for (const float time : {0.7f, 0.25f, 1.25f})
    {
        // Ordered comparisons with NaN are false, so if it were kept as the last time, a test for
        // going backwards would miss the earlier time that follows.
        SampleClip(fixture.clip, std::nanf(""), *played, values.array);
        Values after, direct;
        SampleClip(fixture.clip, time, *played, after.array);
        ClipMemory* fresh = CreateClipMemory(fixture.clip, fixture.allocator);
        SampleClip(fixture.clip, time, *fresh, direct.array);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(after.floats[i], direct.floats[i]) << "time " << time << " curve " << i;
        DestroyClipMemory(fresh, fixture.allocator);
    }
    DestroyClipMemory(played, fixture.allocator);
}

TEST(KinetraClipSampling, DenseFramesClampAndExtrapolate)
{
    // Two curves, three frames at 10 frames a second from 1.0.
    const float samples[] = {0.0f, 10.0f, 1.0f, 20.0f, 3.0f, 40.0f};
    DenseClip dense{3, 2, 10.0f, 1.0f, 6, samples};
    struct Case
    {
        float time;
        float a, b;
    };
    // The frame position is (time - 1.0) · 10. 1.15 gives 1.5, halfway from frame 1 to frame 2, so
    // 2 and 30; 0.95 gives -0.5 and continues the first segment backwards to -0.5 and 5.
    const Case cases[] = {
        {1.05f, 0.5f, 15.0f},   // between frames 0 and 1
        {1.15f, 2.0f, 30.0f},   // between frames 1 and 2
        {1.5f, 3.0f, 40.0f},    // after the last frame
        {0.95f, -0.5f, 5.0f},   // within a frame before the start: extrapolated from frames 0 and 1
        {0.5f, 0.0f, 10.0f},    // earlier: frame 0
        {-1e30f, 0.0f, 10.0f},  // far outside the clip
    };
    // At -1e30 the frame position does not fit an integer, so it has to be limited before any
    // conversion to one.
    for (const Case& c : cases)
    {
        float out[2];
        SampleDenseClip(dense, c.time, out);
        EXPECT_NEAR(out[0], c.a, 1e-4f) << c.time;
        EXPECT_NEAR(out[1], c.b, 1e-3f) << c.time;
    }
    // A lone frame has no neighbour to interpolate with, so the result is that frame whatever the
    // time, 0.04 included, which falls at frame position 0.4.
    DenseClip single{1, 2, 10.0f, 0.0f, 2, samples};
    for (float time : {-3.0f, 0.0f, 0.04f, 9.0f})
    {
        float out[2];
        SampleDenseClip(single, time, out);
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[1], 10.0f);
    }
}

// A clip read from a file is checked before it is bound; the sampler trusts what passed.
TEST(KinetraClipSampling, MalformedClipsAreRefused)
{
    const std::vector<std::uint32_t> good = StreamWords();
    auto withWord = [&](std::size_t index, std::uint32_t word) {
        std::vector<std::uint32_t> words = good;
        words[index] = word;
        return words;
    };
    auto floatWord = [](float v) {
        std::uint32_t word;
        std::memcpy(&word, &v, 4);
        return word;
    };
    // A frame is two words, time and key count, followed by five words per key that start with the
    // curve index. The first frame holds three keys, so the second starts at word 17.
    const std::uint32_t secondFrame = 2 + 5 * 3;
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> words;
        ClipCheck expected;
    };
    // Word 7, written as 2 + 5, is the curve index of the second key. Setting it to 0 repeats a
    // curve, so three keys no longer cover three curves; 3 is one past the last curve. The huge
    // key count times five does not fit 32 bits, so a size worked out in 32 bits would wrap.
    const Case cases[] = {
        {"truncated frame", std::vector<std::uint32_t>(good.begin(), good.end() - 1), kClipStreamTruncated},
        {"dangling header", std::vector<std::uint32_t>(good.begin(), good.begin() + secondFrame + 1), kClipStreamTruncated},
        {"no keys", withWord(1, 0), kClipStreamKeyCount},
        {"huge key count", withWord(1, 0x7FFFFFFF), kClipStreamTruncated},
        {"curve out of range", withWord(2 + 5, 3), kClipStreamCurveIndex},
        {"negative curve", withWord(2 + 5, 0xFFFFFFFF), kClipStreamCurveIndex},
        {"first frame repeats a curve", withWord(2 + 5, 0), kClipStreamFirstFrameIncomplete},
        {"frames out of order", withWord(secondFrame, floatWord(-2.0f)), kClipStreamTimeOrder},
        {"not a number", withWord(secondFrame, floatWord(std::nanf(""))), kClipFrameTime},
    };
    const std::vector<ValueConstant> bindings = Bindings(3);
    for (const Case& c : cases)
    {
        Clip clip;
        clip.m_StreamedClip = {static_cast<std::uint32_t>(c.words.size()), c.words.data(), 3};
        clip.m_BindingCount = 3;
        clip.m_Binding = bindings.data();
        EXPECT_EQ(CheckClip(clip), c.expected) << c.what;
    }

    const float samples[] = {1.0f, 2.0f, 3.0f};
    Clip dense;
    dense.m_DenseClip = {2, 2, 10.0f, 0.0f, 3, samples};
    dense.m_BindingCount = 2;
    dense.m_Binding = bindings.data();
    EXPECT_EQ(CheckClip(dense), kClipDenseSizes) << "two frames of two curves in three samples";
    dense.m_DenseClip = {0, 2, 10.0f, 0.0f, 3, samples};
    EXPECT_EQ(CheckClip(dense), kClipDenseSizes) << "curves without frames";
    // One frame of two curves needs two samples; the third is surplus and is accepted.
    dense.m_DenseClip = {1, 2, 10.0f, 0.0f, 3, samples};
    EXPECT_EQ(CheckClip(dense), kClipValid);
    dense.m_BindingCount = 3;
    EXPECT_EQ(CheckClip(dense), kClipBindingCount);
    Clip streamedWithoutData;
    streamedWithoutData.m_StreamedClip = {0, nullptr, 2};
    streamedWithoutData.m_BindingCount = 2;
    EXPECT_EQ(CheckClip(streamedWithoutData), kClipStreamWithoutData);
}

// A dense root: 11 frames over one second translating (1, 0.2, 2) and turning 90° about Y per
// unit time, curves in root order.
struct RootFixture
{
    std::vector<float> samples;
    std::vector<ValueConstant> bindings = Bindings(7);
    Clip clip;
    ClipMuscleConstant constant;
    test::CountingAllocator allocator;
    ClipMemory* memory = nullptr;
    RootFixture()
    {
        for (int f = 0; f <= 10; ++f)
        {
            const float t = f / 10.0f;
            // Half the turn in radians, as a quaternion needs: at t = 1 it is 45°, giving y = w =
            // 0.7071.
            const float half = 0.5f * 90.0f * t * 0.0174532924f;
            const float lanes[7] = {t, 0.2f * t, 2.0f * t, 0.0f, std::sin(half), 0.0f, std::cos(half)};
            samples.insert(samples.end(), lanes, lanes + 7);
        }
        // The address is taken after the loop, since growing the vector can move its storage.
        clip.m_DenseClip = {11, 7, 10.0f, 0.0f, static_cast<std::uint32_t>(samples.size()), samples.data()};
        clip.m_BindingCount = 7;
        clip.m_Binding = bindings.data();
        constant.m_Clip = &clip;
        // Maps each root curve to the clip curve of the same number; a -1 in its place marks the
        // curve as missing.
        for (int i = 0; i < kRootCurveCount; ++i)
            constant.m_IndexArray[i] = i;
        // The same transform as the last frame, at t = 1: a quarter of pi is half of the 90° turn.
        constant.m_MotionStopX.t = {1.0f, 0.2f, 2.0f, 0.0f};
        constant.m_MotionStopX.q = {0.0f, std::sin(0.25f * 3.14159265f), 0.0f, std::cos(0.25f * 3.14159265f)};
        memory = CreateClipMemory(clip, allocator);
    }
    ~RootFixture() { DestroyClipMemory(memory, allocator); }
    // Runs one step between two normalised times. The memory carries over from run to run while
    // input and output are new, so a later run may start at an earlier time.
    ClipOutput Run(float previous, float current, bool reverse = false)
    {
        ClipInput input;
        input.m_PreviousTime = previous;
        input.m_Time = current;
        input.m_Reverse = reverse;
        ClipOutput output;
        ComputeGenericRootMotion(constant, input, output, *memory);
        return output;
    }
};

void ExpectXform(const xform& x, const float4& t, const float4& q, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x.t[i], t[i], 2e-5f) << what << " t " << i;
    // q and -q are the same rotation, so the sign is aligned before the lanes are compared.
    const float sign = x.q.w * q.w < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(x.q[i] * sign, q[i], 2e-5f) << what << " q " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(x.s[i], 1.0f) << what << " s " << i;
}

// Expected values from fixtures/make_clip_fixtures.py (numpy).
TEST(KinetraGenericRootMotion, DeltaMatchesNumpy)
{
    RootFixture fixture;
    // 0.2 -> 0.7: 45° about Y and (0.5, 0.1, 1.0) turned by −18°.
    ExpectXform(fixture.Run(0.2f, 0.7f).m_MotionX, {0.1665113f, 0.1f, 1.105565f, 0.0f}, {0.0f, 0.3826834f, 0.0f, 0.9238795f},
                "0.2 to 0.7");
    // Past the end the time clamps: both times beyond 1 give no motion.
    ExpectXform(fixture.Run(1.2f, 1.7f).m_MotionX, {0, 0, 0, 0}, {0, 0, 0, 1}, "both beyond the stop");

    // Going from 0.9 to 0.1 now counts as 0.9 to 1 followed by 0 to 0.1: the height adds up to
    // 0.02 + 0.02 = 0.04 and the turn to 9° + 9° = 18°, whose half gives y = sin 9° = 0.1564.
    fixture.constant.m_LoopBlend = true;
    const float4 wrapT{-0.05183849f, 0.04f, 0.3119499f, 0.0f};
    const float4 wrapQ{0.0f, 0.1564345f, 0.0f, 0.9876883f};
    ExpectXform(fixture.Run(0.9f, 0.1f).m_MotionX, wrapT, wrapQ, "forward over the end");
    const xform backward = fixture.Run(0.1f, 0.9f).m_MotionX;
    // y · w is half the sine of the turn and the same for q and -q, so it compares turns together
    // with their direction. Reading 0.1 to 0.9 as plain forward play would give a turn of +72°
    // instead.
    EXPECT_NEAR(backward.q.y * backward.q.w, -wrapQ.y * wrapQ.w, 2e-5f) << "−18° going back over the start";
    // Reversed, 0.9 -> 0.1 reads 0.1 -> 0.9: a backward wrap as well.
    const xform reversed = fixture.Run(0.9f, 0.1f, true).m_MotionX;
    EXPECT_NEAR(reversed.q.y * reversed.q.w, backward.q.y * backward.q.w, 2e-5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(reversed.t[i], backward.t[i], 2e-5f);
}

TEST(KinetraGenericRootMotion, ClipSettingsShapeTheMotion)
{
    {
        RootFixture fixture;
        // One missing curve is enough to drop root motion altogether: both transforms come out as
        // identity.
        fixture.constant.m_IndexArray[0] = -1;
        const ClipOutput output = fixture.Run(0.2f, 0.7f);
        ExpectXform(output.m_MotionX, {0, 0, 0, 0}, {0, 0, 0, 1}, "no root curves");
        ExpectXform(output.m_MotionReserveX, {0, 0, 0, 0}, {0, 0, 0, 1}, "no root curves, reserve");
    }
    {
        // A 30° offset turns the motion transforms and expresses the delta's translation in the
        // turned frame; the delta's rotation stays 45°.
        RootFixture fixture;
        const ClipOutput plain = fixture.Run(0.2f, 0.7f);
        fixture.constant.m_OrientationOffsetY = 30.0f;
        const ClipOutput offset = fixture.Run(0.2f, 0.7f);
        const float4 turn{0.0f, std::sin(-15.0f * 0.0174532924f), 0.0f, std::cos(-15.0f * 0.0174532924f)};
        const float4 expectedT = math::QuatRotate(turn, plain.m_MotionX.t);
        ExpectXform(offset.m_MotionX, expectedT, plain.m_MotionX.q, "offset 30");
        // The reserve takes the opposite turn, +30°, multiplied on the right, while its
        // translation stays as it was.
        const float4 expectedQ = math::QuatMul(plain.m_MotionReserveX.q, math::QuatConj(turn));
        ExpectXform(offset.m_MotionReserveX, plain.m_MotionReserveX.t, expectedQ, "offset reserve");
    }
    {
        RootFixture fixture;
        fixture.constant.m_LoopBlendPositionY = true;
        fixture.constant.m_Level = 0.5f;
        const ClipOutput output = fixture.Run(0.2f, 0.7f);
        // Without the setting this step would rise by 0.2 · 0.5 = 0.1; the height is held in the
        // reserve instead, as start height 0 plus level 0.5.
        EXPECT_EQ(output.m_MotionX.t.y, 0.0f);
        EXPECT_NEAR(output.m_MotionReserveX.t.y, 0.5f, 1e-6f) << "the motion start's height plus the level";
    }
    {
        RootFixture fixture;
        const float previous = 0.3f;
        ClipInput input;
        input.m_Time = input.m_PreviousTime = previous;
        ClipOutput output;
        ComputeGenericRootMotion(fixture.constant, input, output, *fixture.memory);
        ExpectXform(output.m_MotionX, {0, 0, 0, 0}, {0, 0, 0, 1}, "equal times");
    }
}

TEST(KinetraGenericRootMotion, EvaluationSamplesEveryCurveAtMappedTime)
{
    RootFixture fixture;
    fixture.constant.m_StartTime = 0.2f;
    fixture.constant.m_StopTime = 0.6f;
    float floats[7] = {};
    ValueArray values;
    values.m_FloatCount = 7;
    values.m_FloatValues.Set(floats);
    ClipOutput output;
    // The sampled floats reach the array above through this pointer, so it is linked before the
    // call.
    output.m_Values = &values;
    ClipInput input;
    input.m_Time = 0.5f;
    EvaluateGenericClip(fixture.constant, input, output, *fixture.memory);
    EXPECT_EQ(output.m_NormalizedTime, 0.5f);
    EXPECT_NEAR(floats[0], 0.4f, 1e-5f) << "clip time 0.2 + 0.5 · 0.4";
    EXPECT_NEAR(floats[2], 0.8f, 1e-5f);
    // Reversal flips the normalised time first, 1 - 0.25 = 0.75, and then maps it into the clip's
    // range: 0.2 + 0.75 · 0.4 = 0.5.
    input.m_Reverse = true;
    input.m_Time = 0.25f;
    EvaluateGenericClip(fixture.constant, input, output, *fixture.memory);
    EXPECT_EQ(output.m_NormalizedTime, 0.75f);
    EXPECT_NEAR(floats[0], 0.5f, 1e-5f);
}
}
}
