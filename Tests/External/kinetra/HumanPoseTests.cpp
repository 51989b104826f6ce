/*
 * Checks the arithmetic on whole human poses and the conversion between muscle values and a
 * joint's rotation. The pose tests weight, add and mirror the pose from SomePose, whose values are
 * chosen so that mixed-up fields and odd scales show. The muscle tests build a Joint, set its axes
 * and go from muscles to a rotation or back, first against reference lines and then on angles that
 * can be worked out by hand. Quaternions are mostly compared through ExpectSameRotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/MuscleSpace.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

// Both q and -q stand for the same rotation, so actual is flipped onto the side of expected before
// its lanes are compared.
void ExpectSameRotation(const float4& actual, const float4& expected, float tolerance, const std::string& what)
{
    const float sign = math::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], tolerance) << what << " lane " << i;
}

HumanPose SomePose()
{
    HumanPose pose;
    // The fourth lane is not zero on purpose: later checks follow it through weighting and adding.
    pose.m_RootX.t = {0.5f, 1.0f, -2.0f, 0.25f};
    pose.m_RootX.q = math::QuatNormalize({0.1f, 0.7f, -0.2f, 0.6f});
    // One negative, one zero and one positive scale, since weighting treats each of them
    // differently.
    pose.m_RootX.s = {-2.0f, 0.0f, 4.0f, 1.0f};
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = {0.1f * (g + 1), -0.2f * g, 0.3f, 0.0f};
        pose.m_GoalArray[g].m_X.q = math::QuatNormalize({0.1f * g, -0.3f, 0.2f + 0.1f * g, 0.9f});
        pose.m_GoalArray[g].m_WeightT = 0.5f;
    }
    // Size and sign differ from muscle to muscle, 0.01, -0.02, 0.03 and so on, so a wrong index or
    // a missing sign change is caught.
    for (int i = 0; i < kBodyMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i + 1) * (i % 2 == 0 ? 1.0f : -1.0f);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.02f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = -0.03f * float(i);
    }
    return pose;
}

TEST(KinetraHumanPose, WeightScalesTranslationAngleScaleAndMuscles)
{
    const HumanPose pose = SomePose();
    HumanPose half;
    WeightHumanPose(half, pose, 0.5f);
    EXPECT_FLOAT_EQ(half.m_RootX.t.y, 0.5f);
    EXPECT_FLOAT_EQ(half.m_RootX.t.w, 0.125f);
    // Scale is weighted as a power of its size with the sign kept: -2 becomes -(2^0.5) = -1.414
    // and 4 becomes 4^0.5 = 2, while 0 stays 0.
    EXPECT_NEAR(half.m_RootX.s.x, -std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(half.m_RootX.s.y, 0.0f);
    EXPECT_FLOAT_EQ(half.m_RootX.s.z, 2.0f);
    EXPECT_FLOAT_EQ(half.m_DoFArray[3], 0.5f * pose.m_DoFArray[3]);
    EXPECT_FLOAT_EQ(half.m_RightHandPose.m_DoFArray[7], 0.5f * pose.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(half.m_GoalArray[0].m_WeightT, 0.0f) << "weights are not written";

    HumanPose none;
    WeightHumanPose(none, pose, 0.0f);
    EXPECT_EQ(none.m_RootX.t.x, 0.0f);
    ExpectSameRotation(none.m_RootX.q, {0, 0, 0, 1}, 1e-6f, "weight 0");
    // Any size to the power 0 is 1 and the sign remains, so -2 becomes -1. The zero scale also
    // becomes 1 here, although it stays 0 at weight 0.5.
    EXPECT_EQ(none.m_RootX.s.x, -1.0f);
    EXPECT_EQ(none.m_RootX.s.y, 1.0f);
    EXPECT_EQ(none.m_DoFArray[5], 0.0f);

    HumanPose whole;
    WeightHumanPose(whole, pose, 1.0f);
    ExpectSameRotation(whole.m_GoalArray[2].m_X.q, pose.m_GoalArray[2].m_X.q, 1e-6f, "weight 1");
    EXPECT_FLOAT_EQ(whole.m_RootX.s.z, 4.0f);
}

TEST(KinetraHumanPose, AddInPlaceEqualsAddIntoAnotherPose)
{
    const HumanPose a = SomePose();
    HumanPose b;
    WeightHumanPose(b, SomePose(), 0.3f);
    HumanPose separate;
    AddHumanPose(separate, a, b);
    HumanPose inPlace = a;
    // Target and left operand are the same object. A step that read back a field it had already
    // overwritten would give other bytes than the separate target above.
    AddHumanPose(inPlace, inPlace, b);
    EXPECT_EQ(std::memcmp(&separate.m_RootX, &inPlace.m_RootX, sizeof(xform)), 0);
    EXPECT_EQ(std::memcmp(separate.m_DoFArray, inPlace.m_DoFArray, sizeof(separate.m_DoFArray)), 0);
    // Muscles simply add: b is 0.3 of the same pose, so the sum is 1.3 times a.
    EXPECT_FLOAT_EQ(separate.m_DoFArray[10], a.m_DoFArray[10] * 1.3f);
    // The fourth translation lane adds scaled by a's fourth scale lane.
    EXPECT_FLOAT_EQ(separate.m_RootX.t.w, 0.25f + 1.0f * 0.075f);
}

TEST(KinetraHumanPose, MirrorSwapsSidesAndTwiceRestores)
{
    const HumanPose pose = SomePose();
    HumanPose mirrored = pose;
    MirrorHumanPose(mirrored, mirrored);
    EXPECT_EQ(mirrored.m_RootX.t.x, -0.5f);
    EXPECT_EQ(mirrored.m_RootX.q.y, -pose.m_RootX.q.y);
    // Muscles without a partner on the other side stay in place, and some change sign: 0 and 14
    // are kept, 1 and 13 are negated.
    EXPECT_EQ(mirrored.m_DoFArray[0], pose.m_DoFArray[0]);
    EXPECT_EQ(mirrored.m_DoFArray[1], -pose.m_DoFArray[1]);
    EXPECT_EQ(mirrored.m_DoFArray[13], -pose.m_DoFArray[13]);
    EXPECT_EQ(mirrored.m_DoFArray[14], pose.m_DoFArray[14]);
    // Paired muscles trade places without a sign change. The partner is 8 further on here and 9
    // further on in the next check, so one fixed offset does not serve all pairs.
    EXPECT_EQ(mirrored.m_DoFArray[18], pose.m_DoFArray[26]);
    EXPECT_EQ(mirrored.m_DoFArray[51], pose.m_DoFArray[42]);
    EXPECT_EQ(mirrored.m_LeftHandPose.m_DoFArray[4], pose.m_RightHandPose.m_DoFArray[4]);
    EXPECT_EQ(mirrored.m_GoalArray[0].m_X.t.x, -pose.m_GoalArray[1].m_X.t.x);
    const float4 foot = pose.m_GoalArray[1].m_X.q;
    // A plain mirror across x would give (x, -y, -z, w). Multiplied on the right by (0, 1, 0, 0),
    // a half turn about y, that becomes (z, w, x, y). An unrotated foot therefore mirrors to a
    // half turn, not to identity.
    ExpectSameRotation(mirrored.m_GoalArray[0].m_X.q, math::QuatNormalize({foot.z, foot.w, foot.x, foot.y}), 1e-6f, "foot");
    const float4 hand = pose.m_GoalArray[3].m_X.q;
    // The hands get a half turn about z instead: (x, -y, -z, w) times (0, 0, 1, 0) is (-y, -x, w,
    // z).
    ExpectSameRotation(mirrored.m_GoalArray[2].m_X.q, math::QuatNormalize({-hand.y, -hand.x, hand.w, hand.z}), 1e-6f, "hand");

    HumanPose again;
    // Swaps and sign changes lose nothing, so root and muscles must come back bit for bit. Goal
    // rotations are compared within a tolerance and up to sign.
    MirrorHumanPose(again, mirrored);
    EXPECT_EQ(std::memcmp(&again.m_RootX, &pose.m_RootX, sizeof(xform)), 0);
    EXPECT_EQ(std::memcmp(again.m_DoFArray, pose.m_DoFArray, sizeof(pose.m_DoFArray)), 0);
    EXPECT_EQ(std::memcmp(again.m_RightHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray, sizeof(float) * kHandMuscleCount), 0);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        EXPECT_EQ(again.m_GoalArray[g].m_X.t.x, pose.m_GoalArray[g].m_X.t.x);
        ExpectSameRotation(again.m_GoalArray[g].m_X.q, pose.m_GoalArray[g].m_X.q, 1e-6f, "goal " + std::to_string(g));
    }
}

// One node with the axes of a reference line (fixtures/muscle_reference.txt, numpy).
struct Joint
{
    // Members are initialized in the order of declaration, so heap has to stand before the
    // skeleton and the pose that are allocated from it. The destructor releases both while heap
    // still exists.
    test::CountingAllocator heap;
    Skeleton* skeleton = CreateSkeleton(1, 1, heap);
    SkeletonPose* pose = CreateSkeletonPose(1, heap);
    Axes& axes() { return skeleton->m_AxesArray[0]; }
    // Links the only node to the only axes entry. Without this link the conversions would not use
    // the axes that a test sets.
    Joint() { skeleton->m_Node[0].m_AxesId = 0; }
    ~Joint()
    {
        DestroySkeletonPose(pose, heap);
        DestroySkeleton(skeleton, heap);
    }
};

TEST(KinetraMuscleSpace, MusclesToRotationMatchNumpy)
{
    std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/muscle_reference.txt");
    std::string line;
    int cases = 0;
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        std::vector<float> v;
        float value;
        while (fields >> value)
            v.push_back(value);
        // The columns are type 1, pre-rotation 4, post-rotation 4, signs 4, lower limits 3, upper
        // limits 3, muscles 3 and expected quaternion 4, 26 in all.
        ASSERT_EQ(v.size(), 26u);
        Joint joint;
        Axes& axes = joint.axes();
        axes.m_Type = static_cast<std::uint32_t>(v[0]);
        axes.m_PreQ = {v[1], v[2], v[3], v[4]};
        axes.m_PostQ = {v[5], v[6], v[7], v[8]};
        axes.m_Sgn = {v[9], v[10], v[11], v[12]};
        axes.m_Limit.m_Min = {v[13], v[14], v[15], 0.0f};
        axes.m_Limit.m_Max = {v[16], v[17], v[18], 0.0f};
        // A recognizable translation, to show afterwards that the conversion writes the rotation
        // only.
        joint.pose->m_X[0].t = {1, 2, 3, 0};
        MusclesToNodeRotation(*joint.skeleton, *joint.pose, {v[19], v[20], v[21], 0.0f}, 0);
        ExpectSameRotation(joint.pose->m_X[0].q, {v[22], v[23], v[24], v[25]}, 2e-5f, "case " + std::to_string(cases));
        EXPECT_EQ(joint.pose->m_X[0].t.y, 2.0f);
        ++cases;
    }
    // If the file could not be opened the loop would not run at all. The count keeps such a run
    // from passing.
    EXPECT_EQ(cases, 15);
}

TEST(KinetraMuscleSpace, WorkedExamplesOfOneAxis)
{
    struct Case
    {
        float muscle, degrees;
    };
    // A positive muscle scales the upper limit and a negative one the lower: 0.5 * 30 = 15 and
    // -0.5 * 40 = -20. Values beyond 1 are not clamped, so 5 * 30 = 150.
    for (const Case& c : {Case{0.5f, 15.0f}, Case{-0.5f, -20.0f}, Case{5.0f, 150.0f}, Case{0.0f, 0.0f}})
    {
        Joint joint;
        joint.axes().m_Type = 1;
        // Limits are in radians, and the factor is pi / 180.
        joint.axes().m_Limit.m_Min = float4(-40, -40, -40, 0) * 0.017453292f;
        joint.axes().m_Limit.m_Max = float4(30, 30, 30, 0) * 0.017453292f;
        MusclesToNodeRotation(*joint.skeleton, *joint.pose, {0, 0, c.muscle, 0}, 0);
        const float4 q = joint.pose->m_X[0].q;
        // For a turn about z alone, z is the sine and w the cosine of half the angle, hence the
        // factor 2.
        EXPECT_NEAR(2.0f * std::atan2(q.z, q.w) / 0.017453292f, c.degrees, 0.01f) << c.muscle;
        EXPECT_EQ(q.x, 0.0f);
    }
}

TEST(KinetraMuscleSpace, RotationToMusclesInvertsTypesOneTwoAndDefault)
{
    for (std::uint32_t type : {1u, 2u, 4u})
        for (const float4 muscles : {float4(0.3f, -0.7f, 0.5f, 0), float4(-1.0f, 0.2f, 1.4f, 0), float4(0, 0, 0, 0)})
        {
            Joint joint;
            Axes& axes = joint.axes();
            axes.m_Type = type;
            axes.m_PreQ = math::QuatNormalize({0.1f, -0.3f, 0.2f, 0.9f});
            axes.m_PostQ = math::QuatNormalize({-0.2f, 0.1f, 0.4f, 0.8f});
            // Mixed signs make sure that the inverse undoes the sign of each axis as well as the
            // pre- and post-rotation.
            axes.m_Sgn = {1, -1, -1, -1};
            axes.m_Limit.m_Min = {-1.2f, -0.6f, -0.9f, 0};
            axes.m_Limit.m_Max = {0.8f, 1.1f, 0.5f, 0};
            MusclesToNodeRotation(*joint.skeleton, *joint.pose, muscles, 0);
            const float4 back = NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i], muscles[i], 2e-4f) << "type " << type << " axis " << i;
            EXPECT_EQ(back.w, 0.0f);
            // The negated rotation gives the same muscles.
            joint.pose->m_X[0].q = -joint.pose->m_X[0].q;
            const float4 negated = NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(negated[i], muscles[i], 2e-4f) << "type " << type << " axis " << i;
        }
}

TEST(KinetraMuscleSpace, RotationToMusclesCases)
{
    // Limits (-2, -0.5, -1) / (0.5, 2, 4): angles (1, -0.25, 2) are muscles (2, -0.5, 0.5).
    Joint joint;
    joint.axes().m_Type = 4;
    // The way back divides a positive angle by the upper limit and a negative one by the size of
    // the lower: 1 / 0.5 = 2, -0.25 / 0.5 = -0.5 and 2 / 4 = 0.5.
    joint.axes().m_Limit.m_Min = {-2.0f, -0.5f, -1.0f, 0};
    joint.axes().m_Limit.m_Max = {0.5f, 2.0f, 4.0f, 0};
    // For this type each vector lane over w is the tangent of half that axis's angle. The half
    // angles 0.5, -0.125 and 1 stand for 1, -0.25 and 2. Normalizing scales all four lanes alike
    // and leaves these ratios as they are.
    joint.pose->m_X[0].q = math::QuatNormalize({std::tan(0.5f), std::tan(-0.125f), std::tan(1.0f), 1.0f});
    const float4 muscles = NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0);
    EXPECT_NEAR(muscles.x, 2.0f, 1e-4f);
    EXPECT_NEAR(muscles.y, -0.5f, 1e-4f);
    EXPECT_NEAR(muscles.z, 0.5f, 1e-4f);

    // Type 3 at a pitch of 90 degrees: all remaining rotation about x.
    joint.axes().m_Type = 3;
    // With limits of -1 and 1 a muscle equals its angle in radians, so the checks below can name
    // angles directly.
    joint.axes().m_Limit.m_Min = {-1, -1, -1, 0};
    joint.axes().m_Limit.m_Max = {1, 1, 1, 0};
    const float h = std::sqrt(0.5f);
    // A quarter turn about y times a turn of 0.4 about x. At this pitch the x and z turns share
    // one axis and cannot be told apart, so z is set to 0 and x takes the full 0.4.
    joint.pose->m_X[0].q = math::QuatMul(float4(0, h, 0, h), float4(std::sin(0.2f), 0, 0, std::cos(0.2f)));
    const float4 pole = NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0);
    EXPECT_NEAR(pole.y, 1.5707963f, 1e-5f);
    EXPECT_EQ(pole.z, 0.0f);
    EXPECT_NEAR(pole.x, 0.4f, 1e-4f);
    for (std::uint32_t type : {1u, 2u, 3u, 4u})
    {
        joint.axes().m_Type = type;
        joint.pose->m_X[0].q = {0, 0, 0, 1};
        const float4 identity = NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0);
        EXPECT_EQ(identity.x + identity.y + identity.z, 0.0f) << type;
    }
    // A node without axes: the rotation's vector part over w, w never 0.
    joint.skeleton->m_Node[0].m_AxesId = -1;
    joint.pose->m_X[0].q = {0.0f, 1.0f, 0.0f, 0.0f};
    // The quaternion has w = 0, and a divisor of one millionth stands in for it: 1 / 1e-6 = 1e6.
    // The result is large but finite.
    EXPECT_FLOAT_EQ(NodeRotationToMuscles(*joint.skeleton, *joint.pose, 0).y, 1e6f);
}
}
}
