// The mesh emitter shape: particles on a mesh's vertices, edges or surface, tinted by its vertex
// colours, following the mesh's changes and its destruction.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
// The vertices go in before the triangles, so the indices refer to vertices the mesh already has.
// The caller owns the mesh and has to destroy it.
Mesh* NewShapeMesh(const std::vector<Vector3f>& positions, const std::vector<UInt32>& indices, int topology = kPrimitiveTriangles)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetTriangles(indices.data(), int(indices.size()), 0, topology, 0);
    return mesh;
}

// The unit triangle's corners on the three axes.
const std::vector<Vector3f> kCorners = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};

// Placement mode 0 puts particles on vertices, 1 on edges and 2 on the surface. A start speed of 1
// makes a velocity equal to its unit direction, and the cap of 10000 leaves room for the largest
// emission here, 4000.
void MeshShape(ParticleSystem& system, Mesh& mesh, int placementMode)
{
    QuietSystem(system);
    system.initial.startSpeed.SetScalar(1.0f);
    system.initial.maxNumParticles = 10000;
    system.shape.enabled = true;
    system.shape.type = 6;
    system.shape.placementMode = placementMode;
    // The system only refers to the mesh; the tests keep ownership and may change or destroy it
    // while the shape still points at it.
    system.shape.mesh = &mesh;
}
}

class ParticleMeshShapeTest : public ParticleTest
{
protected:
    void TearDown() override
    {
        // The base teardown comes first, while the meshes that the systems refer to still exist.
        ParticleTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
    }
    // Meshes made here are destroyed in TearDown. A test that destroys its mesh itself has to use
    // NewShapeMesh, or the mesh would be destroyed twice.
    Mesh* Make(const std::vector<Vector3f>& positions, const std::vector<UInt32>& indices, int topology = kPrimitiveTriangles)
    {
        meshes.push_back(NewShapeMesh(positions, indices, topology));
        return meshes.back();
    }
    std::vector<Mesh*> meshes;
};

TEST_F(ParticleMeshShapeTest, VerticesAreDrawnAlikeAndGiveTheirNormalsAndColours)
{
    Mesh& mesh = *Make(kCorners, {0, 1, 2});
    // The normals equal the corners but are all different, so a particle given another vertex's
    // normal is noticed.
    const Vector3f normals[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    mesh.SetNormals(normals, 3);
    const ColorRGBA32 red(255, 0, 0, 255);
    const ColorRGBA32 colours[3] = {red, red, red};
    mesh.SetColors32(colours, 3);
    ParticleSystem& system = MakeSystem("Vertices", [&](ParticleSystem& s) { MeshShape(s, mesh, 0); });
    system.Emit(3000);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 3000);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        int found = -1;
        for (int k = 0; k < 3; ++k)
            if (ps.position[i] == kCorners[k])
                found = k;
        // Positions are compared exactly, as a vertex is taken whole and not blended. The assert
        // also stops an index of -1 from reaching counts.
        ASSERT_GE(found, 0) << "particle " << i << " is on no vertex";
        ++counts[found];
        // The vertex normal is the direction; the speed is kept.
        EXPECT_EQ(ps.velocity[i], normals[found]);
        // A red vertex on a white particle: ((255 + 1) * 255) >> 8 = 255 and ((0 + 1) * 255) >> 8 = 0.
        EXPECT_EQ(ps.color[i], red);
    }
    // 1000 each of 3000 draws (standard deviation 25.8): within six of them.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(counts[k], 1000, 155) << "vertex " << k;
}

// The large triangle has 1.5 of the total area of 2, so it should get three quarters of the
// points. Picking triangles evenly would give it about 2000 of 4000, far outside the tolerance.
TEST_F(ParticleMeshShapeTest, SurfacePointsFallOnTrianglesByArea)
{
    // Two triangles in the z = 0 plane: areas 0.5 (x, y in [0, 1]) and 1.5 (x in [2, 5]).
    Mesh& mesh = *Make({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(2, 0, 0), Vector3f(5, 0, 0),
                        Vector3f(2, 1, 0)},
                       {0, 1, 2, 3, 4, 5});
    ParticleSystem& system = MakeSystem("Surface", [&](ParticleSystem& s) { MeshShape(s, mesh, 2); });
    system.Emit(4000);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 4000);
    int onLarge = 0;
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        const Vector3f p = ps.position[i];
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
        // The small triangle ends at x = 1 and the large one starts at x = 2, so x alone tells
        // which one a point is on.
        if (p.x >= 2.0f - 1e-5f)
        {
            ++onLarge;
            // Inside (2, 0), (5, 0), (2, 1): x - 2 + 3 y <= 3.
            EXPECT_GE(p.y, -1e-6f);
            EXPECT_LE(p.x - 2.0f + 3.0f * p.y, 3.0f + 1e-4f);
        }
        else
        {
            EXPECT_GE(p.x, -1e-6f);
            EXPECT_GE(p.y, -1e-6f);
            EXPECT_LE(p.x + p.y, 1.0f + 1e-5f);
        }
    }
    // Three quarters of 4000 (standard deviation 27.4).
    EXPECT_NEAR(onLarge, 3000, 165);
}

TEST_F(ParticleMeshShapeTest, EdgePointsLieOnTheTrianglesEdges)
{
    Mesh& mesh = *Make(kCorners, {0, 1, 2});
    ParticleSystem& system = MakeSystem("Edges", [&](ParticleSystem& s) { MeshShape(s, mesh, 1); });
    system.Emit(900);
    const ParticleSystemParticles& ps = system.GetParticles();
    std::map<int, int> edges;
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        const Vector3f p = ps.position[i];
        // On the plane x + y + z = 1 and on the edge where one coordinate is 0.
        EXPECT_NEAR(p.x + p.y + p.z, 1.0f, 1e-5f);
        // The coordinate that is 0 names the edge: (0.3, 0.7, 0) gives 2, the edge between corners
        // 0 and 1. At a corner two coordinates are 0 and the later one is taken.
        int zero = -1;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(p[k]) < 1e-6f)
                zero = k;
        ASSERT_GE(zero, 0) << "particle " << i << " at " << p.x << " " << p.y << " " << p.z;
        ++edges[zero];
    }
    // A third of 900 each, with a standard deviation of 14.1, so 90 is a little over six of them.
    // An edge that was never hit reads as 0 from the map and fails.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(edges[k], 300, 90) << "edge " << k;
}

TEST_F(ParticleMeshShapeTest, LinesNoMeshAndADestroyedMeshLeaveTheParticlesAtTheEmitter)
{
    // The mesh has vertices, but its only submesh is made of lines, and the shape then places
    // nothing: particles start at the emitter and move along its +z.
    Mesh& lines = *Make(kCorners, {0, 1, 1, 2}, kPrimitiveLines);
    ParticleSystem& onLines = MakeSystem("Lines", [&](ParticleSystem& s) { MeshShape(s, lines, 0); });
    onLines.Emit(5);
    for (int i = 0; i < onLines.GetParticleCount(); ++i)
    {
        EXPECT_EQ(onLines.GetParticles().position[i], Vector3f(0, 0, 0));
        EXPECT_EQ(onLines.GetParticles().velocity[i], Vector3f(0, 0, 1));
    }

    // Kept out of the fixture's list because the test destroys it below.
    Mesh* doomed = NewShapeMesh(kCorners, {0, 1, 2});
    ParticleSystem& system = MakeSystem("Doomed", [&](ParticleSystem& s) { MeshShape(s, *doomed, 0); });
    system.Emit(3);
    // No corner is the origin, so this shows that the mesh was in use before it is destroyed.
    EXPECT_NE(system.GetParticles().position[0], Vector3f(0, 0, 0));
    DestroyObjectImmediate(doomed);
    // Removes the particles placed on the mesh, so the loop below sees only those emitted after
    // its destruction.
    system.Clear(true);
    system.Emit(3);
    for (int i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_EQ(system.GetParticles().position[i], Vector3f(0, 0, 0));
}

TEST_F(ParticleMeshShapeTest, AChangedMeshIsPlacedOnAsItIsNow)
{
    Mesh& mesh = *Make(kCorners, {0, 1, 2});
    ParticleSystem& system = MakeSystem("Changed", [&](ParticleSystem& s) { MeshShape(s, mesh, 0); });
    // All three vertices coincide, so the result does not depend on which one is drawn. The change
    // comes after the system is set up, so positions remembered from then would show up as
    // corners.
    const Vector3f moved[3] = {Vector3f(4, 0, 0), Vector3f(4, 0, 0), Vector3f(4, 0, 0)};
    mesh.SetVertices(moved, 3);
    system.Emit(4);
    for (int i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_EQ(system.GetParticles().position[i], Vector3f(4, 0, 0));
}
