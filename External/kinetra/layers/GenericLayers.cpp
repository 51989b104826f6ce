/*
 * Blends an avatar's generic animation layers into an output pose, a root motion delta, a gravity
 * weight and curve-driven controller values. For each layer, BlendGenericLayers prepares the node
 * flags, has EvaluateGenericLayer fill workspace slots from the current and next states' clips and
 * blend them, then lays the result over the output by the layer's weight. The layers share one
 * workspace, so its slots hold just the layer in hand, and the flags tell later steps which nodes
 * are masked in and written. Transitions that may be interrupted save their blend in controller
 * memory, and it later fills slot 0 in place of the current state. CommitGenericRootMotion reads
 * the output and flags, so it runs last.
 */
#include "External/kinetra/layers/GenericLayers.h"

#include <cmath>

#include "External/kinetra/evaluation/StateMachine.h"
#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::xform;

namespace
{
// A layer above the base touches a node only if its mask admits the node and the node was marked
// written since BeginLayerNodes cleared that bit.
constexpr std::uint32_t kMaskAndWritten = kLayerMaskBit | kLayerWrittenBit;

float GravityWeightOf(const AvatarConstant& avatar, const LayerClip& clip)
{
    return ClipGravityWeight(clip, avatar.m_RootMotionBoneIndex != -1);
}
}

// The clip's own gravity curve decides if it has one. Otherwise the weight is 1 for a clip that
// blends its Y position over the loop on an avatar with root motion, and 0 for the rest.
float ClipGravityWeight(const LayerClip& clip, bool hasRootMotion)
{
    const Clip* data = clip.m_Constant->m_Clip;
    const std::uint32_t id = GetValueNameID(kGravityWeightValueIndex);
    const float* values = clip.m_Values != nullptr ? clip.m_Values->m_FloatValues.GetOrNull() : nullptr;
    // Binding i is paired with float value i, so the search ends at the shorter of the two counts.
    if (data != nullptr && values != nullptr)
        for (std::uint32_t i = 0; i < data->m_BindingCount && i < clip.m_Values->m_FloatCount; ++i)
            if (data->m_Binding[i].m_TypeID == id)
                return values[i];
    return hasRootMotion && clip.m_Constant->m_LoopBlendPositionY ? 1.0f : 0.0f;
}

namespace
{

// Slots of one state's clips; returns the new slot count.
std::uint32_t EvaluateStateClips(std::uint32_t layer, const AvatarConstant& avatar, const StateOutput& stateOutput,
                                 std::uint32_t motionSet, float stateWeight, bool additive, const LayerClipTable& clips,
                                 GenericWorkspace& workspace, std::uint32_t slots)
{
    // A state without motion outputs adds nothing, and the slot count passes through unchanged.
    if (stateOutput.m_MotionOutputs == nullptr)
        return slots;
    const MotionOutput& motions = stateOutput.m_MotionOutputs[motionSet];
    // Clips beyond the slot capacity are dropped. A clip that is skipped takes no slot, so the
    // filled slots stay contiguous from 0.
    for (std::uint32_t i = 0; i < motions.m_ClipCount && slots < workspace.m_SlotCapacity; ++i)
    {
        ClipInput input;
        LayerClip* found = StateClip(layer, stateOutput, motions, i, clips, input);
        if (found == nullptr)
            continue;
        LayerClip& clip = *found;
        // Generic clips are never mirrored.
        input.m_Mirror = false;
        // The clip's value array has to be set as the output before evaluation, because
        // GravityWeightOf and WriteClipSlot below use that same array.
        clip.m_Output.m_Values = clip.m_Values;
        ComputeGenericRootMotion(*clip.m_Constant, input, clip.m_Output, *clip.m_Memory);
        EvaluateGenericClip(*clip.m_Constant, input, clip.m_Output, *clip.m_Memory);
        // The state's share times the clip's share within it: at a blend factor of 0.25, a
        // current-state clip of weight 0.5 gets 0.75 * 0.5 = 0.375.
        workspace.m_SlotWeights[slots] = stateWeight * motions.m_Weight[i];
        workspace.m_SlotDX[slots] = clip.m_Output.m_MotionX;
        workspace.m_SlotGravityWeights[slots] = GravityWeightOf(avatar, clip);
        WriteClipSlot(avatar, clip, additive, workspace, slots);
        ++slots;
    }
    return slots;
}
}

// Gathers borrowed pointers to what one layer needs for interruption. An index out of range
// becomes a null pointer, which KeepsInterruption and WriteInterruptedSlot test for; the layer
// index itself must be valid.
GenericLayerContext MakeLayerContext(const ControllerConstant& controller, ControllerMemory& memory, std::uint32_t layer)
{
    const HumanLayerConstant& constant = *controller.m_HumanLayerArray[layer];
    GenericLayerContext context;
    context.m_Controller = &controller;
    context.m_Machine = constant.m_StateMachineIndex < controller.m_StateMachineCount
                            ? &RecordAt(controller.m_StateMachineArray, constant.m_StateMachineIndex)
                            : nullptr;
    context.m_MachineMemory = constant.m_StateMachineIndex < memory.m_StateMachineCount
                                  ? memory.m_StateMachineMemory[constant.m_StateMachineIndex].GetOrNull()
                                  : nullptr;
    context.m_Saved = layer < memory.m_HumanLayerCount ? memory.m_InteruptedTransitionsBlendingStateArray.GetOrNull() : nullptr;
    // Offset only after the null test: adding the layer to a null pointer would make it look valid
    // to later checks.
    if (context.m_Saved != nullptr)
        context.m_Saved += layer;
    return context;
}

// Translation and rotation come from BlendXforms, but scale is replaced by a weighted geometric
// mean: scales 4 and 1 at weights 0.5 each give 4^0.5 * 1^0.5 = 2, not 2.5.
xform BlendSlotXforms(const xform* inputs, const float* weights, std::uint32_t count)
{
    xform r = BlendXforms(inputs, weights, count);
    r.s = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::uint32_t k = 0; k < count; ++k)
        for (int lane = 0; lane < 4; ++lane)
            r.s[lane] *= math::SignOf(inputs[k].s[lane]) * std::pow(std::fabs(inputs[k].s[lane]), weights[k]);
    return r;
}

// A weighted average that divides by the weight total, so the weights need not sum to 1: gravity 1
// and 0 at weights 0.25 each give 0.25 / 0.5 = 0.5. No weight at all gives 0.
float BlendGravityWeights(const float* gravity, const float* weights, std::uint32_t count)
{
    float total = 0.0f, sum = 0.0f;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        total += weights[k];
        sum += weights[k] * gravity[k];
    }
    return total > 0.0f ? sum / total : 0.0f;
}

// The layer's own weight times the automatic weight of its motion set; a set out of range gives 0,
// which silences any layer above the base. The state machine index is not tested here, so the
// caller must have done it, as BlendGenericLayers does.
float LayerWeight(const ControllerConstant& controller, const ControllerMemory& memory, std::uint32_t layer)
{
    const HumanLayerConstant& constant = *controller.m_HumanLayerArray[layer];
    const StateMachineMemory& machine = *memory.m_StateMachineMemory[constant.m_StateMachineIndex];
    const std::uint32_t set = constant.m_StateMachineMotionSetIndex;
    return memory.m_LayerWeights[layer] * (set < machine.m_MotionSetCount ? machine.m_MotionSetAutoWeightArray[set] : 0.0f);
}

// True while a known transition that is not atomic is running. A true result also guarantees that
// m_Saved and m_MachineMemory are not null, and the saving code relies on that.
bool KeepsInterruption(const GenericLayerContext& context)
{
    const StateMachineMemory* machine = context.m_MachineMemory;
    if (machine == nullptr || context.m_Saved == nullptr || !machine->m_InTransition || context.m_Machine == nullptr ||
        machine->m_CurrentStateIndex >= context.m_Machine->m_StateConstantCount)
        return false;
    const StateConstant& current = RecordAt(context.m_Machine->m_StateConstantArray, machine->m_CurrentStateIndex);
    return GetTransitionConstant(*context.m_Machine, current, machine->m_TransitionId) != nullptr &&
           !IsCurrentTransitionAtomic(*context.m_Machine, *machine);
}

// Finds the clip behind motion i and fills its input. Timing comes from the state, so its clips
// share one normalized time, while reverse, mirror and cycle offset are set per motion. On a null
// return the input is left untouched.
LayerClip* StateClip(std::uint32_t layer, const StateOutput& state, const MotionOutput& motions, std::uint32_t i,
                     const LayerClipTable& clips, ClipInput& input)
{
    const std::int32_t m = motions.m_MotionIndex[i];
    if (m < 0 || static_cast<std::uint32_t>(m) >= clips.m_ClipCounts[layer])
        return nullptr;
    LayerClip& clip = clips.m_Clips[layer][m];
    if (clip.m_Constant == nullptr || clip.m_Memory == nullptr)
        return nullptr;
    input.m_Time = state.m_NormalizedTime;
    input.m_PreviousTime = state.m_PreviousNormalizedTime;
    input.m_Reverse = motions.m_Reverse[i];
    input.m_Mirror = motions.m_Mirror[i];
    input.m_CycleOffset = motions.m_CycleOffset[i];
    return &clip;
}

// The caller owns the pose and gives it back through DestroySkeletonPose with the same allocator.
SkeletonPose* CreateSkeletonPose(std::uint32_t count, memory::Allocator& allocator)
{
    SkeletonPose* pose = memory::Construct<SkeletonPose>(allocator, 16);
    if (pose == nullptr)
        return nullptr;
    pose->m_Count = count;
    pose->m_X.Set(memory::AllocateArray<xform>(allocator, count, 16));
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // The node array goes first, as its pointer lives inside the pose.
    memory::Free(allocator, pose->m_X.GetOrNull());
    memory::Free(allocator, pose);
}

// Copies the elements, so the caller keeps its own array.
SkeletonMask* CreateSkeletonMask(std::uint32_t count, const SkeletonMaskElement* elements, memory::Allocator& allocator)
{
    SkeletonMask* mask = memory::Construct<SkeletonMask>(allocator, 4);
    if (mask == nullptr)
        return nullptr;
    SkeletonMaskElement* data = memory::AllocateArray<SkeletonMaskElement>(allocator, count, 4);
    // If the array could not be allocated the count becomes 0, and the copy below and later loops
    // over the mask do nothing.
    mask->m_Count = data != nullptr ? count : 0;
    for (std::uint32_t i = 0; i < mask->m_Count; ++i)
        data[i] = elements[i];
    mask->m_Data.Set(data);
    return mask;
}

void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    memory::Free(allocator, mask->m_Data.GetOrNull());
    memory::Free(allocator, mask);
}

// The slot capacity bounds how many clips one layer can blend at a time, the interrupted slot
// included. The node count sizes the flags and every pose alike, so one node index works across
// them.
GenericWorkspace* CreateGenericWorkspace(std::uint32_t nodeCount, std::uint32_t slotCapacity, const ValueArrayConstant* values,
                                         memory::Allocator& allocator)
{
    GenericWorkspace* workspace = memory::Construct<GenericWorkspace>(allocator, 8);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_NodeCount = nodeCount;
    workspace->m_NodeFlags = memory::AllocateArray<std::uint32_t>(allocator, nodeCount, 4);
    workspace->m_LayerSkeletonPose = CreateSkeletonPose(nodeCount, allocator);
    workspace->m_GlobalPose = CreateSkeletonPose(nodeCount, allocator);
    workspace->m_StartPose = CreateSkeletonPose(nodeCount, allocator);
    workspace->m_StopPose = CreateSkeletonPose(nodeCount, allocator);
    workspace->m_SlotCapacity = slotCapacity;
    workspace->m_SlotPoses = memory::AllocateArray<SkeletonPose*>(allocator, slotCapacity, 8);
    for (std::uint32_t i = 0; i < slotCapacity && workspace->m_SlotPoses != nullptr; ++i)
        workspace->m_SlotPoses[i] = CreateSkeletonPose(nodeCount, allocator);
    workspace->m_SlotDX = memory::AllocateArray<xform>(allocator, slotCapacity, 16);
    workspace->m_SlotWeights = memory::AllocateArray<float>(allocator, slotCapacity, 4);
    workspace->m_SlotGravityWeights = memory::AllocateArray<float>(allocator, slotCapacity, 4);
    workspace->m_SlotValueConstants = memory::AllocateArray<const ValueArrayConstant*>(allocator, slotCapacity, 8);
    workspace->m_SlotValues = memory::AllocateArray<const ValueArray*>(allocator, slotCapacity, 8);
    workspace->m_SlotValueIndices = memory::AllocateArray<const std::int32_t*>(allocator, slotCapacity, 8);
    workspace->m_SlotValueCounts = memory::AllocateArray<std::uint32_t>(allocator, slotCapacity, 4);
    if (values != nullptr)
    {
        workspace->m_CurveValues = CreateValueArray(values, allocator);
        workspace->m_CurveValueWeights = memory::AllocateArray<float>(allocator, values->m_Count, 4);
        // If the weights could not be allocated the count is 0. It then differs from the
        // controller's value count, and BlendGenericLayers leaves curve-driven values alone.
        workspace->m_CurveValueCount = workspace->m_CurveValueWeights != nullptr ? values->m_Count : 0;
        // Weights start at 0 because SaveSlotNodesAndValues takes any weight above 0 to mean a
        // driven value.
        for (std::uint32_t i = 0; i < workspace->m_CurveValueCount; ++i)
            workspace->m_CurveValueWeights[i] = 0.0f;
    }
    return workspace;
}

void DestroyGenericWorkspace(GenericWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Each slot's pose has to go before the table that holds the pointers to them.
    for (std::uint32_t i = 0; i < workspace->m_SlotCapacity && workspace->m_SlotPoses != nullptr; ++i)
        DestroySkeletonPose(workspace->m_SlotPoses[i], allocator);
    memory::Free(allocator, workspace->m_SlotPoses);
    memory::Free(allocator, workspace->m_SlotDX);
    memory::Free(allocator, workspace->m_SlotWeights);
    memory::Free(allocator, workspace->m_SlotGravityWeights);
    // Only the pointer tables are freed here. The values they point to belong to the clips, the
    // controller or the saved blend, which WriteClipSlot and WriteInterruptedSlot merely borrow.
    memory::Free(allocator, workspace->m_SlotValueConstants);
    memory::Free(allocator, workspace->m_SlotValues);
    memory::Free(allocator, workspace->m_SlotValueIndices);
    memory::Free(allocator, workspace->m_SlotValueCounts);
    DestroyValueArray(workspace->m_CurveValues, allocator);
    memory::Free(allocator, workspace->m_CurveValueWeights);
    DestroySkeletonPose(workspace->m_LayerSkeletonPose, allocator);
    DestroySkeletonPose(workspace->m_GlobalPose, allocator);
    DestroySkeletonPose(workspace->m_StartPose, allocator);
    DestroySkeletonPose(workspace->m_StopPose, allocator);
    memory::Free(allocator, workspace->m_NodeFlags);
    memory::Free(allocator, workspace);
}

void WriteClipSlot(const AvatarConstant& avatar, LayerClip& clip, bool additive, GenericWorkspace& workspace, std::uint32_t slot)
{
    // The flags are shared by all slots, so the channel bits of the clip before are cleared first.
    // The mask and written bits stay, and the written bit thus gathers over the layer's clips.
    for (std::uint32_t k = 0; k < workspace.m_NodeCount; ++k)
        workspace.m_NodeFlags[k] &= ~kClipChannelBits;
    SkeletonPose& pose = *workspace.m_SlotPoses[slot];
    ClipValuesToSkeletonPose(avatar, pose, *workspace.m_GlobalPose, workspace.m_NodeFlags, *workspace.m_StartPose,
                             *workspace.m_StopPose, *avatar.m_SkeletonPose, *clip.m_Constant, clip.m_Output, *clip.m_Memory);
    // Additive layers hold the difference from the reference pose, taken in place, which
    // AddLayerNodes later composes onto the output. Without a reference the pose is kept as it is.
    if (additive && clip.m_ReferencePose != nullptr)
        SubtractSkeletonPose(pose, pose, *clip.m_ReferencePose);
    // The slot points at the clip's values instead of copying them, so they must stay unchanged
    // until the slots are blended.
    workspace.m_SlotValueConstants[slot] = clip.m_ParameterCurves;
    workspace.m_SlotValues[slot] = clip.m_Values;
    workspace.m_SlotValueIndices[slot] = nullptr;
    workspace.m_SlotValueCounts[slot] = clip.m_ParameterCurves != nullptr ? clip.m_ParameterCurves->m_Count : 0;
}

// Fills slot 0 with the blend saved when the transition was interrupted. False means nothing was
// written, so the caller can evaluate the current state's clips into slot 0 instead.
bool WriteInterruptedSlot(const GenericLayerContext& context, float weight, GenericWorkspace& workspace)
{
    const BlendingState* saved = context.m_Saved;
    const StateMachineMemory* machine = context.m_MachineMemory;
    const SkeletonPose* savedPose = saved != nullptr ? saved->m_SkeletonPose.GetOrNull() : nullptr;
    if (machine == nullptr || !machine->m_InInterruptedTransition || savedPose == nullptr || workspace.m_SlotCapacity == 0 ||
        savedPose->m_Count != workspace.m_SlotPoses[0]->m_Count)
        return false;
    CopySkeletonPose(*savedPose, *workspace.m_SlotPoses[0]);
    // No clip writes these nodes this frame, so their saved flags are added back. Without the
    // written bit, BlendLayerNodes and AddLayerNodes would skip nodes that only the interrupted
    // blend had driven.
    for (std::uint32_t k = 0; k < workspace.m_NodeCount && k < saved->m_SkeletonPoseMaskCount; ++k)
        workspace.m_NodeFlags[k] |= saved->m_SkeletonPoseMask[k];
    workspace.m_SlotWeights[0] = weight;
    // The saved pose is a still picture, so it brings no root motion of its own.
    workspace.m_SlotDX[0] = xform();
    workspace.m_SlotGravityWeights[0] = saved->m_GravityWeight;
    // The saved indices count within the controller's full value list, so that list goes with
    // them, not a clip's own.
    workspace.m_SlotValueConstants[0] = context.m_Controller->m_Values.GetOrNull();
    workspace.m_SlotValues[0] = saved->m_AdditionalValue.GetOrNull();
    workspace.m_SlotValueIndices[0] = saved->m_AdditionalValueIndexArray.GetOrNull();
    workspace.m_SlotValueCounts[0] = saved->m_AdditionalValueCount;
    return true;
}

// Turns the filled slots into one pose: none gives the avatar's default pose, one is copied, more
// are blended by weight. Curve values are touched only when a context with controller values is
// given.
void BlendSlotNodesAndValues(const AvatarConstant& avatar, GenericWorkspace& workspace, std::uint32_t slots,
                             const GenericLayerContext* context, SkeletonPose& pose)
{
    const ValueArrayConstant* parameters = context != nullptr ? context->m_Controller->m_Values.GetOrNull() : nullptr;
    ValueArray* curveValues = parameters != nullptr ? workspace.m_CurveValues : nullptr;
    const ValueArray* defaults = context != nullptr ? context->m_Controller->m_DefaultValues.GetOrNull() : nullptr;
    if (slots >= 2)
    {
        BlendSkeletonPoses(pose, workspace.m_SlotPoses, workspace.m_SlotWeights, slots);
        if (curveValues != nullptr && defaults != nullptr)
            BlendValueArrayFloats(workspace.m_SlotValueConstants, workspace.m_SlotValues, workspace.m_SlotWeights, slots,
                                  *parameters, *defaults, *curveValues, workspace.m_CurveValueWeights);
    }
    else if (slots == 1)
    {
        // A lone slot is copied whole and its weight ignored: if only the next state has a clip,
        // at weight 0.25, the pose is still entirely that clip's.
        CopySkeletonPose(*workspace.m_SlotPoses[0], pose);
        if (curveValues != nullptr && workspace.m_SlotValues[0] != nullptr)
            CopyValueArrayByID(workspace.m_SlotValueConstants[0], *workspace.m_SlotValues[0], workspace.m_SlotValueIndices[0],
                               workspace.m_SlotValueCounts[0], parameters, *curveValues, workspace.m_CurveValueWeights);
    }
    else
        CopySkeletonPose(*avatar.m_SkeletonPose, pose);
}

// Stores the pose, node flags and curve values in the form WriteInterruptedSlot reads back. The
// gravity weight is not among them; EvaluateGenericLayer stores it.
void SaveSlotNodesAndValues(const GenericLayerContext& context, const GenericWorkspace& workspace, const SkeletonPose& pose)
{
    if (!KeepsInterruption(context))
        return;
    BlendingState* saved = context.m_Saved;
    SkeletonPose* savedPose = saved->m_SkeletonPose.GetOrNull();
    if (savedPose != nullptr && savedPose->m_Count == pose.m_Count)
        CopySkeletonPose(pose, *savedPose);
    // The layer mask bit is left out. WriteInterruptedSlot adds these flags on top of the current
    // ones, and a saved mask bit could readmit a node the layer's mask has shut out.
    for (std::uint32_t k = 0; k < workspace.m_NodeCount && k < saved->m_SkeletonPoseMaskCount; ++k)
        saved->m_SkeletonPoseMask[k] = workspace.m_NodeFlags[k] & (kClipChannelBits | kEvaluationChannelBits | kLayerWrittenBit);
    std::uint32_t driven = 0;
    const ValueArray* curveValues = context.m_Controller->m_Values.IsNull() ? nullptr : workspace.m_CurveValues;
    if (curveValues != nullptr && !saved->m_AdditionalValue.IsNull() && !saved->m_AdditionalValueIndexArray.IsNull())
    {
        CopyValueArray(*curveValues, *saved->m_AdditionalValue);
        std::int32_t* indices = saved->m_AdditionalValueIndexArray.Get();
        // Packs the indices of driven values to the front in one pass. The write position never
        // passes i, so no packed entry is lost: weights 0, 1, 0.5 leave the indices 1, 2, -1 and a
        // count of 2.
        for (std::uint32_t i = 0; i < workspace.m_CurveValueCount; ++i)
        {
            indices[i] = -1;
            if (workspace.m_CurveValueWeights[i] > 0.0f)
                indices[driven++] = static_cast<std::int32_t>(i);
        }
    }
    // Written even when no values were saved, so that a count from an earlier frame does not
    // survive.
    saved->m_AdditionalValueCount = driven;
}

// Evaluates one layer into state, whose m_SkeletonPose must already point at a pose to fill. The
// layer's weight plays no part here; BlendGenericLayers applies it afterwards.
void EvaluateGenericLayer(std::uint32_t layer, const AvatarConstant& avatar, const StateMachineOutput& machineOutput,
                          std::uint32_t motionSet, bool additive, const LayerClipTable& clips,
                          GenericWorkspace& workspace, GenericBlendingState& state, const GenericLayerContext* context)
{
    const float b = machineOutput.m_BlendFactor;
    std::uint32_t slots = 0;
    // The interrupted blend stands in for the current state and fades out.
    if (context != nullptr && WriteInterruptedSlot(*context, 1.0f - b, workspace))
        slots = 1;
    else
        slots = EvaluateStateClips(layer, avatar, machineOutput.m_Current, motionSet, 1.0f - b, additive, clips, workspace, 0);
    // The next state's clips follow in the slots after those already filled, whether these came
    // from clips or from the saved blend.
    slots = EvaluateStateClips(layer, avatar, machineOutput.m_Next, motionSet, b, additive, clips, workspace, slots);

    BlendSlotNodesAndValues(avatar, workspace, slots, context, *state.m_SkeletonPose);
    // With no slots the gravity weight is 0 and m_DX is not written, so it keeps what the caller
    // put there; BlendGenericLayers passes a fresh state for each layer.
    state.m_GravityWeight = 0.0f;
    if (slots >= 2)
    {
        state.m_DX = BlendSlotXforms(workspace.m_SlotDX, workspace.m_SlotWeights, slots);
        state.m_GravityWeight = BlendGravityWeights(workspace.m_SlotGravityWeights, workspace.m_SlotWeights, slots);
    }
    else if (slots == 1)
    {
        // A single slot is taken unweighted, to match the whole pose copied for it.
        state.m_DX = workspace.m_SlotDX[0];
        state.m_GravityWeight = workspace.m_SlotGravityWeights[0];
    }

    // A transition that may be interrupted keeps this frame's result for the interruption.
    if (context == nullptr || !KeepsInterruption(*context))
        return;
    // Saving has to come after the blending. Slot 0 may still point at the saved curve values, and
    // this overwrites them. Since the result includes the interrupted blend, one interruption can
    // follow another without a jump back to the clips.
    SaveSlotNodesAndValues(*context, workspace, *state.m_SkeletonPose);
    context->m_Saved->m_GravityWeight = state.m_GravityWeight;
}

// The mask alone decides here, not the written bit, so nodes that no clip drives get the layer's
// pose as well. Nodes outside the mask keep what the output held.
void CopyLayerMaskNodes(const SkeletonPose& source, SkeletonPose& destination, const std::uint32_t* nodeFlags)
{
    const std::uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (std::uint32_t i = 0; i < count; ++i)
        if (nodeFlags[i] & kLayerMaskBit)
            destination.m_X[i] = source.m_X[i];
}

void BlendLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags)
{
    // Written as a negated test so that a NaN weight is turned away too.
    if (!(weight > 0.0f))
        return;
    for (std::uint32_t i = 0; i < destination.m_Count && i < source.m_Count; ++i)
        if ((nodeFlags[i] & kMaskAndWritten) == kMaskAndWritten)
            destination.m_X[i] = weight >= 1.0f ? source.m_X[i] : InterpolateXform(destination.m_X[i], source.m_X[i], weight);
}

void AddLayerNodes(SkeletonPose& destination, const SkeletonPose& source, float weight, const std::uint32_t* nodeFlags)
{
    if (!(weight > 0.0f))
        return;
    for (std::uint32_t i = 0; i < destination.m_Count && i < source.m_Count; ++i)
        if ((nodeFlags[i] & kMaskAndWritten) == kMaskAndWritten)
            destination.m_X[i] = ComposeWeightedXform(destination.m_X[i], source.m_X[i], weight);
}

void BeginLayerNodes(const LayerClipTable& clips, std::uint32_t layer, GenericWorkspace& workspace)
{
    const SkeletonMask* mask = clips.m_Masks != nullptr ? clips.m_Masks[layer] : nullptr;
    if (mask != nullptr)
    {
        // Only listed nodes change; a node the mask does not name keeps the mask bit it had.
        for (std::uint32_t e = 0; e < mask->m_Count; ++e)
        {
            const SkeletonMaskElement& element = mask->m_Data[e];
            if (element.m_Index >= workspace.m_NodeCount)
                continue;
            std::uint32_t& flags = workspace.m_NodeFlags[element.m_Index];
            // The element's weight is just a switch: 0.3 admits the node as fully as 1 does.
            flags = element.m_Weight > 0.0f ? flags | kLayerMaskBit : flags & ~kLayerMaskBit;
        }
    }
    else
        for (std::uint32_t k = 0; k < workspace.m_NodeCount; ++k)
            workspace.m_NodeFlags[k] |= kLayerMaskBit;
    // Clears what the layer before wrote, so that its nodes do not count as written by this one.
    for (std::uint32_t k = 0; k < workspace.m_NodeCount; ++k)
        workspace.m_NodeFlags[k] &= ~kLayerWrittenBit;
}

// Runs the layers in index order, each blended over the result of those below it, so reordering
// them changes the outcome.
void BlendGenericLayers(const AvatarConstant& avatar, const ControllerConstant& controller, ControllerMemory& memory,
                        const ControllerWorkspace& controllerWorkspace, const LayerClipTable& clips,
                        GenericWorkspace& workspace, GenericOutput& output)
{
    output.m_DX = xform();
    output.m_GravityWeight = 0.0f;
    // The evaluation bits are cleared once per run, not per layer, because CommitGenericRootMotion
    // reads them after the last layer. Every node begins masked in.
    for (std::uint32_t k = 0; k < workspace.m_NodeCount; ++k)
        workspace.m_NodeFlags[k] = (workspace.m_NodeFlags[k] & ~kEvaluationChannelBits) | kLayerMaskBit;
    const ValueArrayConstant* parameters = controller.m_Values.GetOrNull();
    ValueArray* values = memory.m_Values.GetOrNull();
    const bool* driven = memory.m_IsAdditionalArray.GetOrNull();
    // The parameters, driven flags and curve values are walked by one shared index, so their
    // counts must agree before any of them is used.
    const bool curvesDrive = values != nullptr && driven != nullptr && workspace.m_CurveValues != nullptr && parameters != nullptr &&
                             memory.m_AdditionalCount == parameters->m_Count && workspace.m_CurveValueCount == parameters->m_Count;
    // Placed before the early return, so the values are reset even when there is no state machine
    // to evaluate.
    if (curvesDrive)
        ResetCurveDrivenValues(*values, parameters, controller.m_DefaultValues.GetOrNull(), driven);
    if (memory.m_StateMachineCount == 0 || controllerWorkspace.m_StateMachineOutput == nullptr)
        return;
    const std::int32_t root = avatar.m_RootMotionBoneIndex;
    const std::uint32_t layers = controller.m_LayerCount < clips.m_LayerCount ? controller.m_LayerCount : clips.m_LayerCount;
    for (std::uint32_t i = 0; i < layers; ++i)
    {
        const HumanLayerConstant& layer = *controller.m_HumanLayerArray[i];
        // The test comes before LayerWeight and the output lookup, which use this index unchecked.
        if (layer.m_StateMachineIndex >= memory.m_StateMachineCount)
            continue;
        BeginLayerNodes(clips, i, workspace);
        const float w = LayerWeight(controller, memory, i);

        GenericBlendingState state;
        state.m_SkeletonPose = workspace.m_LayerSkeletonPose;
        const StateMachineOutput& machineOutput = *controllerWorkspace.m_StateMachineOutput[layer.m_StateMachineIndex];
        const bool additive = IsAdditiveLayer(layer);
        const GenericLayerContext context = MakeLayerContext(controller, memory, i);
        EvaluateGenericLayer(i, avatar, machineOutput, layer.m_StateMachineMotionSetIndex, additive, clips, workspace, state,
                             &context);

        // The base layer is taken at full strength and its weight w is ignored. It is chosen by
        // index, so if layer 0 was skipped, layer 1 is still blended by its weight over what the
        // output already held.
        if (i == 0)
        {
            CopyLayerMaskNodes(*state.m_SkeletonPose, *output.m_SkeletonPoseOutput, workspace.m_NodeFlags);
            if (curvesDrive)
                BlendCurveDrivenValues(parameters, *values, *workspace.m_CurveValues, 1.0f, workspace.m_CurveValueWeights, driven);
            output.m_DX = state.m_DX;
            output.m_GravityWeight = state.m_GravityWeight;
            continue;
        }
        // Tested only after the evaluation, so a silent layer still runs its clips and keeps its
        // saved transition blend current.
        if (!(w > 0.0f))
            continue;
        if (curvesDrive)
            AddCurveDrivenValues(parameters, *values, *workspace.m_CurveValues, w, workspace.m_CurveValueWeights, driven);
        if (additive)
            AddLayerNodes(*output.m_SkeletonPoseOutput, *state.m_SkeletonPose, w, workspace.m_NodeFlags);
        else
            BlendLayerNodes(*output.m_SkeletonPoseOutput, *state.m_SkeletonPose, w, workspace.m_NodeFlags);
        // A layer affects the root motion only if its mask admits the root bone and clip channels
        // are flagged on it. An upper-body layer that leaves the root alone thus keeps the motion
        // from below.
        const bool rootDriven = root >= 0 && static_cast<std::uint32_t>(root) < workspace.m_NodeCount &&
                                (workspace.m_NodeFlags[root] & kClipChannelBits) != 0 &&
                                (workspace.m_NodeFlags[root] & kLayerMaskBit) != 0;
        if (!rootDriven)
            continue;
        if (additive)
        {
            output.m_DX = ComposeWeightedXform(output.m_DX, state.m_DX, w);
            // Additive gravity is summed without a clamp: 1 plus 0.25 * 0.4 gives 1.1.
            output.m_GravityWeight += w * state.m_GravityWeight;
        }
        else
        {
            output.m_DX = InterpolateXform(output.m_DX, state.m_DX, w);
            // Moves toward the layer's value by w: from 1 toward 0 at w = 0.25 gives 0.75.
            output.m_GravityWeight += w * (state.m_GravityWeight - output.m_GravityWeight);
        }
    }
}

// Applies the frame's result to the avatar's transform; call it once per evaluation, since the
// root motion delta is added to what avatarX already holds.
void CommitGenericRootMotion(const AvatarConstant& avatar, const GenericOutput& output, const GenericWorkspace& workspace,
                             bool firstEvaluation, xform& avatarX)
{
    if (avatar.m_RootMotionBoneIndex != -1)
    {
        xform moved;
        // The delta is in the avatar's own space, so it is scaled and turned by the old transform:
        // at scale 2, a step of 1 moves it 2. The result is built in moved so that each line still
        // reads the old values.
        moved.t = avatarX.t + math::QuatRotate(avatarX.q, avatarX.s * output.m_DX.t);
        // Normalised because the product feeds the next frame, and rounding would otherwise build
        // up.
        moved.q = math::QuatNormalize(math::QuatMul(avatarX.q, output.m_DX.q));
        moved.s = avatarX.s * output.m_DX.s;
        avatarX = moved;
        return;
    }
    // Without a root motion bone, node 0 replaces the avatar's transform outright if its
    // evaluation bits are set. Failing that, the first evaluation starts from the default pose,
    // and later ones leave avatarX as it is.
    if (workspace.m_NodeCount > 0 && (workspace.m_NodeFlags[0] & kEvaluationChannelBits) != 0)
        avatarX = output.m_SkeletonPoseOutput->m_X[0];
    else if (firstEvaluation && avatar.m_SkeletonPose.GetOrNull() != nullptr && avatar.m_SkeletonPose->m_Count > 0)
        avatarX = avatar.m_SkeletonPose->m_X[0];
}
}
