/*
 * Cooks convex and triangle meshes into a tagged binary stream and reads them back as mesh objects
 * with Bullet geometry. Each cooking function writes a header, counts, arrays and an end marker,
 * and the matching read takes them in the same order and returns null at the first mismatch, so
 * the two must change together. Hull, mass properties and shrunk corners are not stored but
 * computed again on reading a convex mesh. A triangle mesh owns the arrays that its Bullet shape
 * refers to.
 */
#include "Platform/PhysicsKit/KitMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitCooking.h"

namespace kit
{
namespace
{
// "KCVX" and "KTRI", little-endian.
constexpr uint32_t kConvexMagic = 0x5856434Bu;
constexpr uint32_t kTriangleMagic = 0x4952544Bu;
// Readers accept only this exact number, so a change of layout needs a new one.
constexpr uint32_t kFormatVersion = 1;
// Header bit of a triangle mesh: indices are 32 bits wide when it is set, 16 bits otherwise.
constexpr uint32_t kWideIndices = 1;
// Bullet's default collision margin, which the hull is shrunk by.
constexpr float kHullMargin = 0.04f;

const float* PointAt(const void* points, uint32_t stride, uint32_t index)
{
    // The stride is in bytes: index 2 with stride 16 starts at byte 32. Widening to size_t first
    // keeps the product from wrapping at 32 bits on a 64-bit build.
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(points) + size_t(index) * stride);
}

bool ReadHeader(KitStream& stream, uint32_t magic)
{
    uint32_t readMagic = 0, version = 0;
    return ReadDword(stream, readMagic) && readMagic == magic && ReadDword(stream, version) && version == kFormatVersion;
}

bool AllFinite(const std::vector<Vec3>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
}

// Volume, centroid and inertia about the centroid of a closed polyhedron of unit density, summed
// over the tetrahedra its faces make with a reference point (second-moment covariance form).
void ComputeHullMassProperties(const btConvexHullComputer& hull, float& volume, Vec3& centroid, Mat33& inertia)
{
    // The mean corner lies within the hull, which keeps the products small for a mesh far from the
    // origin. The max avoids a division by zero for an empty hull.
    btVector3 reference(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i)
        reference += hull.vertices[i];
    reference /= btScalar(std::max(1, hull.vertices.size()));
    double totalVolume = 0.0;
    double centre[3] = {0, 0, 0};
    double covariance[3][3] = {};
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[first->getSourceVertex()] - reference;
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        // Fans the face out from corner a, stopping at the edge that returns to it: a face 0 1 2 3
        // gives triangles (0, 1, 2) and (0, 2, 3).
        for (; edge->getTargetVertex() != first->getSourceVertex(); edge = edge->getNextEdgeOfFace())
        {
            const btVector3 b = hull.vertices[edge->getSourceVertex()] - reference;
            const btVector3 c = hull.vertices[edge->getTargetVertex()] - reference;
            // Six times the signed volume of the tetrahedron. For corners (1,0,0), (0,1,0),
            // (0,0,1) it is 1: the volume grows by 1/6 and each centre sum by 1/24, which puts the
            // centroid at 1/4 on each axis.
            const double det = double(a.dot(b.cross(c)));
            totalVolume += det / 6.0;
            for (int k = 0; k < 3; ++k)
                centre[k] += det / 24.0 * (double(a[k]) + b[k] + c[k]);
            // The covariance of a tetrahedron at the origin with corners a, b, c.
            for (int r = 0; r < 3; ++r)
                for (int s = 0; s < 3; ++s)
                    covariance[r][s] += det / 120.0 *
                                        (2.0 * (double(a[r]) * a[s] + double(b[r]) * b[s] + double(c[r]) * c[s]) +
                                         double(a[r]) * (b[s] + c[s]) + double(b[r]) * (a[s] + c[s]) + double(c[r]) * (a[s] + b[s]));
        }
    }
    volume = float(totalVolume);
    // Written as a negation so that NaN also lands here. A flat hull gets zero volume and inertia,
    // with the mean corner as its centroid.
    if (!(totalVolume > 1e-12))
    {
        volume = 0.0f;
        centroid = Vec3{float(reference.x()), float(reference.y()), float(reference.z())};
        inertia = Mat33{};
        return;
    }
    double m[3];
    for (int k = 0; k < 3; ++k)
        m[k] = centre[k] / totalVolume;
    // Parallel axis step: moves the second moments from the reference point to the centroid.
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            covariance[r][s] -= totalVolume * m[r] * m[s];
    const double trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    // Turns second moments into inertia: diagonal moments 1, 2, 3 have trace 6 and give 5, 4, 3,
    // and the products off the diagonal change sign.
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            inertia.m[r][s] = float((r == s ? trace : 0.0) - covariance[r][s]);
    // The sums were taken relative to the reference, so it is added back.
    centroid = Vec3{float(m[0] + reference.x()), float(m[1] + reference.y()), float(m[2] + reference.z())};
}
}

bool KitCookConvexMesh(const KitConvexMeshDesc& desc, KitStream& stream)
{
    // A point takes 12 bytes, so a smaller stride would make neighbours overlap.
    if (desc.points == nullptr || desc.numVertices < 3 || desc.pointStrideBytes < 12)
        return false;
    std::vector<Vec3> points;
    // With this flag only the corners of the hull are kept; without it the points are stored as
    // given, inner ones and duplicates included.
    if (desc.flags & kConvexComputeConvex)
    {
        std::vector<float> coords(size_t(desc.numVertices) * 3);
        for (uint32_t i = 0; i < desc.numVertices; ++i)
            std::memcpy(&coords[size_t(i) * 3], PointAt(desc.points, desc.pointStrideBytes, i), 12);
        btConvexHullComputer hull;
        hull.compute(coords.data(), 12, int(desc.numVertices), 0.0f, 0.0f);
        for (int i = 0; i < hull.vertices.size(); ++i)
            points.push_back(Vec3{float(hull.vertices[i].x()), float(hull.vertices[i].y()), float(hull.vertices[i].z())});
    }
    else
        for (uint32_t i = 0; i < desc.numVertices; ++i)
        {
            const float* p = PointAt(desc.points, desc.pointStrideBytes, i);
            points.push_back(Vec3{p[0], p[1], p[2]});
        }
    // Two corners (all points on one line) make no hull.
    if (points.size() < 3 || !AllFinite(points))
        return false;
    // Writing starts only after every check has passed, so a refused mesh leaves nothing in the
    // stream.
    stream.storeDword(kConvexMagic).storeDword(kFormatVersion).storeDword(uint32_t(points.size()));
    stream.storeBuffer(points.data(), uint32_t(points.size() * sizeof(Vec3)));
    stream.storeDword(kCookedEndMarker);
    return true;
}

bool KitCookTriangleMesh(const KitTriangleMeshDesc& desc, KitStream& stream)
{
    const bool shortIndices = (desc.flags & kMesh16BitIndices) != 0;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    // Fewer than three points bound no triangle with an area.
    if (desc.numVertices < 3 || !GatherDescribedMesh(desc, shortIndices, vertices, indices))
        return false;
    // Swapping two corners reverses the winding, and with it the normal: (0, 1, 2) becomes (0, 2,
    // 1).
    if (desc.flags & kMeshFlipNormals)
        for (size_t t = 0; t < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
    // The stored width depends on the vertex count, not on the width in the descriptor: 65536
    // vertices have 65535 as their highest index, which still fits 16 bits.
    const bool wide = desc.numVertices > 65536;
    stream.storeDword(kTriangleMagic).storeDword(kFormatVersion).storeDword(wide ? kWideIndices : 0u);
    stream.storeDword(desc.numVertices).storeDword(desc.numTriangles);
    stream.storeBuffer(vertices.data(), uint32_t(vertices.size() * sizeof(Vec3)));
    if (wide)
        stream.storeBuffer(indices.data(), uint32_t(indices.size() * 4));
    else
    {
        std::vector<uint16_t> narrow(indices.begin(), indices.end());
        stream.storeBuffer(narrow.data(), uint32_t(narrow.size() * 2));
    }
    stream.storeDword(kCookedEndMarker);
    return true;
}

KitConvexMesh* KitConvexMesh::read(KitStream& stream)
{
    uint32_t count = 0, end = 0;
    std::vector<Vec3> points;
    // The tests run in stream order and stop at the first failure; the end marker shows that the
    // array was read at its full length.
    if (!ReadHeader(stream, kConvexMagic) || !ReadDword(stream, count) || count < 3 || !ReadArray(stream, count, points) ||
        !ReadDword(stream, end) || end != kCookedEndMarker || !AllFinite(points))
        return nullptr;
    btConvexHullComputer hull;
    hull.compute(&points[0].x, int(sizeof(Vec3)), int(points.size()), 0.0f, 0.0f);
    if (hull.vertices.size() < 3)
        return nullptr;
    // All failures return before this allocation, so none has a mesh to free.
    KitConvexMesh* mesh = new KitConvexMesh();
    mesh->m_Points = std::move(points);
    ComputeHullMassProperties(hull, mesh->m_Volume, mesh->m_Centroid, mesh->m_Inertia);
    // A flat hull cannot shrink: it keeps its corners and no margin.
    btConvexHullComputer shrunk;
    // The shrink is limited to a quarter of the hull's inner radius: a cube 0.1 wide has radius
    // 0.05, so it shrinks by 0.0125 instead of 0.04.
    const float shift = float(shrunk.compute(&mesh->m_Points[0].x, int(sizeof(Vec3)), int(mesh->m_Points.size()), kHullMargin, 0.25f));
    if (shift > 0.0f && shrunk.vertices.size() >= 3)
    {
        // Keeps the shift really made, so that the shrunk corners and the margin together match
        // the full hull.
        mesh->m_Margin = shift;
        for (int i = 0; i < shrunk.vertices.size(); ++i)
            mesh->m_ShrunkPoints.push_back(Vec3{float(shrunk.vertices[i].x()), float(shrunk.vertices[i].y()), float(shrunk.vertices[i].z())});
    }
    else
        mesh->m_ShrunkPoints = mesh->m_Points;
    return mesh;
}

KitTriangleMesh::~KitTriangleMesh()
{
    // The shape refers to the array, and the array to the mesh's vectors, so they go in that
    // order; the vectors are destroyed after this body.
    delete m_Shape;
    delete m_Array;
}

KitTriangleMesh* KitTriangleMesh::read(KitStream& stream)
{
    uint32_t flags = 0, vertexCount = 0, triangleCount = 0, end = 0;
    // The bound of 2^30 triangles keeps triangleCount * 3 below, at 3221225472, within 32 bits.
    if (!ReadHeader(stream, kTriangleMagic) || !ReadDword(stream, flags) || !ReadDword(stream, vertexCount) ||
        !ReadDword(stream, triangleCount) || vertexCount == 0 || triangleCount == 0 || triangleCount > (1u << 30))
        return nullptr;
    std::vector<Vec3> vertices;
    if (!ReadArray(stream, vertexCount, vertices) || !AllFinite(vertices))
        return nullptr;
    std::vector<int> indices;
    if (flags & kWideIndices)
    {
        std::vector<uint32_t> wide;
        if (!ReadArray(stream, triangleCount * 3, wide))
            return nullptr;
        indices.assign(wide.begin(), wide.end());
    }
    else
    {
        std::vector<uint16_t> narrow;
        if (!ReadArray(stream, triangleCount * 3, narrow))
            return nullptr;
        indices.assign(narrow.begin(), narrow.end());
    }
    if (!ReadDword(stream, end) || end != kCookedEndMarker)
        return nullptr;
    // A wide index above the int range has turned negative in the conversion, hence the test below
    // zero. Bullet reads vertices through these indices, so one out of range would reach past the
    // array.
    for (int index : indices)
        if (index < 0 || uint32_t(index) >= vertexCount)
            return nullptr;
    KitTriangleMesh* mesh = new KitTriangleMesh();
    mesh->m_Vertices = std::move(vertices);
    mesh->m_Indices = std::move(indices);
    // The array keeps pointers into the two vectors rather than copies, so they are moved into the
    // mesh first and must not be resized while the shape lives.
    mesh->m_Array = new btTriangleIndexVertexArray(mesh->getNbTriangles(), mesh->m_Indices.data(), 3 * int(sizeof(int)),
                                                   int(mesh->m_Vertices.size()), &mesh->m_Vertices[0].x, int(sizeof(Vec3)));
    // Builds the bounding volume tree now, with quantized boxes, so the vertices and indices must
    // already be complete.
    mesh->m_Shape = new btBvhTriangleMeshShape(mesh->m_Array, true);
    return mesh;
}
}
