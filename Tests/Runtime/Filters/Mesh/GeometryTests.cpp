/*
 * Checks triangle strips in both directions and the welding of equal vertices. BuildTriangleStrip
 * turns an index list into a strip and AppendDestripified turns a strip back into a list; random
 * grids go through both, and TriangleSet compares the results because order and starting corner
 * may change but winding may not. The weld test follows positions, indices and remap table through
 * in-place calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/Filters/Mesh/WeldVertices.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A triangle in a canonical rotation (smallest index first), winding kept.
std::array<UInt32, 3> Canonical(UInt32 a, UInt32 b, UInt32 c)
{
    // (2, 0, 1) becomes (0, 1, 2), but (0, 2, 1) stays as it is, so a flipped triangle still
    // compares as different.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::multiset<std::array<UInt32, 3>> TriangleSet(const std::vector<UInt32>& list)
{
    // A multiset, so a triangle emitted twice does not pass for one.
    std::multiset<std::array<UInt32, 3>> set;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        set.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return set;
}
}

TEST(TriangleStrip, PartExamples)
{
    // Of the seven windows of three, four repeat an index and are skipped. The window (3, 4, 5)
    // starts at odd position 5, so it is flipped to 4, 3, 5.
    const UInt16 strip[9] = {0, 1, 2, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(CountTrianglesInStrip(strip, 9), 3);
    std::vector<UInt32> triangles;
    AppendDestripified(strip, 9, triangles);
    EXPECT_EQ(triangles, (std::vector<UInt32>{0, 1, 2, 4, 3, 5, 4, 5, 6}));

    struct Case
    {
        std::vector<UInt32> triangles, strip;
    };
    // In the third case the shared edge runs the same way in both triangles, so repeated indices
    // join them. In the last, the stray fourth index is ignored.
    const Case cases[] = {
        {{0, 1, 2}, {2, 0, 1}},
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {{0, 1, 2, 1, 2, 3}, {2, 0, 1, 1, 3, 3, 3, 1, 2}},
        {{0, 1, 2, 7}, {2, 0, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<UInt32> built;
        EXPECT_TRUE(BuildTriangleStrip(c.triangles.data(), int(c.triangles.size()), built));
        EXPECT_EQ(built, c.strip);
    }
    std::vector<UInt32> built;
    const UInt32 fan[9] = {0, 1, 2, 0, 1, 3, 0, 1, 4};
    EXPECT_FALSE(BuildTriangleStrip(fan, 9, built)) << "an edge of three triangles";
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(BuildTriangleStrip(fan, 0, built));
}

TEST(TriangleStrip, DestripifiedStripsGiveBackTheTriangles)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round)
    {
        // A grid of quads split into triangles, some left out, in a shuffled order.
        const int width = 2 + int(random() % 6), height = 2 + int(random() % 6);
        std::vector<std::array<UInt32, 3>> triangles;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // For width 2 the first quad has corners 0, 1, 3, 4 and gives {0, 1, 4} and {0, 4,
                // 3}: the diagonal runs both ways, as in a consistently wound surface.
                const UInt32 a = y * (width + 1) + x, b = a + 1, c = a + width + 1, d = c + 1;
                if (random() % 5 != 0)
                    triangles.push_back({a, b, d});
                if (random() % 5 != 0)
                    triangles.push_back({a, d, c});
            }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::vector<UInt32> list;
        for (const auto& t : triangles)
            list.insert(list.end(), t.begin(), t.end());
        if (list.empty())
            continue;
        std::vector<UInt32> strip;
        ASSERT_TRUE(BuildTriangleStrip(list.data(), int(list.size()), strip));
        std::vector<UInt32> back;
        AppendDestripified(strip.data(), int(strip.size()), back);
        EXPECT_EQ(TriangleSet(back), TriangleSet(list)) << "round " << round;
    }
}

TEST(WeldCollisionVertices, MergesEqualPositionsIncludingSignedZero)
{
    // Expected by hand: first occurrences kept in order, later duplicates mapped onto them.
    std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {-0.0f, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, -0.0f}, {0, 1, 1e-7f}};
    std::vector<UInt16> indices = {0, 1, 3, 2, 4, 5, 6, 5, 4};
    std::vector<SInt32> remap;
    EXPECT_TRUE(WeldCollisionVertices(positions, indices, remap));
    // The last position, (0, 1, 1e-7), keeps an entry of its own, so equality is exact apart from
    // the sign of zero.
    EXPECT_EQ(remap, (std::vector<SInt32>{0, 1, 0, 2, 1, 2, 3}));
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_EQ(indices, (std::vector<UInt16>{0, 1, 2, 0, 1, 2, 3, 2, 1}));

    // False also means that nothing was merged, not just that the input was bad.
    std::vector<Vector3f> distinct = {{0, 0, 0}, {1, 0, 0}};
    std::vector<UInt16> pair = {0, 1};
    EXPECT_FALSE(WeldCollisionVertices(distinct, pair, remap));
    std::vector<Vector3f> none;
    std::vector<UInt16> noIndices;
    EXPECT_FALSE(WeldCollisionVertices(none, noIndices, remap));

    TestLogCapture log;
    std::vector<Vector3f> twins = {{0, 0, 0}, {0, 0, 0}};
    // Index 9 has no vertex, and the refusal must leave even the two equal positions unmerged.
    std::vector<UInt16> bad = {0, 1, 9};
    EXPECT_FALSE(WeldCollisionVertices(twins, bad, remap));
    EXPECT_EQ(twins.size(), 2u);
    EXPECT_EQ(log.ErrorCount(), 1);
}
