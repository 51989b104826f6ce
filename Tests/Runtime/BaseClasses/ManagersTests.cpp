/*
 * Checks the table that ties each manager slot to a class ID and to the manager object installed
 * in it, and how managers behave when created, named and deleted. The table belongs to the shared
 * runtime that EnsureSceneRuntime sets up, so each test calls that first. A test that replaces the
 * time or tag manager puts the earlier one back before it ends.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// The new manager is in no slot and has not been reset to defaults. The caller owns it, and gets
// null for an abstract class.
Object* CreateManager(int classID)
{
    return Object::CreateInstanceOfClass(classID, 0, kMemManager, kCreateObjectDefault);
}
}

TEST(ManagerTable, SlotsGetTheClassIDsOfTheirManagers)
{
    EnsureSceneRuntime();
    // The position in the list is the slot: slot 0 expects class 129 and slot 7 class 5. A list
    // longer than kManagerSlotCount does not compile; a shorter one would expect 0 in the
    // remaining slots.
    const int expected[kManagerSlotCount] = {129, 13, 78, 11, 94, 116, 30, 5, 71, 98, 55,
                                             141, 47, 147, 149, 155, 126, 29, 104, 127, 157, 196};
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerTable().m_ManagerClassIDs[slot], expected[slot]) << "slot " << slot;
    EXPECT_TRUE(IsPlayMode());
}

TEST(ManagerTable, DestroyingAManagerEmptiesOnlyItsSlots)
{
    EnsureSceneRuntime();
    Object* savedTime = GetManagerByIndexOrNull(kTimeManagerSlot);
    Object* savedTags = GetManagerByIndexOrNull(kTagManagerSlot);
    Object* timeManager = CreateManager(5);
    Object* tagManager = CreateManager(78);
    ASSERT_NE(timeManager, nullptr);
    ASSERT_NE(tagManager, nullptr);
    SetManagerByIndex(kTimeManagerSlot, timeManager);
    SetManagerByIndex(kTagManagerSlot, tagManager);
    // A manager may sit in more than one slot: every one of them is emptied.
    SetManagerByIndex(kHaloManagerSlot, timeManager);

    DeleteObject(timeManager);
    EXPECT_EQ(GetManagerByIndex(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetManagerByIndexIfExists(kHaloManagerSlot), nullptr);
    // Clearing goes by the deleted object, so a slot that holds another live manager keeps it.
    EXPECT_EQ(GetManagerByIndex(kTagManagerSlot), tagManager);

    DeleteObject(tagManager);
    SetManagerByIndex(kTimeManagerSlot, savedTime);
    SetManagerByIndex(kTagManagerSlot, savedTags);
}

TEST(ManagerTable, GlobalManagersAreNamedAfterTheirClass)
{
    EnsureSceneRuntime();
    Object* tagManager = CreateManager(78);
    EXPECT_STREQ(tagManager->GetName(), "TagManager");
    EXPECT_TRUE(tagManager->IgnoreInDependencyScan());
    Object* delayedCalls = CreateManager(98);
    EXPECT_STREQ(delayedCalls->GetName(), "DelayedCallManager");
    // The abstract bases are not produced.
    EXPECT_EQ(CreateManager(6), nullptr);
    EXPECT_EQ(CreateManager(9), nullptr);
    // A manager without fields of its own describes itself as its base.
    TypeTree tree;
    GenerateTypeTree(*delayedCalls, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "GlobalGameManager");
    EXPECT_TRUE(tree.m_Children.empty());
    EXPECT_TRUE(Object::IsDerivedFromClassID(78, 6));
    EXPECT_TRUE(Object::IsDerivedFromClassID(29, 3));
    DeleteObject(tagManager);
    DeleteObject(delayedCalls);
}
