/*
 * Allocates and frees the per-animator input, scratch and output records, sized from the avatar's
 * node counts. Workspace and output creation is all or nothing: any refused part leads to
 * everything taken being given back and a null result. CreateIdentityPose folds the two ways a
 * pose can fail into one null, so its callers need a single check.
 */
#include "External/kinetra/records/AvatarWorkspace.h"

#include "External/kinetra/layers/GenericLayers.h"

namespace kinetra
{
namespace
{
// An avatar without a skeleton counts as 0 nodes, and its workspace and output are still created,
// with empty poses.
std::uint32_t NodeCount(const AvatarConstant& avatar)
{
    return avatar.m_Skeleton.IsNull() ? 0 : avatar.m_Skeleton->m_Count;
}

// A pose of count nodes, identity; null when the record or its array is refused.
SkeletonPose* CreateIdentityPose(std::uint32_t count, memory::Allocator& allocator)
{
    SkeletonPose* pose = CreateSkeletonPose(count, allocator);
    // A pose can exist while its transform array was refused. An empty array is accepted for count
    // 0, where there is nothing to store.
    if (pose != nullptr && count != 0 && pose->m_X.IsNull())
    {
        DestroySkeletonPose(pose, allocator);
        return nullptr;
    }
    return pose;
}
}

// Tests the whole chain of human, skeleton and node count, so code that sees true may dereference
// m_Human->m_Skeleton without further checks, as CreateAvatarWorkspace does.
bool IsHumanAvatar(const AvatarConstant& avatar)
{
    const Human* human = avatar.m_Human.GetOrNull();
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator)
{
    return memory::Construct<AvatarInput>(allocator, 4);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    memory::Free(allocator, input);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = memory::Construct<AvatarWorkspace>(allocator, 16);
    if (workspace == nullptr)
        return nullptr;
    const std::uint32_t nodes = NodeCount(avatar);
    workspace->m_LayerSkeletonPose = CreateIdentityPose(nodes, allocator);
    workspace->m_StartPose = CreateIdentityPose(nodes, allocator);
    workspace->m_StopPose = CreateIdentityPose(nodes, allocator);
    workspace->m_NodeFlags = memory::AllocateArray<std::uint32_t>(allocator, nodes, 4);
    // Failures are gathered here and handled once below, rather than after each allocation. Null
    // node flags are fine for an avatar of 0 nodes.
    bool complete = workspace->m_LayerSkeletonPose != nullptr && workspace->m_StartPose != nullptr &&
                    workspace->m_StopPose != nullptr && (nodes == 0 || workspace->m_NodeFlags != nullptr);
    for (std::uint32_t i = 0; workspace->m_NodeFlags != nullptr && i < nodes; ++i)
        workspace->m_NodeFlags[i] = 0;
    if (IsHumanAvatar(avatar))
    {
        const std::uint32_t humanNodes = avatar.m_Human->m_Skeleton->m_Count;
        workspace->m_HumanLocalPose = CreateIdentityPose(humanNodes, allocator);
        workspace->m_HumanGlobalPose = CreateIdentityPose(humanNodes, allocator);
        workspace->m_HumanScratchPose = CreateIdentityPose(humanNodes, allocator);
        // The earlier result is kept in the conjunction, so a good human part cannot hide a failed
        // skeleton part.
        complete = complete && workspace->m_HumanLocalPose != nullptr && workspace->m_HumanGlobalPose != nullptr &&
                   workspace->m_HumanScratchPose != nullptr;
    }
    if (!complete)
    {
        // This works on a half-built workspace because its pose and flag pointers start as null,
        // and those not reached or refused stay so.
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// The human poses are null for an avatar without a human skeleton and are passed on unguarded.
// m_ControllerWorkspace is not freed here, so whoever attached it must release it separately.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroySkeletonPose(workspace->m_HumanScratchPose, allocator);
    DestroySkeletonPose(workspace->m_HumanGlobalPose, allocator);
    DestroySkeletonPose(workspace->m_HumanLocalPose, allocator);
    DestroySkeletonPose(workspace->m_StopPose, allocator);
    DestroySkeletonPose(workspace->m_StartPose, allocator);
    DestroySkeletonPose(workspace->m_LayerSkeletonPose, allocator);
    memory::Free(allocator, workspace->m_NodeFlags);
    memory::Free(allocator, workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarOutput* output = memory::Construct<AvatarOutput>(allocator, 16);
    if (output == nullptr)
        return nullptr;
    // The pose is sized by the avatar's own skeleton, not the human one, because it holds the
    // final result for the avatar's nodes.
    output->m_SkeletonPoseOutput = CreateIdentityPose(NodeCount(avatar), allocator);
    if (output->m_SkeletonPoseOutput == nullptr)
    {
        // No pose exists at this point, so freeing the record is enough.
        memory::Free(allocator, output);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    memory::Free(allocator, output);
}
}
