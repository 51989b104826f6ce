/*
 * Evaluates a small human clip and compares the result with reference values read from a text
 * file. HumanClipFixture loads the samples, start transforms, delta pose and cases, wires them
 * into a clip constant and owns the memory that evaluation needs. Configure turns one reference
 * row into options and a ClipInput, Run evaluates it, and Transforms lists the resulting
 * transforms in the row's order for ExpectXform. The other tests set options by hand to check time
 * mapping, orientation offset, mirroring, absent curves and a very distant target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "External/kinetra/clips/HumanClip.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

// At 20 frames per second, 21 frames are 20 intervals, so the clip lasts exactly one second and
// seconds equal normalized time.
constexpr int kFrames = 21;
// Seven curves each for the root and three goals make 28, then come four body muscles and one
// left-hand muscle.
constexpr int kCurves = 33;

// Reads one line of numbers, parsed as double and then narrowed to float. At the end of the file,
// or on a blank line, the result is empty, which is what ends the fixture's loop over the cases.
std::vector<float> ReadLine(std::istream& in)
{
    std::string line;
    std::getline(in, line);
    std::istringstream words(line);
    std::vector<float> values;
    double v = 0.0;
    while (words >> v)
        values.push_back(static_cast<float>(v));
    return values;
}

// Needs seven readable floats: translation x, y, z, then the quaternion x, y, z, w. Scale keeps
// its default.
xform ToXform(const float* v)
{
    xform x;
    x.t = {v[0], v[1], v[2], 0.0f};
    x.q = {v[3], v[4], v[5], v[6]};
    return x;
}

// fixtures/make_human_clip_reference.py's dense clip (root, three goals, four body muscles and
// one left-hand muscle over one second) and constant; each case sets the options.
struct HumanClipFixture
{
    std::vector<float> samples;
    std::vector<std::vector<float>> cases;
    Clip clip;
    ClipMuscleConstant constant;
    test::CountingAllocator allocator;
    ClipMemory* memory = nullptr;
    // Evaluation writes the sampled curves here through values, so a test can compare them with
    // samples directly.
    float floats[kCurves] = {};
    ValueArray values;

    // The constructor stores pointers into the object itself: the constant points at clip, the
    // dense clip at samples, and values at floats. A fixture must therefore stay where it was
    // built, and samples must not be resized afterwards.
    HumanClipFixture()
    {
        std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/human_clip_reference.txt");
        samples = ReadLine(file);
        std::vector<float> transforms[8];
        for (std::vector<float>& t : transforms)
            t = ReadLine(file);
        const std::vector<float> deltas = ReadLine(file);
        for (std::vector<float> line = ReadLine(file); !line.empty(); line = ReadLine(file))
            cases.push_back(line);
        EXPECT_EQ(samples.size(), std::size_t(kFrames * kCurves));
        EXPECT_EQ(cases.size(), 14u);
        EXPECT_EQ(deltas.size(), 6u);

        // The samples are used in place, not copied here: frame after frame, with kCurves floats
        // per frame.
        clip.m_DenseClip = {kFrames, kCurves, 20.0f, 0.0f, static_cast<std::uint32_t>(samples.size()), samples.data()};
        constant.m_Clip = &clip;
        // Curves 0 to 27 fill the root's slots and those of the first three goals in order. The
        // right hand goal gets no curve and keeps its default slots.
        for (int i = 0; i < 28; ++i)
            constant.m_IndexArray[kHumanRootSlot + i] = i;
        for (int i = 0; i < 4; ++i)
            constant.m_IndexArray[kHumanBodyMuscleSlot + i] = 28 + i;
        constant.m_IndexArray[kHumanLeftHandSlot] = 32;
        constant.m_StartX = ToXform(transforms[0].data());
        constant.m_LeftFootStartX = ToXform(transforms[1].data());
        constant.m_RightFootStartX = ToXform(transforms[2].data());
        constant.m_DeltaPose.m_RootX = ToXform(transforms[3].data());
        for (int g = 0; g < kHumanGoalCount; ++g)
            constant.m_DeltaPose.m_GoalArray[g].m_X = ToXform(transforms[4 + g].data());
        // EXPECT_EQ does not stop the constructor, so the size is tested again before deltas is
        // indexed.
        for (int i = 0; i < 4 && deltas.size() == 6; ++i)
            constant.m_DeltaPose.m_DoFArray[i] = deltas[i];
        if (deltas.size() == 6)
        {
            constant.m_DeltaPose.m_LeftHandPose.m_DoFArray[0] = deltas[4];
            constant.m_DeltaPose.m_RightHandPose.m_DoFArray[0] = deltas[5];
        }
        // The memory is created from the finished clip, so the dense clip has to be filled in
        // first. The destructor hands it back to the same allocator.
        memory = CreateClipMemory(clip, allocator);
        values.m_FloatCount = kCurves;
        values.m_FloatValues.Set(floats);
    }
    ~HumanClipFixture() { DestroyClipMemory(memory, allocator); }

    // The returned output points at the fixture's own values. They are overwritten by the next Run
    // and end with the fixture, while the transforms and the pose are plain members of the output.
    ClipOutput Run(const ClipInput& input)
    {
        ClipOutput output;
        output.m_Values = &values;
        EvaluateClip(constant, input, output, *memory);
        return output;
    }

    // Settings then inputs of one reference case.
    ClipInput Configure(const std::vector<float>& c)
    {
        // The order of these pointers is the order of the row's first nine columns. Each option is
        // rewritten for each case, so one fixture can run the cases in turn without settings left
        // over from the last one.
        bool* options[9] = {&constant.m_LoopBlend,
                            &constant.m_LoopBlendOrientation,
                            &constant.m_LoopBlendPositionY,
                            &constant.m_LoopBlendPositionXZ,
                            &constant.m_KeepOriginalOrientation,
                            &constant.m_KeepOriginalPositionY,
                            &constant.m_KeepOriginalPositionXZ,
                            &constant.m_Mirror,
                            &constant.m_HeightFromFeet};
        for (int i = 0; i < 9; ++i)
            *options[i] = c[i] != 0.0f;
        // Columns 9 to 11 are still settings of the clip. Columns 12 to 18 belong to the single
        // evaluation, which has its own mirror flag and cycle offset besides the clip's.
        constant.m_Level = c[9];
        constant.m_OrientationOffsetY = c[10];
        constant.m_CycleOffset = c[11];
        ClipInput input;
        input.m_Time = c[12];
        input.m_PreviousTime = c[13];
        input.m_TargetIndex = static_cast<std::int32_t>(c[14]);
        input.m_TargetTime = c[15];
        input.m_Reverse = c[16] != 0.0f;
        input.m_Mirror = c[17] != 0.0f;
        input.m_CycleOffset = c[18];
        return input;
    }
};

// Compares seven floats, translation then quaternion. The fourth translation lane and the scale
// are not looked at.
void ExpectXform(const xform& x, const float* expected, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x.t[i], expected[i], 1e-4f) << what << " t" << i;
    // q and -q are one rotation.
    const float sign = math::Dot(x.q, {expected[3], expected[4], expected[5], expected[6]}) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(x.q[i] * sign, expected[3 + i], 1e-4f) << what << " q" << i;
}

// The order has to match both kNames and the nine groups of seven floats in a reference row.
std::vector<xform> Transforms(const ClipOutput& o)
{
    const HumanPose& p = o.m_HumanPose;
    return {p.m_RootX, p.m_GoalArray[0].m_X, p.m_GoalArray[1].m_X, p.m_GoalArray[2].m_X, p.m_GoalArray[3].m_X,
            o.m_MotionX, o.m_PrevLeftFootX, o.m_PrevRightFootX, o.m_TargetX};
}

TEST(KinetraHumanClip, EvaluationMatchesNumpy)
{
    HumanClipFixture fixture;
    static const char* const kNames[9] = {"root", "left foot", "right foot", "left hand", "right hand",
                                          "motion", "previous left foot", "previous right foot", "target"};
    for (std::size_t k = 0; k < fixture.cases.size(); ++k)
    {
        const std::vector<float>& c = fixture.cases[k];
        // A row holds 19 settings and inputs, the normalized time, 9 * 7 = 63 transform floats and
        // 6 muscles. This is an ASSERT because the code below walks the row through raw pointers.
        ASSERT_EQ(c.size(), 19u + 1u + 63u + 6u);
        const ClipOutput output = fixture.Run(fixture.Configure(c));
        const float* expected = c.data() + 19;
        const std::string name = "case " + std::to_string(k) + " ";
        EXPECT_NEAR(output.m_NormalizedTime, expected[0], 1e-5f) << name;
        const std::vector<xform> transforms = Transforms(output);
        for (int i = 0; i < 9; ++i)
            ExpectXform(transforms[i], expected + 1 + 7 * i, name + kNames[i]);
        // ExpectXform accepts either sign of a quaternion, so the rule that the motion's w is not
        // negative needs its own check.
        EXPECT_GE(output.m_MotionX.q.w, 0.0f) << name;
        // One normalized time and 63 transform floats come before the muscles.
        const float* muscles = expected + 64;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(output.m_HumanPose.m_DoFArray[i], muscles[i], 1e-4f) << name << "muscle " << i;
        EXPECT_NEAR(output.m_HumanPose.m_LeftHandPose.m_DoFArray[0], muscles[4], 1e-4f) << name << "left hand";
        EXPECT_NEAR(output.m_HumanPose.m_RightHandPose.m_DoFArray[0], muscles[5], 1e-4f) << name << "right hand";
    }
}

TEST(KinetraHumanClip, TimeMappingOfLoopingReversedAndClampedClips)
{
    struct Case
    {
        bool loop;
        float cycleOffset;
        bool reverse;
        float time;
        float normalized;
    };
    // Without looping, time is clamped: 1.7 becomes 1 and -0.2 becomes 0. With looping the offset
    // is added and whole cycles are dropped: 1.25 + 0.5 = 1.75 gives 0.75. Looping leaves -0.25
    // negative and does not wrap it to 0.75. Reversed, 0.25 becomes 1 - 0.25 = 0.75.
    const Case cases[] = {
        {false, 0.5f, false, 1.7f, 1.0f}, {false, 0.0f, false, -0.2f, 0.0f}, {true, 0.5f, false, 1.25f, 0.75f},
        {true, 0.0f, false, -0.25f, -0.25f}, {false, 0.0f, true, 0.25f, 0.75f},
    };
    for (const Case& c : cases)
    {
        HumanClipFixture fixture;
        fixture.constant.m_LoopBlend = c.loop;
        fixture.constant.m_CycleOffset = c.cycleOffset;
        ClipInput input;
        input.m_Time = input.m_PreviousTime = c.time;
        input.m_Reverse = c.reverse;
        const ClipOutput output = fixture.Run(input);
        EXPECT_FLOAT_EQ(output.m_NormalizedTime, c.normalized) << c.time;
        // The values are the clip's at that time, on a frame here; before the start frame 0 holds.
        const int frame = std::clamp(static_cast<int>(std::lround(c.normalized * 20.0f)), 0, kFrames - 1);
        // Curve 2 is the third root curve, its z translation. For normalized time 0.75 the frame
        // is 15 and the sample index is 2 + 33 * 15 = 497.
        EXPECT_NEAR(fixture.floats[2], fixture.samples[2 + kCurves * frame], 1e-5f) << c.time;
        // Equal times: no motion, also for a looping clip.
        EXPECT_EQ(output.m_MotionX.t.x, 0.0f);
        EXPECT_EQ(output.m_MotionX.q.w, 1.0f);
    }
}

TEST(KinetraHumanClip, OrientationOffsetTurnsTheMotionOnlyAndIsLimitedToHalfATurn)
{
    // Each call builds its own fixture, so the angles cannot affect one another. The motion is
    // returned by value and outlives the fixture.
    auto motion = [](float degrees) {
        HumanClipFixture fixture;
        fixture.constant.m_OrientationOffsetY = degrees;
        ClipInput input;
        input.m_PreviousTime = 0.2f;
        input.m_Time = 0.55f;
        return fixture.Run(input).m_MotionX;
    };
    const xform plain = motion(0.0f);
    const xform turned = motion(90.0f);
    // An offset of 90 degrees takes a motion (x, z) to (-z, x), with height and the motion's own
    // rotation unchanged.
    EXPECT_NEAR(turned.t.x, -plain.t.z, 1e-5f);
    EXPECT_NEAR(turned.t.z, plain.t.x, 1e-5f);
    EXPECT_NEAR(turned.t.y, plain.t.y, 1e-5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(turned.q[i], plain.q[i], 1e-5f);
    // 250 degrees has to give the same motion as 180: the angle is clamped, not wrapped to -110.
    const xform half = motion(180.0f);
    const xform beyond = motion(250.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(beyond.t[i], half.t[i]);
        EXPECT_FLOAT_EQ(beyond.q[i], half.q[i]);
    }
}

TEST(KinetraHumanClip, MirroredTwiceIsUnmirroredAndRootlessClipStandsAtTheOrigin)
{
    ClipInput input;
    input.m_PreviousTime = 0.3f;
    input.m_Time = 0.45f;
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.8f;
    HumanClipFixture plain;
    const ClipOutput a = plain.Run(input);
    HumanClipFixture twice;
    twice.constant.m_Mirror = true;
    // The input is shared, so this flag may be set only after the plain run above. The clip's
    // mirror and the input's mirror then cancel, and the results must be equal exactly, not just
    // within a tolerance.
    input.m_Mirror = true;
    const ClipOutput b = twice.Run(input);
    const std::vector<xform> ta = Transforms(a), tb = Transforms(b);
    for (std::size_t i = 0; i < ta.size(); ++i)
        for (int l = 0; l < 4; ++l)
        {
            EXPECT_EQ(ta[i].t[l], tb[i].t[l]) << i;
            EXPECT_EQ(ta[i].q[l], tb[i].q[l]) << i;
        }

    HumanClipFixture rootless;
    // A slot of -1 means that no curve drives the value. With all seven root slots absent, the
    // root must come out as identity.
    for (int i = 0; i < 7; ++i)
        rootless.constant.m_IndexArray[kHumanRootSlot + i] = -1;
    ClipOutput output;
    output.m_Values = &rootless.values;
    // Sampling has to come first, since ValuesToHumanPose only reads the values that output points
    // to. The second conversion below reuses the same samples.
    SampleClip(rootless.clip, 0.5f, *rootless.memory, rootless.values);
    ValuesToHumanPose(rootless.constant, output);
    ExpectXform(output.m_HumanPose.m_RootX, std::vector<float>{0, 0, 0, 0, 0, 0, 1}.data(), "rootless");
    EXPECT_EQ(output.m_HumanPose.m_RootX.s.x, 1.0f);
    // A slot naming a curve past the sampled values is missing, never read out of range.
    rootless.constant.m_IndexArray[kHumanBodyMuscleSlot + 10] = 1000;
    ValuesToHumanPose(rootless.constant, output);
    EXPECT_EQ(output.m_HumanPose.m_DoFArray[10], 0.0f);
}

TEST(KinetraHumanClip, TargetFarAheadComposesCycleMotionWithoutLooping)
{
    HumanClipFixture fixture;
    fixture.constant.m_LoopBlend = true;
    ClipInput input;
    input.m_PreviousTime = 0.25f;
    input.m_Time = 0.3f;
    // The clip lasts one second, so the target lies about a billion cycles ahead. Composing the
    // motion one cycle at a time would take that many steps, and the rotation must stay finite
    // over such a distance.
    input.m_TargetTime = 1.0e9f + 0.5f;
    const ClipOutput output = fixture.Run(input);
    EXPECT_TRUE(std::isfinite(output.m_TargetX.q.w));
}
}
}
