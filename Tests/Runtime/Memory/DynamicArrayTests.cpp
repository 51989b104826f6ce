/*
 * Pins down how DynamicArray manages its storage: growth by doubling, the allocator chosen by its
 * memory label, release on clear, and copying of borrowed storage on growth. Where storage lives
 * is checked from outside, by asking the memory manager about an address. The expected capacities
 * are exact, so a change of growth policy shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/DynamicArray.h"

namespace
{
const char* OwnerName(const void* p)
{
    // An address that no allocator claims yields "none", so the string comparisons get a readable
    // value instead of null.
    BaseAllocator* owner = GetMemoryManager().FindAllocatorContaining(p);
    return owner != nullptr ? owner->GetName() : "none";
}
}

TEST(DynamicArrayTest, PushBackDoublesTheCapacityFromOne)
{
    DynamicArray<int> array(kMemDynamicArray);
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i * 3);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    ASSERT_EQ(array.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[i], i * 3);
    array.pop_back();
    EXPECT_EQ(array.back(), 21);
}

TEST(DynamicArrayTest, StorageCarriesTheArraysLabel)
{
    DynamicArray<float> geometry(kMemVertexData);
    DynamicArray<float> objects(kMemBaseObject);
    geometry.resize(100);
    objects.resize(100, 1.5f);
    EXPECT_STREQ(OwnerName(geometry.data()), "ALLOC_GFX");
    EXPECT_STREQ(OwnerName(objects.data()), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(objects[99], 1.5f);
    EXPECT_EQ(geometry[99], 0.0f);
}

TEST(DynamicArrayTest, ClearFreesTheStorage)
{
    DynamicArray<int> array(kMemDefault);
    array.reserve(50);
    EXPECT_EQ(array.capacity(), 50u);
    // Kept so that its address can still be looked up after clear() has set data() to null.
    int* storage = array.data();
    array.clear();
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_FALSE(GetMemoryManager().GetAllocator(kMemDefault)->Contains(storage));
}

TEST(DynamicArrayTest, BorrowedStorageIsCopiedOnGrowthAndNeverFreed)
{
    int image[4] = {1, 2, 3, 4};
    {
        DynamicArray<int> array(kMemDefault);
        array.assign_external(image, image + 4);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.size(), 4u);
        EXPECT_EQ(array.capacity(), 4u);
        EXPECT_EQ(array.data(), image);

        // Four borrowed elements fill the capacity of 4, so this push moves them to owned storage
        // of twice that size and leaves image alone.
        array.push_back(5);
        EXPECT_TRUE(array.owns_data());
        EXPECT_NE(array.data(), image);
        EXPECT_EQ(array.capacity(), 8u);
        EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{1, 2, 3, 4, 5}));
    }
    {
        DynamicArray<int> array(kMemDefault);
        array.assign_external(image, image + 4);
        array.reserve(10);
        EXPECT_TRUE(array.owns_data());
        EXPECT_EQ(array[3], 4);
    }
    EXPECT_EQ(image[3], 4);
}

TEST(DynamicArrayTest, ElementsThatOwnMemorySurviveGrowthInsertAndErase)
{
    DynamicArray<std::string> names(kMemString);
    for (int i = 0; i < 20; ++i)
        names.push_back(std::string("a fairly long name that is not inline ") + std::to_string(i));
    names.push_back(names[0]);
    // There are 21 names now. The insert makes 22 and puts old names 1 and 2 at positions 2 and 3,
    // which the erase then removes. Old name 3 lands at position 2 and the pushed copy of name 0
    // at 19.
    names.insert(names.begin() + 1, std::string("inserted"));
    names.erase(names.begin() + 2, names.begin() + 4);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], "a fairly long name that is not inline 0");
    EXPECT_EQ(names[1], "inserted");
    EXPECT_EQ(names[2], "a fairly long name that is not inline 3");
    EXPECT_EQ(names[19], "a fairly long name that is not inline 0");

    DynamicArray<std::string> copy(names);
    names.clear();
    EXPECT_EQ(copy[1], "inserted");
    EXPECT_EQ(copy.get_memory_label(), kMemString);
}
