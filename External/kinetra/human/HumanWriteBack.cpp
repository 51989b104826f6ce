/*
 * Builds the final avatar pose from two sources: the evaluated animation supplies every node
 * first, then the posed human skeleton overwrites the nodes it maps to. The human pose is worked
 * on in a private copy, where limb twists are spread and the first two entries are re-expressed
 * against the avatar's own root node before the scatter. Node flags are OR-ed in last, so bits set
 * earlier by others survive. The record-based overload only picks the poses out of the workspace
 * and forwards them.
 */
#include "External/kinetra/human/HumanWriteBack.h"

#include "External/kinetra/human/LimbTwist.h"
#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::xform;

namespace
{
bool InPose(const SkeletonPose& pose, std::int32_t node) { return node >= 0 && static_cast<std::uint32_t>(node) < pose.m_Count; }

// inverse(a)·b.
xform Relative(const xform& a, const xform& b) { return math::InvMul(a, b); }

// The ancestors of node from the root down to node, into chain; its length, or 0 when the
// parents loop or leave the skeleton.
std::uint32_t ChainFromRoot(const Skeleton& skeleton, std::int32_t node, std::int32_t* chain, std::uint32_t capacity)
{
    // Walks upward from node, then reverses. The capacity test is what ends a looping parent
    // chain, and the range test comes before the next m_Node read. The reversal needs at least one
    // entry, so node must not be negative; both callers check that first.
    std::uint32_t length = 0;
    for (std::int32_t i = node; i >= 0; i = skeleton.m_Node[i].m_ParentId)
    {
        if (length == capacity || static_cast<std::uint32_t>(i) >= skeleton.m_Count)
            return 0;
        chain[length++] = i;
    }
    for (std::uint32_t a = 0, b = length - 1; a < b; ++a, --b)
        std::swap(chain[a], chain[b]);
    return length;
}

constexpr std::uint32_t kMaxDepth = 256;
}

void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, std::uint32_t count, const std::int32_t* index)
{
    // Mapped entries are written in ascending order, so if two source nodes map to the same
    // destination node, the later one wins.
    for (std::uint32_t i = 0; i < count && i < source.m_Count; ++i)
        if (InPose(destination, index[i]))
            destination.m_X[index[i]] = source.m_X[i];
}

void MarkNodeAndAncestors(const Skeleton& skeleton, std::uint32_t* flags, std::int32_t node, std::int32_t stop, std::uint32_t bits)
{
    std::int32_t chain[kMaxDepth];
    const std::uint32_t length = node >= 0 && static_cast<std::uint32_t>(node) < skeleton.m_Count
                                     ? ChainFromRoot(skeleton, node, chain, kMaxDepth)
                                     : 0;
    // Starting from 0 covers a stop node that is not on the chain. With the chain 0, 1, 4, 7, stop
    // 1 marks 1, 4 and 7, while stop 5 marks all four.
    std::uint32_t first = 0;
    for (std::uint32_t k = 0; k < length; ++k)
        if (chain[k] == stop)
            first = k;
    for (std::uint32_t k = first; k < length; ++k)
        flags[chain[k]] |= bits;
}

void HumanPoseToAvatarSkeleton(const AvatarConstant& avatar, const xform& avatarX, const SkeletonPose& evaluated,
                               SkeletonPose& output, std::uint32_t* flags, const SkeletonPose& humanLocal,
                               SkeletonPose& copy, SkeletonPose& scratch)
{
    const Human* human = avatar.m_Human.GetOrNull();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.GetOrNull() : nullptr;
    const Skeleton* skeleton = avatar.m_Skeleton.GetOrNull();
    const std::uint32_t count = avatar.m_HumanSkeletonIndexCount;
    const std::int32_t* index = avatar.m_HumanSkeletonIndexArray.GetOrNull();
    // The first two map entries get special treatment below, so both the map and the copy must
    // hold at least two. On any early return the output pose and the flags are left as they were.
    if (humanSkeleton == nullptr || humanSkeleton->m_Count == 0 || skeleton == nullptr || count < 2 || index == nullptr ||
        copy.m_Count < 2 || !InPose(output, index[0]) || static_cast<std::uint32_t>(index[0]) >= skeleton->m_Count)
        return;
    // The avatar node standing for the human root and its ancestors.
    const std::int32_t rootNode = index[0];
    std::int32_t chain[kMaxDepth];
    const std::uint32_t length = ChainFromRoot(*skeleton, rootNode, chain, kMaxDepth);
    if (length == 0)
        return;

    CopySkeletonPose(humanLocal, copy);
    DistributeLimbTwists(*human, copy, scratch);
    CopySkeletonPose(evaluated, output);
    // Placement must precede the chain product below: a chain that starts at node 0 then carries
    // avatarX into rootWorld.
    output.m_X[0] = math::Mul(avatarX, output.m_X[0]);

    // The human root sits where its avatar node is: the hips are written relative to that node's
    // world transform, and the node keeps its own evaluated local transform.
    xform rootWorld = output.m_X[chain[0]];
    for (std::uint32_t k = 1; k < length; ++k)
        rootWorld = math::Mul(rootWorld, output.m_X[chain[k]]);
    // This must run before entry 0 is replaced, because it still needs the human root. With
    // identity rotations and unit scale, a human root at x = 5, hips at y = 1 and rootWorld at x =
    // 5 give a world position of (5, 1, 0), stored as (0, 1, 0).
    copy.m_X[1] = Relative(rootWorld, math::Mul(copy.m_X[0], copy.m_X[1]));
    // Entry 0 now holds the node's own evaluated value, so the scatter writes it back unchanged.
    copy.m_X[0] = output.m_X[rootNode];
    ScatterSkeletonPose(copy, output, count, index);

    // Entry 1 was rewritten against its ancestors, so they are flagged with it, from node 0 down.
    // The remaining entries are flagged singly, without their ancestors.
    MarkNodeAndAncestors(*skeleton, flags, index[1], 0, kHumanTranslationBits | kHumanRotationBits);
    for (std::uint32_t i = 2; i < count; ++i)
        if (InPose(output, index[i]) && static_cast<std::uint32_t>(index[i]) < skeleton->m_Count)
            flags[index[i]] |= kHumanTranslationBits | kHumanRotationBits;
}

void HumanPoseToAvatarSkeleton(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                               AvatarWorkspace& workspace, const ControllerConstant*)
{
    if (!IsHumanAvatar(avatar) || workspace.m_HumanLocalPose == nullptr || workspace.m_LayerSkeletonPose == nullptr ||
        output.m_SkeletonPoseOutput == nullptr)
        return;
    HumanPoseToAvatarSkeleton(avatar, memory.m_AvatarX, *workspace.m_LayerSkeletonPose, *output.m_SkeletonPoseOutput,
                              workspace.m_NodeFlags, *workspace.m_HumanLocalPose, *workspace.m_HumanGlobalPose,
                              *workspace.m_HumanScratchPose);
}
}
