/*
 * Builds six primitive shapes twice, as raw geometry and as a filled Mesh, and checks both against
 * one table of names, half sizes and counts. The geometry half tests for unit normals, UVs within
 * 0..1 and a winding that agrees with the normals. The mesh half then tests that name, bounds and
 * triangle count arrive in the Mesh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

TEST(PrimitiveMeshes, ShapesAreClosedOutwardAndInTheirBounds)
{
    struct Case
    {
        PrimitiveShape shape;
        const char* name;
        // Half sizes, as the bounds report them: 0.5 means one unit across, and the plane's {5, 0,
        // 5} is ten by ten.
        Vector3f extent;
        size_t vertices, triangles;
    };
    // 25 columns of vertices bound 24 segments, so the sphere's 25 * 17 vertices give 24 * 16
    // cells of two triangles, 768 in all. The plane's 121 is 11 * 11, for 10 * 10 cells.
    const Case cases[] = {
        {kPrimitiveSphere, "New-Sphere.fbx", {0.5f, 0.5f, 0.5f}, 25 * 17, 24 * 16 * 2},
        {kPrimitiveCapsule, "New-Capsule.fbx", {0.5f, 1, 0.5f}, 25 * 18, 24 * 17 * 2},
        {kPrimitiveCylinder, "New-Cylinder.fbx", {0.5f, 1, 0.5f}, 25 * 2 + 2 * 26, 24 * 2 + 2 * 24},
        {kPrimitiveCube, "Cube.fbx", {0.5f, 0.5f, 0.5f}, 24, 12},
        {kPrimitivePlane, "New-Plane.fbx", {5, 0, 5}, 121, 200},
        {kPrimitiveQuad, "Quad.fbx", {0.5f, 0.5f, 0}, 4, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(GetPrimitiveMeshName(c.shape), c.name);
        const PrimitiveGeometry g = BuildPrimitiveGeometry(c.shape);
        EXPECT_EQ(g.positions.size(), c.vertices) << c.name;
        EXPECT_EQ(g.triangles.size(), 3 * c.triangles) << c.name;
        for (size_t i = 0; i < g.positions.size(); ++i)
        {
            EXPECT_NEAR(Magnitude(g.normals[i]), 1.0f, 1e-5f) << c.name << " " << i;
            EXPECT_GE(g.uvs[i].x, 0.0f);
            EXPECT_LE(g.uvs[i].x, 1.0f);
            EXPECT_GE(g.uvs[i].y, 0.0f);
            EXPECT_LE(g.uvs[i].y, 1.0f);
        }
        // The engine's face normal, (p1 - p0) x (p2 - p0), points the way the vertex normals do.
        int facingOut = 0, faces = 0;
        for (size_t t = 0; t < g.triangles.size(); t += 3)
        {
            const Vector3f p0 = g.positions[g.triangles[t]], p1 = g.positions[g.triangles[t + 1]],
                           p2 = g.positions[g.triangles[t + 2]];
            const Vector3f face = Cross(p1 - p0, p2 - p0);
            // A triangle with coincident corners has a zero cross product and so no direction; it
            // is left out of both counters.
            if (SqrMagnitude(face) < 1e-12f)
                continue;
            ++faces;
            const Vector3f n = g.normals[g.triangles[t]] + g.normals[g.triangles[t + 1]] + g.normals[g.triangles[t + 2]];
            facingOut += Dot(face, n) > 0.0f ? 1 : 0;
        }
        EXPECT_EQ(facingOut, faces) << c.name;

        Mesh* mesh = NewMesh();
        FillPrimitiveMesh(c.shape, *mesh);
        EXPECT_STREQ(mesh->GetName(), c.name);
        EXPECT_NEAR(mesh->GetBounds().GetExtent().x, c.extent.x, 1e-5f) << c.name;
        EXPECT_NEAR(mesh->GetBounds().GetExtent().y, c.extent.y, 1e-5f) << c.name;
        EXPECT_NEAR(mesh->GetBounds().GetExtent().z, c.extent.z, 1e-5f) << c.name;
        EXPECT_NEAR(Magnitude(mesh->GetBounds().GetCenter()), 0.0f, 1e-5f) << c.name;
        EXPECT_EQ(mesh->GetPrimitiveCount(), int(c.triangles)) << c.name;
        DestroyMesh(mesh);
    }
}
