/*
 * Checks how meshes are packed, stored and read back. The PackedBitVector tests cover bit fields
 * for integers, floats, rotations and key times; the CompressedMesh tests build a packed record
 * from a mesh and expand it again; the MeshSerialization tests send whole meshes through WriteMesh
 * and ReadMesh. A byte fixture pins the stored form independently of the writer, and NewFullMesh
 * supplies a mesh with skin and two submeshes. Damaged input must log an error and leave nothing
 * to draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Filters/Mesh/MeshCompression.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// mesh_fixture.py: the stored form of "Tri" (positions (0,0,0), (1,0,0), (0,1,0), one triangle).
const std::vector<UInt8> kTriangleMeshBytes = {
    0x03, 0x00, 0x00, 0x00, 0x54, 0x72, 0x69, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f,
    0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,
};

// Two digits per byte in memory order; the buffer needs room for the digits and the terminating
// null.
std::string Hex(const std::vector<UInt8>& bytes)
{
    std::string text;
    char buffer[4];
    for (UInt8 b : bytes)
    {
        std::snprintf(buffer, sizeof(buffer), "%02x", b);
        text += buffer;
    }
    return text;
}

// A mesh with every channel, skin and two submeshes.
Mesh* NewFullMesh()
{
    // Submesh 0 uses vertices 0 to 3 and the line submesh uses 3 and 4. The caller has to destroy
    // the mesh.
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, -3}, {1, 1, 1}};
    Mesh* mesh = NewMesh(positions, {0, 1, 2, 0, 2, 3});
    // Unit vectors with z of either sign; the round-trip test reads normal 3 back to see that its
    // negative z survives.
    const std::vector<Vector3f> normals = {{0, 0, -1}, {1, 0, 0}, {0, 0.6f, 0.8f}, {0.6f, 0, -0.8f}, {0, 1, 0}};
    mesh->SetNormals(normals.data(), 5);
    const std::vector<Vector4f> tangents = {{1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}, {0.8f, 0, 0.6f, -1}, {0, 0, -1, 1}};
    mesh->SetTangents(tangents.data(), 5);
    const std::vector<Vector2f> uv0 = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {0.25f, 0.75f}};
    const std::vector<Vector2f> uv1 = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}, {0.9f, 1}};
    mesh->SetUV(0, uv0.data(), 5);
    mesh->SetUV(1, uv1.data(), 5);
    const std::vector<ColorRGBA32> colors = {{1, 2, 3, 4}, {255, 0, 0, 255}, {0, 255, 0, 128}, {9, 9, 9, 9}, {0, 0, 0, 0}};
    mesh->SetColors32(colors.data(), 5);
    std::vector<BoneInfluence> skin(5);
    // Even vertices split their weight between bones 0 and 1, odd ones name bone 1 twice. Both
    // indices stay within the two bind poses set below.
    for (int i = 0; i < 5; ++i)
        skin[i] = {{0.5f, 0.5f, 0, 0}, {i % 2, 1, 0, 0}};
    mesh->SetBoneWeights(skin.data(), 5);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    // Sets the two poses apart, so a swapped or lost pose shows after a round trip.
    poses[1].Get(0, 3) = 5;
    mesh->SetBindposes(poses, 2);
    // Submesh 1 has to exist before SetTriangles can fill it.
    mesh->SetSubMeshCount(2);
    const UInt32 lines[2] = {3, 4};
    mesh->SetTriangles(lines, 2, 1, kPrimitiveLines, 0);
    return mesh;
}
}

TEST(PackedBitVector, PartVectors)
{
    PackedBitVector rotations;
    const Quaternionf identity(0, 0, 0, 1);
    rotations.StoreRotations(&identity, 1);
    EXPECT_EQ(Hex(rotations.GetData()), "fbf7df7f");
    Quaternionf back;
    rotations.LoadRotations(&back);
    // Zero does not come back as exactly 0: x is off by about 0.002 and y by half of that, so
    // rotations need a tolerance after a round trip.
    EXPECT_NEAR(back.x, -0.001957f, 1e-6f);
    EXPECT_NEAR(back.y, -0.000978f, 1e-6f);
    EXPECT_NEAR(back.w, 0.999997f, 1e-6f);

    struct IntegerCase
    {
        std::vector<UInt32> values;
        int bits;
    };
    // The bit size follows the largest value: 16777216 is 2^24 and needs 25 bits, 5 needs 3, and
    // all zeros need none.
    const IntegerCase integerCases[] = {{{}, 0}, {{0, 0, 0}, 0}, {{0, 16777216}, 25}, {{0, 4294967295u}, 32}, {{5, 3, 1}, 3}};
    for (const IntegerCase& c : integerCases)
    {
        PackedBitVector packed;
        packed.StoreIntegers(c.values.data(), int(c.values.size()));
        EXPECT_EQ(packed.GetBitSize(), c.bits);
        // Prefilled with 77 so that zero-bit data, as in {0, 0, 0}, must still be written out by
        // LoadIntegers.
        std::vector<UInt32> back(c.values.size(), 77);
        packed.LoadIntegers(back.data());
        EXPECT_EQ(back, c.values);
    }
    // 5, 3, 1 in 3 bits: 101 011 001 -> bits 0-8 = 1 0 1 1 1 0 1 0 0 -> 0x5D, 0x00.
    PackedBitVector small;
    const UInt32 values[3] = {5, 3, 1};
    small.StoreIntegers(values, 3);
    EXPECT_EQ(Hex(small.GetData()), "5d00");

    PackedBitVector times;
    // Times are cut to whole hundredths first and then stored as differences: 1.6 becomes 1, and
    // 50 - 1 = 49. Cutting before subtracting keeps errors from adding up, so the last time comes
    // back as 0.5 although the middle one drops to 0.01.
    const float keyTimes[3] = {0, 0.016f, 0.5f};
    PackKeyTimes(keyTimes, 3, times);
    std::vector<UInt32> differences(3);
    times.LoadIntegers(differences.data());
    EXPECT_EQ(differences, (std::vector<UInt32>{0, 1, 49}));
    std::vector<float> backTimes;
    UnpackKeyTimes(times, backTimes);
    EXPECT_FLOAT_EQ(backTimes[1], 0.01f);
    EXPECT_FLOAT_EQ(backTimes[2], 0.5f);
}

// Neither format holds a NaN nor a time past 32 bits of hundredths: a NaN rotation component is
// stored as 0, a NaN key time at the base and one past the range at its end.
TEST(PackedBitVector, NaNRotationsAndTimesStayInTheirFields)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Quaternionf& rotation : {Quaternionf(nan, 0, 0, 1), Quaternionf(0, nan, 0, 1), Quaternionf(0, 0, nan, 1)})
    {
        PackedBitVector packed;
        packed.StoreRotations(&rotation, 1);
        EXPECT_EQ(Hex(packed.GetData()), "fbf7df7f");  // the identity's fields
    }

    struct TimeCase
    {
        std::vector<float> times;
        std::vector<UInt32> differences;
    } timeCases[] = {
        {{0.0f, nan, 0.5f}, {0, 0, 50}},
        {{0.0f, 1e30f}, {0, 4294967295u}},
        {{-inf, 0.5f}, {0, 50}},
    };
    // In the first case the NaN adds a difference of 0 and the next time still counts its full 50
    // from the base. Negative infinity behaves like time 0, and 1e30 stops at the largest 32-bit
    // value.
    for (const TimeCase& c : timeCases)
    {
        PackedBitVector packed;
        PackKeyTimes(c.times.data(), int(c.times.size()), packed);
        std::vector<UInt32> differences(c.times.size());
        packed.LoadIntegers(differences.data());
        EXPECT_EQ(differences, c.differences);
    }
}

TEST(PackedBitVector, FloatsQuantiseOverTheirRange)
{
    PackedBitVector same;
    // Equal values have range 0, so the start value alone must bring them back.
    const float equal[3] = {2.5f, 2.5f, 2.5f};
    same.StoreFloats(equal, 1, 4, 3, 8, false);
    EXPECT_EQ(same.GetRange(), 0.0f);
    float back[3];
    same.LoadFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[2], 2.5f);

    PackedBitVector none;
    // With no items the minimum stays at +infinity and the maximum at -infinity, and their
    // difference, the range, is -infinity. The null pointer goes with a count of 0.
    none.StoreFloats(nullptr, 3, 12, 0, 10, false);
    EXPECT_EQ(none.GetStart(), INFINITY);
    EXPECT_EQ(none.GetRange(), -INFINITY);
    EXPECT_TRUE(none.GetData().empty());

    // 0, 1, 0.5 over range 1 in 2 bits: 0, 3, 1 (0.5 * 3 = 1.5 truncated).
    PackedBitVector quarter;
    const float values[3] = {0, 1, 0.5f};
    quarter.StoreFloats(values, 1, 4, 3, 2, false);
    // The first value takes the lowest bits: 0 + 3 * 4 + 1 * 16 = 28, which is 0x1c.
    EXPECT_EQ(Hex(quarter.GetData()), "1c");

    // A tiny range with the adjust flag would leave no bits: at least one stays.
    PackedBitVector tiny;
    const float close[2] = {1.0f, 1.0f + 1e-6f};
    tiny.StoreFloats(close, 1, 4, 2, 8, true);
    // One bit is enough here, since its two codes stand for the two ends of the range.
    EXPECT_GE(tiny.GetBitSize(), 1);
    tiny.LoadFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_NEAR(back[1], 1.0f + 1e-6f, 1e-6f);
}

TEST(CompressedMesh, WeightsPackAsTheFormatSays)
{
    struct Case
    {
        BoneInfluence influence;
        std::vector<UInt32> weights, bones;
        float lastWeight; // the last weight unpacked
    };
    // Weights are stored in steps of 1/31 and the last one takes what is left of 31: 0.7 * 31
    // gives 21, 0.2 * 31 gives 6, and 31 - 27 = 4. With four bones the fourth weight is not stored
    // but worked out: 31 - 3 * 7 = 10. Weights that are all zero become full weight on the first
    // bone.
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {3, 7, 0, 0}}, {15, 16}, {3, 7}, 16.0f / 31},
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, {1, 2, 3, 4}, 10.0f / 31},
        {{{0.7f, 0.2f, 0.1f, 0}, {1, 2, 3, 0}}, {21, 6, 4}, {1, 2, 3}, 4.0f / 31},
        {{{0, 0, 0, 0}, {6, 0, 0, 0}}, {31}, {6}, 1.0f},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = NewMesh({{0, 0, 0}}, {});
        mesh->SetBoneWeights(&c.influence, 1);
        CompressedMesh compressed;
        BuildCompressedMesh(compressed, *mesh, 2);
        // The two counts can differ: four bones come with three stored weights.
        std::vector<UInt32> weights(compressed.m_Weights.GetNumItems()), bones(compressed.m_BoneIndices.GetNumItems());
        compressed.m_Weights.LoadIntegers(weights.data());
        compressed.m_BoneIndices.LoadIntegers(bones.data());
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(bones, c.bones);
        ASSERT_TRUE(ExpandCompressedMesh(compressed, *mesh));
        const BoneInfluence& back = mesh->GetBoneWeights()[0];
        // Counts bones, not weights, so the four-bone case checks the weight that had to be worked
        // out.
        const int last = int(c.bones.size()) - 1;
        EXPECT_FLOAT_EQ(back.weight[last], c.lastWeight);
        EXPECT_EQ(back.boneIndex[last], c.influence.boneIndex[last]);
        DestroyMesh(mesh);
    }
}

TEST(MeshSerialization, IndependentFixtureReadsAndWritesBackIdentically)
{
    Mesh* mesh = NewMesh();
    ReadMesh(*mesh, kTriangleMeshBytes);
    EXPECT_STREQ(mesh->GetName(), "Tri");
    ASSERT_EQ(mesh->GetVertexCount(), 3);
    std::vector<Vector3f> positions(3);
    mesh->ExtractVertexArray(positions.data());
    EXPECT_EQ(positions[1], Vector3f(1, 0, 0));
    std::vector<UInt32> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<UInt32>{0, 1, 2}));
    // Writing back what was read catches a field that the reader skips or the writer changes.
    EXPECT_EQ(WriteMesh(*mesh), kTriangleMeshBytes);

    // Written from code, the same mesh gives the same bytes.
    Mesh* built = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // The name is part of the stored bytes, so it must match too.
    built->SetName("Tri");
    EXPECT_EQ(WriteMesh(*built), kTriangleMeshBytes);
    DestroyMesh(mesh);
    DestroyMesh(built);
}

TEST(MeshSerialization, CompressedMeshRoundTrips)
{
    Mesh* mesh = NewFullMesh();
    mesh->SetMeshCompression(1);
    const std::vector<UInt8> bytes = WriteMesh(*mesh);
    Mesh* copy = NewMesh();
    ReadMesh(*copy, bytes);
    EXPECT_EQ(copy->GetMeshCompression(), 1);
    ASSERT_EQ(copy->GetVertexCount(), 5);
    EXPECT_EQ(copy->GetAvailableChannels(), uint32_t(kShaderChannelsAll));
    std::vector<Vector3f> positions(5), normals(5);
    copy->ExtractVertexArray(positions.data());
    copy->ExtractNormalArray(normals.data());
    // Positions and normals are quantised and need a tolerance, the normals a much wider one; bind
    // poses and colours below are compared exactly.
    EXPECT_NEAR(positions[3].z, -3, 1e-4f);
    EXPECT_NEAR(positions[2].y, 2, 1e-4f);
    EXPECT_NEAR(normals[3].x, 0.6f, 0.01f);
    EXPECT_NEAR(normals[3].z, -0.8f, 0.01f);
    EXPECT_EQ(copy->GetBindposes().size(), 2u);
    EXPECT_EQ(copy->GetBindposes()[1].Get(0, 3), 5);
    EXPECT_EQ(copy->GetSubMeshCount(), 2);
    std::vector<ColorRGBA32> colors(5);
    copy->ExtractColorArray(colors.data());
    EXPECT_EQ(colors[2], ColorRGBA32(0, 255, 0, 128));
    // Packing values that were already packed must reach the same codes, so repeated loading and
    // saving does not drift.
    EXPECT_EQ(WriteMesh(*copy), bytes) << "a compressed mesh read back writes the same bytes";

    // A clone copy keeps the arrays exactly, whatever the level.
    mesh->SetMeshCompression(3);
    Mesh* clone = NewMesh();
    // Writer and reader get the same flag. Level 3 is kept as a setting, yet the positions are
    // compared without tolerance.
    ReadMesh(*clone, WriteMesh(*mesh, kPerformCloneCopy), kPerformCloneCopy);
    std::vector<Vector3f> clonePositions(5), original(5);
    clone->ExtractVertexArray(clonePositions.data());
    mesh->ExtractVertexArray(original.data());
    EXPECT_EQ(clonePositions, original);
    EXPECT_EQ(clone->GetMeshCompression(), 3);
    for (Mesh* m : {mesh, copy, clone})
        DestroyMesh(m);
}

TEST(MeshSerialization, DamagedDataIsRejected)
{
    struct Case
    {
        const char* what;
        size_t offset; // byte of kTriangleMeshBytes to change
        UInt8 value;
    };
    // Offsets in the fixture: the submesh's index count, the first index, the vertex data's vertex count.
    const Case cases[] = {
        {"a submesh longer than the index buffer", 16, 9},
        {"an index past the vertices", 76, 7},
        {"a vertex count that does not match the data size", 96, 4},
    };
    for (const Case& c : cases)
    {
        // A fresh copy of the fixture, so a case differs from good data in just one byte.
        std::vector<UInt8> bytes = kTriangleMeshBytes;
        bytes[c.offset] = c.value;
        TestLogCapture log;
        Mesh* mesh = NewMesh();
        ReadMesh(*mesh, bytes);
        // At least one error, since a single bad byte may be reported more than once.
        EXPECT_GE(log.ErrorCount(), 1) << c.what;
        std::vector<UInt32> triangles;
        mesh->GetTriangles(triangles);
        for (UInt32 index : triangles)
            EXPECT_LT(index, UInt32(mesh->GetVertexCount())) << c.what;
        // Indices within range are not enough: a rejected mesh must also have no primitives to
        // draw.
        EXPECT_EQ(mesh->GetPrimitiveCount(), 0) << c.what;
        DestroyMesh(mesh);
    }
}

TEST(MeshSerialization, EmptyCompressedRecordIs172Bytes)
{
    Mesh* mesh = NewMesh();
    // The parts before the compressed record happen to add up to 172 as well, so the whole is 172
    // + 172 + 24 + 4 = 372 bytes.
    const std::vector<UInt8> empty = WriteMesh(*mesh);
    // Name (4) + one submesh (4 + 44) + shapes and shape vertices (8) + flags (8) + indices, skin and
    // poses (12) + vertex data without channels (4 + 4 + 4 + 24 + 4 + 48 + 4) + the compressed record
    // + bounds (24) + usage flags (4).
    EXPECT_EQ(empty.size(), size_t(4 + 48 + 8 + 8 + 12 + 92) + 172 + 24 + 4);
    DestroyMesh(mesh);
}

TEST(CompressedMesh, InconsistentRecordsAreRefused)
{
    Mesh* source = NewFullMesh();
    CompressedMesh good;
    BuildCompressedMesh(good, *source, 2);
    struct Case
    {
        const char* what;
        void (*damage)(CompressedMesh&);
    };
    // Lambdas without captures convert to the plain function pointer in Case.
    const Case cases[] = {
        {"more normals than vertices", [](CompressedMesh& c) { c.m_Normals.m_NumItems += 2; }},
        {"a bit size past 32", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 40; }},
        {"fewer bytes than the items need", [](CompressedMesh& c) { c.m_Vertices.m_Data.pop_back(); }},
        {"an index past the vertices", [](CompressedMesh& c) {
             const UInt32 indices[3] = {0, 1, 9};
             c.m_Triangles.StoreIntegers(indices, 3);
         }},
    };
    for (const Case& c : cases)
    {
        CompressedMesh damaged = good;
        c.damage(damaged);
        TestLogCapture log;
        Mesh* mesh = NewMesh();
        EXPECT_FALSE(ExpandCompressedMesh(damaged, *mesh)) << c.what;
        EXPECT_EQ(log.ErrorCount(), 1) << c.what;
        // A refused record must not leave a half-filled mesh behind.
        EXPECT_EQ(mesh->GetVertexCount(), 0) << c.what;
        DestroyMesh(mesh);
    }
    // The undamaged record still expands, which shows that the refusals above come from the damage
    // and not from the source mesh.
    Mesh* mesh = NewMesh();
    EXPECT_TRUE(ExpandCompressedMesh(good, *mesh));
    EXPECT_EQ(mesh->GetVertexCount(), 5);
    DestroyMesh(mesh);
    DestroyMesh(source);
}
