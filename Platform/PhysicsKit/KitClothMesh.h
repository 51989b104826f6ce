#pragma once
// The cloth mesh of the kit: welded vertices and 16-bit triangles cooked into the kit's own
// versioned format, and the mesh the SDK reads back from such a stream (with bounds checks, so a
// short or corrupt stream gives no mesh). Cloths copy what they need when they are created; a
// mesh released while cloths use it goes with the last of them.
#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
enum KitClothMeshFlags : unsigned
{
    kClothMesh16BitIndices = 0x2,
    kClothMeshTearable = 0x100
};

struct KitClothMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 6;  // 12 without kClothMesh16BitIndices
    const void* points = nullptr;      // three floats per vertex
    const void* triangles = nullptr;   // three indices per triangle
    unsigned flags = kClothMesh16BitIndices;
};

// False without triangles, with more vertices than 16-bit indices reach, a point that is not
// finite or an index outside the vertices.
bool KitCookClothMesh(const KitClothMeshDesc& desc, KitStream& stream);

class KitClothMesh
{
public:
    const std::vector<Vec3>& getVertices() const { return m_Vertices; }
    // Three per triangle.
    const std::vector<uint16_t>& getIndices() const { return m_Indices; }
    bool isTearable() const { return m_Tearable; }

    // Kit internals.
    static KitClothMesh* read(KitStream& stream);
    int references = 0;
    bool released = false;

private:
    KitClothMesh() = default;
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Indices;
    bool m_Tearable = false;
};
}
