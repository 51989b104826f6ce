#pragma once
// Layers of a generic (non-human) rig: each layer's weighted clips of its current and next state
// become one skeleton pose and root delta, and the layers fold into the animator's output pose,
// override or additive, inside their skeleton masks. Root motion is then committed to the
// avatar's stored transform.
#include <cstdint>

#include "External/kinetra/clips/ClipPose.h"
#include "External/kinetra/records/ControllerMemory.h"

namespace kinetra
{
// One leaf clip of a layer and what evaluating it needs of its own.
struct LayerClip
{
    const ClipMuscleConstant* m_Constant = nullptr;  // null: no clip at this leaf
    ClipMemory* m_Memory = nullptr;
    ValueArray* m_Values = nullptr;
    ClipOutput m_Output;
    SkeletonPose* m_ReferencePose = nullptr;  // an additive layer's pose at the clip's start
};

struct LayerClipTable
{
    std::uint32_t m_LayerCount = 0;
    std::uint32_t* m_ClipCounts = nullptr;
    LayerClip** m_Clips = nullptr;
    SkeletonMask** m_Masks = nullptr;  // per layer, node indices of the avatar skeleton; null: unmasked
};

// Scratch of one animator's evaluation, sized at creation.
struct GenericWorkspace
{
    std::uint32_t m_NodeCount = 0;
    std::uint32_t* m_NodeFlags = nullptr;
    SkeletonPose* m_LayerSkeletonPose = nullptr;
    SkeletonPose* m_GlobalPose = nullptr;
    SkeletonPose* m_StartPose = nullptr;
    SkeletonPose* m_StopPose = nullptr;
    std::uint32_t m_SlotCapacity = 0;
    SkeletonPose** m_SlotPoses = nullptr;
    math::xform* m_SlotDX = nullptr;
    float* m_SlotWeights = nullptr;
    float* m_SlotGravityWeights = nullptr;
};

struct GenericOutput
{
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    math::xform m_DX;
    float m_GravityWeight = 0.0f;
};

struct GenericBlendingState
{
    SkeletonPose* m_SkeletonPose = nullptr;
    math::xform m_DX;
    float m_GravityWeight = 0.0f;
};

SkeletonPose* CreateSkeletonPose(std::uint32_t count, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
SkeletonMask* CreateSkeletonMask(std::uint32_t count, const SkeletonMaskElement* elements, memory::Allocator& allocator);
void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator);
GenericWorkspace* CreateGenericWorkspace(std::uint32_t nodeCount, std::uint32_t slotCapacity, memory::Allocator& allocator);
void DestroyGenericWorkspace(GenericWorkspace* workspace, memory::Allocator& allocator);

// The layer's clips into state: (1 − b) of the current state's clips, b of the next state's.
void EvaluateGenericLayer(std::uint32_t layer, const AvatarConstant& avatar, const StateMachineOutput& machineOutput,
                          std::uint32_t motionSet, bool additive, const LayerClipTable& clips,
                          GenericWorkspace& workspace, GenericBlendingState& state);
void BlendGenericLayers(const AvatarConstant& avatar, const ControllerConstant& controller, const ControllerMemory& memory,
                        const ControllerWorkspace& controllerWorkspace, const LayerClipTable& clips,
                        GenericWorkspace& workspace, GenericOutput& output);
// Moves avatarX by this evaluation's root motion (or takes it from an animated root node).
void CommitGenericRootMotion(const AvatarConstant& avatar, const GenericOutput& output, const GenericWorkspace& workspace,
                             bool firstEvaluation, math::xform& avatarX);

void CopyLayerMaskNodes(const SkeletonPose& source, SkeletonPose& destination, const std::uint32_t* nodeFlags);
void BlendLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags);
void AddLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags);
}
