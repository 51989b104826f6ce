/*
 * Checks how the cursor manager settles on the current cursor: a null texture falls back to the
 * default, and a record is reused for the same device texture and hotspot. A small struct supplies
 * the two IDs read from a texture, and ExpectCursor compares the record that results.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/CursorManager.h"

namespace
{
// What the cursor records read of a texture: its instance ID and its device texture identifier.
struct FakeTexture
{
    int instanceID;
    int textureID;
    int GetInstanceID() const { return instanceID; }
    int GetTextureID() const { return textureID; }
};

void ExpectCursor(const CursorRecord& cursor, int instanceID, float x, float y)
{
    EXPECT_EQ(cursor.hardwareCursor, 0u);
    EXPECT_EQ(cursor.textureInstanceID, instanceID);
    EXPECT_EQ(cursor.hotspotX, x);
    EXPECT_EQ(cursor.hotspotY, y);
}

class CursorTest : public ::testing::Test
{
protected:
    // The instance is shared, so a default or cached record left behind would reach the next test.
    void TearDown() override { CursorManager::Cleanup(); }
    CursorManager& cursors = CursorManager::Instance();
    // Typed, because a bare nullptr would not tell SetCursor which texture type it is given.
    const FakeTexture* const none = nullptr;
};
}

TEST_F(CursorTest, NullTextureRestoresTheDefault)
{
    const FakeTexture arrow{-20, 7};
    const FakeTexture hand{-22, 8};
    // Before any default: all zero.
    cursors.SetCursor(&hand, 3, 4, 0);
    cursors.SetCursor(none, 0, 0, 0);
    ExpectCursor(cursors.GetCurrentCursor(), 0, 0, 0);
    EXPECT_FALSE(cursors.IsDefaultSet());

    cursors.SetDefaultCursor(none, 1, 1);
    EXPECT_FALSE(cursors.IsDefaultSet());
    cursors.SetDefaultCursor(&arrow, 1, 2);
    EXPECT_TRUE(cursors.IsDefaultSet());
    ExpectCursor(cursors.GetDefaultCursor(), -20, 1, 2);
    // No cursor is chosen at this point, so the new default shows at once as the current one.
    ExpectCursor(cursors.GetCurrentCursor(), -20, 1, 2);
    cursors.SetCursor(&hand, 3, 4, 1);
    ExpectCursor(cursors.GetCurrentCursor(), -22, 3, 4);
    cursors.SetCursor(none, 0, 0, 0);
    ExpectCursor(cursors.GetCurrentCursor(), -20, 1, 2);
}

TEST_F(CursorTest, RecordsAreCachedPerTextureAndHotspot)
{
    const FakeTexture hand{-22, 8};
    // Same device texture, another object: the cached record still names the first one.
    const FakeTexture sameDeviceTexture{-30, 8};
    struct Case { const FakeTexture* texture; float x, y; int expectedInstanceID; float expectedX, expectedY; };
    // The rows build on one another: the fourth finds the record the third made at 1, 2, so it
    // still names -30, and moving x to 1.5 then makes one for -22.
    const Case cases[] = {
        {&hand, 1, 1, -22, 1, 1},
        {&sameDeviceTexture, 1.0000001f, 1, -22, 1, 1},  // within 0.000001: reused
        {&sameDeviceTexture, 1, 2, -30, 1, 2},           // replaced
        {&hand, 1, 2, -30, 1, 2},
        {&hand, 1.5f, 2, -22, 1.5f, 2},
    };
    for (const Case& c : cases)
    {
        cursors.SetCursor(c.texture, c.x, c.y, 0);
        ExpectCursor(cursors.GetCurrentCursor(), c.expectedInstanceID, c.expectedX, c.expectedY);
    }
}
