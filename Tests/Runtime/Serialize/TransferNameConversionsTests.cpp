/*
 * Takes the shared tables of type name conversions and field renames through one round: fill them,
 * query them, clear them, query again.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/TransferNameConversions.h"

TEST(TransferNameConversions, RegisteredConversionsAndRenamesCanBeQueriedUntilCleared)
{
    RegisterDefaultTypeNameConversions();
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>"));
    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture>"));
    EXPECT_TRUE(IsAllowedTypeNameConversion("AvatarSkeletonMaskElement", "TransformMaskElement"));
    // Conversions go one way, from the first name to the second, so the swapped pair is refused.
    EXPECT_FALSE(IsAllowedTypeNameConversion("PPtr<Texture2D>", "PPtr<FileTexture>"));
    EXPECT_EQ(GetTransferNameConversions()->m_AllowTypeNameConversions.size(), 28u);

    // Renames are looked up by the current name and yield the old ones, so asking with
    // "bouncyness" finds nothing.
    const TransferNameConversions::OldNames* oldNames = GetOldFieldNames("PhysicMaterial", "bounciness");
    ASSERT_NE(oldNames, nullptr);
    EXPECT_EQ(oldNames->size(), 1u);
    EXPECT_STREQ(*oldNames->begin(), "bouncyness");
    EXPECT_EQ(GetOldFieldNames("PhysicMaterial", "bouncyness"), nullptr);

    ClearTransferNameConversions();
    EXPECT_FALSE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>"));
    EXPECT_EQ(GetOldFieldNames("PhysicMaterial", "bounciness"), nullptr);
}
