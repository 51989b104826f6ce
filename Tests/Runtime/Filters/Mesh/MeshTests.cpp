/*
 * Tests the mesh's own data: limits on vertices and indices, the triangles read from each
 * topology, normals, bounds, and the values given to added vertices, along with the allocator of
 * mesh IDs. Triangles are checked two ways, as the whole list from GetTriangles and one at a time
 * from GetTriangle, and both must agree. Refused input is seen through the captured log and
 * through mesh state that stays as it was.
 */
#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/MeshIDAllocator.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/SmallHeapBlocks.h"
#include "Tests/Support/TestLogCapture.h"

TEST(Mesh, VertexCountLimitAndIndexChecks)
{
    TestLogCapture log;
    Mesh* mesh = NewMesh();
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535);
    // One vertex too many refuses the whole call, so the count stays at 65535.
    mesh->SetVertices(many.data(), 65536);
    EXPECT_EQ(log.Count("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 65535);

    const UInt32 seven[7] = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(mesh->SetTriangles(seven, 7, 0, kPrimitiveTriangles, 0));
    EXPECT_EQ(log.Count("must be a multiple of 3"), 1);
    // The seven indices that fail as triangles (7 is no multiple of 3) pass as lines. They stay in
    // submesh 0, since the calls that follow are refused, and so vertex 6 remains in use.
    EXPECT_TRUE(mesh->SetTriangles(seven, 7, 0, kPrimitiveLines, 0));
    // With 65535 vertices the highest valid index is 65534, so 65535 is the first one outside.
    const UInt32 outside[3] = {0, 1, 65535};
    EXPECT_FALSE(mesh->SetTriangles(outside, 3, 0, kPrimitiveTriangles, 0));
    EXPECT_EQ(log.Count("Some indices are referencing out of bounds vertices."), 1);
    // The mesh has one submesh, so index 1 is out of bounds until SetSubMeshCount raises the
    // count.
    EXPECT_FALSE(mesh->SetTriangles(seven, 3, 1, kPrimitiveTriangles, 0));
    EXPECT_EQ(log.Count("Failed setting triangles. Submesh index is out of bounds."), 1);

    mesh->SetVertices(many.data(), 3);
    EXPECT_EQ(log.Count("Mesh.vertices is too small."), 1) << "the lines still use vertex 6";
    // Two normals do not match the vertex count, which is still 65535 after the refused shrink.
    std::vector<Vector3f> normals(2);
    mesh->SetNormals(normals.data(), 2);
    EXPECT_EQ(log.Count("Mesh.normals is out of bounds."), 1);
    DestroyMesh(mesh);
}

TEST(Mesh, TrianglesOfEveryTopology)
{
    Mesh* mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}}, {0, 1, 2});
    mesh->SetSubMeshCount(3);
    // An added submesh starts at the end of the index data: three indices of two bytes each give
    // byte 6.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u);
    const UInt32 quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kPrimitiveQuads, 0));
    const UInt32 strip[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(strip, 4, 2, kPrimitiveTriangleStrip, 0));
    std::vector<UInt32> triangles;
    mesh->GetTriangles(triangles);
    // In submesh order: the triangle as given, the quad split into (0, 1, 2) and (0, 2, 3), then
    // the strip as (0, 1, 2) and (2, 1, 3), the second one swapped to keep its winding.
    EXPECT_EQ(triangles, (std::vector<UInt32>{0, 1, 2, 0, 1, 2, 0, 2, 3, 0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 4u);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 1 + 2 + 2);
    UInt32 third[3];
    // Five triangles in all, so 4 is the last valid index.
    EXPECT_TRUE(mesh->GetTriangle(4, third));
    EXPECT_FALSE(mesh->GetTriangle(5, third));

    // A strip of one index draws nothing (and counts nothing).
    const UInt32 one[1] = {4};
    ASSERT_TRUE(mesh->SetTriangles(one, 1, 2, kPrimitiveTriangleStrip, 0));
    // Index count minus two would give -1 for this strip; it has to count as 0, leaving 1 + 2 + 0.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 3);
    DestroyMesh(mesh);
}

// One triangle is the list's three entries at its place, read from the indices in place: strips
// that join with degenerate triangles, quads, and a line list (two entries) that lets the next
// submesh's triangle start inside it.
TEST(Mesh, OneTriangleIsTheListsEntriesAtItsPlaceAndTakesNoHeap)
{
    Mesh* mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}}, {0, 1, 2, 2, 1, 3});
    mesh->SetSubMeshCount(5);
    const UInt32 quads[8] = {0, 1, 2, 3, 1, 2, 3, 4};
    ASSERT_TRUE(mesh->SetTriangles(quads, 8, 1, kPrimitiveQuads, 0));
    // Seven windows of three indices, of which the four at places 2 to 5 repeat a corner and are
    // dropped. The windows at 0, 1 and 6 remain, giving 9 list entries.
    const UInt32 strip[9] = {0, 1, 2, 3, 3, 4, 4, 0, 1};
    ASSERT_TRUE(mesh->SetTriangles(strip, 9, 2, kPrimitiveTriangleStrip, 0));
    const UInt32 line[2] = {0, 4};
    ASSERT_TRUE(mesh->SetTriangles(line, 2, 3, kPrimitiveLines, 0));
    const UInt32 last[3] = {1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(last, 3, 4, kPrimitiveTriangles, 0));
    std::vector<UInt32> list;
    mesh->GetTriangles(list);
    ASSERT_EQ(list.size(), 6u + 12 + 9 + 2 + 3);
    EXPECT_EQ(std::vector<UInt32>(list.begin() + 18, list.begin() + 27), (std::vector<UInt32>{0, 1, 2, 2, 1, 3, 4, 0, 1}))
        << "the strip's drawn triangles, odd ones wound the other way";

    // The 32 entries make 10 whole triangles with 2 left over. Triangle 9 takes entries 27 to 29:
    // the line's 0 and 4, then the 1 that opens the last submesh.
    const int count = int(list.size() / 3);
    // The three spare entries at the end take the output of the out-of-range calls. 99 is no
    // vertex index here, so an entry that was never written shows up in the comparison.
    std::vector<UInt32> read(list.size() + 3, 99);
    bool inRange = true;
    bool outOfRange = false;
    // The lambda writes only to memory reserved beforehand and keeps its results in two flags. The
    // checks stay outside so that their own allocations cannot be counted.
    EXPECT_FALSE(TakesASmallHeapBlock([&] {
        for (int t = 0; t < count; ++t)
            inRange = mesh->GetTriangle(t, &read[size_t(t) * 3]) && inRange;
        outOfRange = mesh->GetTriangle(count, &read[list.size()]) || mesh->GetTriangle(-1, &read[list.size()]);
    }));
    EXPECT_TRUE(inRange);
    EXPECT_FALSE(outOfRange);
    // Drops the spare entries, leaving the 30 that belong to whole triangles.
    read.resize(size_t(count) * 3);
    EXPECT_EQ(read, std::vector<UInt32>(list.begin(), list.begin() + std::ptrdiff_t(count) * 3));
    DestroyMesh(mesh);
}

// A long strip read triangle by triangle: each drawn triangle of the strip (unrolled here from
// the strip rule: the triangle at index k is (k, k+1, k+2), odd k wound the other way, any with a
// repeated corner skipped), after a list submesh.
TEST(Mesh, EveryTriangleOfAStripWithDegenerateJoinsIsTheStripRules)
{
    std::vector<Vector3f> vertices;
    for (int v = 0; v < 64; ++v)
        vertices.push_back(Vector3f(float(v % 8), float(v / 8), 0.0f));
    Mesh* mesh = NewMesh(vertices, {5, 6, 7});
    mesh->SetSubMeshCount(2);
    std::vector<UInt32> strip;
    // A fixed start value gives the same strip on each run, so a failure can be repeated.
    UInt32 state = 12345;
    for (int i = 0; i < 600; ++i)
    {
        // Unsigned arithmetic wraps by definition. The upper bits are used below because the low
        // bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        // About one index in eight repeats the one before, joining strips with degenerate triangles.
        strip.push_back(i > 0 && (state >> 16) % 8 == 0 ? strip.back() : (state >> 16) % 64);
    }
    ASSERT_TRUE(mesh->SetTriangles(strip.data(), int(strip.size()), 1, kPrimitiveTriangleStrip, 0));

    std::vector<UInt32> expected = {5, 6, 7};
    for (size_t k = 0; k + 2 < strip.size(); ++k)
    {
        const UInt32 a = strip[k], b = strip[k + 1], c = strip[k + 2];
        if (a == b || b == c || a == c)
            continue;
        // The parity is that of the place in the strip, with skipped windows counted too. Counting
        // only drawn triangles would flip the winding after an odd number of skips.
        if (k % 2 == 0)
            expected.insert(expected.end(), {a, b, c});
        else
            expected.insert(expected.end(), {b, a, c});
    }
    const int count = int(expected.size() / 3);
    // Guards the test itself: 600 indices give at most 598 triangles, and enough must survive the
    // skipping for the walk to mean something.
    ASSERT_GT(count, 400);

    std::vector<UInt32> walked(expected.size(), 99);
    for (int t = 0; t < count; ++t)
        ASSERT_TRUE(mesh->GetTriangle(t, &walked[size_t(t) * 3])) << t;
    UInt32 past[3];
    EXPECT_FALSE(mesh->GetTriangle(count, past));
    EXPECT_EQ(walked, expected);
    DestroyMesh(mesh);
}

TEST(Mesh, NormalsAndBoundsAgreeWithIndependentComputation)
{
    // mesh_normals.py computes the expected values.
    Mesh* mesh = NewMesh({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}, {5, 5, 5}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
    // Lines over vertex 4 add no face.
    mesh->SetSubMeshCount(2);
    const UInt32 lines[4] = {4, 0, 4, 1};
    ASSERT_TRUE(mesh->SetTriangles(lines, 4, 1, kPrimitiveLines, 0));
    mesh->RecalculateNormals();
    std::vector<Vector3f> normals(5);
    mesh->ExtractNormalArray(normals.data());
    // Each normal is the normalized sum of the cross products of its faces, so larger faces weigh
    // more. At vertex 0 the faces give (0, 0, -6), (0, -2, 0) and (-3, 0, 0), which sum to (-3,
    // -2, -6) with length 7, hence -3/7, -2/7 and -6/7. Vertex 4 has no face and gets zero.
    const Vector3f expected[5] = {{-0.4285714f, -0.2857143f, -0.8571429f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(normals[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(normals[i].y, expected[i].y, 1e-6f) << i;
        EXPECT_NEAR(normals[i].z, expected[i].z, 1e-6f) << i;
    }
    mesh->RecalculateBounds();
    // The mesh's box covers vertex 4 at (5, 5, 5) as well, while submesh 0's box covers only the
    // four vertices its indices use.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetCenter(), Vector3f(1, 1.5f, 0.5f));

    // Same count: bounds stay; another count: recomputed.
    const std::vector<Vector3f> moved = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}, {1, 1, 1}};
    mesh->SetVertices(moved.data(), 5);
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(2.5f, 2.5f, 2.5f));
    // Clearing first makes the next SetVertices a change of count, which triggers the
    // recomputation.
    mesh->Clear(true);
    mesh->SetVertices(moved.data(), 4);
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(1, 1.5f, 0.5f));
    DestroyMesh(mesh);
}

// When vertices are added, the channels already present are extended: new colors are white and new
// UVs zero, while the first vertex keeps its values.
TEST(Mesh, GrowingGivesNewVerticesNeutralValues)
{
    Mesh* mesh = NewMesh({{0, 0, 0}}, {});
    const ColorRGBA32 red(255, 0, 0, 255);
    const Vector2f uv(0.5f, 0.5f);
    mesh->SetColors32(&red, 1);
    mesh->SetUV(0, &uv, 1);
    mesh->SetUV(1, &uv, 1);
    const std::vector<Vector3f> two = {{0, 0, 0}, {1, 1, 1}};
    mesh->SetVertices(two.data(), 2);
    std::vector<ColorRGBA32> colors(2);
    mesh->ExtractColorArray(colors.data());
    EXPECT_EQ(colors[0], red);
    EXPECT_EQ(colors[1], ColorRGBA32(255, 255, 255, 255));
    std::vector<Vector2f> uv1(2);
    mesh->ExtractUvArray(1, uv1.data());
    EXPECT_EQ(uv1[1], Vector2f(0, 0));
    EXPECT_EQ(uv1[0], uv);
    DestroyMesh(mesh);
}

// Freed IDs come back last in, first out: after freeing 1 and then 3, the next are 3 and 1, and
// only then the unused 4. Numbering starts at 1, so 0 is not handed out.
TEST(MeshIDAllocator, ReusesTheMostRecentlyFreed)
{
    MeshIDAllocator allocator;
    EXPECT_EQ(allocator.Allocate(), 1u);
    EXPECT_EQ(allocator.Allocate(), 2u);
    EXPECT_EQ(allocator.Allocate(), 3u);
    allocator.Free(1);
    allocator.Free(3);
    EXPECT_EQ(allocator.Allocate(), 3u);
    EXPECT_EQ(allocator.Allocate(), 1u);
    EXPECT_EQ(allocator.Allocate(), 4u);
}
