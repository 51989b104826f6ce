/*
 * Checks the static map from texture identifiers to GL names: inserting keeps an existing value,
 * updating replaces it, and erasing makes lookups fail again.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

TEST(TextureIDMapTests, FindInsertUpdateErase)
{
    const TextureID id = 900001;
    EXPECT_EQ(TextureIDMap::Find(id), nullptr) << "never inserted";
    EXPECT_TRUE(TextureIDMap::Insert(id, 17));
    ASSERT_NE(TextureIDMap::Find(id), nullptr);
    EXPECT_EQ(*TextureIDMap::Find(id), 17u);
    EXPECT_FALSE(TextureIDMap::Insert(id, 18)) << "an existing entry keeps its value";
    EXPECT_EQ(TextureIDMap::QueryNativeTexture(id), 17u);
    TextureIDMap::Update(id, 19);
    EXPECT_EQ(TextureIDMap::QueryNativeTexture(id), 19u);
    // The map is static and outlives the test, so the entry must not stay behind.
    TextureIDMap::Erase(id);
    EXPECT_EQ(TextureIDMap::Find(id), nullptr);
    EXPECT_EQ(TextureIDMap::QueryNativeTexture(id), 0u);
}

TEST(TextureIDMapTests, ReservedIdentifiersCannotBeStored)
{
    TestLogCapture log;
    EXPECT_FALSE(TextureIDMap::Insert(-1, 5));
    EXPECT_FALSE(TextureIDMap::Insert(-2, 5));
    TextureIDMap::Update(-1, 5);
    EXPECT_EQ(TextureIDMap::Find(-1), nullptr);
    EXPECT_EQ(TextureIDMap::Find(-2), nullptr);
    // Two inserts and one update are refused with an error; the lookups log nothing.
    EXPECT_EQ(log.ErrorCount(), 3);
}
