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
    if (count != 0 && indices == nullptr)
        return nullptr;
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
    memory::Free(allocator, constant->m_HumanSkeletonIndexArray.GetOrNull());
    memory::Free(allocator, constant);
}
}
