/*
 * Holds an avatar's constant as plain records joined by offset pointers, with the array sizes kept
 * beside them. AvatarConstant is the root: it leads to the avatar's own skeleton and pose, and to
 * a Human with a second skeleton and pose whose nodes are numbered separately. Records refer to
 * each other by index, so an index means something only together with the array it was checked
 * against. The inline helpers judge a skeleton by its node count, since an empty one can still
 * have a record.
 */
#pragma once
// The compiled skeleton of an avatar: nodes with parents and joint frames, the default pose,
// the optional human part and the map from human-skeleton nodes to avatar nodes.
#include <cstdint>

#include "External/kinetra/math/Math.h"
#include "External/kinetra/memory/OffsetPtr.h"

namespace kinetra
{
struct Node
{
    // In a validated skeleton the parent has a lower index than its child; -1 marks a root.
    std::int32_t m_ParentId = -1;
    // Index into the skeleton's m_AxesArray, or -1 for a node without axes.
    std::int32_t m_AxesId = -1;
};

struct Limit
{
    // The default minimum lies above the default maximum, so an unset Limit encloses no value.
    math::float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    math::float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};
};

struct Axes
{
    math::float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    std::uint32_t m_Type = 3;
};

struct Skeleton
{
    // Sizes both m_Node and m_ID, which must therefore stay equally long.
    std::uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<std::uint32_t> m_ID;
    std::uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

struct alignas(16) SkeletonPose
{
    std::uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;
};

constexpr int kHandBoneCount = 15;
constexpr int kBodyBoneCount = 24;

struct Hand
{
    Hand()
    {
        // Zero would name a real node, so an empty slot has to hold -1.
        for (std::int32_t& index : m_HandBoneIndex)
            index = -1;
    }
    std::int32_t m_HandBoneIndex[kHandBoneCount];
};

struct Handle
{
    math::xform m_X;
    // A body bone slot from 0 to 23, or 0xFFFFFFFF for none.
    std::uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    std::uint32_t m_ID = 0xFFFFFFFFu;
};

struct Collider
{
    math::xform m_X;
    std::uint32_t m_Type = 1;
    std::uint32_t m_XMotionType = 0;
    std::uint32_t m_YMotionType = 0;
    std::uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};

struct Human
{
    Human();
    math::xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    std::uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    std::uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    // Node numbers in the human's own skeleton, not the avatar's; -1 for none.
    std::int32_t m_HumanBoneIndex[kBodyBoneCount];
    float m_HumanBoneMass[kBodyBoneCount];
    std::int32_t m_ColliderIndex[kBodyBoneCount];
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Human> m_Human;
    std::uint32_t m_HumanSkeletonIndexCount = 0;
    // Entries are node numbers in the avatar's skeleton, or -1.
    OffsetPtr<std::int32_t> m_HumanSkeletonIndexArray;
    std::int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
};

// The default relative masses of the body bones (each divided by their sum, 82.5).
float DefaultHumanBoneMass(int bone);

// The skeleton of a constant when it has nodes, else null.
inline const Skeleton* AvatarSkeleton(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_Skeleton.GetOrNull();
    return skeleton != nullptr && skeleton->m_Count > 0 ? skeleton : nullptr;
}
// A generic avatar read from a stream still has a Human record, so the test is for nodes in both
// skeletons and not for the pointer alone.
inline bool AvatarIsHuman(const AvatarConstant& avatar)
{
    const Human* human = avatar.m_Human.GetOrNull();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.GetOrNull() : nullptr;
    return AvatarSkeleton(avatar) != nullptr && humanSkeleton != nullptr && humanSkeleton->m_Count > 0;
}
}
