#pragma once
// Cooked collision meshes and the cooker. Cooking writes the kit's own versioned format into a
// stream; the SDK creates a mesh from such a stream, reading it with bounds checks, so a short or
// corrupt stream gives no mesh. Meshes belong to the SDK; one released while shapes still use it
// goes when the last of them does.
#include <memory>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace kit
{
// Writes the hull of the points (kConvexComputeConvex) or the points as they are. False for fewer
// than three points that are not on one line.
bool KitCookConvexMesh(const KitConvexMeshDesc& desc, KitStream& stream);
// Writes the vertices and triangles, the triangles wound the other way with kMeshFlipNormals.
// False for fewer than three vertices, without triangles or with an index outside the vertices.
bool KitCookTriangleMesh(const KitTriangleMeshDesc& desc, KitStream& stream);

class KitConvexMesh
{
public:
    // The hull's corners as cooked.
    const std::vector<Vec3>& getPoints() const { return m_Points; }
    // Unit-density mass properties: volume, centroid and inertia about the centroid.
    float getVolume() const { return m_Volume; }
    Vec3 getCentroid() const { return m_Centroid; }
    const Mat33& getInertia() const { return m_Inertia; }

    // Kit internals: Bullet keeps its margin outside a hull, so shapes are built from the hull
    // shrunk by the margin.
    static KitConvexMesh* read(KitStream& stream);
    const std::vector<Vec3>& getShrunkPoints() const { return m_ShrunkPoints; }
    float getMargin() const { return m_Margin; }
    int references = 0;
    bool released = false;

private:
    KitConvexMesh() = default;
    std::vector<Vec3> m_Points;
    std::vector<Vec3> m_ShrunkPoints;
    float m_Margin = 0.0f;
    float m_Volume = 0.0f;
    Vec3 m_Centroid;
    Mat33 m_Inertia;
};

class KitTriangleMesh
{
public:
    ~KitTriangleMesh();
    int getNbTriangles() const { return int(m_Indices.size() / 3); }
    const std::vector<Vec3>& getVertices() const { return m_Vertices; }
    // Three per triangle, wound as cooked.
    const std::vector<int>& getIndices() const { return m_Indices; }

    // Kit internals.
    static KitTriangleMesh* read(KitStream& stream);
    btBvhTriangleMeshShape* getBulletShape() const { return m_Shape; }
    int references = 0;
    bool released = false;

private:
    KitTriangleMesh() = default;
    std::vector<Vec3> m_Vertices;
    std::vector<int> m_Indices;
    btTriangleIndexVertexArray* m_Array = nullptr;
    btBvhTriangleMeshShape* m_Shape = nullptr;
};
}
