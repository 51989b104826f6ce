/*
 * Builds and frees the constant that ties a skeleton, its default pose and an optional human
 * together, and answers small geometric questions about such records. The constant owns only its
 * index array; the skeleton, pose and human are borrowed. The query functions keep no state
 * between calls and answer zero when the data they need is unmapped or out of range.
 */
#include "External/kinetra/records/AvatarRecords.h"

namespace kinetra
{
AvatarConstant* CreateAvatarConstant(const Skeleton& skeleton, const SkeletonPose& pose, const Human* human,
                                     memory::Allocator& allocator)
{
    AvatarConstant* constant = memory::Construct<AvatarConstant>(allocator, 16);
    if (constant == nullptr)
        return nullptr;
    constant->m_Skeleton.Set(&skeleton);
    constant->m_SkeletonPose.Set(&pose);
    constant->m_Human.Set(human);
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.GetOrNull() : nullptr;
    const std::uint32_t count = humanSkeleton != nullptr ? humanSkeleton->m_Count : 0;
    std::int32_t* indices = memory::AllocateArray<std::int32_t>(allocator, count, 4);
    // A null array is a failure only when entries were wanted: without a human skeleton the count
    // is 0 and the constant is still valid.
    if (count != 0 && indices == nullptr)
    {
        memory::Free(allocator, constant);
        return nullptr;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        indices[i] = -1;
    constant->m_HumanSkeletonIndexCount = count;
    constant->m_HumanSkeletonIndexArray.Set(indices);
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The array goes first, since its pointer is read from the constant. The borrowed records are
    // left alone.
    memory::Free(allocator, constant->m_HumanSkeletonIndexArray.GetOrNull());
    memory::Free(allocator, constant);
}
}

namespace kinetra
{
float FootBottomHeight(const Human& human, bool left)
{
    // Entries 5 and 6 of the bone index array are the left and right foot. A negative entry marks
    // an unmapped bone, and it is tested before the cast to unsigned, which would turn it into a
    // huge index.
    const std::int32_t node = human.m_HumanBoneIndex[left ? 5 : 6];
    const Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    if (node < 0 || skeleton == nullptr || static_cast<std::uint32_t>(node) >= skeleton->m_Count)
        return 0.0f;
    const std::int32_t axes = skeleton->m_Node[node].m_AxesId;
    if (axes < 0 || static_cast<std::uint32_t>(axes) >= skeleton->m_AxesCount)
        return 0.0f;
    return skeleton->m_AxesArray[axes].m_Length;
}

math::float4 GoalOrientationOffset(int goal)
{
    // 0.707107 is the float 0x3F3504F7, not the nearest to the square root of one half: stored
    // rotations were made with it.
    const float h = 0.707107f;
    static const math::float4 kOffsets[4] = {
        {0.5f, -0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f, 0.5f}, {h, 0.0f, h, 0.0f}, {0.0f, h, 0.0f, h}};
    return kOffsets[goal];
}

math::float4 MeanAnimatedNodePosition(const Skeleton& skeleton, const SkeletonPose& pose, const std::uint32_t* flags,
                                      std::int32_t maximumDepth)
{
    math::float4 sum, count;
    for (std::uint32_t i = 0; i < skeleton.m_Count && i < pose.m_Count; ++i)
    {
        // Only nodes with at least one of these bits set count towards the mean.
        if ((flags[i] & 0x7F7000u) == 0)
            continue;
        if (maximumDepth != -1)
        {
            // Depth is the number of ancestors, so a root has 0. With maximumDepth 2, a root (0)
            // and its children (1) are kept and grandchildren (2) are skipped; with 0 nothing
            // qualifies. A parent index outside the skeleton ends the walk.
            std::int32_t depth = 0;
            // Bounded by the node count: a malformed parent cycle cannot hang the walk.
            for (std::int32_t p = skeleton.m_Node[i].m_ParentId; p != -1 && depth <= static_cast<std::int32_t>(skeleton.m_Count);
                 p = static_cast<std::uint32_t>(p) < skeleton.m_Count ? skeleton.m_Node[p].m_ParentId : -1)
                ++depth;
            if (depth >= maximumDepth)
                continue;
        }
        sum = sum + pose.m_X[i].t;
        count = count + math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Every lane of count holds the same number, so testing x is enough; it keeps the reciprocal
    // below from being taken of zero.
    if (count.x == 0.0f)
        return math::float4();
    return sum * math::RcpRefined(count);
}
}
