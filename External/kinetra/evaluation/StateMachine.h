#pragma once
// State machines: each frame advances the current state's normalized time, resolves its
// motion sets into weighted clips, tests, starts, advances and completes transitions, and
// publishes how much the current and next state contribute per motion set.
#include <cstdint>

#include "External/kinetra/records/ControllerMemory.h"

namespace kinetra
{
struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;
    float m_ForcedTime = 0.0f;
    bool m_ForceTime = false;
};

struct TransitionInput
{
    const ValueArray* m_Values = nullptr;
    float m_CurrentTime = 0.0f;
    float m_PreviousTime = 0.0f;
};

struct TransitionOutput
{
    bool m_DoTransition = false;
    float m_TransitionStartTime = 0.0f;
    float m_NextStartTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
};

constexpr std::uint32_t kAnyStateTransitionBase = 20000;

// Runs every state machine of the controller; forcing a time applies to state machine 0 only.
void UpdateStateMachines(const ControllerConstant& constant, ControllerMemory& memory, ControllerWorkspace& workspace,
                         float deltaTime, bool forceStateTime, float stateTime);
void UpdateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output,
                        StateMachineMemory& memory, StateMachineWorkspace& workspace);
float UpdateStateOutput(const ValueArrayConstant* valuesConstant, const StateConstant& state, const StateMachineInput& input,
                        float& duration, StateOutput& output, std::uint32_t motionSetCount, StateMemory& stateMemory,
                        StateWorkspace& stateWorkspace);
float CollectStateMotions(const StateConstant& state, StateOutput& output, std::uint32_t motionSetCount,
                          StateWorkspace& stateWorkspace, const ValueArrayConstant* valuesConstant,
                          const StateMachineInput& input, float weight);
void TestTransitionConditions(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                              const ValueArrayConstant* valuesConstant);
// The exit-time test of the previous and current normalized time.
bool ExitTimeReached(float exitTime, float previousTime, float currentTime);
// The transition an identifier names: 20000 and above the machine's any-state transitions, below
// the state's own; null when there is none.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state, std::uint32_t id);
// Whether the transition the memory runs (its identifier, from its current state) is atomic;
// false when it names none.
bool IsCurrentTransitionAtomic(const StateMachineConstant& machine, const StateMachineMemory& memory);
}
