/*
 * Runs the controller's state machines for one frame. UpdateStateMachines prepares the motion set
 * weights and input of each machine; UpdateStateMachine then advances the current state, looks for
 * a transition to start, advances the running one and evaluates the next state. Both states go
 * through UpdateStateOutput, which gets clips and a duration from CollectStateMotions and turns
 * the duration into a step of normalized time. The order matters, because transition tests read
 * the times the current state has just produced. Times, state indices and transition progress last
 * between frames in the memory objects.
 */
#include "External/kinetra/evaluation/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kinetra
{
namespace
{
// A parameter's value by ID: its entry, or null when the controller lacks it.
const ValueConstant* FindParameter(const ValueArrayConstant* constant, std::uint32_t id)
{
    const std::int32_t position = FindValueIndex(constant, id);
    return position < 0 ? nullptr : &constant->m_ValueArray[position];
}

// Serves the greater and less modes, which accept float and int parameters alike. Ints above
// 16777216 in magnitude may be rounded by the conversion to float. Another type or an index past
// its array returns false and leaves number untouched.
bool ReadNumber(const ValueConstant& entry, const ValueArray& values, float& number)
{
    if (entry.m_Type == kFloatType && entry.m_Index < values.m_FloatCount)
    {
        number = values.m_FloatValues[entry.m_Index];
        return true;
    }
    if (entry.m_Type == kIntType && entry.m_Index < values.m_IntCount)
    {
        number = static_cast<float>(values.m_IntValues[entry.m_Index]);
        return true;
    }
    return false;
}

bool ReadBool(const ValueConstant& entry, const ValueArray& values, bool& value)
{
    if (entry.m_Type != kBoolType || entry.m_Index >= values.m_BoolCount)
        return false;
    // Reads the raw byte and tests its lowest bit, so a stored byte other than 0 or 1 is never
    // loaded as a bool; a byte of 2 counts as false.
    value = (*reinterpret_cast<const std::uint8_t*>(values.m_BoolValues.Get() + entry.m_Index) & 1) != 0;
    return true;
}

// Serves the equality modes, which refuse float parameters: a float entry fails both "equal" and
// "not equal".
bool ReadInt(const ValueConstant& entry, const ValueArray& values, float& number)
{
    if (entry.m_Type != kIntType || entry.m_Index >= values.m_IntCount)
        return false;
    number = static_cast<float>(values.m_IntValues[entry.m_Index]);
    return true;
}

// Mode 5 is decided before the lookup because it depends on time alone and needs no parameter. For
// the other modes a missing parameter, a wrong type or an unknown mode makes the condition fail,
// so mode 2 (bool is false) does not pass just because the bool is absent.
bool TestCondition(const ConditionConstant& condition, const TransitionInput& input, const ValueArrayConstant* constant)
{
    if (condition.m_ConditionMode == 5)
        return ExitTimeReached(condition.m_ExitTime, input.m_PreviousTime, input.m_CurrentTime);
    const ValueConstant* entry = FindParameter(constant, condition.m_EventID);
    if (entry == nullptr || input.m_Values == nullptr)
        return false;
    const ValueArray& values = *input.m_Values;
    bool flag = false;
    float number = 0.0f;
    switch (condition.m_ConditionMode)
    {
    case 1:
        return ReadBool(*entry, values, flag) && flag;
    case 2:
        return ReadBool(*entry, values, flag) && !flag;
    case 3:
        return ReadNumber(*entry, values, number) && number > condition.m_EventThreshold;
    case 4:
        return ReadNumber(*entry, values, number) && number < condition.m_EventThreshold;
    case 6:
        return ReadInt(*entry, values, number) && number == condition.m_EventThreshold;
    case 7:
        return ReadInt(*entry, values, number) && number != condition.m_EventThreshold;
    default:
        return false;
    }
}

// Only the counts are reset; the clip arrays keep their old entries, which readers ignore because
// they stop at m_ClipCount.
void ClearClipCounts(StateOutput& output, std::uint32_t motionSetCount)
{
    for (std::uint32_t m = 0; output.m_MotionOutputs != nullptr && m < motionSetCount; ++m)
        output.m_MotionOutputs[m].m_ClipCount = 0;
}

bool HasClips(const StateOutput& output, std::uint32_t m)
{
    return output.m_MotionOutputs != nullptr && output.m_MotionOutputs[m].m_ClipCount != 0;
}
}

// Example: id 20003 is any-state transition 3, id 3 is the state's own transition 3. Both ranges
// are checked against their counts, so a stale id gives null instead of a read past the array.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state, std::uint32_t id)
{
    if (id >= kAnyStateTransitionBase)
    {
        const std::uint32_t a = id - kAnyStateTransitionBase;
        return a < machine.m_AnyStateTransitionConstantCount ? &RecordAt(machine.m_AnyStateTransitionConstantArray, a) : nullptr;
    }
    return id < state.m_TransitionConstantCount ? &RecordAt(state.m_TransitionConstantArray, id) : nullptr;
}

// Goes by the stored id without looking at m_InTransition. Completing a transition leaves
// m_TransitionId as it was, so the answer describes a running transition only while m_InTransition
// is set.
bool IsCurrentTransitionAtomic(const StateMachineConstant& machine, const StateMachineMemory& memory)
{
    if (memory.m_CurrentStateIndex >= machine.m_StateConstantCount)
        return false;
    const StateConstant& current = RecordAt(machine.m_StateConstantArray, memory.m_CurrentStateIndex);
    const TransitionConstant* transition = GetTransitionConstant(machine, current, memory.m_TransitionId);
    return transition != nullptr && transition->m_Atomic;
}

// The step is open at the previous time and closed at the current one, so an exit time that ends
// one step does not fire again in the next. Above 1, the exit time is compared with the unwrapped
// times and is met only in the step that crosses it; up to 1, it is compared with the fractions
// and can be met in every loop.
bool ExitTimeReached(float e, float p, float c)
{
    if (e > 1.0f)
        return p < e && e <= c;
    const float a = std::fmod(p, 1.0f);
    const float b = std::fmod(c, 1.0f);
    if (a <= b)
        return a < e && e <= b;
    // The step crossed a loop boundary, so the exit time may lie on either side. From 0.75 to
    // 1.25, a is 0.75 and b is 0.25: 0.1 passes the first test (-0.25 < 0.1 <= 0.25), 0.9 the
    // second (0.75 < 0.9 <= 1.25), and 0.5 neither.
    return (a - 1.0f < e && e <= b) || (a < e && e <= b + 1.0f);
}

// All conditions must hold, and testing stops at the first failure. A transition without
// conditions never starts. The times are filled in even on failure, so callers must look at
// m_DoTransition first.
void TestTransitionConditions(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                              const ValueArrayConstant* valuesConstant)
{
    output.m_DoTransition = transition.m_ConditionConstantCount != 0;
    output.m_TransitionStartTime = 0.0f;
    output.m_NextStartTime = transition.m_TransitionOffset;
    output.m_TransitionDuration = transition.m_TransitionDuration;
    output.m_TransitionOffset = transition.m_TransitionOffset;
    for (std::uint32_t i = 0; i < transition.m_ConditionConstantCount && output.m_DoTransition; ++i)
        output.m_DoTransition = TestCondition(RecordAt(transition.m_ConditionConstantArray, i), input, valuesConstant);
}

// Appends the clips of each motion set to its output and returns the combined duration, before the
// state's speed is applied. It does not reset the clip counts; UpdateStateOutput clears them
// first, or clips of the last frame would stay in front. The weight parameter scales the clip
// weights, while input.m_MotionSetWeights affects only the duration.
float CollectStateMotions(const StateConstant& state, StateOutput& output, std::uint32_t motionSetCount,
                          StateWorkspace& stateWorkspace, const ValueArrayConstant* valuesConstant,
                          const StateMachineInput& input, float weight)
{
    float duration = 0.0f;
    const std::uint32_t sets = std::min({motionSetCount, state.m_MotionSetCount, stateWorkspace.m_MotionSetCount});
    for (std::uint32_t m = 0; m < sets; ++m)
    {
        BlendTreeInput* treeInput = stateWorkspace.m_BlendTreeInputs[m];
        BlendTreeOutput* treeOutput = stateWorkspace.m_BlendTreeOutputs[m];
        BlendTreeWorkspace* treeWorkspace = stateWorkspace.m_BlendTreeWorkspaces[m];
        const std::int32_t t = state.m_BlendTreeConstantIndexArray[m];
        if (t == -1 || treeInput == nullptr || treeOutput == nullptr || treeWorkspace == nullptr)
            continue;
        const BlendTreeConstant& tree = RecordAt(state.m_BlendTreeConstantArray, t);
        // The tree's blend parameters from the controller's values (0 when missing).
        const ValueArrayConstant* events = tree.m_BlendEventArrayConstant.GetOrNull();
        ValueArray* treeValues = treeInput->m_BlendValueArray;
        for (std::uint32_t e = 0; events != nullptr && treeValues != nullptr && e < events->m_Count; ++e)
        {
            const ValueConstant& event = events->m_ValueArray[e];
            float value = 0.0f;
            const ValueConstant* parameter = FindParameter(valuesConstant, event.m_ID);
            if (parameter != nullptr && input.m_Values != nullptr && parameter->m_Index < input.m_Values->m_FloatCount)
                value = input.m_Values->m_FloatValues[parameter->m_Index];
            if (event.m_Index < treeValues->m_FloatCount)
                treeValues->m_FloatValues[event.m_Index] = value;
        }
        ComputeBlendTreeLeaves(tree, *treeInput, *treeOutput, *treeWorkspace);
        MotionOutput& motion = output.m_MotionOutputs[m];
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray[m];
        std::uint32_t searchFrom = 0;
        for (std::uint32_t l = 0; l < treeOutput->m_Capacity && treeOutput->m_Leaves[l].m_ID != -1; ++l)
        {
            if (motion.m_ClipCount >= motion.m_Capacity)
                break;
            const BlendTreeLeaf& leaf = treeOutput->m_Leaves[l];
            const std::uint32_t slot = motion.m_ClipCount;
            motion.m_Weight[slot] = leaf.m_Weight * weight;
            // Two reversals cancel: a reversed leaf in a state with negative speed plays forward.
            // Mirroring combines the same way.
            motion.m_Reverse[slot] = leaf.m_Reverse != (state.m_Speed < 0.0f);
            motion.m_Mirror[slot] = leaf.m_Mirror != state.m_Mirror;
            motion.m_CycleOffset[slot] = leaf.m_CycleOffset + state.m_CycleOffset;
            // Resuming after the last match gives repeated clips their own entries: with IDs 7, 9,
            // 7 and leaves 7, 9, 7 the positions are 0, 1, 2. This relies on leaves coming in the
            // order of m_IDArray, since the search never goes back. The count grows only on a
            // match, so a leaf without one leaves its slot to the next leaf.
            for (std::uint32_t q = searchFrom; q < leafInfo.m_Count; ++q)
                if (leafInfo.m_IDArray[q] == static_cast<std::uint32_t>(leaf.m_ID))
                {
                    motion.m_MotionIndex[slot] = static_cast<std::int32_t>(leafInfo.m_IndexOffset + q);
                    ++motion.m_ClipCount;
                    searchFrom = q + 1;
                    break;
                }
        }
        // Later sets override earlier ones, so a set's duration is scaled by its own weight and by
        // what each later set leaves over. Durations 2 and 4 with weights 1 and 0.25 give 2 * 0.75
        // + 4 * 0.25 = 2.5. Without weights each counts as 1, and the last set with a tree decides
        // alone.
        float share = treeOutput->m_Duration * (input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[m] : 1.0f);
        for (std::uint32_t later = m + 1; later < sets; ++later)
            if (state.m_BlendTreeConstantIndexArray[later] != -1 && stateWorkspace.m_BlendTreeInputs[later] != nullptr)
                share *= 1.0f - (input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[later] : 1.0f);
        duration += share;
    }
    return duration;
}

// Fills the output, stores the new time and duration in stateMemory and returns the new normalized
// time. The clips come first because their duration sets the size of the time step.
float UpdateStateOutput(const ValueArrayConstant* valuesConstant, const StateConstant& state, const StateMachineInput& input,
                        float& duration, StateOutput& output, std::uint32_t motionSetCount, StateMemory& stateMemory,
                        StateWorkspace& stateWorkspace)
{
    ClearClipCounts(output, motionSetCount);
    output.m_IKOnFeet = state.m_IKOnFeet;
    const float collected = CollectStateMotions(state, output, motionSetCount, stateWorkspace, valuesConstant, input, 1.0f);
    // Time moves forward even at negative speed; the direction is carried by the reverse flags
    // CollectStateMotions sets.
    const float speed = std::fabs(state.m_Speed);
    float normalizedDelta = 0.0f;
    if (speed > 0.0f && std::isfinite(speed))
    {
        // A collected duration of 2 at speed 0.5 becomes 4, so a delta of 0.1 advances the time by
        // 0.025. A duration of 0, as in a state without clips, would divide by zero, so the delta
        // is used as it is.
        duration = collected / speed;
        normalizedDelta = duration != 0.0f ? input.m_DeltaTime / duration : input.m_DeltaTime;
    }
    else
    {
        // A state at speed 0 holds its time: no division by a zero speed.
        duration = collected;
    }
    float time = 0.0f;
    if (input.m_ForceTime)
    {
        time = input.m_ForcedTime;
        // Placed one step back, so that exit times are still tested over a step of the usual width
        // after a jump.
        output.m_PreviousNormalizedTime = time - normalizedDelta;
    }
    else
    {
        output.m_PreviousNormalizedTime = stateMemory.m_PreviousTime;
        time = stateMemory.m_PreviousTime + normalizedDelta;
    }
    output.m_NormalizedTime = time;
    // Stored without wrapping, so a looping state counts on past 1; exit times above 1 depend on
    // this.
    stateMemory.m_PreviousTime = time;
    stateMemory.m_Duration = duration;
    return time;
}

void UpdateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output,
                        StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    const std::uint32_t sets = std::min(output.m_MotionSetCount, memory.m_MotionSetCount);
    output.m_BlendFactor = 0.0f;
    ClearClipCounts(output.m_Current, sets);
    ClearClipCounts(output.m_Next, sets);
    const std::uint32_t stateCount = std::min({machine.m_StateConstantCount, memory.m_StateMemoryCount, workspace.m_StateCount});
    // The next index must be valid even when no transition runs. On failure the clip counts are
    // already 0 and the weights become 0, so the machine contributes nothing.
    if (stateCount == 0 || memory.m_CurrentStateIndex >= stateCount || memory.m_NextStateIndex >= stateCount)
    {
        for (std::uint32_t m = 0; m < memory.m_MotionSetCount; ++m)
            memory.m_MotionSetAutoWeightArray[m] = 0.0f;
        return;
    }
    const ValueArrayConstant* valuesConstant = workspace.m_ValuesConstant;
    const StateConstant& current = RecordAt(machine.m_StateConstantArray, memory.m_CurrentStateIndex);
    float currentDuration = 0.0f;
    UpdateStateOutput(valuesConstant, current, input, currentDuration, output.m_Current, sets,
                      *memory.m_StateMemoryArray[memory.m_CurrentStateIndex], *workspace.m_StateWorkspaces[memory.m_CurrentStateIndex]);

    // Kept before the search below, which may set m_InTransition; later steps need to know whether
    // a transition was running when the frame began.
    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* running = wasInTransition ? GetTransitionConstant(machine, current, memory.m_TransitionId) : nullptr;
    for (std::uint32_t m = 0; m < sets; ++m)
        memory.m_MotionSetAutoWeightArray[m] = HasClips(output.m_Current, m) ? 1.0f : 0.0f;

    // With no transition running, every transition is a candidate, any-state ones first. A running
    // non-atomic one can be interrupted only by those ahead of it: while 20002 runs, any-state 0
    // and 1 are tested; while own transition 3 runs, all any-state ones and own 0 to 2. The
    // running transition therefore cannot restart itself.
    if (running == nullptr || !running->m_Atomic)
    {
        std::uint32_t anyLimit = machine.m_AnyStateTransitionConstantCount;
        std::uint32_t ownLimit = current.m_TransitionConstantCount;
        if (running != nullptr)
        {
            if (memory.m_TransitionId >= kAnyStateTransitionBase)
            {
                anyLimit = memory.m_TransitionId - kAnyStateTransitionBase;
                ownLimit = 0;
            }
            else
                ownLimit = memory.m_TransitionId;
        }
        TransitionInput transitionInput{input.m_Values, output.m_Current.m_NormalizedTime, output.m_Current.m_PreviousNormalizedTime};
        TransitionOutput result;
        const TransitionConstant* hit = nullptr;
        std::uint32_t hitID = 0;
        for (std::uint32_t a = 0; a < anyLimit && hit == nullptr; ++a)
        {
            const TransitionConstant& transition = RecordAt(machine.m_AnyStateTransitionConstantArray, a);
            TestTransitionConditions(transition, transitionInput, result, valuesConstant);
            if (result.m_DoTransition)
            {
                hit = &transition;
                hitID = kAnyStateTransitionBase + a;
            }
        }
        for (std::uint32_t t = 0; t < ownLimit && hit == nullptr; ++t)
        {
            const TransitionConstant& transition = RecordAt(current.m_TransitionConstantArray, t);
            TestTransitionConditions(transition, transitionInput, result, valuesConstant);
            if (result.m_DoTransition)
            {
                hit = &transition;
                hitID = t;
            }
        }
        // The search ends at the first hit, so a hit with an invalid destination starts nothing
        // this frame, even if a later transition would pass.
        if (hit != nullptr && hit->m_DestinationState < stateCount)
        {
            memory.m_InTransition = true;
            memory.m_NextStateIndex = hit->m_DestinationState;
            memory.m_TransitionId = hitID;
            memory.m_TransitionDuration = hit->m_TransitionDuration;
            memory.m_TransitionOffset = hit->m_TransitionOffset;
            memory.m_TransitionTime = result.m_TransitionStartTime;
            // Must come before the next state's update below, which adds this frame's step to the
            // offset.
            memory.m_StateMemoryArray[memory.m_NextStateIndex]->m_PreviousTime = memory.m_TransitionOffset;
            memory.m_InInterruptedTransition = wasInTransition;
        }
    }
    if (!memory.m_InTransition)
        return;
    // A transition started while none was running stays at time 0 in its first frame, so even one
    // of duration 0 shows the old state once and completes in the next update.
    if (wasInTransition)
    {
        if (memory.m_TransitionDuration == 0.0f)
            memory.m_TransitionTime += 1.0f;
        else
            memory.m_TransitionTime += input.m_DeltaTime / (memory.m_TransitionDuration * (currentDuration != 0.0f ? currentDuration : 1.0f));
    }
    output.m_BlendFactor = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);

    const StateConstant& next = RecordAt(machine.m_StateConstantArray, memory.m_NextStateIndex);
    float nextDuration = 0.0f;
    UpdateStateOutput(valuesConstant, next, input, nextDuration, output.m_Next, sets,
                      *memory.m_StateMemoryArray[memory.m_NextStateIndex], *workspace.m_StateWorkspaces[memory.m_NextStateIndex]);
    // Only sets with clips on one side fade: at a blend of 0.25, a set only the next state fills
    // gets 0.25, and one only the current state fills gets 0.75. The others keep the 1 or 0 set
    // above.
    for (std::uint32_t m = 0; m < sets; ++m)
    {
        const bool currentHas = HasClips(output.m_Current, m);
        const bool nextHas = HasClips(output.m_Next, m);
        if (!currentHas && nextHas)
            memory.m_MotionSetAutoWeightArray[m] = output.m_BlendFactor;
        else if (currentHas && !nextHas)
            memory.m_MotionSetAutoWeightArray[m] = 1.0f - output.m_BlendFactor;
    }
    if (memory.m_TransitionTime >= 1.0f)
    {
        memory.m_InTransition = false;
        memory.m_InInterruptedTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        // The new state's clips are already evaluated, so swapping publishes them as current
        // without a second update, which would advance its time twice. The blend factor then
        // returns to 0, meaning the current output alone; the set weights were computed with a
        // factor of 1 and already fit the new state.
        std::swap(output.m_Current, output.m_Next);
        output.m_BlendFactor = 0.0f;
    }
}

void UpdateStateMachines(const ControllerConstant& constant, ControllerMemory& memory, ControllerWorkspace& workspace,
                         float deltaTime, bool forceStateTime, float stateTime)
{
    workspace.m_IKOnFeet = false;
    const std::uint32_t machines = std::min(constant.m_StateMachineCount, std::min(memory.m_StateMachineCount, workspace.m_StateMachineCount));
    for (std::uint32_t i = 0; i < machines; ++i)
    {
        StateMachineMemory* machineMemory = memory.m_StateMachineMemory[i].GetOrNull();
        StateMachineOutput* output = workspace.m_StateMachineOutput[i];
        StateMachineWorkspace* machineWorkspace = workspace.m_StateMachineWorkspace[i];
        if (machineMemory == nullptr || output == nullptr || machineWorkspace == nullptr)
            continue;
        // The weights array is shared by all machines, so the entries of this machine's layers are
        // rewritten just before it runs.
        for (std::uint32_t l = 0; l < constant.m_LayerCount; ++l)
        {
            const HumanLayerConstant& layer = RecordAt(constant.m_HumanLayerArray, l);
            const std::uint32_t k = layer.m_StateMachineMotionSetIndex;
            if (layer.m_StateMachineIndex != i || k >= workspace.m_MotionSetWeightCount)
                continue;
            // Set 0 always drives the timing in full. Another set changes the state's duration
            // only if its layer affects timing, by that layer's weight; otherwise 0 removes it
            // from the sum in CollectStateMotions, though its clips are still collected.
            if (k == 0 || layer.m_SyncedLayerAffectsTiming)
                workspace.m_MotionSetWeights[k] = k == 0 ? 1.0f : (l < memory.m_HumanLayerCount ? memory.m_LayerWeights[l] : 0.0f);
            else
                workspace.m_MotionSetWeights[k] = 0.0f;
        }
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_Values = memory.m_Values.GetOrNull();
        input.m_MotionSetWeights = workspace.m_MotionSetWeights;
        input.m_ForceTime = i == 0 && forceStateTime;
        input.m_ForcedTime = stateTime;
        // Has to be set before the call, because UpdateStateMachine takes the parameter table from
        // the workspace.
        machineWorkspace->m_ValuesConstant = constant.m_Values.GetOrNull();
        UpdateStateMachine(RecordAt(constant.m_StateMachineArray, i), input, *output, *machineMemory, *machineWorkspace);
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || output->m_Current.m_IKOnFeet || output->m_Next.m_IKOnFeet;
    }
}
}
