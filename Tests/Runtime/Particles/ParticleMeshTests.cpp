// Mesh particles: the mesh each particle picks, the copy of its mesh (placed, turned, scaled and
// tinted) against numpy, and the batches a draw is split into.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

TEST(ParticleMeshBatchTest, BatchesCloseByTheIndexTotalAndBeforeTheVertexLimit)
{
    struct Case
    {
        const char* name;
        int particles, vertices, indices;
        // The end of each batch, one past its last particle: {889, 1778, 2000} stands for
        // particles 0 to 888, 889 to 1777 and 1778 to 1999. Without particles there are no
        // batches.
        std::vector<int> ends;
    };
    const Case cases[] = {
        // 888 cubes hold 31968 indices, below 32000: the 889th still joins.
        {"cubes", 2000, 24, 36, {889, 1778, 2000}},
        // 21 copies of 3000 vertices are 63000; a 22nd would pass 65536 and wrap the indices.
        {"large", 30, 3000, 36, {21, 30}},
        {"one", 1, 65536, 3, {1}},
        {"none", 0, 24, 36, {}},
    };
    for (const Case& c : cases)
    {
        // One entry per particle, since particles in the same draw may use meshes of different
        // sizes.
        const std::vector<int> v(size_t(c.particles), c.vertices), i(size_t(c.particles), c.indices);
        EXPECT_EQ(ParticleMeshBatches(v, i), c.ends) << c.name;
    }
}

TEST(ParticleMeshBatchTest, EachParticleKeepsItsMeshAndTwoMeshesSplitAtAHalf)
{
    int counts[2] = {0, 0};
    for (std::uint32_t seed = 0; seed < 2000; ++seed)
    {
        const int k = ChooseParticleMesh(seed, 2);
        ASSERT_TRUE(k == 0 || k == 1);
        EXPECT_EQ(ChooseParticleMesh(seed, 2), k);
        // Repeats the draw the choice is based on, so the test fixes both the random number used
        // and the side that 0.5 itself falls on, mesh 0.
        const float r = ParticleRandomFloat(seed, 0xBC524E5Fu);
        EXPECT_EQ(k, r <= 0.5f ? 0 : 1) << seed;
        ++counts[k];
        EXPECT_EQ(ChooseParticleMesh(seed, 1), 0);
    }
    // About 1000 each are expected. The seeds are fixed, so the counts are the same in each run.
    EXPECT_GT(counts[0], 900);
    EXPECT_GT(counts[1], 900);
}

class ParticleMeshCopyTest : public ParticleTest
{
};

TEST_F(ParticleMeshCopyTest, ACopyIsPlacedTurnedScaledAndTintedAsNumpySays)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh.ResetToDefaults();
    mesh.AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector3f vertices[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const Vector3f normals[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    mesh.SetVertices(vertices, 3);
    mesh.SetNormals(normals, 3);
    const UInt32 triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0, kPrimitiveTriangles, 0));
    ParticleMeshSource source;
    const std::vector<std::uint16_t> triangles = {0, 1, 2};
    ASSERT_TRUE(source.Prepare(mesh, triangles));

    ParticleSystemParticles ps;
    ps.Resize(2);
    ps.UseAxisOfRotation();
    ps.position[0] = Vector3f(5, 0, 0);
    // An axis of zero length falls back to y, here and in numpy's rot. The quarter turn takes the
    // vertex (1, 0, 0) to (0, 0, -1); size 2 and position (5, 0, 0) then make it (5, 0, -2).
    ps.axisOfRotation[0] = Vector3f(0, 0, 0); // turns about y
    ps.rotation[0] = 1.5707964f;
    ps.position[1] = Vector3f(0, 2, 0);
    // Not of unit length on purpose of the comparison: rot normalises the axis, so the copy has to
    // do so too.
    ps.axisOfRotation[1] = Vector3f(1, 1, 0);
    ps.rotation[1] = 0.7f;
    ParticleRenderArrays arrays;
    arrays.size = {2.0f, 0.5f};
    arrays.color = {ColorRGBA32(200, 100, 50, 255), ColorRGBA32(10, 20, 30, 40)};
    std::vector<std::uint8_t> out(36 * 3);
    std::ostringstream script;
    // Rodrigues' rotation formula, with K the cross product matrix of the unit axis.
    script << "def rot(a, t):\n"
              "    a = np.array(a, float); a = a / np.linalg.norm(a) if np.linalg.norm(a) > 1e-5 else np.array([0., 1, 0])\n"
              "    K = np.array([[0, -a[2], a[1]], [a[2], 0, -a[0]], [-a[1], a[0], 0]])\n"
              "    return np.eye(3) + np.sin(t) * K + (1 - np.cos(t)) * K @ K\n";
    for (int i = 0; i < 2; ++i)
    {
        const Vector3f& a = ps.axisOfRotation[i];
        // The rows of the identity are both the mesh's vertices and its normals. A position is
        // turned, then scaled, then moved; a normal is only turned. That makes 6 numbers a vertex
        // and 18 a particle.
        script << "R = rot([" << a.x << "," << a.y << "," << a.z << "], " << ps.rotation[i] << ")\n"
               << "for v in np.eye(3): print(*(R @ v * " << arrays.size[i] << " + [" << ps.position[i].x << ","
               << ps.position[i].y << "," << ps.position[i].z << "]), *(R @ v))\n";
    }
    const std::vector<double> expected = RunNumpy(script.str());
    ASSERT_EQ(expected.size(), 36u);
    for (int i = 0; i < 2; ++i)
    {
        // A pass reading normals: position, normal, colour, uv (36 bytes).
        const std::uint8_t* end = WriteMeshParticleVertices(source, ps, arrays, i, kShaderChannelsNormal, out.data());
        // The returned pointer is one past the last byte written, so this checks the stride as
        // well as the vertex count.
        ASSERT_EQ(end - out.data(), 36 * 3);
        for (int v = 0; v < 3; ++v)
        {
            const float* f = reinterpret_cast<const float*>(out.data() + 36 * v);
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(f[k], expected[size_t(18 * i + 6 * v + k)], 1e-5) << i << " " << v << " " << k;
            // No mesh colours: (255 + 1) c >> 8 is the particle's colour itself.
            ColorRGBA32 c;
            // The colour follows the 12 bytes of position and 12 of normal.
            std::memcpy(&c, out.data() + 36 * v + 24, 4);
            EXPECT_EQ(c, arrays.color[size_t(i)]);
        }
    }
    // Position 12, colour 4 and uv 8 make 24 bytes. Normals add 12, and asking for tangents brings
    // the normal along with the tangent's 16, hence 52.
    EXPECT_EQ(ParticleMeshVertexSize(0), 24);
    EXPECT_EQ(ParticleMeshVertexSize(kShaderChannelsNormal), 36);
    EXPECT_EQ(ParticleMeshVertexSize(kShaderChannelsTangent), 52);
    DestroyObjectImmediate(&mesh);
}
