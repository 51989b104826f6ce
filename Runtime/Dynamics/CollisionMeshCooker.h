#pragma once
// The meshes' collision cooker on the physics kit: cooks into a MemoryStream and creates the kit's
// meshes from the cooked bytes. The physics manager installs it while the kit is loaded.
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

class CollisionMeshCooker : public ICollisionMeshCooker
{
public:
    bool CookTriangleMesh(const Vector3f* vertices, int vertexCount, const UInt16* indices, int triangleCount, bool flipped,
                          std::vector<UInt8>& cooked) override;
    bool CookConvexMesh(const Vector3f* vertices, int vertexCount, std::vector<UInt8>& cooked) override;
    kit::KitTriangleMesh* CreateTriangleMesh(const std::vector<UInt8>& cooked) override;
    kit::KitConvexMesh* CreateConvexMesh(const std::vector<UInt8>& cooked) override;
    void ReleaseTriangleMesh(kit::KitTriangleMesh* mesh) override;
    void ReleaseConvexMesh(kit::KitConvexMesh* mesh) override;
};

CollisionMeshCooker& GetKitCollisionMeshCooker();
