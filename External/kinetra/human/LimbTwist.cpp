/*
 * Moves rotation about the long x axis of a joint frame between neighbouring limb bones without
 * changing how the lower bone is oriented. Each transfer follows the same path: record the lower
 * bone's rotation relative to the upper bone's parent, turn the upper bone about its frame's x,
 * then recompute the lower bone's local rotation so that the recorded one still holds. The scratch
 * pose carries the accumulated rotations between these steps and is overwritten. Only rotations
 * are changed, never translations.
 */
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
    // One slot is held back for top, so node may lie at most 63 levels below it. A failed walk
    // returns before anything is written to scratch.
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
        // Accumulates from top downward, so top's own local rotation is included and each scratch
        // entry is the product of all those above it on the chain.
        q = math::QuatMul(q, local.m_X[chain[k]].q);
        scratch.m_X[chain[k]].q = q;
    }
    return true;
}
}

namespace
{
// The axes of node, or null.
const Axes* NodeAxes(const Skeleton& skeleton, std::int32_t node)
{
    const std::int32_t axesId = skeleton.m_Node[node].m_AxesId;
    return axesId >= 0 && static_cast<std::uint32_t>(axesId) < skeleton.m_AxesCount ? &skeleton.m_AxesArray[axesId] : nullptr;
}

// The nodes of two body bones when both are in the skeleton and both poses, the first below
// nothing it cannot reach; false otherwise.
bool BonePair(const Human& human, const SkeletonPose& local, const SkeletonPose& scratch, int boneA, int boneB,
              std::int32_t& na, std::int32_t& nb)
{
    const Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    if (skeleton == nullptr || boneA < 0 || boneA > kLastBodyBone || boneB < 0 || boneB > kLastBodyBone)
        return false;
    na = human.m_HumanBoneIndex[boneA];
    nb = human.m_HumanBoneIndex[boneB];
    // A negative bone index fails here, so a limb with an unmapped bone is skipped rather than
    // handled in part. Scratch must cover both nodes too, since the walks write to it.
    return InPose(local, na) && InPose(local, nb) && InPose(scratch, na) && InPose(scratch, nb) &&
           static_cast<std::uint32_t>(na) < skeleton->m_Count && static_cast<std::uint32_t>(nb) < skeleton->m_Count;
}

// The twist of a local rotation about x of its joint frame; the decomposition signs its angles.
float FrameTwist(const Axes& axes, const float4& localQ)
{
    // Strips the pre- and post-rotation to get the joint rotation in frame space; TurnAboutFrameX
    // applies the inverse of this to get back.
    const float4 qa = math::QuatMul(math::QuatMul(math::QuatConj(axes.m_PreQ), localQ), axes.m_PostQ);
    float twist = AxesRotationToAngles(axes, qa).x;
    // Multiplying by the sign again cancels it, giving a raw angle that TurnAboutFrameX can use
    // directly. With m_Sgn.x negative, a decomposed −0.4 becomes 0.4.
    if (axes.m_Type != 3)
        twist *= math::SignOf(axes.m_Sgn.x);
    return twist;
}

// The local rotation turned by angle about x of its joint frame.
float4 TurnAboutFrameX(const Axes& axes, const float4& localQ, float angle)
{
    const float4 qa = math::QuatMul(math::QuatMul(math::QuatConj(axes.m_PreQ), localQ), axes.m_PostQ);
    // Multiplying on the right turns about the frame's own x after the existing rotation, so the
    // direction of that x axis stays the same. An angle of 0 gives back the input rotation,
    // normalised.
    const float4 turned = math::QuatMul(qa, TwistRotation(angle));
    return math::QuatNormalize(math::QuatMul(math::QuatMul(axes.m_PreQ, turned), math::QuatConj(axes.m_PostQ)));
}

// After na's rotation changed: nb keeps bRelative, its rotation relative to na's parent; every
// node between them follows na.
void KeepBelow(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& scratch, std::int32_t na, std::int32_t nb,
               const float4& bRelative)
{
    const std::int32_t bParent = skeleton.m_Node[nb].m_ParentId;
    // Scratch still holds rotations from before na was turned, so the part down to nb's parent is
    // rebuilt first. The callers have already walked from nb up to na, so for two distinct nodes
    // this shorter walk succeeds.
    RotationsBelow(skeleton, local, scratch, na, bParent);
    local.m_X[nb].q = math::QuatNormalize(math::QuatMul(math::QuatConj(scratch.m_X[bParent].q), bRelative));
    scratch.m_X[nb].q = bRelative;
}

// The share of an end bone's twist its goal rotation moves onto the bone above it.
constexpr float kEndTwistShare = 0.5f;
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int boneA, int boneB,
                     const float4& factor)
{
    std::int32_t na = -1, nb = -1;
    if (!BonePair(human, local, scratch, boneA, boneB, na, nb))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const Axes* axes = NodeAxes(skeleton, na);
    if (axes == nullptr || !RotationsBelow(skeleton, local, scratch, na, nb))
        return;
    // Must be read before na is turned: this is the orientation that KeepBelow restores.
    const float4 bRelative = scratch.m_X[nb].q;
    const float twist = FrameTwist(*axes, local.m_X[na].q);
    // factor.x is the share of the twist that boneA keeps. A twist of 0.8 with a factor of 0.25
    // turns it by −0.6, and the lower bone's local rotation absorbs the difference; a factor of 1
    // turns it by 0.
    local.m_X[na].q = TurnAboutFrameX(*axes, local.m_X[na].q, -(1.0f - factor.x) * twist);
    KeepBelow(skeleton, local, scratch, na, nb, bRelative);
}

void ShareEndTwistWithMid(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int boneMid, int boneEnd)
{
    std::int32_t nm = -1, ne = -1;
    if (!BonePair(human, local, scratch, boneMid, boneEnd, nm, ne))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const Axes* midAxes = NodeAxes(skeleton, nm);
    const Axes* endAxes = NodeAxes(skeleton, ne);
    if (midAxes == nullptr || endAxes == nullptr || !RotationsBelow(skeleton, local, scratch, nm, ne))
        return;
    const float4 endRelative = scratch.m_X[ne].q;
    const float endTwist = FrameTwist(*endAxes, local.m_X[ne].q);
    if (endTwist == 0.0f)
        return;
    // The transfer goes upward here, the opposite of DistributeTwist: an end twist of 0.6 turns
    // mid by +0.3 about mid's own frame, and the end's local rotation is then recomputed to keep
    // its orientation.
    local.m_X[nm].q = TurnAboutFrameX(*midAxes, local.m_X[nm].q, kEndTwistShare * endTwist);
    KeepBelow(skeleton, local, scratch, nm, ne, endRelative);
}

void SetGoalEndRotation(const Human& human, const float4& q, int goal, SkeletonPose& local, const SkeletonPose& global,
                        SkeletonPose& scratch)
{
    const Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    if (skeleton == nullptr || goal < 0 || goal >= 4)
        return;
    const LimbBones& limb = GoalLimb(goal);
    const std::int32_t n = human.m_HumanBoneIndex[limb.end];
    if (!InPose(local, n) || !InPose(global, n) || static_cast<std::uint32_t>(n) >= skeleton->m_Count)
        return;
    const std::int32_t parent = skeleton->m_Node[n].m_ParentId;
    const float4 parentQ = InPose(global, parent) ? global.m_X[parent].q : math::QuatIdentity();
    // Makes q, a rotation in global space, local to the parent, so the parent's global rotation
    // must be current. The global pose is not updated here and has to be recomputed before it is
    // read for mid or end.
    local.m_X[n].q = math::QuatNormalize(math::QuatMul(math::QuatConj(parentQ), q));
    // Runs after the goal rotation is set, since it measures the twist that rotation causes.
    // Sharing it keeps the end's orientation, so the goal rotation still holds.
    ShareEndTwistWithMid(human, local, scratch, limb.mid, limb.end);
}

const LimbBones& GoalLimb(int goal)
{
    // Goals 0 to 3 are left foot, right foot, left hand and right hand. Any other value falls back
    // to the left leg, so callers that must reject bad goals check the range themselves, as
    // SetGoalEndRotation does.
    static const LimbBones kLimbs[4] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                        {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                        {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                        {kRightUpperArm, kRightLowerArm, kRightHand}};
    return kLimbs[goal < 0 || goal > 3 ? 0 : goal];
}

void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    const float forearm = human.m_ForeArmTwist, arm = human.m_ArmTwist, leg = human.m_LegTwist,
                upperLeg = human.m_UpperLegTwist;
    // Within each limb the lower pair comes before the upper one. The forearm thus passes on only
    // its own twist, and what it then receives from the upper arm stays there. In the reverse
    // order, part of the upper arm's twist would travel on to the hand.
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
