#pragma once
// A pose in muscle space: the body root, four end-effector goals, two hands and the 52 body
// muscles; and the whole-pose operations clip evaluation needs: weighting, composition, mirroring.
#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/math/Math.h"

namespace kinetra
{
constexpr int kHumanGoalCount = 4; // left foot, right foot, left hand, right hand

struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    math::xform m_GrabX;
    float m_DoFArray[kHandMuscleCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

// Construction gives the identity pose: identity transforms, every other value 0.
struct HumanPose
{
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kBodyMuscleCount] = {};
};

// t scaled, rotation angle scaled (w kept before normalising), scale sign(s)·|s|^w per lane.
math::xform WeightXform(const math::xform& x, float w);
// a·b with the fourth translation lane carried as a.t.w + a.s.w·b.t.w.
math::xform MulXformCarryingW(const math::xform& a, const math::xform& b);

// out = in scaled by w: root, goal transforms and muscles; other fields of out are kept.
void WeightHumanPose(HumanPose& out, const HumanPose& in, float w);
// out = a composed with b (out may be a): root and goal transforms multiplied, muscles added.
void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b);
// out = in mirrored left to right; out may be in.
void MirrorHumanPose(HumanPose& out, const HumanPose& in);
}
