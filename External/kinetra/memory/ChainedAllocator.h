#pragma once
// A bump allocator over a chain of blocks: owns the constant of one asset. Blocks come from a
// block source (the engine heap under the "Animation" label) and return only through Release.
#include "External/kinetra/memory/Allocator.h"

namespace kinetra::memory
{
class ChainedAllocator : public Allocator
{
public:
    ChainedAllocator(std::uint32_t blockSize, Allocator& blockSource) : m_BlockSource(&blockSource), blockSize(blockSize) {}
    ~ChainedAllocator() { Release(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(std::size_t size, std::size_t alignment) override;
    void Deallocate(void* pointer) override {}
    // The next allocations of size bytes in total then fit in one block.
    void Reserve(std::size_t size);
    void Release();

    struct Block
    {
        Block* next;
        std::uint8_t* data;
        std::uint32_t size;
    };
    static constexpr std::size_t kBlockSlack = sizeof(Block) + 15;

    const Block* GetHead() const { return head; }
    const Block* GetCurrent() const { return current; }
    std::uint8_t* GetTop() const { return top; }
    std::uint32_t GetBlockSize() const { return blockSize; }

private:
    Block* NewBlock(std::size_t dataSize);
    bool ChainBlock(std::size_t dataSize);

    Allocator* m_BlockSource;
    Block* head = nullptr;
    Block* current = nullptr;
    std::uint8_t* top = nullptr;
    std::uint32_t blockSize;
};
}
