#pragma once
// The engine started as the player starts it (classes, managers' class IDs, message tables, job
// scheduler), once per test program, plus a behaviour that traces its calls.
#include <string>
#include <vector>

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/TimeManager.h"

// The calls seen by the tracing behaviours and delayed calls, in order; emptied by TakeTrace.
std::vector<std::string>& LoopTrace();
std::string TakeLoopTrace();
// While set, every trace entry is also written to standard error (for tests that end the process).
void EchoLoopTraceToStandardError(bool echo);
void AddLoopTrace(const std::string& entry);

// Traces "U", "F", "L", "Quit" (OnApplicationQuit) and "Left" (leaving the update lists).
class TracingBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(TracingBehaviour, Behaviour, 219)

public:
    TracingBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override { AddLoopTrace("F"); }
    void LateUpdate() override { AddLoopTrace("L"); }
    // Run by every Update and OnApplicationQuit after its trace entry, while set.
    static inline void (*updateHook)() = nullptr;
    static inline void (*quitHook)() = nullptr;
    // Run by "OnDidAddComponent" with the added component, while set.
    static inline void (*addHook)(Component& added) = nullptr;
    void JoinManager() override;
    void LeaveManager() override;

private:
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedNode{this};
    BehaviourListNode m_LateNode{this};
};

// A time manager whose real time only moves when the test says so.
class ManualClockTimeManager : public TimeManager
{
public:
    ManualClockTimeManager(MemLabelId label, ObjectCreationMode mode) : TimeManager(label, mode) {}
    // A new one, reset at real time 0 and entered in the instance-ID map.
    static ManualClockTimeManager* Create();

    double realTime = 0.0;

protected:
    double GetRealTime() const override { return realTime; }
};
