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
    HumanPose* m_ReferenceHumanPose = nullptr;  // the same in muscle space, for human avatars
    // The clip's curves that drive controller parameters (indices into m_Values); null: none.
    const ValueArrayConstant* m_ParameterCurves = nullptr;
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
    const ValueArrayConstant** m_SlotValueConstants = nullptr;
    const ValueArray** m_SlotValues = nullptr;
    const std::int32_t** m_SlotValueIndices = nullptr;  // null: every entry of the slot's constant
    std::uint32_t* m_SlotValueCounts = nullptr;
    // The layer's curve-driven parameter values over the controller's values, and how much of
    // each the clips gave.
    ValueArray* m_CurveValues = nullptr;
    std::uint32_t m_CurveValueCount = 0;
    float* m_CurveValueWeights = nullptr;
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

// The clip's "GravityWeight" curve, else 1 for a clip that keeps its height (loop-blended y) on an
// avatar with root motion, else 0.
float ClipGravityWeight(const LayerClip& clip, bool hasRootMotion);

SkeletonPose* CreateSkeletonPose(std::uint32_t count, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
SkeletonMask* CreateSkeletonMask(std::uint32_t count, const SkeletonMaskElement* elements, memory::Allocator& allocator);
void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator);
// values: the controller's parameters, which clip curves may drive (null: none).
GenericWorkspace* CreateGenericWorkspace(std::uint32_t nodeCount, std::uint32_t slotCapacity, const ValueArrayConstant* values,
                                         memory::Allocator& allocator);
inline GenericWorkspace* CreateGenericWorkspace(std::uint32_t nodeCount, std::uint32_t slotCapacity, memory::Allocator& allocator)
{
    return CreateGenericWorkspace(nodeCount, slotCapacity, nullptr, allocator);
}
void DestroyGenericWorkspace(GenericWorkspace* workspace, memory::Allocator& allocator);

// What a layer keeps beyond its clips: its state machine's memory and the result saved for an
// interruption of its transition.
struct GenericLayerContext
{
    const ControllerConstant* m_Controller = nullptr;
    const StateMachineConstant* m_Machine = nullptr;
    const StateMachineMemory* m_MachineMemory = nullptr;
    BlendingState* m_Saved = nullptr;
};

// The layer's state machine records, and its weight: the layer weight times its motion set's.
GenericLayerContext MakeLayerContext(const ControllerConstant& controller, ControllerMemory& memory, std::uint32_t layer);
// The layer blends' root and foot rule: weighted translations and rotations, the scale the plain
// signed product of the weighted scales.
math::xform BlendSlotXforms(const math::xform* inputs, const float* weights, std::uint32_t count);
// The slots' gravity weights averaged by their weights; 0 without weight.
float BlendGravityWeights(const float* gravity, const float* weights, std::uint32_t count);
float LayerWeight(const ControllerConstant& controller, const ControllerMemory& memory, std::uint32_t layer);
// Whether this frame's result is kept for an interruption: a non-atomic transition runs.
bool KeepsInterruption(const GenericLayerContext& context);
// The clip of entry i of a state's motions and its input (times, reverse, mirror, cycle offset);
// null when the entry names no clip with data.
LayerClip* StateClip(std::uint32_t layer, const StateOutput& state, const MotionOutput& motions, std::uint32_t i,
                     const LayerClipTable& clips, ClipInput& input);

// The layer's clips into state: (1 − b) of the current state's clips (or of the saved result of
// an interrupted transition), b of the next state's; with a context, also the curve-driven values
// and the saved result.
void EvaluateGenericLayer(std::uint32_t layer, const AvatarConstant& avatar, const StateMachineOutput& machineOutput,
                          std::uint32_t motionSet, bool additive, const LayerClipTable& clips,
                          GenericWorkspace& workspace, GenericBlendingState& state, const GenericLayerContext* context = nullptr);
// The pieces of a layer's evaluation that human layers share for the nodes their clips' transform
// curves drive and the parameters their curves drive.
// The clip's sampled values into slot's skeleton pose (less its reference pose on an additive
// layer) and its parameter curves into the slot's values.
void WriteClipSlot(const AvatarConstant& avatar, LayerClip& clip, bool additive, GenericWorkspace& workspace, std::uint32_t slot);
// Slot 0 from the result saved for an interrupted transition, at weight; false when none applies.
bool WriteInterruptedSlot(const GenericLayerContext& context, float weight, GenericWorkspace& workspace);
// The slots' poses into pose and, with a context, their curve values into the workspace's.
void BlendSlotNodesAndValues(const AvatarConstant& avatar, GenericWorkspace& workspace, std::uint32_t slots,
                             const GenericLayerContext* context, SkeletonPose& pose);
// Keeps pose, the node flags and the driven curve values for an interruption when one may come.
void SaveSlotNodesAndValues(const GenericLayerContext& context, const GenericWorkspace& workspace, const SkeletonPose& pose);
// The layer's skeleton mask into the flags' mask bits; no node written yet.
void BeginLayerNodes(const LayerClipTable& clips, std::uint32_t layer, GenericWorkspace& workspace);

void BlendGenericLayers(const AvatarConstant& avatar, const ControllerConstant& controller, ControllerMemory& memory,
                        const ControllerWorkspace& controllerWorkspace, const LayerClipTable& clips,
                        GenericWorkspace& workspace, GenericOutput& output);
// Moves avatarX by this evaluation's root motion (or takes it from an animated root node).
void CommitGenericRootMotion(const AvatarConstant& avatar, const GenericOutput& output, const GenericWorkspace& workspace,
                             bool firstEvaluation, math::xform& avatarX);

void CopyLayerMaskNodes(const SkeletonPose& source, SkeletonPose& destination, const std::uint32_t* nodeFlags);
void BlendLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags);
void AddLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags);
}
