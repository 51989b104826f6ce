/*
 * Turns each human layer's current and next clips into weighted slots (pose, motion, target, feet,
 * gravity weight), blends the slots into one BlendingState and folds the layers in index order
 * into the avatar's output. Transform and parameter curves travel alongside in a GenericWorkspace
 * that is filled at the same slot indices. The slot arrays and the layer pose are scratch shared
 * by the layers, so a layer has to be folded before the next one is evaluated. After the last
 * layer the root motion is corrected by the feet pivot remembered from the previous evaluation, a
 * new pivot is stored for the next one, and the motion is applied to a predicted avatar transform.
 */
#include "External/kinetra/layers/HumanLayers.h"

#include <algorithm>
#include <cmath>

#include "External/kinetra/clips/HumanClip.h"
#include "External/kinetra/poses/HumanPoseBlend.h"
#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
// Slots of one state's clips; returns the new slot count.
std::uint32_t EvaluateStateClips(std::uint32_t layer, const StateOutput& stateOutput, std::uint32_t motionSet, float stateWeight,
                                 bool additive, const LayerClipTable& clips, const AvatarInput& input,
                                 HumanWorkspace& workspace, const HumanLayerNodes& nodes, std::uint32_t slots)
{
    if (stateOutput.m_MotionOutputs == nullptr)
        return slots;
    const MotionOutput& motions = stateOutput.m_MotionOutputs[motionSet];
    // Both workspaces are written at the same slot index, so the smaller capacity bounds the loop:
    // with 8 human slots and 6 node slots, clips past the sixth are dropped.
    const std::uint32_t capacity =
        nodes.m_Workspace != nullptr ? std::min(workspace.m_SlotCapacity, nodes.m_Workspace->m_SlotCapacity) : workspace.m_SlotCapacity;
    for (std::uint32_t i = 0; i < motions.m_ClipCount && slots < capacity; ++i)
    {
        ClipInput clipInput;
        // StateClip also fills clipInput. An entry without a clip uses up no slot, so the slots
        // stay dense and i may run ahead of slots.
        LayerClip* found = StateClip(layer, stateOutput, motions, i, clips, clipInput);
        if (found == nullptr)
            continue;
        LayerClip& clip = *found;
        // An index outside the range falls to its nearest end: -1 becomes 0 and 9 becomes 5.
        clipInput.m_TargetIndex = std::clamp(input.m_TargetIndex, 0, 5);
        clipInput.m_TargetTime = input.m_TargetTime;
        clip.m_Output.m_Values = clip.m_Values;
        EvaluateClip(*clip.m_Constant, clipInput, clip.m_Output, *clip.m_Memory);
        HumanPose& pose = workspace.m_SlotPoses[slots];
        // The slot gets its own copy, so the subtraction below leaves the clip's output as it was
        // evaluated.
        pose = clip.m_Output.m_HumanPose;
        // An additive layer carries the difference from the clip's start, so a clip standing at
        // its start changes nothing. Without a reference the full pose stays in the slot.
        if (additive && clip.m_ReferenceHumanPose != nullptr)
            SubtractHumanPose(pose, pose, *clip.m_ReferenceHumanPose);
        // With a blend factor of 0.25 a current clip of motion weight 0.5 gets 0.75 * 0.5 = 0.375,
        // and a next clip of the same weight gets 0.25 * 0.5 = 0.125.
        workspace.m_SlotWeights[slots] = stateWeight * motions.m_Weight[i];
        workspace.m_SlotDX[slots] = clip.m_Output.m_MotionX;
        workspace.m_SlotGravityWeights[slots] = ClipGravityWeight(clip, true);
        workspace.m_SlotTargetX[slots] = clip.m_Output.m_TargetX;
        workspace.m_SlotLeftFootX[slots] = clip.m_Output.m_PrevLeftFootX;
        workspace.m_SlotRightFootX[slots] = clip.m_Output.m_PrevRightFootX;
        if (nodes.m_Workspace != nullptr)
        {
            // WriteClipSlot takes no weight, so it is set here; it must equal the human slot's for
            // nodes and muscles to blend in step.
            nodes.m_Workspace->m_SlotWeights[slots] = workspace.m_SlotWeights[slots];
            WriteClipSlot(*nodes.m_Avatar, clip, additive, *nodes.m_Workspace, slots);
        }
        ++slots;
    }
    return slots;
}

// The w lane counts too, so it has to be 0 in what is passed; the angles in FootSpeed set it so.
float Length(const float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}

// Linear and angular speed of a foot from where it stood to the slot's motion applied to its goal.
void FootSpeed(const xform& motion, const xform& goal, const xform& previous, float deltaTime, float& linear, float& angular)
{
    const xform moved = math::Mul(motion, goal);
    // deltaTime must not be 0; EvaluateHumanLayer skips the speeds altogether for such a step.
    linear = Length(moved.t - previous.t) / deltaTime;
    const float4 r = math::QuatNormalize(math::QuatMul(math::QuatConj(previous.q), moved.q));
    const float w = r.w == 0.0f ? 0.000001f : r.w;
    // Dividing by w gives q and -q the same angle. A quarter turn around y has y = w = 0.7071, so
    // 2 * atan(1) = 1.5708; over a step of 0.02 that is a speed of about 78.5.
    const float4 angles{2.0f * std::atan(r.x / w), 2.0f * std::atan(r.y / w), 2.0f * std::atan(r.z / w), 0.0f};
    angular = Length(angles) / deltaTime;
}

// Layer i's curve-driven nodes into the output pose and its curve-driven parameters into values
// (parameters null: none), inside its skeleton mask: the first layer copies, the others blend or
// add by their weight.
void FoldLayerNodesAndValues(std::uint32_t i, float w, bool additive, GenericWorkspace& nodes,
                             const ValueArrayConstant* parameters, ValueArray* values, const bool* driven, SkeletonPose& output)
{
    const SkeletonPose& pose = *nodes.m_LayerSkeletonPose;
    // Layer 0 is the base the others build on: neither its weight nor its additive flag is looked
    // at here.
    if (i == 0)
    {
        CopyLayerMaskNodes(pose, output, nodes.m_NodeFlags);
        if (parameters != nullptr)
            BlendCurveDrivenValues(parameters, *values, *nodes.m_CurveValues, 1.0f, nodes.m_CurveValueWeights, driven);
        return;
    }
    // Written as a negated comparison so that a NaN weight is skipped along with zero and negative
    // ones.
    if (!(w > 0.0f))
        return;
    // Parameters are folded the same way for additive and override layers; only the nodes tell the
    // two apart.
    if (parameters != nullptr)
        AddCurveDrivenValues(parameters, *values, *nodes.m_CurveValues, w, nodes.m_CurveValueWeights, driven);
    if (additive)
        AddLayerNodes(output, pose, w, nodes.m_NodeFlags);
    else
        BlendLayerNodes(output, pose, w, nodes.m_NodeFlags);
}

// Keeps the blended result that EvaluateHumanLayer puts into slot 0 if this transition is
// interrupted. The root motion is left out, since a held pose moves nothing.
void SaveInterruption(const GenericLayerContext& context, const BlendingState& state)
{
    if (!KeepsInterruption(context))
        return;
    BlendingState* saved = context.m_Saved;
    // Without a pose to copy into, the transforms are still stored, but EvaluateHumanLayer does
    // not use them: it asks for a saved pose first.
    if (HumanPose* pose = saved->m_Pose.GetOrNull())
        CopyHumanPose(*pose, *state.m_Pose, false);
    saved->m_TargetX = state.m_TargetX;
    saved->m_PrevLeftFootX = state.m_PrevLeftFootX;
    saved->m_PrevRightFootX = state.m_PrevRightFootX;
    saved->m_GravityWeight = state.m_GravityWeight;
}
}

// The slots hold the clips of the current and the next state together, so two states of 4 clips
// need 8; a saved interrupted result takes one slot in place of the current state's clips. The
// caller owns the workspace and hands it back to DestroyHumanWorkspace with the same allocator.
HumanWorkspace* CreateHumanWorkspace(std::uint32_t slotCapacity, memory::Allocator& allocator)
{
    HumanWorkspace* workspace = memory::Construct<HumanWorkspace>(allocator, 16);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_SlotCapacity = slotCapacity;
    workspace->m_SlotPoses = memory::AllocateArray<HumanPose>(allocator, slotCapacity, 16);
    workspace->m_SlotPosePointers = memory::AllocateArray<const HumanPose*>(allocator, slotCapacity, 8);
    workspace->m_SlotDX = memory::AllocateArray<xform>(allocator, slotCapacity, 16);
    workspace->m_SlotTargetX = memory::AllocateArray<xform>(allocator, slotCapacity, 16);
    workspace->m_SlotLeftFootX = memory::AllocateArray<xform>(allocator, slotCapacity, 16);
    workspace->m_SlotRightFootX = memory::AllocateArray<xform>(allocator, slotCapacity, 16);
    workspace->m_SlotWeights = memory::AllocateArray<float>(allocator, slotCapacity, 4);
    workspace->m_SlotGravityWeights = memory::AllocateArray<float>(allocator, slotCapacity, 4);
    workspace->m_LayerPose = memory::Construct<HumanPose>(allocator, 16);
    // Null arrays are accepted only for a capacity of 0, where no slot is ever touched.
    const bool slots = slotCapacity == 0 ||
                       (workspace->m_SlotWeights != nullptr && workspace->m_SlotPoses != nullptr &&
                        workspace->m_SlotPosePointers != nullptr && workspace->m_SlotDX != nullptr &&
                        workspace->m_SlotTargetX != nullptr && workspace->m_SlotLeftFootX != nullptr &&
                        workspace->m_SlotRightFootX != nullptr && workspace->m_SlotGravityWeights != nullptr);
    if (!slots || workspace->m_LayerPose == nullptr)
    {
        // One failed allocation releases the whole workspace, so the caller gets a complete one or
        // null.
        DestroyHumanWorkspace(workspace, allocator);
        return nullptr;
    }
    // BlendHumanPoses takes an array of pointers. The poses stay in place for the workspace's
    // lifetime, so the table is filled once.
    for (std::uint32_t i = 0; i < slotCapacity; ++i)
        workspace->m_SlotPosePointers[i] = &workspace->m_SlotPoses[i];
    return workspace;
}

void DestroyHumanWorkspace(HumanWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    memory::Free(allocator, workspace->m_LayerPose);
    memory::Free(allocator, workspace->m_SlotGravityWeights);
    memory::Free(allocator, workspace->m_SlotWeights);
    memory::Free(allocator, workspace->m_SlotRightFootX);
    memory::Free(allocator, workspace->m_SlotLeftFootX);
    memory::Free(allocator, workspace->m_SlotTargetX);
    memory::Free(allocator, workspace->m_SlotDX);
    memory::Free(allocator, workspace->m_SlotPosePointers);
    memory::Free(allocator, workspace->m_SlotPoses);
    // Goes last, because the array pointers above are read from it.
    memory::Free(allocator, workspace);
}

// Fills the slots from the current state or the saved interrupted result, blends the target,
// appends the next state's slots, then blends the rest into state. state.m_Pose must already point
// at a pose, which is written through. The foot speeds are raised in avatarWorkspace, not reset,
// so they gather over the layers.
void EvaluateHumanLayer(std::uint32_t layer, const StateMachineOutput& machineOutput, std::uint32_t motionSet, bool additive,
                        const LayerClipTable& clips, const AvatarInput& input, HumanWorkspace& workspace,
                        AvatarWorkspace& avatarWorkspace, BlendingState& state, const GenericLayerContext& context,
                        const HumanLayerNodes& nodes)
{
    const float b = machineOutput.m_BlendFactor;
    const StateMachineMemory* machine = context.m_MachineMemory;
    const BlendingState* saved = context.m_Saved;
    std::uint32_t slots = 0;
    // Slot 0 is written directly, without the capacity check of EvaluateStateClips, hence the test
    // for at least one slot.
    if (machine != nullptr && machine->m_InInterruptedTransition && saved != nullptr && !saved->m_Pose.IsNull() &&
        workspace.m_SlotCapacity > 0)
    {
        // The interrupted blend stands in for the current state and fades out.
        workspace.m_SlotPoses[0] = *saved->m_Pose;
        workspace.m_SlotWeights[0] = 1.0f - b;
        // The saved pose is frozen and adds no movement of its own; root motion comes from the
        // next state's clips.
        workspace.m_SlotDX[0] = xform();
        workspace.m_SlotGravityWeights[0] = saved->m_GravityWeight;
        workspace.m_SlotTargetX[0] = saved->m_TargetX;
        workspace.m_SlotLeftFootX[0] = saved->m_PrevLeftFootX;
        workspace.m_SlotRightFootX[0] = saved->m_PrevRightFootX;
        slots = 1;
        // The saved nodes stand in too; a result saved without them leaves the slot default.
        if (nodes.m_Workspace != nullptr && !WriteInterruptedSlot(context, 1.0f - b, *nodes.m_Workspace))
        {
            // Slot 0 still holds what an earlier layer or evaluation wrote. The default pose and
            // the empty value list keep that out of the blend, while the weight stays in step with
            // the human slot.
            CopySkeletonPose(*nodes.m_Avatar->m_SkeletonPose, *nodes.m_Workspace->m_SlotPoses[0]);
            nodes.m_Workspace->m_SlotWeights[0] = 1.0f - b;
            nodes.m_Workspace->m_SlotValueConstants[0] = nullptr;
            nodes.m_Workspace->m_SlotValues[0] = nullptr;
            nodes.m_Workspace->m_SlotValueCounts[0] = 0;
        }
    }
    else
        slots = EvaluateStateClips(layer, machineOutput.m_Current, motionSet, 1.0f - b, additive, clips, input, workspace, nodes, 0);
    // Only the current (or interrupted) state sets the target.
    if (slots >= 2)
        state.m_TargetX = BlendXforms(workspace.m_SlotTargetX, workspace.m_SlotWeights, slots);
    else if (slots == 1)
        state.m_TargetX = workspace.m_SlotTargetX[0];
    // Starts at the present count, so the next state's clips follow the current ones. It has to
    // come after the target blend, which covers just the slots filled so far.
    slots = EvaluateStateClips(layer, machineOutput.m_Next, motionSet, b, additive, clips, input, workspace, nodes, slots);
    if (nodes.m_Workspace != nullptr)
    {
        BlendSlotNodesAndValues(*nodes.m_Avatar, *nodes.m_Workspace, slots, &context, *nodes.m_Workspace->m_LayerSkeletonPose);
        // Saved before the layer is folded, so an interruption resumes from this layer's own nodes
        // and not from the combined output.
        SaveSlotNodesAndValues(context, *nodes.m_Workspace, *nodes.m_Workspace->m_LayerSkeletonPose);
    }

    HumanPose& pose = *state.m_Pose;
    // Without any slot the gravity weight stays 0, the motion stays as the caller set it, and only
    // the pose's muscles are cleared.
    state.m_GravityWeight = 0.0f;
    if (slots >= 2)
    {
        BlendHumanPoses(pose, workspace.m_SlotPosePointers, workspace.m_SlotWeights, slots);
        state.m_DX = BlendSlotXforms(workspace.m_SlotDX, workspace.m_SlotWeights, slots);
        state.m_PrevLeftFootX = BlendSlotXforms(workspace.m_SlotLeftFootX, workspace.m_SlotWeights, slots);
        state.m_PrevRightFootX = BlendSlotXforms(workspace.m_SlotRightFootX, workspace.m_SlotWeights, slots);
        state.m_GravityWeight = BlendGravityWeights(workspace.m_SlotGravityWeights, workspace.m_SlotWeights, slots);
    }
    else if (slots == 1)
    {
        // A single slot is copied whole and its weight is ignored: a lone clip at weight 0.4 still
        // gives its full pose and motion.
        CopyHumanPose(pose, workspace.m_SlotPoses[0], false);
        state.m_DX = workspace.m_SlotDX[0];
        state.m_GravityWeight = workspace.m_SlotGravityWeights[0];
        state.m_PrevLeftFootX = workspace.m_SlotLeftFootX[0];
        state.m_PrevRightFootX = workspace.m_SlotRightFootX[0];
    }
    else
        ClearHumanPoseMuscles(pose);

    // A step of 0 would divide by zero in FootSpeed. If no speed is gathered, both feet count as
    // still and the pivot weight comes out as 0.25 / 0.5 = 0.5.
    if (input.m_DeltaTime != 0.0f)
        for (std::uint32_t k = 0; k < slots; ++k)
        {
            // Lanes: left linear, left angular, right linear, right angular. BlendHumanLayers
            // reads the two linear ones as x and z.
            float speeds[4];
            const HumanPose& slot = workspace.m_SlotPoses[k];
            FootSpeed(workspace.m_SlotDX[k], slot.m_GoalArray[0].m_X, workspace.m_SlotLeftFootX[k], input.m_DeltaTime, speeds[0],
                      speeds[1]);
            FootSpeed(workspace.m_SlotDX[k], slot.m_GoalArray[1].m_X, workspace.m_SlotRightFootX[k], input.m_DeltaTime, speeds[2],
                      speeds[3]);
            // The fastest slot wins, whatever its weight, so clips that are barely blended in
            // still count.
            for (int lane = 0; lane < 4; ++lane)
                avatarWorkspace.m_FeetSpeed[lane] = std::max(avatarWorkspace.m_FeetSpeed[lane], speeds[lane]);
        }
    SaveInterruption(context, state);
}

void BlendHumanLayers(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& avatarMemory,
                      AvatarWorkspace& workspace, const ControllerConstant& controller, const LayerClipTable& clips,
                      HumanWorkspace& humanWorkspace, GenericWorkspace* nodeWorkspace)
{
    // Cleared before the early return below, so an evaluation that cannot run reports no motion.
    output.m_DX = xform();
    output.m_TargetX = xform();
    output.m_GravityWeight = 0.0f;
    workspace.m_FeetSpeed = float4();
    ControllerMemory* controllerMemory = avatarMemory.m_ControllerMemory.GetOrNull();
    const ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    if (controllerMemory == nullptr || controllerWorkspace == nullptr || controllerMemory->m_StateMachineCount == 0 ||
        controllerWorkspace->m_StateMachineOutput == nullptr || !IsHumanAvatar(avatar))
        return;
    ControllerMemory& memory = *controllerMemory;
    workspace.m_IKOnFeet = controllerWorkspace->m_IKOnFeet;
    // The skeleton pose starts from the default one; the clips' transform curves drive the nodes
    // the human skeleton leaves (the write-back then poses the human's own).
    if (output.m_SkeletonPoseOutput != nullptr && !avatar.m_SkeletonPose.IsNull())
        CopySkeletonPose(*avatar.m_SkeletonPose, *output.m_SkeletonPoseOutput);
    const std::uint32_t nodes = avatar.m_Skeleton.IsNull() ? 0 : avatar.m_Skeleton->m_Count;
    // Drops the channel bits left from the last evaluation and puts every node inside the layer
    // mask.
    for (std::uint32_t k = 0; workspace.m_NodeFlags != nullptr && k < nodes; ++k)
        workspace.m_NodeFlags[k] = (workspace.m_NodeFlags[k] & ~kEvaluationChannelBits) | kLayerMaskBit;
    HumanLayerNodes layerNodes;
    // The node pass needs matching node counts throughout, as flags and poses are indexed alike.
    // Otherwise layerNodes stays empty and the muscles are blended without transform or parameter
    // curves.
    if (nodeWorkspace != nullptr && nodeWorkspace->m_NodeCount == nodes && output.m_SkeletonPoseOutput != nullptr &&
        output.m_SkeletonPoseOutput->m_Count == nodes && !avatar.m_SkeletonPose.IsNull() && workspace.m_NodeFlags != nullptr)
    {
        layerNodes.m_Avatar = &avatar;
        layerNodes.m_Workspace = nodeWorkspace;
        for (std::uint32_t k = 0; k < nodes; ++k)
            nodeWorkspace->m_NodeFlags[k] = (nodeWorkspace->m_NodeFlags[k] & ~kEvaluationChannelBits) | kLayerMaskBit;
    }
    const ValueArrayConstant* parameters = controller.m_Values.GetOrNull();
    ValueArray* values = memory.m_Values.GetOrNull();
    const bool* driven = memory.m_IsAdditionalArray.GetOrNull();
    // The driven flags and the curve values run parallel to the controller's parameters, so their
    // counts must agree before they are indexed together.
    const bool curvesDrive = layerNodes.m_Workspace != nullptr && values != nullptr && driven != nullptr &&
                             nodeWorkspace->m_CurveValues != nullptr && parameters != nullptr &&
                             memory.m_AdditionalCount == parameters->m_Count && nodeWorkspace->m_CurveValueCount == parameters->m_Count;
    // Done once before the loop, since each layer then folds its curve values onto what the
    // earlier layers left.
    if (curvesDrive)
        ResetCurveDrivenValues(*values, parameters, controller.m_DefaultValues.GetOrNull(), driven);
    const Human& human = *avatar.m_Human;
    const std::uint32_t layers = std::min(controller.m_LayerCount, clips.m_LayerCount);
    // Where the layers' feet stood a step ago, for the pivot.
    xform leftFoot, rightFoot;
    for (std::uint32_t i = 0; i < layers; ++i)
    {
        const HumanLayerConstant& layer = *controller.m_HumanLayerArray[i];
        // The index also selects the state machine's output below. A layer without a valid one
        // leaves the result as it stands.
        if (layer.m_StateMachineIndex >= memory.m_StateMachineCount)
            continue;
        const float w = LayerWeight(controller, memory, i);
        BlendingState state;
        *humanWorkspace.m_LayerPose = HumanPose();
        // The state only borrows the shared layer pose, which was just reset so that nothing of
        // the previous layer shows through.
        state.m_Pose.Set(humanWorkspace.m_LayerPose);
        const GenericLayerContext context = MakeLayerContext(controller, memory, i);
        const bool additive = IsAdditiveLayer(layer);
        if (layerNodes.m_Workspace != nullptr)
            BeginLayerNodes(clips, i, *nodeWorkspace);
        // Runs even for a layer of weight 0: its clips are still evaluated with their memory, an
        // interruption is still saved and its foot speeds still count.
        EvaluateHumanLayer(i, *controllerWorkspace->m_StateMachineOutput[layer.m_StateMachineIndex],
                           layer.m_StateMachineMotionSetIndex, additive, clips, input, humanWorkspace, workspace, state, context,
                           layerNodes);
        const HumanPose& pose = *state.m_Pose;
        if (layerNodes.m_Workspace != nullptr)
            FoldLayerNodesAndValues(i, w, additive, *nodeWorkspace, curvesDrive ? parameters : nullptr, values, driven,
                                    *output.m_SkeletonPoseOutput);

        if (i == 0)
        {
            // Two poses are built: m_HumanPose takes every layer with weight, while
            // m_BaseHumanPose takes, after this one, only layers whose mask includes the root.
            CopyHumanPoseByMask(output.m_BaseHumanPose, pose, layer.m_BodyMask);
            CopyHumanPoseByMask(output.m_HumanPose, pose, layer.m_BodyMask);
            output.m_DX = state.m_DX;
            output.m_GravityWeight = state.m_GravityWeight;
            // The target comes from layer 0 alone; the later layers do not touch it.
            output.m_TargetX = state.m_TargetX;
            // A foot outside the mask keeps the identity transform until a later layer covering
            // root and legs moves it.
            if (MaskHasBit(layer.m_BodyMask, kMaskFirstGoalBit))
                leftFoot = state.m_PrevLeftFootX;
            if (MaskHasBit(layer.m_BodyMask, kMaskFirstGoalBit + 1))
                rightFoot = state.m_PrevRightFootX;
            continue;
        }
        if (!(w > 0.0f))
            continue;
        // A copy, so clearing the hand bits does not alter the controller's constant data.
        HumanPoseMask mask = layer.m_BodyMask;
        // Fingers a hand the human lacks are never asked of it.
        if (!human.m_HasLeftHand)
            SetMaskBit(mask, kMaskLeftHandBit, false);
        if (!human.m_HasRightHand)
            SetMaskBit(mask, kMaskRightHandBit, false);
        const bool root = MaskHasBit(mask, kMaskRootBit);
        const bool legs = MaskCoversLegs(mask);
        if (additive)
        {
            AddHumanPoseByMask(output.m_HumanPose, pose, w, mask);
            // A layer without the root changes the final pose only; root motion, gravity weight
            // and the pivot feet stay as they were.
            if (!root)
                continue;
            AddHumanPoseByMask(output.m_BaseHumanPose, pose, w, mask);
            output.m_DX = ComposeWeightedXform(output.m_DX, state.m_DX, w);
            // Adds up without a limit: 1 from the base and 1 from a layer at weight 0.5 give 1.5.
            output.m_GravityWeight += w * state.m_GravityWeight;
            if (legs)
            {
                leftFoot = ComposeWeightedXform(leftFoot, state.m_PrevLeftFootX, w);
                rightFoot = ComposeWeightedXform(rightFoot, state.m_PrevRightFootX, w);
            }
        }
        else
        {
            BlendHumanPoseByMask(output.m_HumanPose, pose, w, mask);
            if (!root)
                continue;
            BlendHumanPoseByMask(output.m_BaseHumanPose, pose, w, mask);
            output.m_DX = InterpolateXform(output.m_DX, state.m_DX, w);
            // Moves towards the layer's value by w: from 1 towards 0 at weight 0.25 gives 0.75.
            output.m_GravityWeight += w * (state.m_GravityWeight - output.m_GravityWeight);
            if (legs)
            {
                leftFoot = InterpolateXform(leftFoot, state.m_PrevLeftFootX, w);
                rightFoot = InterpolateXform(rightFoot, state.m_PrevRightFootX, w);
            }
        }
    }

    // The feet pivot: the root motion is corrected so that the point between the feet stays
    // where it was (not on the first evaluation, which has no pivot yet).
    if (!avatarMemory.m_FirstEval)
    {
        const float4 left = leftFoot.t, right = rightFoot.t;
        // Uses the weight stored by the previous evaluation, the same one the stored pivot was
        // made with, so this has to run before the weight is updated below. 0 is the left foot, 1
        // the right.
        const float4 pivot = left + (right - left) * avatarMemory.m_PivotWeight;
        float4 d = avatarMemory.m_Pivot - pivot;
        // Only the horizontal drift is corrected; height stays with the animation.
        d.y = 0.0f;
        // Scales the correction: 0 leaves the root motion alone, 0.5 takes out half the drift, 1
        // all of it.
        d = d * input.m_FeetPivotActive;
        // The offset is in the space the root motion acts on, so it goes through the motion's
        // scale and rotation before joining its translation.
        output.m_DX.t = output.m_DX.t + math::QuatRotate(output.m_DX.q, output.m_DX.s * d);
    }
    // The write-back sends the nodes the curves drove along with the human's.
    for (std::uint32_t k = 0; layerNodes.m_Workspace != nullptr && k < nodes; ++k)
        workspace.m_NodeFlags[k] |= nodeWorkspace->m_NodeFlags[k] & kEvaluationChannelBits;
    const float a = workspace.m_FeetSpeed.x, c = workspace.m_FeetSpeed.z;
    // Leans towards the slower foot: left 0 and right 1 give 0.25 / 1.5, about 0.17, close to the
    // left foot. The constants keep the divisor at 0.5 or more and put the pivot midway when both
    // feet are still.
    avatarMemory.m_PivotWeight = std::clamp((a + 0.25f) / (a + c + 0.5f), 0.0f, 1.0f);
    const float4 leftGoal = output.m_HumanPose.m_GoalArray[0].m_X.t, rightGoal = output.m_HumanPose.m_GoalArray[1].m_X.t;
    // Taken from the final pose's foot goals with the new weight, as the point the next evaluation
    // holds in place.
    avatarMemory.m_Pivot = leftGoal + (rightGoal - leftGoal) * avatarMemory.m_PivotWeight;
    // The motion is applied to a copy; the stored avatar transform is only read here.
    workspace.m_PredictedAvatarX = avatarMemory.m_AvatarX;
    CommitHumanRootMotion(avatar, output, workspace.m_PredictedAvatarX);
}

// Applies the root motion in the avatar's own frame: the translation is scaled and turned by the
// avatar's transform before it is added.
void CommitHumanRootMotion(const AvatarConstant& avatar, const AvatarOutput& output, xform& avatarX)
{
    // Motion translation is multiplied by the human's scale, or by 1 without a human. A step of 1
    // at human scale 0.5 and avatar scale 2 moves the avatar by 2 * (1 * 0.5) = 1.
    const float h = avatar.m_Human.IsNull() ? 1.0f : avatar.m_Human->m_Scale;
    // Built apart from avatarX because the translation needs the old rotation and scale.
    xform moved;
    moved.t = avatarX.t + math::QuatRotate(avatarX.q, avatarX.s * (output.m_DX.t * h));
    // Normalized on each commit, so rounding errors do not pile up in a rotation that is carried
    // from frame to frame.
    moved.q = math::QuatNormalize(math::QuatMul(avatarX.q, output.m_DX.q));
    moved.s = avatarX.s * output.m_DX.s;
    avatarX = moved;
}
}
