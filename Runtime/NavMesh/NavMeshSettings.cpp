/*
 * Connects a scene's NavMesh asset with the navigation manager. The class hooks create and destroy
 * that manager, AwakeFromLoad hands it the asset's mesh and heightmaps, and the off-mesh link
 * setters forward to the mesh itself.
 */
#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(NavMeshSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

NavMeshSettings* GetNavMeshSettingsIfExists()
{
    return static_cast<NavMeshSettings*>(GetManagerByIndexIfExists(kNavMeshSettingsSlot));
}

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavMeshManager();
}

void NavMeshSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // In play mode an inactive load leaves the manager with the mesh it already has.
    if (awakeMode == kAwakeFromLoadInactive && IsPlayMode())
        return;
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    if (manager == nullptr)
        return;
    // A scene without a NavMesh still initializes the manager, with nulls, so that it does not go
    // on with the mesh of the scene before.
    if (NavMesh* navMesh = GetNavMesh())
        manager->Initialize(navMesh->GetNavMesh(), &navMesh->GetHeightmaps());
    else
        manager->Initialize(nullptr, nullptr);
}

NavMesh* NavMeshSettings::GetNavMesh() const
{
    return m_NavMesh;
}

void NavMeshSettings::SetNavMesh(NavMesh* navMesh)
{
    // Stores the reference alone; the manager receives the new mesh when AwakeFromLoad next runs.
    m_NavMesh = navMesh;
}

void NavMeshSettings::SetOffMeshLinkActivated(NavPolyRef ref, bool activated)
{
    NavMesh* navMesh = GetNavMesh();
    if (navMesh != nullptr && navMesh->GetNavMesh() != nullptr)
        navMesh->GetNavMesh()->SetOffMeshConnectionActive(ref, activated);
}

void NavMeshSettings::SetOffMeshLinkInstanceID(NavPolyRef ref, int instanceID)
{
    NavMesh* navMesh = GetNavMesh();
    // The cast keeps the bits of negative ids: -2 is stored as 4294967294 and casts back to -2.
    if (navMesh != nullptr && navMesh->GetNavMesh() != nullptr)
        navMesh->GetNavMesh()->SetOffMeshConnectionUserId(ref, static_cast<uint32_t>(instanceID));
}

NavStatus NavMeshSettings::SetOffMeshLinkCostOverride(NavPolyRef ref, float cost)
{
    NavMesh* navMesh = GetNavMesh();
    // Both the asset and the mesh inside it can be absent, so each is tested before the call.
    if (navMesh == nullptr || navMesh->GetNavMesh() == nullptr)
        return 0;
    return navMesh->GetNavMesh()->SetOffMeshConnectionCostOverride(ref, cost);
}

void NavMeshSettings::SetOffMeshLinkOccupied(NavPolyRef ref, bool occupied)
{
    NavMesh* navMesh = GetNavMesh();
    if (navMesh != nullptr && navMesh->GetNavMesh() != nullptr)
        navMesh->GetNavMesh()->SetOffMeshConnectionOccupied(ref, occupied);
}
