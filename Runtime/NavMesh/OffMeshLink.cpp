/*
 * Mirrors the state of one off-mesh connection between a component and the scene's mesh. Loading
 * pushes the saved values through NavMeshSettings, the setters push later changes, and GetOccupied
 * reads the live flag back from the crowd's mesh.
 */
#include "Runtime/NavMesh/OffMeshLink.h"

#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(OffMeshLink, false)
IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

void OffMeshLink::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Reference 0 means that the link has no connection in the mesh, so there is nothing to push.
    if (m_NavPolyRef == 0)
        return;
    NavMeshSettings* settings = GetNavMeshSettingsIfExists();
    if (settings == nullptr)
        return;
    settings->SetOffMeshLinkInstanceID(m_NavPolyRef, GetInstanceID());
    // Occupation belongs to a running traversal and is not saved, so a loaded link starts out
    // free.
    settings->SetOffMeshLinkOccupied(m_NavPolyRef, false);
    settings->SetOffMeshLinkActivated(m_NavPolyRef, m_Activated);
    settings->SetOffMeshLinkCostOverride(m_NavPolyRef, m_CostOverride);
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettingsIfExists())
        settings->SetOffMeshLinkActivated(m_NavPolyRef, activated);
    // Kept even when no settings exist; AwakeFromLoad pushes the stored value later.
    m_Activated = activated;
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettingsIfExists())
        settings->SetOffMeshLinkCostOverride(m_NavPolyRef, cost);
    m_CostOverride = cost;
}

bool OffMeshLink::GetOccupied() const
{
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    const TiledNavMesh* mesh = manager != nullptr ? manager->GetCrowdMesh() : nullptr;
    uint16_t flags = 0;
    // The failed status covers a reference the mesh does not know, in which case the link counts
    // as free.
    if (mesh == nullptr || NavStatusFailed(mesh->GetOffMeshConnectionFlags(m_NavPolyRef, &flags)))
        return false;
    return (flags & 2) != 0;
}
