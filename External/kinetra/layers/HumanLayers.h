#pragma once
// Layers of a human avatar: each layer's weighted clips of its current and next state become one
// muscle-space pose with its root motion, match target and feet; the layers fold into the
// avatar's two output poses (the base pose, which moves the body, and the whole pose) inside
// their body masks, override or additive. The feet pivot then corrects the root motion, and the
// root motion is committed to the avatar's stored transform.
#include <cstdint>

#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/records/AvatarMemory.h"

namespace kinetra
{
// Scratch of one human animator's evaluation, sized at creation.
struct HumanWorkspace
{
    std::uint32_t m_SlotCapacity = 0;
    HumanPose* m_SlotPoses = nullptr;
    const HumanPose** m_SlotPosePointers = nullptr;
    math::xform* m_SlotDX = nullptr;
    math::xform* m_SlotTargetX = nullptr;
    math::xform* m_SlotLeftFootX = nullptr;
    math::xform* m_SlotRightFootX = nullptr;
    float* m_SlotWeights = nullptr;
    float* m_SlotGravityWeights = nullptr;
    HumanPose* m_LayerPose = nullptr;
    // Lanes: left foot linear and angular speed, right foot linear and angular speed, the
    // largest over this evaluation's clips.
    math::float4 m_FeetSpeed;
    math::xform m_PredictedAvatarX;
    // The human skeleton posed by the retarget and the IK pass, and their scratch.
    SkeletonPose* m_HumanLocalPose = nullptr;
    SkeletonPose* m_HumanGlobalPose = nullptr;
    SkeletonPose* m_HumanScratchPose = nullptr;
    SkeletonPose* m_HumanCopyPose = nullptr;
};

struct HumanOutput
{
    HumanPose m_BaseHumanPose;  // layer 0 and the layers whose body mask holds the root
    HumanPose m_HumanPose;      // every layer; the pose the retarget and the IK pass read
    math::xform m_DX;
    math::xform m_TargetX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    float m_GravityWeight = 0.0f;
};

// What the evaluation reads of the animator's input.
struct HumanLayerInput
{
    float m_DeltaTime = 0.0f;
    std::int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
};

HumanWorkspace* CreateHumanWorkspace(const Human& human, std::uint32_t slotCapacity, memory::Allocator& allocator);
void DestroyHumanWorkspace(HumanWorkspace* workspace, memory::Allocator& allocator);

// The layer's clips into state's pose, root delta, target, feet and gravity weight; a saved
// interrupted result stands in for the current state; a non-atomic transition saves the result.
void EvaluateHumanLayer(std::uint32_t layer, const AvatarConstant& avatar, const StateMachineOutput& machineOutput,
                        std::uint32_t motionSet, bool additive, const LayerClipTable& clips, const HumanLayerInput& input,
                        HumanWorkspace& workspace, BlendingState& state, const GenericLayerContext& context);
void BlendHumanLayers(const AvatarConstant& avatar, const ControllerConstant& controller, ControllerMemory& memory,
                      const ControllerWorkspace& controllerWorkspace, const LayerClipTable& clips,
                      const HumanLayerInput& input, AvatarMemory& avatarMemory, HumanWorkspace& workspace,
                      HumanOutput& output);
// Moves avatarX by the root motion, its translation in the human's scale.
void CommitHumanRootMotion(const AvatarConstant& avatar, const HumanOutput& output, math::xform& avatarX);
}
