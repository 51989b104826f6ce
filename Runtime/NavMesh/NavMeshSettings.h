#pragma once
// The scene's navigation settings (manager slot 21): the reference to the scene's NavMesh. Loading
// a scene hands that asset's mesh and terrains to the navigation manager.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/NavMeshCore/NavTypes.h"
#include "Runtime/Serialize/PPtr.h"

class NavMesh;

class NavMeshSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshSettings, LevelGameManager, 196)
    DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override {}

    NavMesh* GetNavMesh() const;
    void SetNavMesh(NavMesh* navMesh);

    // Forwarded to the scene mesh's off-mesh connection; nothing without a mesh.
    void SetOffMeshLinkActivated(NavPolyRef ref, bool activated);
    void SetOffMeshLinkInstanceID(NavPolyRef ref, int instanceID);
    // Returns the mesh's status, 0 without a mesh.
    NavStatus SetOffMeshLinkCostOverride(NavPolyRef ref, float cost);
    void SetOffMeshLinkOccupied(NavPolyRef ref, bool occupied);

private:
    PPtr<NavMesh> m_NavMesh;
};

// Null while no scene has loaded its settings.
NavMeshSettings* GetNavMeshSettingsIfExists();

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}
