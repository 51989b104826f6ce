#pragma once
// One animator's records sized from its avatar: what each evaluation is asked (delta time, match
// target, feet options), the scratch it works in (skeleton poses, node flags, the posed human
// skeleton, foot speeds, the predicted avatar transform) and what it produces (the base and
// whole human poses, the skeleton pose, root motion, target and gravity weight).
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
struct ControllerWorkspace;

struct AvatarInput
{
    float m_DeltaTime = 0.0f;
    std::int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_ForceStateTime = false;
    float m_StateTime = 0.0f;
    bool m_LayersAffectMassCenter = false;
};

struct alignas(16) AvatarWorkspace
{
    SkeletonPose* m_LayerSkeletonPose = nullptr;
    SkeletonPose* m_StartPose = nullptr;  // a looping clip's pose at its start and its stop
    SkeletonPose* m_StopPose = nullptr;
    // One word per avatar node: the channels this evaluation wrote, and the layer bits.
    std::uint32_t* m_NodeFlags = nullptr;
    // The human skeleton: posed by the retarget and the IK pass, and their scratch (null without
    // a human skeleton).
    SkeletonPose* m_HumanLocalPose = nullptr;
    SkeletonPose* m_HumanGlobalPose = nullptr;
    SkeletonPose* m_HumanScratchPose = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;  // attached by the animator
    math::xform m_PredictedAvatarX;
    // Lanes: left foot linear and angular speed, right foot linear and angular speed, the
    // largest over this evaluation's clips.
    math::float4 m_FeetSpeed;
    bool m_IKOnFeet = false;
};

struct alignas(16) AvatarOutput
{
    HumanPose m_BaseHumanPose;  // layer 0 and the layers whose body mask holds the root
    HumanPose m_HumanPose;      // every layer; the pose the retarget and the IK pass read
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    math::xform m_DX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

AvatarInput* CreateAvatarInput(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
// Null when an allocation fails (what was taken is given back).
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
// The avatar has a human with skeleton nodes: its layers play in muscle space.
bool IsHumanAvatar(const AvatarConstant& avatar);
}
