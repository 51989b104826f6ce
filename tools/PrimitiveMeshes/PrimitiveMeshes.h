#pragma once
// The geometry of the engine's primitive meshes, built here for the built-in resource file.
// The shapes and their texture layout are ours:
//   "Cube.fbx"         side 1 around the origin; 24 vertices (4 per face, each face's UVs the
//                      whole 0..1 square), 12 triangles.
//   "New-Plane.fbx"    10 x 10 in the xz plane facing +y; 11 x 11 vertices, UV (0,0) at (-5, -5)
//                      and (1,1) at (5, 5), 200 triangles.
//   "Quad.fbx"         1 x 1 in the xy plane facing -z; UV (0,0) at (-0.5, -0.5).
//   "New-Sphere.fbx"   radius 0.5; 24 segments around y, 16 rings from the south pole (v = 0) to the
//                      north pole (v = 1), u running once around from +x.
//   "New-Cylinder.fbx" radius 0.5, y from -1 to 1; 24 segments; the side wraps u once around with
//                      v along y, each cap maps the disc onto the 0..1 square.
//   "New-Capsule.fbx"  radius 0.5, y from -1 to 1: a cylinder of height 1 between two
//                      hemispheres; 24 segments, 8 rings per hemisphere, v along y over the height.
// Triangles are wound so that (p1 - p0) x (p2 - p0) points outwards, the face normal the mesh code
// computes (clockwise on screen in the engine's left-handed space); normals point outwards and are
// of unit length; tangents run along +u with w = -1.
#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

struct PrimitiveGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uvs;
    std::vector<unsigned> triangles;
};

enum PrimitiveShape
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
    kPrimitiveShapeCount = 6
};

// The built-in resource name of the shape's mesh ("New-Sphere.fbx" ...).
const char* GetPrimitiveMeshName(PrimitiveShape shape);
PrimitiveGeometry BuildPrimitiveGeometry(PrimitiveShape shape);
// Fills a mesh with the shape (named after its resource), bounds recalculated.
void FillPrimitiveMesh(PrimitiveShape shape, Mesh& mesh);
