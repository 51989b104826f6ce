/*
 * Sends the portal's state to its gate in the scene when the portal loads, is opened or closed, or
 * is deactivated; while the gate index is -1 only m_Open changes.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Scene.h"

IMPLEMENT_CLASS(OcclusionPortal, false)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

namespace
{
void SetGate(int gateIndex, bool open)
{
    if (Scene* scene = GetSceneIfExists())
        scene->SetGateState(gateIndex, open);
}
}

bool OcclusionPortal::IsPortalOpen() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return true;
    return m_Open;
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    if (m_GateIndex != -1)
        SetGate(m_GateIndex, IsPortalOpen());
}

void OcclusionPortal::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if (m_GateIndex != -1)
        SetGate(m_GateIndex, IsPortalOpen());
}

void OcclusionPortal::Deactivate(int deactivateMode)
{
    Component::Deactivate(deactivateMode);
    // Passes true outright instead of asking IsPortalOpen, so the result does not depend on the
    // game object already reading as inactive.
    if (m_GateIndex != -1)
        SetGate(m_GateIndex, true);
}
