/*
 * Creates and destroys a controller's lasting memory, its per-evaluation workspaces and its
 * outputs, all sized from the controller constant. Each Create function mirrors the constant's
 * tree of machines, states, motion sets and layers, and each Destroy function walks the same tree
 * from the leaves up, guided by the counts stored in the records. Those counts and the null
 * pointers therefore have to agree at every point where cleanup can start. One clip capacity,
 * taken from the largest blend tree, is passed down to every buffer that receives clips. The
 * damper at the end stands apart and moves a value towards its target over time.
 */
#include "External/kinetra/records/ControllerMemory.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
using memory::AllocateArray;
using memory::Construct;
using memory::Free;

// Adds up the leaves of every state in the layer's machine, for the motion set that this layer
// plays. If the layer uses set 1 and three states have 2, 2 and 1 sets, with 3 and 4 leaves in set
// 1 of the first two, the result is 7: the third state has no set 1 and adds nothing.
std::uint32_t GetLayerLeafCount(const ControllerConstant& constant, std::uint32_t layerIndex)
{
    // Without machines the layer's machine index would lead nowhere, so this comes before any
    // record is looked up.
    if (constant.m_StateMachineCount == 0 || layerIndex >= constant.m_LayerCount)
        return 0;
    const HumanLayerConstant& layer = RecordAt(constant.m_HumanLayerArray, layerIndex);
    const StateMachineConstant& machine = RecordAt(constant.m_StateMachineArray, layer.m_StateMachineIndex);
    std::uint32_t count = 0;
    for (std::uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = RecordAt(machine.m_StateConstantArray, s);
        if (layer.m_StateMachineMotionSetIndex < state.m_MotionSetCount)
            count += state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex].m_Count;
    }
    return count;
}

// Finds the largest leaf count of any blend tree reachable through a layer. A machine shared by
// several layers is visited once for each, which does not matter for a maximum. Machines that no
// layer uses do not take part.
std::uint32_t GetClipCapacity(const ControllerConstant& constant)
{
    std::uint32_t largest = 0;
    for (std::uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const HumanLayerConstant& layer = RecordAt(constant.m_HumanLayerArray, l);
        const StateMachineConstant& machine = RecordAt(constant.m_StateMachineArray, layer.m_StateMachineIndex);
        for (std::uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = RecordAt(machine.m_StateConstantArray, s);
            for (std::uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
                largest = std::max(largest, GetBlendTreeMaxLeafCount(RecordAt(state.m_BlendTreeConstantArray, t)));
        }
    }
    // A largest tree of 3 leaves gives 6; a controller with no trees, or only empty ones, still
    // gets 2, so the buffers built from this are not empty.
    return std::max<std::uint32_t>(2, 2 * largest);
}

// Returns a complete machine memory or null. The machine starts in its default state, with one
// StateMemory per state and the automatic motion set weights at 0.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator)
{
    StateMachineMemory* memory = Construct<StateMachineMemory>(allocator, 4);
    if (memory == nullptr)
        return nullptr;
    memory->m_CurrentStateIndex = machine.m_DefaultState;
    memory->m_MotionSetCount = machine.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(AllocateArray<float>(allocator, machine.m_MotionSetCount, 4));
    memory->m_StateMemoryCount = machine.m_StateConstantCount;
    OffsetPtr<StateMemory>* states = AllocateArray<OffsetPtr<StateMemory>>(allocator, machine.m_StateConstantCount, 4);
    // Both the array and its count are stored before any state is created, so that
    // DestroyStateMachineMemory can find the states made so far if a later one fails.
    memory->m_StateMemoryArray.Set(states);
    // A null array is a failure only if its count is not 0; a machine without states or motion
    // sets is valid.
    bool failed = (machine.m_StateConstantCount != 0 && states == nullptr) ||
                  (machine.m_MotionSetCount != 0 && memory->m_MotionSetAutoWeightArray.IsNull());
    for (std::uint32_t s = 0; !failed && s < machine.m_StateConstantCount; ++s)
    {
        StateMemory* state = Construct<StateMemory>(allocator, 4);
        failed = state == nullptr;
        if (state != nullptr)
            states[s].Set(state);
    }
    if (failed)
    {
        // Cleanup reads every entry up to the state count, including those after the failed one,
        // so it relies on new OffsetPtr entries being null.
        DestroyStateMachineMemory(memory, allocator);
        return nullptr;
    }
    // Done after the failure check, which has shown that the array exists whenever there is
    // something to write.
    for (std::uint32_t m = 0; m < machine.m_MotionSetCount; ++m)
        memory->m_MotionSetAutoWeightArray[m] = 0.0f;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The states are reached through the array, so they are freed before it.
    if (!memory->m_StateMemoryArray.IsNull())
        for (std::uint32_t s = 0; s < memory->m_StateMemoryCount; ++s)
            Free(allocator, memory->m_StateMemoryArray[s].GetOrNull());
    Free(allocator, memory->m_MotionSetAutoWeightArray.GetOrNull());
    Free(allocator, memory->m_StateMemoryArray.GetOrNull());
    allocator.Deallocate(memory);
}

// Null is returned only when the controller record itself is refused. Other refused parts stay
// null in the result while the layer and machine counts keep their values, so code that reads
// these arrays has to test the pointer and not just the count.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, std::uint32_t skeletonNodeCount,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = Construct<ControllerMemory>(allocator, 4);
    if (memory == nullptr)
        return nullptr;
    const std::uint32_t machines = constant.m_StateMachineCount;
    memory->m_StateMachineCount = machines;
    memory->m_StateMachineMemory.Set(AllocateArray<OffsetPtr<StateMachineMemory>>(allocator, machines, 4));
    memory->m_HumanLayerCount = constant.m_LayerCount;
    memory->m_LayerWeights.Set(AllocateArray<float>(allocator, constant.m_LayerCount, 4));
    const ValueArrayConstant* values = constant.m_Values.GetOrNull();
    memory->m_Values.Set(CreateValueArray(values, allocator));
    // The new value array takes its shape from m_Values and its contents from the defaults, when
    // there are any.
    if (!memory->m_Values.IsNull() && !constant.m_DefaultValues.IsNull())
        CopyValueArray(*constant.m_DefaultValues, *memory->m_Values);
    // There is one flag for each declared value, so this count is also the length of the index
    // arrays saved per layer further down.
    memory->m_AdditionalCount = values != nullptr ? values->m_Count : 0;
    memory->m_IsAdditionalArray.Set(AllocateArray<bool>(allocator, memory->m_AdditionalCount, 1));
    for (std::uint32_t i = 0; !memory->m_IsAdditionalArray.IsNull() && i < memory->m_AdditionalCount; ++i)
        memory->m_IsAdditionalArray[i] = false;
    for (std::uint32_t l = 0; !memory->m_LayerWeights.IsNull() && l < constant.m_LayerCount; ++l)
        memory->m_LayerWeights[l] = RecordAt(constant.m_HumanLayerArray, l).m_DefaultWeight;
    // A machine memory that could not be created leaves a null entry here, which WriteStateMachine
    // writes as a null link and DestroyStateMachineMemory ignores.
    for (std::uint32_t m = 0; !memory->m_StateMachineMemory.IsNull() && m < machines; ++m)
        memory->m_StateMachineMemory[m].Set(CreateStateMachineMemory(RecordAt(constant.m_StateMachineArray, m), allocator));
    // Each layer gets room for a full blending state up front: a skeleton pose, a human pose, a
    // node mask and a set of values. Nothing then has to be allocated when a state is saved, and
    // the memory keeps a fixed layout for its image.
    BlendingState* saved = AllocateArray<BlendingState>(allocator, constant.m_LayerCount, 16);
    memory->m_InteruptedTransitionsBlendingStateArray.Set(saved);
    for (std::uint32_t l = 0; saved != nullptr && l < constant.m_LayerCount; ++l)
    {
        SkeletonPose* pose = Construct<SkeletonPose>(allocator, 16);
        if (pose != nullptr)
        {
            pose->m_X.Set(AllocateArray<math::xform>(allocator, skeletonNodeCount, 16));
            // The pose's count follows what was really allocated, so a loop bounded by it does not
            // touch a missing array.
            pose->m_Count = pose->m_X.IsNull() ? 0 : skeletonNodeCount;
        }
        saved[l].m_SkeletonPose.Set(pose);
        saved[l].m_Pose.Set(Construct<HumanPose>(allocator, 16));
        std::uint32_t* mask = AllocateArray<std::uint32_t>(allocator, skeletonNodeCount, 4);
        saved[l].m_SkeletonPoseMask.Set(mask);
        // As with the pose, a refused mask gets count 0, which also keeps the clearing loop below
        // from running on null.
        saved[l].m_SkeletonPoseMaskCount = mask != nullptr ? skeletonNodeCount : 0;
        for (std::uint32_t n = 0; n < saved[l].m_SkeletonPoseMaskCount; ++n)
            mask[n] = 0;
        saved[l].m_AdditionalValue.Set(CreateValueArray(values, allocator));
        // The array has room for every declared value, while the count set to 0 below says that no
        // entry is in use yet.
        std::int32_t* indices = AllocateArray<std::int32_t>(allocator, memory->m_AdditionalCount, 4);
        saved[l].m_AdditionalValueIndexArray.Set(indices);
        saved[l].m_AdditionalValueCount = 0;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (!memory->m_StateMachineMemory.IsNull())
        for (std::uint32_t m = 0; m < memory->m_StateMachineCount; ++m)
            DestroyStateMachineMemory(memory->m_StateMachineMemory[m].GetOrNull(), allocator);
    if (BlendingState* saved = memory->m_InteruptedTransitionsBlendingStateArray.GetOrNull())
    {
        for (std::uint32_t l = 0; l < memory->m_HumanLayerCount; ++l)
        {
            // The transform array hangs from the pose record, so it must be freed while that
            // record can still be read.
            if (SkeletonPose* pose = saved[l].m_SkeletonPose.GetOrNull())
                Free(allocator, pose->m_X.GetOrNull());
            Free(allocator, saved[l].m_SkeletonPose.GetOrNull());
            Free(allocator, saved[l].m_Pose.GetOrNull());
            Free(allocator, saved[l].m_SkeletonPoseMask.GetOrNull());
            DestroyValueArray(saved[l].m_AdditionalValue.GetOrNull(), allocator);
            Free(allocator, saved[l].m_AdditionalValueIndexArray.GetOrNull());
        }
        Free(allocator, saved);
    }
    // The main value array goes through DestroyValueArray, like the saved ones above, because it
    // owns typed arrays of its own.
    DestroyValueArray(memory->m_Values.GetOrNull(), allocator);
    Free(allocator, memory->m_LayerWeights.GetOrNull());
    Free(allocator, memory->m_IsAdditionalArray.GetOrNull());
    Free(allocator, memory->m_StateMachineMemory.GetOrNull());
    allocator.Deallocate(memory);
}

// Makes the scratch for one state: the number of conditions of each transition, and an input,
// output and workspace for the blend tree of each motion set. Null means the record itself was
// refused; if one of the three tables is missing, a workspace with no motion sets comes back
// instead.
StateWorkspace* CreateStateWorkspace(const StateConstant& state, std::uint32_t capacity, memory::Allocator& allocator)
{
    StateWorkspace* workspace = Construct<StateWorkspace>(allocator, 4);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_TransitionCount = state.m_TransitionConstantCount;
    workspace->m_MotionSetCount = state.m_MotionSetCount;
    workspace->m_TransitionConditionCounts = AllocateArray<std::uint32_t>(allocator, state.m_TransitionConstantCount, 4);
    for (std::uint32_t t = 0; workspace->m_TransitionConditionCounts != nullptr && t < state.m_TransitionConstantCount; ++t)
        workspace->m_TransitionConditionCounts[t] = RecordAt(state.m_TransitionConstantArray, t).m_ConditionConstantCount;
    const std::uint32_t sets = state.m_MotionSetCount;
    workspace->m_BlendTreeInputs = AllocateArray<BlendTreeInput*>(allocator, sets, 4);
    workspace->m_BlendTreeOutputs = AllocateArray<BlendTreeOutput*>(allocator, sets, 4);
    workspace->m_BlendTreeWorkspaces = AllocateArray<BlendTreeWorkspace*>(allocator, sets, 4);
    if (sets != 0 && (workspace->m_BlendTreeInputs == nullptr || workspace->m_BlendTreeOutputs == nullptr ||
                      workspace->m_BlendTreeWorkspaces == nullptr))
    {
        // DestroyStateWorkspace tests only the input table for null before it indexes all three,
        // so the count must be 0 when any of them is missing.
        workspace->m_MotionSetCount = 0;
        return workspace;
    }
    for (std::uint32_t k = 0; k < sets; ++k)
    {
        // The slots are cleared before the skip below, because the Destroy function passes on
        // every slot, including those of motion sets without a tree.
        workspace->m_BlendTreeInputs[k] = nullptr;
        workspace->m_BlendTreeOutputs[k] = nullptr;
        workspace->m_BlendTreeWorkspaces[k] = nullptr;
        // Maps the motion set to one of the state's trees. With indices {0, -1}, set 0 gets the
        // buffers of tree 0 and set 1 keeps its three null slots.
        const std::int32_t t = state.m_BlendTreeConstantIndexArray[k];
        if (t == -1 || state.m_BlendTreeConstantArray[t].IsNull())
            continue;
        const BlendTreeConstant& tree = RecordAt(state.m_BlendTreeConstantArray, t);
        workspace->m_BlendTreeInputs[k] = CreateBlendTreeInput(tree, allocator);
        // The output is sized by the controller-wide capacity, not by this tree's own leaf count,
        // so it matches the motion outputs, which use the same number.
        workspace->m_BlendTreeOutputs[k] = CreateBlendTreeOutput(capacity, allocator);
        workspace->m_BlendTreeWorkspaces[k] = CreateBlendTreeWorkspace(tree, allocator);
    }
    return workspace;
}

void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Runs before the tables are freed, since the blend tree records are reachable only through
    // them.
    for (std::uint32_t k = 0; workspace->m_BlendTreeInputs != nullptr && k < workspace->m_MotionSetCount; ++k)
    {
        DestroyBlendTreeInput(workspace->m_BlendTreeInputs[k], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[k], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[k], allocator);
    }
    Free(allocator, workspace->m_TransitionConditionCounts);
    Free(allocator, workspace->m_BlendTreeInputs);
    Free(allocator, workspace->m_BlendTreeOutputs);
    Free(allocator, workspace->m_BlendTreeWorkspaces);
    allocator.Deallocate(workspace);
}

// Unlike a state workspace with missing tables, a missing state table or state workspace here
// undoes the whole machine and returns null.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, std::uint32_t capacity,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = Construct<StateMachineWorkspace>(allocator, 4);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_StateWorkspaces = AllocateArray<StateWorkspace*>(allocator, machine.m_StateConstantCount, 4);
    if (machine.m_StateConstantCount != 0 && workspace->m_StateWorkspaces == nullptr)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    // All slots are nulled before m_StateCount is set. From then on DestroyStateMachineWorkspace
    // may walk the full count at any time, even if creation stops halfway: with 5 states and a
    // failure at the third, it meets two workspaces and three nulls.
    for (std::uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        workspace->m_StateWorkspaces[s] = nullptr;
    workspace->m_StateCount = machine.m_StateConstantCount;
    for (std::uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        workspace->m_StateWorkspaces[s] = CreateStateWorkspace(RecordAt(machine.m_StateConstantArray, s), capacity, allocator);
        if (workspace->m_StateWorkspaces[s] == nullptr)
        {
            DestroyStateMachineWorkspace(workspace, allocator);
            return nullptr;
        }
    }
    workspace->m_AnyStateTransitionCount = machine.m_AnyStateTransitionConstantCount;
    // A refused array does not fail the machine; it stays null and the loop that fills it is
    // skipped.
    workspace->m_AnyStateConditionCounts = AllocateArray<std::uint32_t>(allocator, machine.m_AnyStateTransitionConstantCount, 4);
    for (std::uint32_t a = 0; workspace->m_AnyStateConditionCounts != nullptr && a < machine.m_AnyStateTransitionConstantCount; ++a)
        workspace->m_AnyStateConditionCounts[a] = RecordAt(machine.m_AnyStateTransitionConstantArray, a).m_ConditionConstantCount;
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The null test covers the early failure in creation, where the table itself was refused.
    for (std::uint32_t s = 0; workspace->m_StateWorkspaces != nullptr && s < workspace->m_StateCount; ++s)
        DestroyStateWorkspace(workspace->m_StateWorkspaces[s], allocator);
    Free(allocator, workspace->m_StateWorkspaces);
    Free(allocator, workspace->m_AnyStateConditionCounts);
    allocator.Deallocate(workspace);
}

namespace
{
// Makes one set of parallel clip arrays per motion set; entry i of the five arrays describes the
// same clip.
MotionOutput* CreateMotionOutputs(std::uint32_t sets, std::uint32_t capacity, memory::Allocator& allocator)
{
    MotionOutput* outputs = AllocateArray<MotionOutput>(allocator, sets, 4);
    for (std::uint32_t k = 0; outputs != nullptr && k < sets; ++k)
    {
        MotionOutput& output = outputs[k];
        output.m_MotionIndex = AllocateArray<std::int32_t>(allocator, capacity, 4);
        output.m_Weight = AllocateArray<float>(allocator, capacity, 4);
        output.m_Reverse = AllocateArray<bool>(allocator, capacity, 1);
        output.m_Mirror = AllocateArray<bool>(allocator, capacity, 1);
        output.m_CycleOffset = AllocateArray<float>(allocator, capacity, 4);
        const bool complete = output.m_MotionIndex != nullptr && output.m_Weight != nullptr && output.m_Reverse != nullptr &&
                              output.m_Mirror != nullptr && output.m_CycleOffset != nullptr;
        // The arrays are useful only together, so a single refused one brings the capacity to 0.
        // Those that were allocated stay in the output and are freed with it.
        output.m_Capacity = complete ? capacity : 0;
    }
    return outputs;
}

// sets must be the number the array was created with, as it decides how many elements have their
// inner arrays freed.
void DestroyMotionOutputs(MotionOutput* outputs, std::uint32_t sets, memory::Allocator& allocator)
{
    for (std::uint32_t k = 0; outputs != nullptr && k < sets; ++k)
    {
        Free(allocator, outputs[k].m_MotionIndex);
        Free(allocator, outputs[k].m_Weight);
        Free(allocator, outputs[k].m_Reverse);
        Free(allocator, outputs[k].m_Mirror);
        Free(allocator, outputs[k].m_CycleOffset);
    }
    Free(allocator, outputs);
}
}

// The current and the next state each get their own motion outputs, so the clips of both can be
// held at once.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, std::uint32_t capacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = Construct<StateMachineOutput>(allocator, 4);
    if (output == nullptr)
        return nullptr;
    output->m_Current.m_MotionOutputs = CreateMotionOutputs(machine.m_MotionSetCount, capacity, allocator);
    output->m_Next.m_MotionOutputs = CreateMotionOutputs(machine.m_MotionSetCount, capacity, allocator);
    const bool complete = machine.m_MotionSetCount == 0 ||
                          (output->m_Current.m_MotionOutputs != nullptr && output->m_Next.m_MotionOutputs != nullptr);
    // The count is kept only if both sides exist, so a loop bounded by it can index either one.
    output->m_MotionSetCount = complete ? machine.m_MotionSetCount : 0;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // A failed creation set the count to 0 but may hold one of the two arrays.
    const std::uint32_t sets = output->m_MotionSetCount;
    DestroyMotionOutputs(output->m_Current.m_MotionOutputs, sets, allocator);
    DestroyMotionOutputs(output->m_Next.m_MotionOutputs, sets, allocator);
    allocator.Deallocate(output);
}

// The workspace is returned even if its tables were refused; only a refused top record gives null.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = Construct<ControllerWorkspace>(allocator, 4);
    if (workspace == nullptr)
        return nullptr;
    const std::uint32_t machines = constant.m_StateMachineCount;
    workspace->m_LayerCount = constant.m_LayerCount;
    workspace->m_StateMachineWorkspace = AllocateArray<StateMachineWorkspace*>(allocator, machines, 4);
    workspace->m_StateMachineOutput = AllocateArray<StateMachineOutput*>(allocator, machines, 4);
    if (machines != 0 && (workspace->m_StateMachineWorkspace == nullptr || workspace->m_StateMachineOutput == nullptr))
        return workspace;
    std::uint32_t largestMotionSetCount = 0;
    for (std::uint32_t m = 0; m < machines; ++m)
        largestMotionSetCount = std::max(largestMotionSetCount, RecordAt(constant.m_StateMachineArray, m).m_MotionSetCount);
    // One weight buffer is sized for the machine with the most motion sets, so it fits any of
    // them: machines with 1, 3 and 2 sets need 3 floats.
    workspace->m_MotionSetWeights = AllocateArray<float>(allocator, largestMotionSetCount, 4);
    workspace->m_MotionSetWeightCount = workspace->m_MotionSetWeights != nullptr ? largestMotionSetCount : 0;
    // Has to be known before the loop below, which hands it to the outputs and workspaces of every
    // machine.
    workspace->m_ClipCapacity = GetClipCapacity(constant);
    for (std::uint32_t m = 0; m < machines; ++m)
    {
        const StateMachineConstant& machine = RecordAt(constant.m_StateMachineArray, m);
        workspace->m_StateMachineOutput[m] = CreateStateMachineOutput(machine, workspace->m_ClipCapacity, allocator);
        workspace->m_StateMachineWorkspace[m] = CreateStateMachineWorkspace(machine, workspace->m_ClipCapacity, allocator);
    }
    // Set only after both tables are filled, since DestroyControllerWorkspace indexes them up to
    // this count without testing them for null.
    workspace->m_StateMachineCount = machines;
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Slots whose creation failed are null, and both Destroy functions return at once for those.
    for (std::uint32_t m = 0; m < workspace->m_StateMachineCount; ++m)
    {
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[m], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[m], allocator);
    }
    Free(allocator, workspace->m_MotionSetWeights);
    Free(allocator, workspace->m_StateMachineWorkspace);
    Free(allocator, workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace);
}

void ValueDamper::SetValue(float target, float deltaTime)
{
    // A damp time of 0 or less means no damping. Taking the other branch here also keeps the
    // divisor above zero, even for a step of 0, which leaves the value unchanged.
    if (m_DampTime > 0.0f)
    {
        // The magnitude is used, so a negative delta time also moves the value towards the target
        // and cannot make the divisor zero or negative.
        const float step = std::fabs(deltaTime);
        m_Value = m_Value + step * (target - m_Value) / (step + m_DampTime);
    }
    else
        m_Value = target;
}
}
