#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectArena.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
size_t BaseObjectBytes()
{
    return GetMemoryManager().GetAllocatedMemoryForLabel(kMemBaseObject);
}

struct Block
{
    unsigned char* address;
    size_t size;
};

// Blocks of several sizes, each filled with its own byte.
std::vector<Block> FillArena(ObjectArena& arena, int count)
{
    std::vector<Block> blocks;
    for (int i = 0; i < count; ++i)
    {
        const size_t size = 1 + static_cast<size_t>(i * 37) % 300;
        auto* address = static_cast<unsigned char*>(arena.Allocate(size, 8));
        if (address == nullptr)
            break;
        std::memset(address, i & 0xFF, size);
        blocks.push_back({address, size});
    }
    return blocks;
}
}

// Blocks are aligned, do not overlap, and their memory (taken with the label in chunks) goes back
// once every block is freed and the arena is gone, in whatever order that happens.
TEST(ObjectArenaTest, BlocksAreSeparateAndTheirChunksGoBackWhenAllAreFreed)
{
    const size_t before = BaseObjectBytes();
    std::vector<Block> blocks;
    {
        ObjectArena arena(kMemBaseObject);
        blocks = FillArena(arena, 2000);
        ASSERT_EQ(blocks.size(), 2000u);
        EXPECT_GT(BaseObjectBytes(), before);
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i].address) % ObjectArena::kBlockAlignment, 0u) << i;
            for (size_t byte = 0; byte < blocks[i].size; ++byte)
                ASSERT_EQ(blocks[i].address[byte], i & 0xFF) << "block " << i << " was overwritten";
        }
        std::mt19937 random(7);
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (size_t i = 0; i < blocks.size() / 2; ++i)
            ObjectArena::Free(blocks[i].address);
        blocks.erase(blocks.begin(), blocks.begin() + blocks.size() / 2);
    }
    EXPECT_GT(BaseObjectBytes(), before) << "live blocks keep their chunks";
    for (const Block& block : blocks)
        ObjectArena::Free(block.address);
    EXPECT_EQ(BaseObjectBytes(), before);
}

// The arena gives up its last chunk when it goes, even with no block cut from it yet freed, and
// a chunk is never freed while the arena still fills it.
TEST(ObjectArenaTest, TheArenaHoldsItsCurrentChunk)
{
    const size_t before = BaseObjectBytes();
    auto arena = std::make_unique<ObjectArena>(kMemBaseObject);
    void* first = arena->Allocate(64, 16);
    ASSERT_NE(first, nullptr);
    ObjectArena::Free(first);
    EXPECT_GT(BaseObjectBytes(), before) << "the chunk is still being filled";
    void* second = arena->Allocate(64, 16);
    ASSERT_NE(second, nullptr);
    std::memset(second, 0xAB, 64);
    arena.reset();
    EXPECT_GT(BaseObjectBytes(), before);
    ObjectArena::Free(second);
    EXPECT_EQ(BaseObjectBytes(), before);

    ObjectArena unused(kMemBaseObject);
    EXPECT_EQ(BaseObjectBytes(), before) << "no chunk before the first block";
}

// Chunks filled to the last byte with the smallest blocks (the most a chunk can give) still go
// back once their blocks are freed, before and after the arena goes.
TEST(ObjectArenaTest, ChunksFullOfTheSmallestBlocksGoBack)
{
    const size_t before = BaseObjectBytes();
    std::vector<void*> blocks;
    {
        ObjectArena arena(kMemBaseObject);
        for (int i = 0; i < 40000; ++i)
        {
            blocks.push_back(arena.Allocate(1, 1));
            ASSERT_NE(blocks.back(), nullptr) << i;
        }
        for (size_t i = 0; i < blocks.size() / 2; ++i)
            ObjectArena::Free(blocks[i]);
    }
    EXPECT_GT(BaseObjectBytes(), before);
    for (size_t i = blocks.size() / 2; i < blocks.size(); ++i)
        ObjectArena::Free(blocks[i]);
    EXPECT_EQ(BaseObjectBytes(), before);
}

TEST(ObjectArenaTest, LargeOverAlignedAndEmptyBlocksAreLeftToTheCaller)
{
    ObjectArena arena(kMemBaseObject);
    EXPECT_EQ(arena.Allocate(ObjectArena::kLargestBlock + 1, 16), nullptr);
    EXPECT_EQ(arena.Allocate(64, 32), nullptr);
    EXPECT_EQ(arena.Allocate(0, 16), nullptr);
    void* largest = arena.Allocate(ObjectArena::kLargestBlock, 16);
    ASSERT_NE(largest, nullptr);
    ObjectArena::Free(largest);
}

// Blocks cut on one thread are freed on others while the arena goes on cutting.
TEST(ObjectArenaTest, BlocksAreFreedFromOtherThreads)
{
    const size_t before = BaseObjectBytes();
    {
        ObjectArena arena(kMemBaseObject);
        for (int round = 0; round < 4; ++round)
        {
            std::vector<Block> blocks = FillArena(arena, 3000);
            ASSERT_EQ(blocks.size(), 3000u);
            std::vector<std::thread> threads;
            for (int t = 0; t < 3; ++t)
            {
                threads.emplace_back([&blocks, t] {
                    for (size_t i = t; i < blocks.size(); i += 3)
                        ObjectArena::Free(blocks[i].address);
                });
            }
            for (std::thread& thread : threads)
                thread.join();
        }
    }
    EXPECT_EQ(BaseObjectBytes(), before);
}

// Objects placed in an arena are created and destroyed like any other; destroying them gives
// their memory back to the arena, not to the label's allocator (which never gave it out).
TEST(ObjectArenaTest, ObjectsInAnArenaAreDestroyedBackIntoIt)
{
    const size_t before = BaseObjectBytes();
    std::vector<Object*> objects;
    {
        ObjectArena arena(kMemBaseObject);
        for (int i = 0; i < 100; ++i)
            objects.push_back(Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault, &arena));
    }
    for (Object* object : objects)
    {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Object::IDToPointer(object->GetInstanceID()), object);
        EXPECT_EQ(object->GetClassID(), EditorExtension::kClassID);
        EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    }
    EXPECT_EQ(reinterpret_cast<char*>(objects[1]) - reinterpret_cast<char*>(objects[0]),
              static_cast<ptrdiff_t>((sizeof(EditorExtension) + 15) / 16 * 16 + 16))
        << "consecutive objects share a chunk";
    for (Object* object : objects)
        DeleteObject(object);
    EXPECT_EQ(BaseObjectBytes(), before);

    // Without an arena the label's allocator serves the object, as before.
    Object* plain = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(BaseObjectBytes(), before + sizeof(EditorExtension));
    DeleteObject(plain);
    EXPECT_EQ(BaseObjectBytes(), before);
}
