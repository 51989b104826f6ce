/*
 * Checks how UpdateFootGoal keeps a stabilized foot from sliding. A call takes the foot's side,
 * one frame's input, a stored transform that lives on between frames and the animated goal. With
 * stabilizing on, the stored foot steps toward the goal by an amount that depends on the frame's
 * speeds, and the goal is then rewritten from the stored foot plus a spacing offset. Stabilizing
 * builds the common input, and the tests read back both the stored foot and the goal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "External/kinetra/human/FootGoals.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

FootGoalInput Stabilizing(float linearSpeed, float angularSpeed = 0.0f)
{
    FootGoalInput input;
    input.m_DeltaTime = 0.1f;
    input.m_StabilizeFeet = true;
    input.m_FirstEval = false;
    input.m_LinearSpeed = linearSpeed;
    input.m_AngularSpeed = angularSpeed;
    return input;
}

float4 TurnY(float radians) { return {0.0f, std::sin(0.5f * radians), 0.0f, std::cos(0.5f * radians)}; }

TEST(KinetraFootGoals, AHeldFootFollowsOnlyAsFastAsItMoves)
{
    struct Case
    {
        float speed, moved;
    };
    // Stored foot 0.15 from the animated goal, dt 0.1: speed 0.5 moves a third, 1.0 two thirds.
    for (const Case& c : {Case{0.5f, 0.05f}, Case{1.0f, 0.1f}, Case{0.05f, 0.0f}, Case{0.0f, 0.0f}, Case{3.0f, 0.15f}})
    {
        xform stored;
        HumanGoal goal;
        goal.m_X.t = {0.15f, 0.0f, 0.0f, 0.0f};
        UpdateFootGoal(true, Stabilizing(c.speed), stored, goal);
        // The step is speed times dt and never passes the goal: 3.0 would give 0.3 but stops at
        // 0.15. Speed 0.05 gives no step at all instead of a creep of 0.005.
        EXPECT_NEAR(stored.t.x, c.moved, 1e-6f) << c.speed;
        EXPECT_NEAR(goal.m_X.t.x, c.moved, 1e-6f) << c.speed;
        EXPECT_EQ(goal.m_WeightT, 1.0f);
        EXPECT_EQ(goal.m_WeightR, 1.0f);
    }
}

TEST(KinetraFootGoals, TheBodysMotionCountsToo)
{
    struct Case
    {
        float perFrame, followed;
    };
    // Over dt 0.1 these motions are 0.11 and 0.09 per second, one on each side of the speed below
    // which the foot is held.
    for (const Case& c : {Case{0.011f, 0.011f}, Case{0.009f, 0.0f}})
    {
        FootGoalInput input = Stabilizing(0.0f);
        input.m_PredictedAvatarX.t = {0.0f, 0.0f, c.perFrame, 0.0f};
        xform stored;
        HumanGoal goal;
        goal.m_X.t = {0.0f, 0.0f, 0.5f, 0.0f};
        UpdateFootGoal(false, input, stored, goal);
        EXPECT_NEAR(stored.t.z, c.followed, 1e-6f) << c.perFrame;
    }
}

TEST(KinetraFootGoals, RotationFollowsByTheAngularSpeed)
{
    struct Case
    {
        float speed, turned;
    };
    // The goal is turned by 1 radian. Speed 0.5 turns 0.5 * 0.1 = 0.05, speed 2.0 turns 0.4, twice
    // its speed times dt, and 0.15 turns nothing.
    for (const Case& c : {Case{2.0f, 0.4f}, Case{0.5f, 0.05f}, Case{0.15f, 0.0f}})
    {
        xform stored;
        HumanGoal goal;
        goal.m_X.q = TurnY(1.0f);
        UpdateFootGoal(true, Stabilizing(0.0f, c.speed), stored, goal);
        EXPECT_NEAR(2.0f * std::atan2(stored.q.y, stored.q.w), c.turned, 1e-5f) << c.speed;
        EXPECT_NEAR(goal.m_X.q.y, stored.q.y, 1e-7f);
    }
}

TEST(KinetraFootGoals, SpacingSpreadsTheGoalsButNotTheStoredFeet)
{
    FootGoalInput input;
    input.m_FeetSpacing = 0.05f;
    xform stored;
    HumanGoal left, right;
    UpdateFootGoal(true, input, stored, left);
    UpdateFootGoal(false, input, stored, right);
    EXPECT_FLOAT_EQ(left.m_X.t.z, -0.05f);
    EXPECT_FLOAT_EQ(right.m_X.t.z, 0.05f);

    // Held in place frame after frame, the goal keeps one spacing offset, the stored foot none.
    input = Stabilizing(0.0f);
    input.m_FeetSpacing = 0.05f;
    // Scale multiplies the spacing, so the expected offset is 0.05 * 2 = 0.1.
    input.m_Scale = 2.0f;
    xform held;
    for (int frame = 0; frame < 3; ++frame)
    {
        HumanGoal goal;
        goal.m_X.t = {0.3f, 0.0f, 0.0f, 0.0f};
        UpdateFootGoal(false, input, held, goal);
        EXPECT_FLOAT_EQ(goal.m_X.t.z, 0.1f) << frame;
        EXPECT_EQ(held.t.z, 0.0f) << frame;
        EXPECT_EQ(held.t.x, 0.0f) << frame;
    }
    // While the first evaluation is pending nothing is held.
    input.m_FirstEval = true;
    HumanGoal animated;
    animated.m_X.t = {0.3f, 0.0f, 0.0f, 0.0f};
    UpdateFootGoal(false, input, held, animated);
    EXPECT_FLOAT_EQ(animated.m_X.t.x, 0.3f);
}
}
}
