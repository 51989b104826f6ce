#include "External/kinetra/human/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "External/kinetra/human/FootGoals.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/LimbIK.h"
#include "External/kinetra/human/LimbTwist.h"

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
float4 Cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length3(const float4& v) { return std::sqrt(std::max(Dot3(v, v), 0.0f)); }

bool InPose(const SkeletonPose& pose, std::int32_t node) { return node >= 0 && static_cast<std::uint32_t>(node) < pose.m_Count; }

// The shortest arc from a to b (neither need be unit); identity when either is zero.
float4 Arc(const float4& a, const float4& b)
{
    const float lengths = Dot3(a, a) * Dot3(b, b);
    const float4 c = Cross(a, b);
    return math::QuatNormalize({c.x, c.y, c.z, Dot3(a, b) + (lengths > 0.0f ? std::sqrt(lengths) : 0.0f)});
}

constexpr std::uint32_t kMarkedNodes = 256;

// Node i's global from its parent's (parents precede children) and its own local.
void UpdateGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, std::uint32_t i)
{
    const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
    global.m_X[i] = parent >= 0 && static_cast<std::uint32_t>(parent) < i ? math::Mul(global.m_X[parent], local.m_X[i]) : local.m_X[i];
}

// The globals of node and its descendants (parents precede children), the nodes its turn moves;
// the other nodes keep theirs. With only, just the marked descendants are updated (their parents
// must be marked too) and the others are marked in stale for a later UpdateStaleGlobals; both
// arrays hold kMarkedNodes entries and are used only for skeletons of at most that many nodes.
void UpdateGlobalsFrom(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, std::int32_t node,
                       const bool* only = nullptr, bool* stale = nullptr)
{
    const std::uint32_t count = std::min({skeleton.m_Count, local.m_Count, global.m_Count});
    auto update = [&](std::uint32_t i) { UpdateGlobal(skeleton, local, global, i); };
    const std::uint32_t first = static_cast<std::uint32_t>(std::max(node, 0));
    if (node < 0 || count > kMarkedNodes)
    {
        for (std::uint32_t i = first; i < count; ++i)
            update(i);
        return;
    }
    // moved[i]: node i is node or below it; only entries from first on are read.
    bool moved[kMarkedNodes];
    for (std::uint32_t i = first; i < count; ++i)
    {
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        moved[i] = i == first || (parent >= node && static_cast<std::uint32_t>(parent) < i && moved[parent]);
        if (!moved[i])
            continue;
        if (only == nullptr || only[i])
            update(i);
        else
            stale[i] = true;
    }
}

// The globals UpdateGlobalsFrom left stale, each from its parent's final one: the same values
// as updating every moved node after each turn, as a global depends only on its parent's and
// its own local.
void UpdateStaleGlobals(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, const bool* stale)
{
    const std::uint32_t count = std::min({skeleton.m_Count, local.m_Count, global.m_Count, kMarkedNodes});
    for (std::uint32_t i = 0; i < count; ++i)
        if (stale[i])
            UpdateGlobal(skeleton, local, global, i);
}

// The world rotation of node in the human's reference pose.
float4 ReferenceRotation(const Skeleton& skeleton, const SkeletonPose& reference, std::int32_t node)
{
    float4 q = math::QuatIdentity();
    for (std::uint32_t steps = 0; node >= 0 && static_cast<std::uint32_t>(node) < reference.m_Count && steps < skeleton.m_Count;
         node = skeleton.m_Node[node].m_ParentId, ++steps)
        q = math::QuatMul(reference.m_X[node].q, q);
    return math::QuatNormalize(q);
}

// target moved onto the cone of directions within acos(minCosine) of the look direction.
float4 LimitTarget(const float4& origin, const float4& look, const float4& target, float minCosine)
{
    const float4 toTarget = target - origin;
    const float distance = Length3(toTarget);
    const float lookLength = Length3(look);
    if (!(distance > 0.0f) || !(lookLength > 0.0f))
        return target;
    const float4 c = look * (1.0f / lookLength);
    const float4 t = toTarget * (1.0f / distance);
    const float cosine = Dot3(c, t);
    if (cosine >= minCosine)
        return target;
    float4 side = t - c * cosine;
    float sideLength = Length3(side);
    if (!(sideLength > 1e-6f))
    {
        // Straight behind: any side will do.
        side = Cross(c, std::fabs(c.y) < 0.9f ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(1.0f, 0.0f, 0.0f, 0.0f));
        sideLength = Length3(side);
    }
    const float4 limited = c * minCosine + side * (std::sqrt(std::max(0.0f, 1.0f - minCosine * minCosine)) / sideLength);
    float4 result = origin + limited * distance;
    result.w = 0.0f;
    return result;
}

void LookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const SkeletonPose* reference = human.m_SkeletonPose.GetOrNull();
    const float4& w = pose.m_LookAtWeight;
    const float weight = std::clamp(w.x, 0.0f, 1.0f);
    const float body = std::clamp(w.y, 0.0f, 1.0f), head = std::clamp(w.z, 0.0f, 1.0f), eyes = std::clamp(w.w, 0.0f, 1.0f);
    // The look may leave its current direction by up to 90° plus the weight's share of the other
    // half turn: a full weight looks anywhere.
    const float minCosine = -std::cos((1.0f - weight) * 180.0f * 0.01745329f * 0.5f);
    // The way the body faces in the reference pose, which each bone's look direction follows.
    const float4 forward = math::QuatRotate(human.m_RootX.q, {0.0f, 0.0f, 1.0f, 0.0f});
    const float4 target{pose.m_LookAtPosition.x, pose.m_LookAtPosition.y, pose.m_LookAtPosition.z, 0.0f};

    const std::int32_t headNode = human.m_HumanBoneIndex[kHead];
    const std::int32_t leftEye = human.m_HumanBoneIndex[kLeftEye], rightEye = human.m_HumanBoneIndex[kRightEye];
    const bool eyeOrigin = reference != nullptr && InPose(local, headNode) && InPose(*reference, leftEye) &&
                           InPose(*reference, rightEye) && skeleton.m_Node[leftEye].m_ParentId == headNode &&
                           skeleton.m_Node[rightEye].m_ParentId == headNode;

    // A turn moves the whole upper body, but the later turns read only the looking bones and
    // their ancestors: those are kept current, the rest are brought up to date once at the end.
    const int lookBones[] = {kSpine, kChest, kNeck, kHead, kLeftEye, kRightEye};
    const std::uint32_t count = std::min({skeleton.m_Count, local.m_Count, global.m_Count});
    const bool lazy = count <= kMarkedNodes;
    bool chain[kMarkedNodes] = {}, stale[kMarkedNodes] = {};
    if (lazy)
        for (const int bone : lookBones)
            for (std::int32_t node = human.m_HumanBoneIndex[bone], steps = 0;
                 node >= 0 && static_cast<std::uint32_t>(node) < count && !chain[node] && steps < std::int32_t(count);
                 node = skeleton.m_Node[node].m_ParentId, ++steps)
                chain[node] = true;

    auto turn = [&](int bone, float boneWeight, const float4& axis) {
        const std::int32_t node = human.m_HumanBoneIndex[bone];
        if (!(boneWeight > 0.0f) || !InPose(local, node) || !InPose(global, node) || reference == nullptr)
            return;
        const xform& x = global.m_X[node];
        float4 origin = x.t;
        if (bone == kHead && eyeOrigin)
            origin = x.t + math::QuatRotate(x.q, x.s * ((reference->m_X[leftEye].t + reference->m_X[rightEye].t) * 0.5f));
        origin.w = 0.0f;
        // The bone's own look rotation: -axis onto the forward direction in the reference pose.
        const float4 referenceQ = ReferenceRotation(skeleton, *reference, node);
        const float4 offset = Arc(-axis, math::QuatRotate(math::QuatConj(referenceQ), forward));
        const float4 lookRotation = math::QuatNormalize(math::QuatMul(x.q, offset));
        const float4 limited = LimitTarget(origin, -math::QuatRotate(lookRotation, axis), target, minCosine);
        float4 r;
        TurnBoneTowardsTarget(r, x, origin, lookRotation, axis, limited, {boneWeight, boneWeight, boneWeight, boneWeight});
        global.m_X[node].q = math::QuatNormalize(math::QuatMul(r, x.q));
        const std::int32_t parent = skeleton.m_Node[node].m_ParentId;
        const float4 parentQ = InPose(global, parent) ? global.m_X[parent].q : math::QuatIdentity();
        local.m_X[node].q = math::QuatNormalize(math::QuatMul(math::QuatConj(parentQ), global.m_X[node].q));
        if (lazy)
            UpdateGlobalsFrom(skeleton, local, global, node, chain, stale);
        else
            UpdateGlobalsFrom(skeleton, local, global, node);
    };
    const float4 up{0.0f, 1.0f, 0.0f, 0.0f}, eyeAxis{-1.0f, 0.0f, 0.0f, 0.0f};
    for (int pass = 0; pass < 3; ++pass)
    {
        turn(kSpine, 0.5f * body, up);
        turn(kChest, body, up);
        turn(kNeck, 0.5f * head, up);
        turn(kHead, head, up);
    }
    turn(kLeftEye, eyes, eyeAxis);
    turn(kRightEye, eyes, eyeAxis);
    if (lazy)
        UpdateStaleGlobals(skeleton, local, global, stale);
}

void ReachGoals(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    auto limbNodes = [&](int goal, std::int32_t& top, std::int32_t& mid, std::int32_t& end) {
        const LimbBones& limb = GoalLimb(goal);
        top = human.m_HumanBoneIndex[limb.top];
        mid = human.m_HumanBoneIndex[limb.mid];
        end = human.m_HumanBoneIndex[limb.end];
        return InPose(local, top) && InPose(local, mid) && InPose(local, end) && InPose(global, end);
    };
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        std::int32_t top, mid, end;
        if (!(g.m_WeightT > 0.0f) || !limbNodes(goal, top, mid, end))
            continue;
        const float s = goal < 2 ? human.m_LegStretch : human.m_ArmStretch;
        UpdateGlobalsFrom(skeleton, local, global, top);
        StretchLimbToGoal(top, mid, end, g.m_X.t, {s, s, s, s}, local, global);
        UpdateGlobalsFrom(skeleton, local, global, top);
        BendLimbToGoal(skeleton, top, mid, end, g.m_X.t, std::min(g.m_WeightT, 1.0f), local, global);
        UpdateGlobalsFrom(skeleton, local, global, top);
    }
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        std::int32_t top, mid, end;
        if (!(g.m_WeightR > 0.0f) || !limbNodes(goal, top, mid, end))
            continue;
        const float4 current = global.m_X[end].q;
        const float4 wanted = math::Dot(current, g.m_X.q) < 0.0f ? -g.m_X.q : g.m_X.q;
        const float w = std::clamp(g.m_WeightR, 0.0f, 1.0f);
        SetGoalEndRotation(human, math::QuatNormalize(current + (wanted - current) * w), goal, local, global, scratch);
        UpdateGlobalsFrom(skeleton, local, global, top);
    }
}
}

void TurnBoneTowardsTarget(float4& out, const xform& bone, const float4& origin, const float4& lookRotation,
                           const float4& axis, const float4& target, const float4& weight)
{
    const float d = Length3(target - origin);
    const float4 p = origin - math::QuatRotate(lookRotation, axis) * d;
    const float4 r = Arc(p - bone.t, target - bone.t);
    out = math::QuatNormalize({r.x * weight.x, r.y * weight.x, r.z * weight.x, r.w});
}

void SolveBodyIK(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    if (human.m_Skeleton.IsNull())
        return;
    if (std::clamp(pose.m_LookAtWeight.x, 0.0f, 1.0f) > 0.0f)
        LookAt(human, pose, local, global);
    ReachGoals(human, pose, local, global, scratch);
}

void RunBodyIKPass(const AvatarConstant& avatar, HumanPose& pose, AvatarMemory& memory, bool feetSpaced,
                   SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const Human* human = avatar.m_Human.GetOrNull();
    const Skeleton* skeleton = human != nullptr ? human->m_Skeleton.GetOrNull() : nullptr;
    if (skeleton == nullptr || skeleton->m_Count == 0 || local.m_Count == 0)
        return;
    const float4& look = pose.m_LookAtWeight;
    bool work = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        work = work || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    local.m_X[0] = pose.m_RootX;
    if (work)
    {
        LocalPoseToGlobal(*skeleton, local, global);
        SolveBodyIK(*human, pose, local, global, scratch);
    }
    // The spacing is added to the goals anew each evaluation: stored with it, held feet would
    // drift apart frame after frame.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    if (feetSpaced)
    {
        memory.m_LeftFootX.t = memory.m_LeftFootX.t -
                               FeetSpacingOffset(true, memory.m_LeftFootX.q, human->m_Scale, human->m_FeetSpacing);
        memory.m_RightFootX.t = memory.m_RightFootX.t -
                                FeetSpacingOffset(false, memory.m_RightFootX.q, human->m_Scale, human->m_FeetSpacing);
    }
    pose.m_LookAtWeight = float4();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void RunBodyIKPass(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !IsHumanAvatar(avatar) || workspace.m_HumanLocalPose == nullptr)
        return;
    RunBodyIKPass(avatar, output.m_HumanPose, memory, workspace.m_IKOnFeet, *workspace.m_HumanLocalPose,
                  *workspace.m_HumanGlobalPose, *workspace.m_HumanScratchPose);
}
}
