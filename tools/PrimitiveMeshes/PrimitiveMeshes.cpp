/*
 * Computes vertex and index arrays for simple shapes and hands them to a Mesh. Round shapes start
 * as a bottom-to-top list of rings that Revolve sweeps around y, while the box and the flat grids
 * place their vertices directly. The helpers append to one PrimitiveGeometry and number their
 * vertices from its current size, so parts can be added one after another, as the cylinder does
 * with its side and two caps. FillPrimitiveMesh runs the whole path, from building the arrays to
 * recalculating the bounds.
 */
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;

// Appends the quad a, b, c, d as two triangles, wound as a, c, b and a, d, c.
void AddQuad(PrimitiveGeometry& g, unsigned a, unsigned b, unsigned c, unsigned d)
{
    g.triangles.insert(g.triangles.end(), {a, c, b, a, d, c});
}

// Pushes one entry to each of the four vertex arrays, which keeps them the same length;
// FillPrimitiveMesh relies on that when it passes a single count for all of them.
void AddVertex(PrimitiveGeometry& g, const Vector3f& position, const Vector3f& normal, const Vector2f& uv,
               const Vector3f& tangent)
{
    g.positions.push_back(position);
    g.normals.push_back(normal);
    g.uvs.push_back(uv);
    g.tangents.push_back(Vector4f(tangent.x, tangent.y, tangent.z, -1.0f));
}

// A surface of revolution about y: rings of (y, radius, normal y-part, normal radial part, v),
// bottom to top, each revolved into kSegments + 1 vertices (the seam is doubled for the UVs).
struct Ring
{
    float y, radius, normalY, normalRadial, v;
};

// Expects the rings from bottom to top: in reverse order the quads would face inwards.
void Revolve(PrimitiveGeometry& g, const std::vector<Ring>& rings)
{
    const unsigned first = unsigned(g.positions.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= kSegments; ++s)
        {
            const float u = float(s) / kSegments, angle = u * 2.0f * kPi;
            const float c = std::cos(angle), sn = std::sin(angle);
            // The tangent (-sn, 0, c) is the direction in which the position moves as u grows; at
            // s = 0 the vertex lies on +x and the tangent is +z.
            AddVertex(g, Vector3f(ring.radius * c, ring.y, ring.radius * sn),
                      Vector3f(ring.normalRadial * c, ring.normalY, ring.normalRadial * sn), Vector2f(u, ring.v),
                      Vector3f(-sn, 0, c));
        }
    // Vertices per ring, including the doubled seam, so adding row moves one ring up. With 24
    // segments row is 25: ring 1, segment 2 gives a = 27 and the quad 27, 28, 53, 52.
    const unsigned row = kSegments + 1;
    // Written as r + 1 < size because size() - 1 would wrap around for an empty list.
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (unsigned s = 0; s < unsigned(kSegments); ++s)
        {
            const unsigned a = first + unsigned(r) * row + s;
            AddQuad(g, a, a + 1, a + row + 1, a + row);
        }
}

// Appends a quarter circle of rings in rising y, so that a bottom half followed by a top half
// forms one profile for Revolve. v runs linearly with latitude from vFrom to vTo.
void AddHemisphereRings(std::vector<Ring>& rings, float centerY, bool top, float radius, float vFrom, float vTo,
                        bool skipEquator)
{
    const int steps = 8;
    for (int i = 0; i <= steps; ++i)
    {
        if (skipEquator && ((top && i == 0) || (!top && i == steps)))
            continue;
        // Latitude from the pole (bottom) or the equator (top).
        const float t = float(i) / steps;
        // The bottom half runs from -90 to 0 degrees and the top half from 0 to 90. For the
        // bottom, i = 4 gives t = 0.5 and -45 degrees, so with radius 0.5 the ring lies about
        // 0.354 below centerY.
        const float latitude = top ? t * 0.5f * kPi : -0.5f * kPi + t * 0.5f * kPi;
        const float ny = std::sin(latitude), nr = std::cos(latitude);
        rings.push_back({centerY + radius * ny, radius * nr, ny, nr, vFrom + (vTo - vFrom) * t});
    }
}

// A triangle fan with vertices of its own: the rim cannot share those of the cylinder's side,
// whose normals point sideways rather than along y.
void AddDisc(PrimitiveGeometry& g, float y, float radius, bool facingUp)
{
    const unsigned center = unsigned(g.positions.size());
    const Vector3f normal(0, facingUp ? 1.0f : -1.0f, 0);
    AddVertex(g, Vector3f(0, y, 0), normal, Vector2f(0.5f, 0.5f), Vector3f(1, 0, 0));
    for (int s = 0; s <= kSegments; ++s)
    {
        const float angle = float(s) / kSegments * 2.0f * kPi;
        const float c = std::cos(angle), sn = std::sin(angle);
        AddVertex(g, Vector3f(radius * c, y, radius * sn), normal, Vector2f(0.5f + 0.5f * c, 0.5f + 0.5f * sn),
                  Vector3f(1, 0, 0));
    }
    for (unsigned s = 0; s < unsigned(kSegments); ++s)
    {
        // The rim vertices follow the center, and the doubled last one lets b = a + 1 hold for the
        // last segment without wrapping.
        const unsigned a = center + 1 + s, b = a + 1;
        // Angles grow from +x towards +z, so center, b, a faces +y and the swapped order faces -y.
        if (facingUp)
            g.triangles.insert(g.triangles.end(), {center, b, a});
        else
            g.triangles.insert(g.triangles.end(), {center, a, b});
    }
}

PrimitiveGeometry Box()
{
    PrimitiveGeometry g;
    // The axes must satisfy up x right = normal, or the winding used below would turn the face
    // inwards.
    struct Face
    {
        Vector3f normal, right, up;
    };
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces)
    {
        const unsigned first = unsigned(g.positions.size());
        // Corner signs along right and up; the same pair gives the UV, with -1 mapped to 0 and 1
        // to 1.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            AddVertex(g, f.normal * 0.5f + f.right * (0.5f * c[0]) + f.up * (0.5f * c[1]), f.normal,
                      Vector2f(0.5f + 0.5f * c[0], 0.5f + 0.5f * c[1]), f.right);
        g.triangles.insert(g.triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    return g;
}

// Makes (cells + 1) squared vertices around the origin. Row j runs along z for the plane and along
// y for the quad, and in both cases AddQuad's winding agrees with the normal.
PrimitiveGeometry Grid(int cells, float size, bool quadFacingMinusZ)
{
    PrimitiveGeometry g;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
        {
            const float u = float(i) / cells, v = float(j) / cells;
            const float a = (u - 0.5f) * size, b = (v - 0.5f) * size;
            if (quadFacingMinusZ)
                AddVertex(g, Vector3f(a, b, 0), Vector3f(0, 0, -1), Vector2f(u, v), Vector3f(1, 0, 0));
            else
                AddVertex(g, Vector3f(a, 0, b), Vector3f(0, 1, 0), Vector2f(u, v), Vector3f(1, 0, 0));
        }
    const unsigned row = unsigned(cells) + 1;
    for (unsigned j = 0; j < unsigned(cells); ++j)
        for (unsigned i = 0; i < unsigned(cells); ++i)
        {
            const unsigned a = j * row + i;
            AddQuad(g, a, a + 1, a + row + 1, a + row);
        }
    return g;
}
}

const char* GetPrimitiveMeshName(PrimitiveShape shape)
{
    // Indexed by the enum value, so the order here must follow PrimitiveShape.
    static const char* const kNames[kPrimitiveShapeCount] = {"New-Sphere.fbx", "New-Capsule.fbx", "New-Cylinder.fbx",
                                                             "Cube.fbx", "New-Plane.fbx", "Quad.fbx"};
    return shape >= 0 && shape < kPrimitiveShapeCount ? kNames[shape] : "";
}

PrimitiveGeometry BuildPrimitiveGeometry(PrimitiveShape shape)
{
    PrimitiveGeometry g;
    switch (shape)
    {
    case kPrimitiveSphere:
    {
        std::vector<Ring> rings;
        for (int i = 0; i <= 16; ++i)
        {
            const float v = float(i) / 16, latitude = -0.5f * kPi + v * kPi;
            rings.push_back({0.5f * std::sin(latitude), 0.5f * std::cos(latitude), std::sin(latitude), std::cos(latitude), v});
        }
        Revolve(g, rings);
        break;
    }
    case kPrimitiveCapsule:
    {
        std::vector<Ring> rings;
        // Nine rings per half. The last ring of the lower half (y = -0.5, v = 0.25) and the first
        // of the upper half (y = 0.5, v = 0.75) are neighbours in the list, so Revolve joins them
        // into the straight wall.
        AddHemisphereRings(rings, -0.5f, false, 0.5f, 0.0f, 0.25f, false);
        AddHemisphereRings(rings, 0.5f, true, 0.5f, 0.75f, 1.0f, false);
        Revolve(g, rings);
        break;
    }
    case kPrimitiveCylinder:
        Revolve(g, {{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}});
        AddDisc(g, 1, 0.5f, true);
        AddDisc(g, -1, 0.5f, false);
        break;
    case kPrimitiveCube: g = Box(); break;
    case kPrimitivePlane: g = Grid(10, 10, false); break;
    case kPrimitiveQuad: g = Grid(1, 1, true); break;
    // A value outside the shapes leaves the geometry empty.
    default: break;
    }
    return g;
}

void FillPrimitiveMesh(PrimitiveShape shape, Mesh& mesh)
{
    const PrimitiveGeometry g = BuildPrimitiveGeometry(shape);
    mesh.Clear(false);
    mesh.SetName(GetPrimitiveMeshName(shape));
    const int count = int(g.positions.size());
    // The vertex arrays are set before the triangles that index them, and the bounds are
    // recalculated once the positions are in place.
    mesh.SetVertices(g.positions.data(), count);
    mesh.SetNormals(g.normals.data(), count);
    mesh.SetTangents(g.tangents.data(), count);
    mesh.SetUV(0, g.uvs.data(), count);
    mesh.SetTriangles(g.triangles.data(), int(g.triangles.size()), 0, kPrimitiveTriangles, 0);
    mesh.RecalculateBounds();
}
