/*
 * Gives a foot goal full weight, lets the stored foot chase it at a bounded speed while
 * stabilizing, and then adds the spacing. The record overload only picks the left or right slots
 * and passes them on. The stored foot is both read and rewritten, so the chase has to finish
 * before the spacing goes onto the goal.
 */
#include "External/kinetra/human/FootGoals.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
using math::float4;

namespace
{
float Length3(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The angle of the rotation from a to b along the shortest arc.
float AngleBetween(const float4& a, const float4& b)
{
    // q and -q are the same rotation, hence fabs; the min keeps a dot rounded above 1 from making
    // acos return NaN.
    const float d = std::fabs(math::Dot(math::QuatNormalize(a), math::QuatNormalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f));
}

// a turned toward b along the shortest arc by at most step radians.
float4 TurnToward(const float4& a, const float4& b, float step)
{
    const float angle = AngleBetween(a, b);
    // Leaving here for a zero angle also keeps the divisions by angle and sinHalf below from
    // dividing by zero.
    if (angle <= step || angle == 0.0f)
        return b;
    const float4 target = math::Dot(a, b) < 0.0f ? -b : b;
    const float t = step / angle;
    // Spherical interpolation by the fraction t of the arc.
    const float half = 0.5f * angle;
    // Unit quaternions lie half the rotation angle apart: a 90 degree turn with a 30 degree step
    // gives t = 1/3 and weights 0.707 and 0.366.
    const float sinHalf = std::sin(half);
    const float wa = std::sin((1.0f - t) * half) / sinHalf;
    const float wb = std::sin(t * half) / sinHalf;
    return math::QuatNormalize(a * wa + target * wb);
}

// Below the threshold the goal does not follow; above the fast speed it may move twice as far.
float FollowSpeed(float speed, float threshold, float fast)
{
    // With limits 0.1 and 1, a speed of 0.05 gives 0, 0.8 gives 0.8 and 1.5 gives 3.
    float c = speed > threshold ? speed : 0.0f;
    if (c > fast)
        c *= 2.0f;
    return c;
}
}

void UpdateFootGoal(bool left, const FootGoalInput& input, math::xform& storedFoot, HumanGoal& goal)
{
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    const float dt = input.m_DeltaTime;
    if (input.m_StabilizeFeet && !input.m_FirstEval && dt > 0.0f)
    {
        const float bodySpeed = Length3(input.m_PredictedAvatarX.t - input.m_AvatarX.t) / dt;
        const float bodyTurn = AngleBetween(input.m_AvatarX.q, input.m_PredictedAvatarX.q) / dt;

        const float c = FollowSpeed(input.m_LinearSpeed + bodySpeed, 0.1f, 1.0f);
        const float4 toGoal = goal.m_X.t - storedFoot.t;
        const float d = Length3(toGoal);
        // The min stops the foot at the goal instead of past it: 0.5 away at speed 3 for 0.02 s,
        // it moves 0.06.
        if (d > 0.0f)
            storedFoot.t = storedFoot.t + toGoal * (std::min(d, c * dt) / d);

        const float turn = FollowSpeed(input.m_AngularSpeed + bodyTurn, 0.17453292f, 1.7453293f);
        storedFoot.q = TurnToward(storedFoot.q, goal.m_X.q, turn * dt);

        goal.m_X.t = storedFoot.t;
        goal.m_X.q = storedFoot.q;
    }
    goal.m_X.t = goal.m_X.t + FeetSpacingOffset(left, goal.m_X.q, input.m_Scale, input.m_FeetSpacing);
}

float4 FeetSpacingOffset(bool left, const float4& rotation, float scale, float spacing)
{
    // The height is dropped after the rotation, so spacing never lifts or lowers a foot, and a
    // tilted foot is spread by less.
    float4 offset = math::QuatRotate(rotation, {0.0f, 0.0f, (left ? -1.0f : 1.0f) * scale * spacing, 0.0f});
    offset.y = 0.0f;
    return offset;
}

void UpdateFootGoal(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    const AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (!IsHumanAvatar(avatar))
        return;
    const Human& human = *avatar.m_Human;
    FootGoalInput feet;
    feet.m_DeltaTime = input.m_DeltaTime;
    feet.m_StabilizeFeet = input.m_StabilizeFeet;
    feet.m_FirstEval = memory.m_FirstEval;
    feet.m_AvatarX = memory.m_AvatarX;
    feet.m_PredictedAvatarX = workspace.m_PredictedAvatarX;
    feet.m_LinearSpeed = left ? workspace.m_FeetSpeed.x : workspace.m_FeetSpeed.z;
    feet.m_AngularSpeed = left ? workspace.m_FeetSpeed.y : workspace.m_FeetSpeed.w;
    feet.m_Scale = human.m_Scale;
    feet.m_FeetSpacing = human.m_FeetSpacing;
    UpdateFootGoal(left, feet, left ? memory.m_LeftFootX : memory.m_RightFootX, output.m_HumanPose.m_GoalArray[left ? 0 : 1]);
}
}
