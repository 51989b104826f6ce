#pragma once
// The scene's baked navigation data: the set file of tiles (m_MeshData) and the terrains agents
// may stand on. Awakening builds the mesh and the query that the scripted queries use.
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/Serialize/PPtr.h"

class BinaryReadTransfer;
class NavMeshQuery;
class NavQueryFilter;
class TiledNavMesh;

struct HeightmapData
{
    Vector3f position = Vector3f(0, 0, 0);  // the terrain's corner
    PPtr<Object> terrainData;

    DECLARE_SERIALIZE(HeightmapData)
};
static_assert(sizeof(HeightmapData) == 16, "a resource image holds the elements as they lie in memory");

class NavMesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(NavMesh, NamedObject, 194)
    DECLARE_OBJECT_SERIALIZE()

public:
    NavMesh(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~NavMesh() override;

    void AwakeFromLoad(int awakeMode) override;
    // Builds mesh, query and extents from m_MeshData; "Creating NavMesh failed" when it cannot.
    void Create();
    // Releases the crowd's use of the mesh, then frees mesh and query.
    void Destroy();

    TiledNavMesh* GetNavMesh() const { return m_Mesh; }
    NavMeshQuery* GetQuery() const { return m_Query; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    const DynamicArray<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }
    void SetMeshData(const UInt8* data, size_t size) { m_MeshData.assign(data, data + size); }
    void SetHeightmaps(const std::vector<HeightmapData>& heightmaps) { m_Heightmaps.assign(heightmaps.begin(), heightmaps.end()); }

    // Scripted queries; each returns false (or 0) and leaves its output untouched without a query.
    int CalculatePolygonPath(const Vector3f& source, const Vector3f& target, const NavQueryFilter& filter, NavMeshPath& path) const;
    int CalculatePathCorners(const NavMeshPath& path, Vector3f* corners, int maxCorners) const;
    void Triangulate(std::vector<Vector3f>& vertices, std::vector<int>& indices) const;
    bool Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, const NavQueryFilter& filter) const;
    bool SamplePosition(const Vector3f& point, NavMeshHit& hit, const NavQueryFilter& filter, float maxDistance) const;
    bool FindClosestEdge(const Vector3f& point, NavMeshHit& hit, const NavQueryFilter& filter) const;

private:
    // A file that keeps its large arrays in a resource image stores the terrain list's count and
    // offset there in place of the elements; false when the file has no such image.
    bool ReadHeightmapsFromResourceImage(BinaryReadTransfer& transfer);

    Vector3f m_QueryExtents = Vector3f(0, 0, 0);
    std::vector<UInt8> m_MeshData;
    DynamicArray<HeightmapData> m_Heightmaps;
    TiledNavMesh* m_Mesh = nullptr;
    NavMeshQuery* m_Query = nullptr;
};

template <class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", 0x200000);
    transfer.Transfer(terrainData, "terrainData");
}

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_MeshData, "m_MeshData");
        transfer.Align();
    }
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        if (ReadHeightmapsFromResourceImage(transfer))
            return;
    }
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}
