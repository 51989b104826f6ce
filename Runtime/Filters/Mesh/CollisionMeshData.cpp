/*
 * Turns a mesh's submeshes into cooked collision data and keeps the resulting kit meshes.
 * Triangles are gathered and welded, transformed if asked, and passed to the installed cooker,
 * whose bytes then become a kit mesh. CollisionMeshData gets there in two ways: Precook followed
 * by FinishLoad, or on the first GetShared call. The cooker is one global pointer used at each
 * stage, so it has to be installed before cooking and still be there when Release hands the meshes
 * back.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/Filters/Mesh/WeldVertices.h"
#include "Runtime/Utilities/Log.h"

namespace
{
ICollisionMeshCooker* gCollisionMeshCooker = nullptr;
}

ICollisionMeshCooker* GetCollisionMeshCooker()
{
    return gCollisionMeshCooker;
}

void SetCollisionMeshCooker(ICollisionMeshCooker* cooker)
{
    gCollisionMeshCooker = cooker;
}

// On false the outputs may be partly filled, for example when a line submesh follows a triangle
// one, so callers must ignore them. A mesh without vertices fails silently; the other failures are
// logged.
bool GatherCollisionTriangles(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<UInt16>& indices,
                              std::vector<SInt32>& remap)
{
    vertices.clear();
    indices.clear();
    if (mesh.GetVertexCount() == 0)
        return false;
    if (!mesh.HasVertexData())
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.GetInstanceID());
        return false;
    }
    vertices.resize(size_t(mesh.GetVertexCount()));
    mesh.ExtractVertexArray(vertices.data());
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& submesh = mesh.GetSubMesh(s);
        const UInt16* submeshIndices = mesh.GetSubMeshIndices(s);
        // Tested before the topology, so an empty submesh of lines does not reject the mesh.
        if (submesh.indexCount == 0 || submeshIndices == nullptr)
            continue;
        if (submesh.topology == kPrimitiveTriangles)
            indices.insert(indices.end(), submeshIndices, submeshIndices + submesh.indexCount);
        else if (submesh.topology == kPrimitiveTriangleStrip)
        {
            // Strips are appended after the triangles gathered so far: with 6 indices present and
            // a strip counted as 2 triangles, the vector grows to 12 and Destripify writes from
            // index 6.
            const size_t start = indices.size();
            indices.resize(start + 3 * size_t(CountTrianglesInStrip(submeshIndices, int(submesh.indexCount))));
            Destripify(submeshIndices, int(submesh.indexCount), indices.data() + start);
        }
        else
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", mesh.GetInstanceID());
            return false;
        }
    }
    // Done once after the loop, so that vertices shared between submeshes can be merged too.
    WeldCollisionVertices(vertices, indices, remap);
    return true;
}

bool CookCollisionMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                       std::vector<UInt8>& cooked)
{
    ICollisionMeshCooker* cooker = GetCollisionMeshCooker();
    std::vector<Vector3f> vertices;
    std::vector<UInt16> indices;
    std::vector<SInt32> remap;
    if (cooker == nullptr || !GatherCollisionTriangles(mesh, vertices, indices, remap))
        return false;
    // Either flag alone applies the matrix, so a flip without scaling still transforms the
    // vertices.
    if (transformFlags != 0)
        for (Vector3f& vertex : vertices)
            vertex = matrix.MultiplyVector3(vertex);
    // A single triangle is handed over twice: the cooker wants more than one.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    // A hull needs only the points, so the indices and the flipped flag play no part.
    if (convex)
        return cooker->CookConvexMesh(vertices.data(), int(vertices.size()), cooked);
    return cooker->CookTriangleMesh(vertices.data(), int(vertices.size()), indices.data(), int(indices.size() / 3),
                                    (transformFlags & kCollisionMeshFlipped) != 0, cooked);
}

kit::KitTriangleMesh* CreateTriangleCollisionMesh(const Mesh& mesh, const Matrix4x4f& matrix, int transformFlags)
{
    std::vector<UInt8> cooked;
    if (!CookCollisionMesh(mesh, false, matrix, transformFlags, cooked))
        return nullptr;
    // The cooker needs no null test here: CookCollisionMesh returns false without one.
    return GetCollisionMeshCooker()->CreateTriangleMesh(cooked);
}

kit::KitConvexMesh* CreateConvexCollisionMesh(const Mesh& mesh, const Matrix4x4f& matrix, int transformFlags)
{
    std::vector<UInt8> cooked;
    if (!CookCollisionMesh(mesh, true, matrix, transformFlags, cooked))
        return nullptr;
    return GetCollisionMeshCooker()->CreateConvexMesh(cooked);
}

// With nothing cooked there is nothing to be out of date, so the flag stays clear. The kit meshes
// are kept, as colliders may still hold them.
void CollisionMeshData::MarkDirty()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || m_PrecookedTriangles || m_PrecookedConvex)
        m_Stale = true;
}

// Produces bytes only; no kit mesh is created here. A failed gather leaves an empty vector, which
// FinishLoad skips.
void CollisionMeshData::Precook(const Mesh& mesh)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    if (mesh.GetMeshUsageFlags() & kMeshUsageCookTriangles)
    {
        m_PrecookedTriangles = std::make_unique<std::vector<UInt8>>();
        CookCollisionMesh(mesh, false, identity, 0, *m_PrecookedTriangles);
    }
    if (mesh.GetMeshUsageFlags() & kMeshUsageCookConvex)
    {
        m_PrecookedConvex = std::make_unique<std::vector<UInt8>>();
        CookCollisionMesh(mesh, true, identity, 0, *m_PrecookedConvex);
    }
}

void CollisionMeshData::FinishLoad(int awakeMode)
{
    // Taken before the bytes are consumed below, so waiting precooked data also counts as set.
    const bool anySet = m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || m_PrecookedTriangles || m_PrecookedConvex;
    if (anySet && !(awakeMode & kDidLoadFromDisk))
        m_Stale = true;
    if (!(awakeMode & 2))
        return;
    ICollisionMeshCooker* cooker = GetCollisionMeshCooker();
    if (m_PrecookedTriangles)
    {
        if (cooker != nullptr && m_TriangleMesh == nullptr && !m_PrecookedTriangles->empty())
            m_TriangleMesh = cooker->CreateTriangleMesh(*m_PrecookedTriangles);
        // Dropped even if no mesh came out of them; GetSharedTriangleMesh then cooks on demand.
        m_PrecookedTriangles.reset();
    }
    if (m_PrecookedConvex)
    {
        if (cooker != nullptr && m_ConvexMesh == nullptr && !m_PrecookedConvex->empty())
            m_ConvexMesh = cooker->CreateConvexMesh(*m_PrecookedConvex);
        m_PrecookedConvex.reset();
    }
}

void CollisionMeshData::Release()
{
    ICollisionMeshCooker* cooker = GetCollisionMeshCooker();
    if (cooker != nullptr)
    {
        if (m_TriangleMesh != nullptr)
            cooker->ReleaseTriangleMesh(m_TriangleMesh);
        if (m_ConvexMesh != nullptr)
            cooker->ReleaseConvexMesh(m_ConvexMesh);
    }
    // Clearing the pointers makes a second call harmless, as when the destructor runs after an
    // explicit Release.
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
    m_PrecookedTriangles.reset();
    m_PrecookedConvex.reset();
}

// Cooks on first use, untransformed, so the mesh can be shared. It returns the kept mesh even when
// stale; IsStale is for the caller to ask. A failed cook stays null and is tried again on the next
// call.
kit::KitTriangleMesh* CollisionMeshData::GetSharedTriangleMesh(const Mesh& mesh)
{
    if (m_TriangleMesh == nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        m_TriangleMesh = CreateTriangleCollisionMesh(mesh, identity, 0);
    }
    return m_TriangleMesh;
}

kit::KitConvexMesh* CollisionMeshData::GetSharedConvexMesh(const Mesh& mesh)
{
    if (m_ConvexMesh == nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        m_ConvexMesh = CreateConvexCollisionMesh(mesh, identity, 0);
    }
    return m_ConvexMesh;
}
