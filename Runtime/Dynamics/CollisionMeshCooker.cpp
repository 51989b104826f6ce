/*
 * Turns vertices and indices into cooked collision bytes and, as a separate step, cooked bytes
 * into the kit's mesh objects. Cooking writes to a temporary stream and copies the result into the
 * caller's vector; creation reads such a vector back through a stream. Creating and releasing go
 * through the physics SDK object, so without one they return null or do nothing.
 */
#include "Runtime/Dynamics/CollisionMeshCooker.h"

#include "Platform/PhysicsKit/KitMesh.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Math/Vector3.h"

namespace
{
void TakeBytes(const MemoryStream& stream, std::vector<UInt8>& cooked)
{
    // Replaces whatever the vector held; the write position is the number of bytes copied.
    cooked.assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition());
}
}

// Returns false for a count of zero or less and when the kit fails to cook; either way the output
// vector keeps its earlier contents.
bool CollisionMeshCooker::CookTriangleMesh(const Vector3f* vertices, int vertexCount, const UInt16* indices, int triangleCount,
                                           bool flipped, std::vector<UInt8>& cooked)
{
    static_assert(sizeof(Vector3f) == 12, "cooked vertices are three floats");
    if (vertexCount <= 0 || triangleCount <= 0)
        return false;
    kit::KitTriangleMeshDesc desc;
    desc.numVertices = uint32_t(vertexCount);
    desc.numTriangles = uint32_t(triangleCount);
    desc.pointStrideBytes = 12;
    // Three 16-bit indices make 6 bytes per triangle, which has to agree with the 16-bit flag
    // below: 10 triangles read 30 indices, or 60 bytes.
    desc.triangleStrideBytes = 6;
    desc.points = vertices;
    desc.triangles = indices;
    desc.flags = unsigned(kit::kMesh16BitIndices) | (flipped ? unsigned(kit::kMeshFlipNormals) : 0u);
    desc.convexEdgeThreshold = 0.001f;
    MemoryStream stream(nullptr, 0);
    if (!kit::KitCookTriangleMesh(desc, stream))
        return false;
    TakeBytes(stream, cooked);
    return true;
}

bool CollisionMeshCooker::CookConvexMesh(const Vector3f* vertices, int vertexCount, std::vector<UInt8>& cooked)
{
    if (vertexCount <= 0)
        return false;
    kit::KitConvexMeshDesc desc;
    desc.numVertices = uint32_t(vertexCount);
    desc.pointStrideBytes = 12;
    desc.points = vertices;
    // No triangles are described; the flag asks the kit to build the hull from the points alone.
    desc.flags = kit::kConvexComputeConvex;
    MemoryStream stream(nullptr, 0);
    if (!kit::KitCookConvexMesh(desc, stream))
        return false;
    TakeBytes(stream, cooked);
    return true;
}

kit::KitTriangleMesh* CollisionMeshCooker::CreateTriangleMesh(const std::vector<UInt8>& cooked)
{
    kit::KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    MemoryStream stream(cooked.data(), uint32_t(cooked.size()));
    return sdk->createTriangleMesh(stream);
}

kit::KitConvexMesh* CollisionMeshCooker::CreateConvexMesh(const std::vector<UInt8>& cooked)
{
    kit::KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    MemoryStream stream(cooked.data(), uint32_t(cooked.size()));
    return sdk->createConvexMesh(stream);
}

void CollisionMeshCooker::ReleaseTriangleMesh(kit::KitTriangleMesh* mesh)
{
    // A null mesh is accepted and ignored.
    if (kit::KitSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseTriangleMesh(*mesh);
}

void CollisionMeshCooker::ReleaseConvexMesh(kit::KitConvexMesh* mesh)
{
    if (kit::KitSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseConvexMesh(*mesh);
}

CollisionMeshCooker& GetKitCollisionMeshCooker()
{
    static CollisionMeshCooker cooker;
    return cooker;
}
