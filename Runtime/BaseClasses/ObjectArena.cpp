#include "Runtime/BaseClasses/ObjectArena.h"

#include <atomic>
#include <cstdint>
#include <new>

#include "Runtime/Memory/MemoryManager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KORVA_POISON_BLOCK(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#else
#define KORVA_POISON_BLOCK(address, size) ((void)(address), (void)(size))
#endif

namespace
{
constexpr size_t kFirstChunkSize = 8192;
constexpr size_t kLargestChunkSize = 262144;
}

// Counts the live blocks cut from it while the arena no longer fills it. While it does, the count
// also holds one for the arena and one for every block the chunk could still give: cutting a
// block then changes no shared count (no atomic operation per object), and blocks freed meanwhile
// from other threads cannot bring it to zero.
struct alignas(ObjectArena::kBlockAlignment) ObjectArena::Chunk
{
    std::atomic<size_t> references;
    MemLabelId label;
};

namespace
{
// In front of every block: its size (for the sanitizer's poisoning) and its chunk.
struct alignas(ObjectArena::kBlockAlignment) BlockHeader
{
    size_t size;
    void* chunk;
};
static_assert(sizeof(BlockHeader) == ObjectArena::kBlockAlignment, "a block header keeps the block aligned");

size_t RoundToBlockAlignment(size_t size)
{
    return (size + ObjectArena::kBlockAlignment - 1) & ~(ObjectArena::kBlockAlignment - 1);
}
}

ObjectArena::ObjectArena(MemLabelId label) : m_Label(label), m_NextChunkSize(kFirstChunkSize) {}

ObjectArena::~ObjectArena()
{
    GiveUpChunk();
}

void ObjectArena::GiveUpChunk()
{
    if (m_Chunk != nullptr)
        Release(m_Chunk, 1 + m_UncutBlocks);
    m_Chunk = nullptr;
}

void ObjectArena::Release(Chunk* chunk, size_t count)
{
    if (chunk->references.fetch_sub(count, std::memory_order_acq_rel) != count)
        return;
    const MemLabelId label = chunk->label;
    chunk->~Chunk();
    FreeWithLabel(chunk, label);
}

void* ObjectArena::Allocate(size_t size, size_t align)
{
    if (size == 0 || size > kLargestBlock || align > kBlockAlignment)
        return nullptr;
    const size_t needed = sizeof(BlockHeader) + RoundToBlockAlignment(size);
    if (m_Chunk == nullptr || static_cast<size_t>(m_End - m_Next) < needed)
    {
        // A load of a few objects takes a small chunk; the chunks grow as it goes on.
        const size_t chunkSize = m_NextChunkSize;
        void* memory = MallocWithLabel(chunkSize, kBlockAlignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        GiveUpChunk();
        // No block is smaller than its header and one alignment unit.
        m_UncutBlocks = (chunkSize - sizeof(Chunk)) / (sizeof(BlockHeader) + kBlockAlignment);
        m_Chunk = new (memory) Chunk{{1 + m_UncutBlocks}, m_Label};
        m_Next = static_cast<char*>(memory) + sizeof(Chunk);
        m_End = static_cast<char*>(memory) + chunkSize;
        if (m_NextChunkSize < kLargestChunkSize)
            m_NextChunkSize *= 2;
    }
    BlockHeader* header = new (m_Next) BlockHeader{size, m_Chunk};
    m_Next += needed;
    --m_UncutBlocks;
    return header + 1;
}

void ObjectArena::Free(void* block)
{
    if (block == nullptr)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    Chunk* chunk = static_cast<Chunk*>(header->chunk);
    // The header too: a second free of the block is then caught by the sanitizer.
    KORVA_POISON_BLOCK(header, sizeof(BlockHeader) + header->size);
    Release(chunk, 1);
}
