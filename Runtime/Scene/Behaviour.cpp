/*
 * Reduces enabled and active changes to single join or leave calls, made only when the
 * registration state differs from m_IsAdded.
 */
#include "Runtime/Scene/Behaviour.h"

#include "Runtime/BaseClasses/GameObject.h"

IMPLEMENT_CLASS(Behaviour, true)
IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(Component::IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    if (!active)
    {
        if (m_IsAdded != 0)
        {
            // Cleared before the call, so a nested update from within LeaveManager does not leave
            // twice.
            m_IsAdded = 0;
            LeaveManager();
        }
        return;
    }
    if ((m_IsAdded != 0) == (m_Enabled != 0))
        return;
    if (m_Enabled != 0)
    {
        m_IsAdded = 1;
        JoinManager();
    }
    else
    {
        m_IsAdded = 0;
        LeaveManager();
    }
}

void Behaviour::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateEnabledState(Component::IsActive());
}

void Behaviour::Deactivate(int deactivateMode)
{
    // Passes false outright, so the behaviour leaves whatever IsActive() reports.
    UpdateEnabledState(false);
}
