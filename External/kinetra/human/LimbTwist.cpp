#include "External/kinetra/human/LimbTwist.h"

#include <cmath>

#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/human/MuscleSpace.h"

namespace kinetra
{
using math::float4;

namespace
{
float4 TwistRotation(float angle) { return {std::sin(0.5f * angle), 0.0f, 0.0f, std::cos(0.5f * angle)}; }

bool InPose(const SkeletonPose& pose, std::int32_t node)
{
    return node >= 0 && static_cast<std::uint32_t>(node) < pose.m_Count;
}

// scratch rotations of the chain from top down to node, relative to top's parent (identity).
// Without recursion: the chain is walked up into a buffer first. False when node is not below top.
bool RotationsBelow(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& scratch, std::int32_t top,
                    std::int32_t node)
{
    std::int32_t chain[64];
    int length = 0;
    for (std::int32_t i = node; i != top; i = skeleton.m_Node[i].m_ParentId)
    {
        if (i < 0 || length == 63)
            return false;
        chain[length++] = i;
    }
    chain[length++] = top;
    float4 q = math::QuatIdentity();
    for (int k = length; k-- > 0;)
    {
        q = math::QuatMul(q, local.m_X[chain[k]].q);
        scratch.m_X[chain[k]].q = q;
    }
    return true;
}
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int boneA, int boneB,
                     const float4& factor)
{
    const Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    if (skeleton == nullptr || boneA < 0 || boneA > kLastBodyBone || boneB < 0 || boneB > kLastBodyBone)
        return;
    const std::int32_t na = human.m_HumanBoneIndex[boneA];
    const std::int32_t nb = human.m_HumanBoneIndex[boneB];
    if (!InPose(local, na) || !InPose(local, nb) || !InPose(scratch, na) || !InPose(scratch, nb) ||
        static_cast<std::uint32_t>(na) >= skeleton->m_Count || static_cast<std::uint32_t>(nb) >= skeleton->m_Count)
        return;
    const std::int32_t axesId = skeleton->m_Node[na].m_AxesId;
    if (axesId < 0 || static_cast<std::uint32_t>(axesId) >= skeleton->m_AxesCount)
        return;
    const Axes& axes = skeleton->m_AxesArray[axesId];
    if (!RotationsBelow(*skeleton, local, scratch, na, nb))
        return;
    const float4 bRelative = scratch.m_X[nb].q;

    const float4 qa = math::QuatMul(math::QuatMul(math::QuatConj(axes.m_PreQ), local.m_X[na].q), axes.m_PostQ);
    // The decomposition signs its angles; the correction turns about the frame's own x.
    float twist = AxesRotationToAngles(axes, qa).x;
    if (axes.m_Type != 3)
        twist *= math::SignOf(axes.m_Sgn.x);
    const float4 corrected = math::QuatMul(qa, TwistRotation(-(1.0f - factor.x) * twist));
    local.m_X[na].q = math::QuatNormalize(math::QuatMul(math::QuatMul(axes.m_PreQ, corrected), math::QuatConj(axes.m_PostQ)));

    // b keeps its rotation relative to a's parent: every node between them follows a.
    const std::int32_t bParent = skeleton->m_Node[nb].m_ParentId;
    RotationsBelow(*skeleton, local, scratch, na, bParent);
    local.m_X[nb].q = math::QuatNormalize(math::QuatMul(math::QuatConj(scratch.m_X[bParent].q), bRelative));
    scratch.m_X[nb].q = bRelative;
}

void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    const float forearm = human.m_ForeArmTwist, arm = human.m_ArmTwist, leg = human.m_LegTwist,
                upperLeg = human.m_UpperLegTwist;
    const struct
    {
        int a, b;
        float factor;
    } pairs[] = {{kLeftLowerArm, kLeftHand, forearm},   {kLeftUpperArm, kLeftLowerArm, arm},
                 {kRightLowerArm, kRightHand, forearm}, {kRightUpperArm, kRightLowerArm, arm},
                 {kLeftLowerLeg, kLeftFoot, leg},       {kLeftUpperLeg, kLeftLowerLeg, upperLeg},
                 {kRightLowerLeg, kRightFoot, leg},     {kRightUpperLeg, kRightLowerLeg, upperLeg}};
    for (const auto& pair : pairs)
        DistributeTwist(human, local, scratch, pair.a, pair.b, {pair.factor, pair.factor, pair.factor, pair.factor});
}
}
