#pragma once
// Layers of a human avatar: each layer's weighted clips of its current and next state become one
// muscle-space pose with its root motion, match target and feet; the layers fold into the
// avatar's two output poses (the base pose, which moves the body, and the whole pose) inside
// their body masks, override or additive. The feet pivot then corrects the root motion, and the
// root motion is committed to the avatar's stored transform.
#include <cstdint>

#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "External/kinetra/records/AvatarWorkspace.h"

namespace kinetra
{
// Scratch of one human animator's layer evaluation, sized at creation: the per-clip slots and
// the layer's pose.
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
};

// Where a human layer also evaluates its clips' transform curves and parameter curves: the
// avatar and a generic workspace over its skeleton; none when null.
struct HumanLayerNodes
{
    const AvatarConstant* m_Avatar = nullptr;
    GenericWorkspace* m_Workspace = nullptr;
};

HumanWorkspace* CreateHumanWorkspace(std::uint32_t slotCapacity, memory::Allocator& allocator);
void DestroyHumanWorkspace(HumanWorkspace* workspace, memory::Allocator& allocator);

// The layer's clips into state's pose, root delta, target, feet and gravity weight, raising the
// avatar workspace's foot speeds; a saved interrupted result stands in for the current state; a
// non-atomic transition saves the result.
void EvaluateHumanLayer(std::uint32_t layer, const StateMachineOutput& machineOutput, std::uint32_t motionSet, bool additive,
                        const LayerClipTable& clips, const AvatarInput& input, HumanWorkspace& humanWorkspace,
                        AvatarWorkspace& avatarWorkspace, BlendingState& state, const GenericLayerContext& context,
                        const HumanLayerNodes& nodes = HumanLayerNodes());
// The controller's layers (the avatar memory's controller memory, the workspace's controller
// workspace) into the output; the pivot moves and the workspace predicts where the root motion
// takes the avatar. With a node workspace (over the avatar's skeleton) the clips' transform curves
// drive the output's other nodes and their parameter curves the controller's values.
void BlendHumanLayers(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& avatarMemory,
                      AvatarWorkspace& workspace, const ControllerConstant& controller, const LayerClipTable& clips,
                      HumanWorkspace& humanWorkspace, GenericWorkspace* nodeWorkspace = nullptr);
// Moves avatarX by the root motion, its translation in the human's scale.
void CommitHumanRootMotion(const AvatarConstant& avatar, const AvatarOutput& output, math::xform& avatarX);
}
