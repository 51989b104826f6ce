#pragma once
// Turning a real skeleton and its default pose into the human records of an avatar constant:
// skeletons, humans and hands, lookups by identifier, pose conversion, the masses of missing
// bones, each human bone's joint frame from the default bone table, and default colliders.
// Also the body root (mass centre and body orientation) the setup and retargeting share.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
// n nodes (parent and axes -1), n identifiers (zero), and m default axes when m is not 0.
Skeleton* CreateSkeleton(std::uint32_t nodeCount, std::uint32_t axesCount, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
// The lowest node with the identifier, or -1.
std::int32_t FindSkeletonNode(const Skeleton& skeleton, std::uint32_t id);
// out[i] = node of b with a's identifier i (out holds a.m_Count entries).
void BuildSkeletonIndexArray(std::int32_t* out, const Skeleton& a, const Skeleton& b);
// b's xform of the first node sharing an identifier with a's node i becomes a's xform i.
void CopySkeletonPoseByID(const Skeleton& a, const SkeletonPose& poseA, const Skeleton& b, SkeletonPose& poseB);
// Both may be the same pose. A node without a parent keeps its global xform.
void GlobalPoseToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);
void LocalPoseToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);

Human* CreateHuman(const Skeleton& skeleton, const SkeletonPose& pose, std::uint32_t handleCount,
                   std::uint32_t colliderCount, memory::Allocator& allocator);
void DestroyHuman(Human* human, memory::Allocator& allocator);
Hand* CreateHand(memory::Allocator& allocator);
void DestroyHand(Hand* hand, memory::Allocator& allocator);

// Unmapped optional body bones hand their mass on (Neck, shoulders to Chest, Chest to Spine,
// toes to the feet).
void NormalizeBoneMasses(Human& human);

// The joint frame and range of one node from a bone-table row. L: left side (mirrors the signs
// and the pre-rotation when clear); d: the length factor, whose sign points the main axis
// toward (+) or away from (−) the child. childNode -1 for none.
void ComputeNodeAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const HumanBoneRecord& record,
                     std::int32_t node, std::int32_t childNode, bool left, float lengthFactor);
// The root, scale, default local pose and every mapped body bone's axes from the global pose.
void ComputeHumanBoneAxes(Human& human, const SkeletonPose& globalPose);
void ComputeFingerAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, bool left);
void ComputeDefaultColliders(Human& human, const SkeletonPose& globalPose);

// Mass-weighted centre of the mapped body bones, the body orientation relative to the human's
// default root, and unit scale.
math::xform BodyRootFromBones(const Human& human, const SkeletonPose& globalPose);
math::float4 BoneMassCenter(const Human& human, const SkeletonPose& globalPose, int bone);
math::float4 BodyOrientationFromLimbs(const Human& human, const SkeletonPose& globalPose);
// The rotation whose matrix has the columns x, y, z (not necessarily unit), normalised.
math::float4 QuatFromColumns(const math::float4& x, const math::float4& y, const math::float4& z);
}
