/*
 * Checks that moving a limb's twist about its x axis between neighbouring bones leaves the rest of
 * the pose where it was. Each test builds a five-node Arm, records angles or rotations, calls one
 * of the twist functions on the arm's local pose and compares the same readings afterwards. The
 * functions change that pose in place, so the readings have to come before the call, and an arm
 * that has been through one may no longer be in its starting pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/LimbTwist.h"
#include "External/kinetra/human/MuscleSpace.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;

// A quaternion and its negation are the same rotation, so actual is flipped when the dot product
// is negative. Without this, (0, 0, 0, -1) against (0, 0, 0, 1) would fail although both are the
// identity.
void ExpectSameRotation(const float4& actual, const float4& expected, const std::string& what)
{
    const float sign = math::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], 2e-6f) << what << " lane " << i;
}

// Root, left upper arm, a twist node, left lower arm, left hand: the forearm's twist passes the
// twist node on its way to the hand.
struct Arm
{
    // Members are initialised in the order they are declared: heap must come first because the
    // records are taken from it, and human last because it is made from skeleton and local.
    test::CountingAllocator heap;
    Skeleton* skeleton = CreateSkeleton(5, 3, heap);
    SkeletonPose* local = CreateSkeletonPose(5, heap);
    SkeletonPose* scratch = CreateSkeletonPose(5, heap);
    Human* human = CreateHuman(*skeleton, *local, 0, 0, heap);
    explicit Arm(std::uint32_t type)
    {
        const std::int32_t parents[5] = {-1, 0, 1, 1, 3};
        // -1 means no axes. The root and the twist node have none, so Angles may be called for
        // nodes 1, 3 and 4 but not for 0 or 2, where it would index the axes array at -1.
        const std::int32_t axes[5] = {-1, 0, -1, 1, 2};
        for (int i = 0; i < 5; ++i)
        {
            skeleton->m_Node[i].m_ParentId = parents[i];
            skeleton->m_Node[i].m_AxesId = axes[i];
            local->m_X[i].q = math::QuatNormalize({0.1f * i, 0.3f - 0.1f * i, 0.2f, 1.0f});
        }
        // Hangs the lower arm under the twist node, which gives the chain 0, 1, 2, 3, 4 in place
        // of the parent 1 from the table.
        skeleton->m_Node[3].m_ParentId = 2;
        for (std::uint32_t a = 0; a < 3; ++a)
        {
            Axes& x = skeleton->m_AxesArray[a];
            x.m_Type = type;
            x.m_PreQ = math::QuatNormalize({0.2f, -0.1f, 0.3f, 0.9f});
            x.m_PostQ = math::QuatNormalize({-0.1f, 0.4f, 0.1f, 0.8f});
            x.m_Sgn = {-1, 1, -1, -1};
            x.m_Limit.m_Min = {-1, -1, -1, 0};
            x.m_Limit.m_Max = {1, 1, 1, 0};
        }
        human->m_HumanBoneIndex[kLeftUpperArm] = 1;
        human->m_HumanBoneIndex[kLeftLowerArm] = 3;
        human->m_HumanBoneIndex[kLeftHand] = 4;
    }
    ~Arm()
    {
        DestroyHuman(human, heap);
        DestroySkeletonPose(scratch, heap);
        DestroySkeletonPose(local, heap);
        DestroySkeleton(skeleton, heap);
    }
    // Takes the node's local rotation into the frame of its axes, conj(pre) * q * post, and splits
    // it into angles. The tests read x as the twist and y and z as the swing.
    float4 Angles(int node) const
    {
        const Axes& axes = skeleton->m_AxesArray[skeleton->m_Node[node].m_AxesId];
        return AxesRotationToAngles(axes, math::QuatMul(math::QuatMul(math::QuatConj(axes.m_PreQ), local->m_X[node].q), axes.m_PostQ));
    }
    // The hand relative to the lower arm's parent (the twist node).
    float4 HandFromTwistNode() const { return math::QuatMul(local->m_X[3].q, local->m_X[4].q); }
};

TEST(KinetraLimbTwist, TheTwistScalesAndTheNextBoneStaysPut)
{
    for (std::uint32_t type : {1u, 3u})
        for (float factor : {1.0f, 0.5f, 0.0f})
        {
            // A new arm for each combination, since the call overwrites the pose.
            Arm arm(type);
            const float4 before = arm.Angles(3);
            const float4 hand = arm.HandFromTwistNode();
            DistributeTwist(*arm.human, *arm.local, *arm.scratch, kLeftLowerArm, kLeftHand, {factor, factor, factor, factor});
            const float4 after = arm.Angles(3);
            const std::string what = "type " + std::to_string(type) + " factor " + std::to_string(factor);
            EXPECT_NEAR(after.x, factor * before.x, 2e-5f) << what;
            EXPECT_NEAR(after.y, before.y, 2e-5f) << what;
            EXPECT_NEAR(after.z, before.z, 2e-5f) << what;
            ExpectSameRotation(arm.HandFromTwistNode(), hand, what);
        }
}

TEST(KinetraLimbTwist, ThroughANodeBetweenTheBones)
{
    // Upper arm to lower arm passes the twist node: the lower arm's rotation relative to the
    // upper arm's parent is kept.
    Arm arm(1);
    const float4 lower = math::QuatMul(math::QuatMul(arm.local->m_X[1].q, arm.local->m_X[2].q), arm.local->m_X[3].q);
    // A quarter of the upper arm's twist stays; the rest has to reappear further down for the
    // product over nodes 1, 2 and 3 to come out the same.
    DistributeTwist(*arm.human, *arm.local, *arm.scratch, kLeftUpperArm, kLeftLowerArm, {0.25f, 0.25f, 0.25f, 0.25f});
    ExpectSameRotation(math::QuatMul(math::QuatMul(arm.local->m_X[1].q, arm.local->m_X[2].q), arm.local->m_X[3].q), lower,
                       "lower arm");
}

TEST(KinetraLimbTwist, FullTwistParametersChangeNothingAndMissingBonesAreSkipped)
{
    Arm arm(1);
    arm.human->m_ArmTwist = arm.human->m_ForeArmTwist = arm.human->m_LegTwist = arm.human->m_UpperLegTwist = 1.0f;
    float4 before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = arm.local->m_X[i].q;
    DistributeLimbTwists(*arm.human, *arm.local, *arm.scratch);
    for (int i = 0; i < 5; ++i)
        ExpectSameRotation(arm.local->m_X[i].q, before[i], "node " + std::to_string(i));
    // The right arm and the legs are not mapped: halving the twists touches the left arm only.
    arm.human->m_ArmTwist = arm.human->m_ForeArmTwist = arm.human->m_LegTwist = arm.human->m_UpperLegTwist = 0.5f;
    DistributeLimbTwists(*arm.human, *arm.local, *arm.scratch);
    ExpectSameRotation(arm.local->m_X[0].q, before[0], "root");
    EXPECT_GT(std::fabs(math::Dot(arm.local->m_X[3].q, before[3]) - 1.0f), 1e-6f) << "the forearm's twist changed";
}

TEST(KinetraLimbTwist, AGoalRotationsTwistIsSharedWithTheBoneAbove)
{
    for (float twist : {0.0f, 0.4f, -0.8f})
    {
        Arm arm(1);
        // The hand as a swing followed by a twist about x of its frame.
        const Axes& hand = arm.skeleton->m_AxesArray[2];
        const float4 swing = math::QuatNormalize({0.0f, 0.2f, 0.1f, 1.0f});
        // A turn about x is stored as the sine and cosine of half its angle: a twist of 0.4 gives
        // sin 0.2 and cos 0.2.
        const float4 frame = math::QuatMul(swing, {std::sin(0.5f * twist), 0.0f, 0.0f, std::cos(0.5f * twist)});
        // The reverse of the conversion in Angles: conj(pre) * (pre * frame * conj(post)) * post
        // is frame again, so Angles(4) sees the swing and twist just built.
        arm.local->m_X[4].q = math::QuatNormalize(math::QuatMul(math::QuatMul(hand.m_PreQ, frame), math::QuatConj(hand.m_PostQ)));
        const float4 mid = arm.Angles(3);
        // Read before the call, which takes part of this twist out of the hand.
        const float4 end = arm.Angles(4);
        const float4 handFromTwistNode = arm.HandFromTwistNode();
        ShareEndTwistWithMid(*arm.human, *arm.local, *arm.scratch, kLeftLowerArm, kLeftHand);
        const std::string what = "twist " + std::to_string(twist);
        // Half the hand's twist, with its sign; the swing of the forearm and the hand's rotation
        // relative to the forearm's parent stay.
        EXPECT_NEAR(arm.Angles(3).x - mid.x, 0.5f * end.x, 2e-5f) << what;
        EXPECT_NEAR(arm.Angles(3).y, mid.y, 2e-5f) << what;
        EXPECT_NEAR(arm.Angles(3).z, mid.z, 2e-5f) << what;
        ExpectSameRotation(arm.HandFromTwistNode(), handFromTwistNode, what);
    }
}
}
}
