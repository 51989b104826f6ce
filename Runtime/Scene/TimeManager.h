#pragma once

#include "Runtime/BaseClasses/GameManager.h"

// The engine's clocks, manager slot 7: the frame clock, the clock of the fixed steps and the
// frame count. Every time query reads the active clock: the fixed one while a fixed step runs,
// the frame clock otherwise.
class TimeManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TimeManager, GlobalGameManager, 5)

public:
    TimeManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Seconds on the active clock.
    double GetCurTime() const { return m_InFixedStep ? m_FixedTime : m_FrameTime; }
    int GetFrameCount() const { return m_FrameCount; }

    // Once per frame, first in the player loop: counts the frame. The frame clock moves through
    // SetTime.
    virtual void Update();
    // Moves the frame clock to time and makes it active.
    void SetTime(double time);
    // True while another fixed step fits before the frame time: the fixed clock advances one step
    // and becomes active. False makes the frame clock active again.
    bool StepFixedTime();

private:
    double m_FixedTime = 0;
    double m_FrameTime = 0;
    float m_FixedDeltaTime = 0.02f;
    bool m_FirstFixedStep = true;  // the first step runs without advancing the fixed clock
    bool m_InFixedStep = false;
    int m_FrameCount = 0;
};

// The manager in slot 7.
TimeManager& GetTimeManager();
