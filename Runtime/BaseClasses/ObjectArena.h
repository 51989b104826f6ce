#pragma once

#include <cstddef>

#include "Runtime/Memory/MemoryLabels.h"

// Storage for the objects one load creates. Blocks are cut in order from chunks allocated with
// the objects' label; each block is freed on its own (Free), and a chunk goes back to its label's
// allocator when its last block and the arena are done with it. One labelled allocation per
// chunk instead of one per object; used by the thread that loads, freed from any thread.
class ObjectArena
{
public:
    explicit ObjectArena(MemLabelId label);
    // The chunk being filled is given up; its blocks stay valid until freed.
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // Null when the block does not suit a chunk (large or over-aligned) or no chunk could be had:
    // the caller then allocates the usual way.
    void* Allocate(size_t size, size_t align);
    // A block Allocate gave, from any thread.
    static void Free(void* block);

    static constexpr size_t kBlockAlignment = 16;
    static constexpr size_t kLargestBlock = 2048;

private:
    struct Chunk;

    // Drops count references; the last one frees the chunk.
    static void Release(Chunk* chunk, size_t count);
    // Hands the chunk being filled to its blocks (its reservations for blocks never cut go).
    void GiveUpChunk();

    MemLabelId m_Label;
    Chunk* m_Chunk = nullptr;  // the arena holds one reference on it, and one per uncut block
    char* m_Next = nullptr;    // the next block's header in m_Chunk
    char* m_End = nullptr;
    size_t m_UncutBlocks = 0;  // blocks m_Chunk could still give, each holding a reference
    size_t m_NextChunkSize;
};
