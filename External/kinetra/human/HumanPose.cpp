/*
 * Does the arithmetic on whole muscle-space poses. The root and the goals are transforms, so they
 * are weighted and multiplied, while muscles are plain floats that are scaled and added. A pose
 * weighted here can then be composed onto another one; at weight 0 its translations and muscles
 * are 0. Goal weights, look-at values and the grab fields of out are left as they were.
 */
#include "External/kinetra/human/HumanPose.h"

#include <cmath>

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
float WeightScale(float s, float w)
{
    // The power is taken of |s| because pow of a negative base with a fractional exponent is NaN.
    // A scale of 4 gives 2 at weight 0.5 and 1 at weight 0.
    return math::SignOf(s) * std::pow(std::fabs(s), w);
}

void ScaleValues(float* out, const float* in, int count, float w)
{
    for (int i = 0; i < count; ++i)
        out[i] = in[i] * w;
}

void AddValues(float* out, const float* a, const float* b, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = a[i] + b[i];
}

// A goal moved to the other side: x mirrored and the rotation rebuilt from the source's lanes.
HumanGoal MirrorGoal(const HumanGoal& source, bool foot)
{
    HumanGoal goal = source;
    goal.m_X.t.x = -source.m_X.t.x;
    const float4& q = source.m_X.q;
    // Both lane orders are their own inverse, so mirroring a goal twice gives the source rotation
    // back.
    goal.m_X.q = math::QuatNormalize(foot ? float4(q.z, q.w, q.x, q.y) : float4(-q.y, -q.x, q.w, q.z));
    return goal;
}
}

xform WeightXform(const xform& x, float w)
{
    xform r;
    r.t = x.t * w;
    // Scaling x, y and z against a fixed w scales the tangent of the half angle, not the angle
    // itself: 90 degrees at weight 0.5 becomes about 53 degrees, and weight 1 changes nothing.
    r.q = math::QuatNormalize({x.q.x * w, x.q.y * w, x.q.z * w, x.q.w});
    r.s = {WeightScale(x.s.x, w), WeightScale(x.s.y, w), WeightScale(x.s.z, w), WeightScale(x.s.w, w)};
    return r;
}

xform MulXformCarryingW(const xform& a, const xform& b)
{
    xform r = math::Mul(a, b);
    r.t.w = a.t.w + a.s.w * b.t.w;
    return r;
}

void WeightHumanPose(HumanPose& out, const HumanPose& in, float w)
{
    out.m_RootX = WeightXform(in.m_RootX, w);
    for (int g = 0; g < kHumanGoalCount; ++g)
        out.m_GoalArray[g].m_X = WeightXform(in.m_GoalArray[g].m_X, w);
    ScaleValues(out.m_LeftHandPose.m_DoFArray, in.m_LeftHandPose.m_DoFArray, kHandMuscleCount, w);
    ScaleValues(out.m_RightHandPose.m_DoFArray, in.m_RightHandPose.m_DoFArray, kHandMuscleCount, w);
    ScaleValues(out.m_DoFArray, in.m_DoFArray, kBodyMuscleCount, w);
}

void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // The order matters: b's transforms are applied inside a's.
    out.m_RootX = MulXformCarryingW(a.m_RootX, b.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        out.m_GoalArray[g].m_X = MulXformCarryingW(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    AddValues(out.m_LeftHandPose.m_DoFArray, a.m_LeftHandPose.m_DoFArray, b.m_LeftHandPose.m_DoFArray, kHandMuscleCount);
    AddValues(out.m_RightHandPose.m_DoFArray, a.m_RightHandPose.m_DoFArray, b.m_RightHandPose.m_DoFArray,
              kHandMuscleCount);
    AddValues(out.m_DoFArray, a.m_DoFArray, b.m_DoFArray, kBodyMuscleCount);
}

void MirrorHumanPose(HumanPose& out, const HumanPose& in)
{
    // Everything is read into locals first: out may be in.
    xform root = in.m_RootX;
    // A mirror across x = 0 keeps the turn about x and reverses those about y and z, so a 30
    // degree turn about y becomes -30.
    root.t.x = -root.t.x;
    root.q.y = -root.q.y;
    root.q.z = -root.q.z;
    const HumanGoal goals[kHumanGoalCount] = {MirrorGoal(in.m_GoalArray[1], true), MirrorGoal(in.m_GoalArray[0], true),
                                              MirrorGoal(in.m_GoalArray[3], false), MirrorGoal(in.m_GoalArray[2], false)};
    float left[kHandMuscleCount], right[kHandMuscleCount], body[kBodyMuscleCount];
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        left[i] = in.m_RightHandPose.m_DoFArray[i];
        right[i] = in.m_LeftHandPose.m_DoFArray[i];
    }
    // The left-right and twist muscles of the trunk, the eyes' in-out and the jaw's left-right
    // change sign; the limbs change sides.
    static const bool kNegated[18] = {false, true, true, false, true, true, false, true, true,
                                      false, true, true, false, true, false, true, false, true};
    // Muscles 0 to 17 belong to the trunk and head and stay in place. The rest swap in blocks: 18
    // to 25 with 26 to 33, and 34 to 42 with 43 to 51.
    for (int i = 0; i < 18; ++i)
        body[i] = kNegated[i] ? -in.m_DoFArray[i] : in.m_DoFArray[i];
    for (int i = 0; i < 8; ++i)
    {
        body[18 + i] = in.m_DoFArray[26 + i];
        body[26 + i] = in.m_DoFArray[18 + i];
    }
    for (int i = 0; i < 9; ++i)
    {
        body[34 + i] = in.m_DoFArray[43 + i];
        body[43 + i] = in.m_DoFArray[34 + i];
    }
    out.m_RootX = root;
    for (int g = 0; g < kHumanGoalCount; ++g)
        out.m_GoalArray[g].m_X = goals[g].m_X;
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = left[i];
        out.m_RightHandPose.m_DoFArray[i] = right[i];
    }
    for (int i = 0; i < kBodyMuscleCount; ++i)
        out.m_DoFArray[i] = body[i];
}
}
