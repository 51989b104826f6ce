/*
 * Checks how a property block packs its values: the entries share one float array, and each
 * entry's offset says where its own floats begin. One block goes through the whole test, so every
 * expected offset depends on the additions made before it. Clearing restarts the offsets, and the
 * last calls give up the references.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/MaterialPropertyBlock.h"

TEST(MaterialPropertyBlock, EntriesAppendBackToBack)
{
    MaterialPropertyBlock* block = new MaterialPropertyBlock();
    EXPECT_TRUE(block->IsEmpty());
    EXPECT_EQ(block->GetValues().size(), 0u);
    block->Clear();

    const FastPropertyName shine("_BlockShine"), world("_BlockMatrix");
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i + 1);
    block->AddPropertyFloat(shine, 0.5f);
    block->AddPropertyMatrix(world, matrix);
    ASSERT_EQ(block->GetProperties().size(), 2u);
    EXPECT_EQ(block->GetProperties()[0].offset, 0u);
    // The float takes slot 0, so the matrix starts at 1 and fills 16 slots, which makes 17 values.
    EXPECT_EQ(block->GetProperties()[1].offset, 1u);
    EXPECT_EQ(block->GetProperties()[1].rows, 4);
    EXPECT_EQ(block->GetProperties()[1].cols, 4);
    EXPECT_EQ(block->GetValues().size(), 17u);
    EXPECT_FLOAT_EQ(block->GetValue(block->GetProperties()[1])[15], 16.0f);

    const float color[4] = {1, 0, 0, 1};
    block->AddPropertyVector(shine, color);
    ASSERT_EQ(block->GetProperties().size(), 3u) << "a name added twice keeps both entries";
    EXPECT_EQ(block->GetProperties()[2].name, shine);
    EXPECT_EQ(block->GetProperties()[2].offset, 17u);

    const size_t capacity = block->GetValues().capacity();
    block->Clear();
    EXPECT_TRUE(block->IsEmpty());
    // Clear keeps the array's storage, so refilling a block needs no new allocation up to that
    // size.
    EXPECT_EQ(block->GetValues().capacity(), capacity);
    block->AddPropertyFloat(world, 2.0f);
    EXPECT_EQ(block->GetProperties()[0].offset, 0u);
    block->AddRef();
    block->Release();
    // Two releases match the creator's reference and the AddRef above, so block must not be used
    // after this.
    block->Release();
}
