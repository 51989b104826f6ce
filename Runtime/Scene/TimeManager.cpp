#include "Runtime/Scene/TimeManager.h"

IMPLEMENT_CLASS(TimeManager, false)

void TimeManager::Update()
{
    ++m_FrameCount;
}

void TimeManager::SetTime(double time)
{
    m_FrameTime = time;
    m_InFixedStep = false;
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime + m_FixedDeltaTime;
    if (next > m_FrameTime && !m_FirstFixedStep)
    {
        m_InFixedStep = false;
        return false;
    }
    if (!m_FirstFixedStep)
        m_FixedTime = next;
    m_InFixedStep = true;
    m_FirstFixedStep = false;
    return true;
}

TimeManager& GetTimeManager()
{
    return *static_cast<TimeManager*>(GetManagerByIndex(kTimeManagerSlot));
}
