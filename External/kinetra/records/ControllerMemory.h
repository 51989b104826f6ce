#pragma once
// One animator's records for a controller: the memory that survives from frame to frame, the
// workspaces each evaluation fills, and the per-state-machine outputs. Every size is fixed at
// creation from the constant, so an evaluation never allocates.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/evaluation/BlendTree.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
struct StateMemory
{
    float m_PreviousTime = 0.0f;
    float m_Duration = 0.0f;
};

struct StateMachineMemory
{
    std::uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    std::uint32_t m_StateMemoryCount = 0;
    OffsetPtr<OffsetPtr<StateMemory>> m_StateMemoryArray;
    std::uint32_t m_CurrentStateIndex = 0;
    std::uint32_t m_NextStateIndex = 0;
    std::uint32_t m_TransitionId = 0;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
};

// A layer's result saved while it runs a transition that may be interrupted: the interrupting
// transition fades it out in place of the states it blended.
struct alignas(16) BlendingState
{
    // Human avatars: the layer's muscle-space pose and its target and feet (identity else).
    OffsetPtr<HumanPose> m_Pose;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    // Per node, the channel and written bits the layer had set: restored with the pose, they say
    // which nodes the saved result drives.
    std::uint32_t m_SkeletonPoseMaskCount = 0;
    OffsetPtr<std::uint32_t> m_SkeletonPoseMask;
    math::xform m_DX;
    math::xform m_TargetX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    float m_GravityWeight = 0.0f;
    float m_BlendFactor = 0.0f;
    std::uint32_t m_AdditionalValueCount = 0;
    OffsetPtr<ValueArray> m_AdditionalValue;
    // The first m_AdditionalValueCount entries: the controller values some clip drove.
    OffsetPtr<std::int32_t> m_AdditionalValueIndexArray;
};

struct ControllerMemory
{
    std::uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    std::uint32_t m_HumanLayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    std::uint32_t m_AdditionalCount = 0;
    OffsetPtr<bool> m_IsAdditionalArray;
    OffsetPtr<ValueArray> m_Values;
};

struct MotionOutput
{
    std::uint32_t m_ClipCount = 0;
    std::int32_t* m_MotionIndex = nullptr;
    float* m_Weight = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
    std::uint32_t m_Capacity = 0;
};

struct StateOutput
{
    MotionOutput* m_MotionOutputs = nullptr;
    float m_NormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutput m_Current;
    StateOutput m_Next;
    std::uint32_t m_MotionSetCount = 0;
};

struct StateWorkspace
{
    std::uint32_t* m_TransitionConditionCounts = nullptr;
    BlendTreeInput** m_BlendTreeInputs = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
    std::uint32_t m_TransitionCount = 0;
    std::uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace
{
    StateWorkspace** m_StateWorkspaces = nullptr;
    std::uint32_t m_StateCount = 0;
    std::uint32_t* m_AnyStateConditionCounts = nullptr;
    std::uint32_t m_AnyStateTransitionCount = 0;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    std::uint32_t m_StateMachineCount = 0;
    std::uint32_t m_LayerCount = 0;
    std::uint32_t m_MotionSetWeightCount = 0;
    float* m_MotionSetWeights = nullptr;
    // Clips per motion output and blend tree output: max(2, 2·d) for the largest tree d.
    std::uint32_t m_ClipCapacity = 0;
    bool m_IKOnFeet = false;
};

// The clips of a layer: the leaves of every state of its state machine in its motion set.
std::uint32_t GetLayerLeafCount(const ControllerConstant& constant, std::uint32_t layer);
// N: twice the largest simultaneous leaf count of any tree of any state, at least 2.
std::uint32_t GetClipCapacity(const ControllerConstant& constant);

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
// The saved layer states hold poses of skeletonNodeCount nodes.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, std::uint32_t skeletonNodeCount,
                                         memory::Allocator& allocator);
inline ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    return CreateControllerMemory(constant, 0, allocator);
}
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);

StateWorkspace* CreateStateWorkspace(const StateConstant& state, std::uint32_t capacity, memory::Allocator& allocator);
void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, std::uint32_t capacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, std::uint32_t capacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);

struct ValueDamper
{
    float m_DampTime = 0.0f;
    float m_Value = 0.0f;
    void SetValue(float target, float deltaTime);
};
}
