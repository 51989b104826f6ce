/*
 * Pins how the index ranges of several meshes are merged into one 16-bit list. AppendBatchIndices
 * appends to a list and advances the caller's count, while AppendBatchIndicesWithOffset also
 * shifts the indices to a new vertex base and returns how many it wrote, or -1. Strips gain
 * padding and joining indices; triangle lists do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/BatchIndices.h"

TEST(BatchIndicesTests, StripsAreJoinedByDegenerateTrianglesAndKeptEven)
{
    uint16_t list[32] = {};
    int count = 0;
    const uint16_t first[] = {0, 1, 2};
    const uint16_t second[] = {3, 4, 5, 6};
    ASSERT_TRUE(AppendBatchIndices(list, count, 32, first, 3, true));
    EXPECT_EQ(count, 4) << "an odd strip repeats its last index";
    ASSERT_TRUE(AppendBatchIndices(list, count, 32, second, 4, true));
    // Padding makes the first strip 0 1 2 2; the joint repeats its last index 2 and the next
    // strip's first index 3, so 4 + 2 + 4 = 10 indices.
    EXPECT_EQ(std::vector<uint16_t>(list, list + count), (std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}));

    // The dynamic-batching example: strips of 5 and 4 indices give 12 indices.
    count = 0;
    const uint16_t five[] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(AppendBatchIndices(list, count, 32, five, 5, true));
    ASSERT_TRUE(AppendBatchIndices(list, count, 32, second, 4, true));
    EXPECT_EQ(count, 12);
}

TEST(BatchIndicesTests, TriangleListsAreCopied)
{
    uint16_t list[8] = {};
    int count = 0;
    const uint16_t triangle[] = {7, 8, 9};
    ASSERT_TRUE(AppendBatchIndices(list, count, 8, triangle, 3, false));
    ASSERT_TRUE(AppendBatchIndices(list, count, 8, triangle, 3, false));
    EXPECT_EQ(std::vector<uint16_t>(list, list + count), (std::vector<uint16_t>{7, 8, 9, 7, 8, 9}));
}

TEST(BatchIndicesTests, AFullListRefusesTheMeshAndStaysIntact)
{
    // The 0xAAAA entries mark free room, so a partial write by the refused append would show.
    uint16_t list[6] = {1, 2, 3, 4, 0xAAAA, 0xAAAA};
    int count = 4;
    const uint16_t strip[] = {5, 6};
    EXPECT_FALSE(AppendBatchIndices(list, count, 6, strip, 2, true)) << "2 joining + 2 indices need 8";
    EXPECT_EQ(count, 4);
    EXPECT_EQ(list[4], 0xAAAA);
}

TEST(BatchIndicesTests, IndicesAreRebasedToTheBatchVertices)
{
    // Source indices at byte offset 4 of the mesh's index data; its first vertex 10.
    const uint16_t meshIndices[] = {99, 99, 10, 11, 12};
    uint16_t list[16] = {};

    int written = AppendBatchIndicesWithOffset(list, 16, meshIndices, 4, 3, 10, 0, true);
    EXPECT_EQ(written, 4) << "base 0 writes no joining indices even for a strip";
    EXPECT_EQ(std::vector<uint16_t>(list, list + 4), (std::vector<uint16_t>{0, 1, 2, 2}));

    // Base 3 turns 10, 11, 12 into 3, 4, 5; the joining pair is 2 and 3, and the odd strip repeats
    // 5.
    written = AppendBatchIndicesWithOffset(list + 4, 12, meshIndices, 4, 3, 10, 3, true);
    EXPECT_EQ(written, 6);
    EXPECT_EQ(std::vector<uint16_t>(list + 4, list + 10), (std::vector<uint16_t>{2, 3, 3, 4, 5, 5}));

    EXPECT_EQ(AppendBatchIndicesWithOffset(list, 2, meshIndices, 4, 3, 10, 0, false), -1) << "no room";
    // Index 12 would become 12 - 10 + 65534 = 65536, one more than 16 bits hold.
    EXPECT_EQ(AppendBatchIndicesWithOffset(list, 16, meshIndices, 4, 3, 10, 65534, false), -1) << "past 16 bits";
}
