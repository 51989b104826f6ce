/*
 * Checks the limb solver on small chains of nodes: stretching a limb towards a far goal, and
 * bending its middle joint so that the end meets the goal. Both functions take the local and the
 * global pose and change them in place, so the two must agree before a call. The bending tests
 * read the end's position from the global pose straight after the call, without rebuilding it from
 * the local one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/LimbIK.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

float4 TurnZ(float degrees)
{
    const float half = 0.5f * degrees * 0.017453292f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

float Distance(const float4& a, const float4& b)
{
    const float4 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Root 0, top 1 (the hip), mid 2 (the knee, a knee's joint frame), end 3 (the foot); segments 0.5.
struct Leg
{
    test::CountingAllocator heap;
    Skeleton* skeleton = CreateSkeleton(4, 1, heap);
    SkeletonPose* local = CreateSkeletonPose(4, heap);
    SkeletonPose* global = CreateSkeletonPose(4, heap);
    explicit Leg(float kneeDegrees)
    {
        for (int i = 1; i < 4; ++i)
            skeleton->m_Node[i].m_ParentId = i - 1;
        // Ties the mid node to the only axes entry, whose limits below are given in degrees and
        // stored in radians.
        skeleton->m_Node[2].m_AxesId = 0;
        Axes& knee = skeleton->m_AxesArray[0];
        knee.m_Type = 1;
        knee.m_Limit.m_Min = float4(-90, -10, -80, 0) * 0.017453292f;
        knee.m_Limit.m_Max = float4(90, 10, 80, 0) * 0.017453292f;
        local->m_X[1].t = {0.1f, 1.0f, 0.0f, 0.0f};
        local->m_X[2].t = {0.0f, -0.5f, 0.0f, 0.0f};
        local->m_X[2].q = TurnZ(kneeDegrees);
        local->m_X[3].t = {0.0f, -0.5f, 0.0f, 0.0f};
        // Must come last, as the global pose is composed from the local transforms set above.
        LocalPoseToGlobal(*skeleton, *local, *global);
    }
    ~Leg()
    {
        DestroySkeletonPose(global, heap);
        DestroySkeletonPose(local, heap);
        DestroySkeleton(skeleton, heap);
    }
    float4 End() const { return global->m_X[3].t; }
};

TEST(KinetraLimbIK, StretchFollowsTheReachRatio)
{
    struct Case
    {
        float goalDistance, factor;
    };
    // Straight segments of 1 and 1 (reach 2), stretch 0.05.
    for (const Case& c : {Case{1.96f, 1.0045f}, Case{1.9f, 1.0f}, Case{1.5f, 1.0f}, Case{2.1f, 1.05f}, Case{3.0f, 1.05f}})
    {
        test::CountingAllocator heap;
        SkeletonPose* local = CreateSkeletonPose(3, heap);
        SkeletonPose* global = CreateSkeletonPose(3, heap);
        local->m_X[1].t = {1.0f, 0.0f, 0.0f, 0.0f};
        local->m_X[2].t = {1.0f, 0.0f, 0.0f, 0.0f};
        global->m_X[1].t = {1.0f, 0.0f, 0.0f, 0.0f};
        global->m_X[2].t = {2.0f, 0.0f, 0.0f, 0.0f};
        StretchLimbToGoal(0, 1, 2, {0.0f, c.goalDistance, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.05f}, *local, *global);
        EXPECT_NEAR(local->m_X[1].t.x, c.factor, 1e-5f) << c.goalDistance;
        EXPECT_NEAR(local->m_X[2].t.x, c.factor, 1e-5f) << c.goalDistance;
        DestroySkeletonPose(global, heap);
        DestroySkeletonPose(local, heap);
    }
}

TEST(KinetraLimbIK, WeightOneReachesAGoalWithinReach)
{
    // The goals lie about 0.755, 0.9 and 0.735 from the hip, all within the reach of 1. A knee of
    // 0 is the hard case: the two segments are in line, so they define no plane to bend in.
    for (const float knee : {30.0f, 0.0f})
        for (const float4 goal : {float4(0.3f, 0.3f, 0.2f, 0), float4(0.1f, 0.1f, 0.0f, 0), float4(-0.2f, 0.4f, -0.3f, 0)})
        {
            Leg leg(knee);
            BendLimbToGoal(*leg.skeleton, 1, 2, 3, goal, 1.0f, *leg.local, *leg.global);
            EXPECT_LT(Distance(leg.End(), goal), 1e-4f) << "knee " << knee << " goal " << goal.x << " " << goal.y;
            // The segments keep their lengths and the hip stays where it is.
            EXPECT_NEAR(Distance(leg.global->m_X[2].t, leg.global->m_X[1].t), 0.5f, 1e-5f);
            EXPECT_NEAR(leg.global->m_X[1].t.y, 1.0f, 1e-6f);
            // A direction normalised from a zero vector would show up here as NaN.
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(std::isfinite(leg.local->m_X[i].q.w)) << i;
        }
}

TEST(KinetraLimbIK, WeightZeroChangesNothingAndBeyondReachIsStraight)
{
    Leg leg(30.0f);
    xform before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = leg.local->m_X[i];
    BendLimbToGoal(*leg.skeleton, 1, 2, 3, {0.3f, 0.3f, 0.2f, 0.0f}, 0.0f, *leg.local, *leg.global);
    for (int i = 0; i < 4; ++i)
    {
        // q and -q are the same rotation, so the sign is aligned before the lanes are compared.
        const float sign = math::Dot(leg.local->m_X[i].q, before[i].q) < 0.0f ? -1.0f : 1.0f;
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_NEAR(leg.local->m_X[i].q[lane] * sign, before[i].q[lane], 1e-6f) << i;
    }

    // Half weight moves the end part of the way.
    Leg half(30.0f);
    const float4 goal{0.3f, 0.3f, 0.2f, 0.0f};
    const float start = Distance(half.End(), goal);
    BendLimbToGoal(*half.skeleton, 1, 2, 3, goal, 0.5f, *half.local, *half.global);
    EXPECT_LT(Distance(half.End(), goal), start);
    // Together with the check above this rules out both no movement and a full solve.
    EXPECT_GT(Distance(half.End(), goal), 1e-3f);

    // A goal 2 away: the limb lies straight along the way to it.
    Leg far(30.0f);
    const float4 away{0.1f, -1.0f, 0.0f, 0.0f};
    BendLimbToGoal(*far.skeleton, 1, 2, 3, away, 1.0f, *far.local, *far.global);
    EXPECT_NEAR(Distance(far.End(), far.global->m_X[1].t), 1.0f, 1e-4f);
    // The goal is 2 from the hip. An end that is 1 from the hip and 1 from the goal can only lie
    // on the straight line between them.
    EXPECT_NEAR(Distance(far.End(), away), 1.0f, 1e-4f);
}
}
}
