#pragma once
// A mesh as collision geometry: the welded vertices and triangles handed to the physics kit's
// cooker, and the one shared cooked triangle mesh and convex mesh each mesh keeps. The kit's
// cooking sits behind ICollisionMeshCooker, which the physics area installs.
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

class Mesh;
class Matrix4x4f;
class Vector3f;
namespace kit
{
class KitTriangleMesh;
class KitConvexMesh;
}

// What the mesh code asks of the physics kit.
class ICollisionMeshCooker
{
public:
    virtual ~ICollisionMeshCooker() = default;
    // Three 16-bit indices per triangle; flipped: the triangles are wound the other way.
    virtual bool CookTriangleMesh(const Vector3f* vertices, int vertexCount, const UInt16* indices, int triangleCount,
                                  bool flipped, std::vector<UInt8>& cooked) = 0;
    // The hull of the points.
    virtual bool CookConvexMesh(const Vector3f* vertices, int vertexCount, std::vector<UInt8>& cooked) = 0;
    // Null when the bytes do not make a mesh.
    virtual kit::KitTriangleMesh* CreateTriangleMesh(const std::vector<UInt8>& cooked) = 0;
    virtual kit::KitConvexMesh* CreateConvexMesh(const std::vector<UInt8>& cooked) = 0;
    virtual void ReleaseTriangleMesh(kit::KitTriangleMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(kit::KitConvexMesh* mesh) = 0;
};

// The installed cooker, or null (no collision meshes can be made); not owned.
ICollisionMeshCooker* GetCollisionMeshCooker();
void SetCollisionMeshCooker(ICollisionMeshCooker* cooker);

// Transform flags of CookCollisionMesh.
enum CollisionMeshTransformFlags
{
    kCollisionMeshScaled = 1,    // apply the matrix's 3x3 part to the vertices
    kCollisionMeshFlipped = 4    // the transform mirrors: cook flipped triangles
};

// The mesh's positions, welded, with its triangles (strips expanded); false for a mesh without
// vertices, one whose vertices are not in memory, or one with lines, quads or points.
bool GatherCollisionTriangles(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<UInt16>& indices,
                              std::vector<SInt32>& remap);
bool CookCollisionMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                       std::vector<UInt8>& cooked);
// The kit's mesh cooked from the mesh, or null.
kit::KitTriangleMesh* CreateTriangleCollisionMesh(const Mesh& mesh, const Matrix4x4f& matrix, int transformFlags);
kit::KitConvexMesh* CreateConvexCollisionMesh(const Mesh& mesh, const Matrix4x4f& matrix, int transformFlags);

class CollisionMeshData
{
public:
    CollisionMeshData() = default;
    ~CollisionMeshData() { Release(); }
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // The vertices or indices changed: users holding the shared mesh keep it, new users cook their own.
    void MarkDirty();
    bool IsStale() const { return m_Stale; }
    // Loading thread: cooks what the mesh's usage flags ask for, keeping the bytes.
    void Precook(const Mesh& mesh);
    // Main thread, from the mesh's awake: creates the kit meshes from precooked bytes.
    void FinishLoad(int awakeMode);
    void Release();

    kit::KitTriangleMesh* GetSharedTriangleMesh(const Mesh& mesh);
    kit::KitConvexMesh* GetSharedConvexMesh(const Mesh& mesh);
    bool HasPrecookedTriangleMesh() const { return m_PrecookedTriangles != nullptr; }
    bool HasPrecookedConvexMesh() const { return m_PrecookedConvex != nullptr; }

private:
    kit::KitTriangleMesh* m_TriangleMesh = nullptr;
    kit::KitConvexMesh* m_ConvexMesh = nullptr;
    // Cooked on the loading thread, waiting for the main thread.
    std::unique_ptr<std::vector<UInt8>> m_PrecookedTriangles;
    std::unique_ptr<std::vector<UInt8>> m_PrecookedConvex;
    bool m_Stale = false;
};
