/*
 * Gives the tests a heap that records its outstanding blocks, a byte writer into memory and a
 * loader for binary files. Allocate enters a block into the live set and Deallocate takes it out,
 * so an empty set means that everything was given back.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "External/kinetra/constants/BlobStream.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra::test
{
// The heap, counting what is still out.
class CountingAllocator : public memory::Allocator
{
public:
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        ++allocations;
        void* block = std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) & ~std::size_t(15));
        live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return;
        live.erase(pointer);
        std::free(pointer);
    }
    std::set<void*> live;
    int allocations = 0;
};

class VectorByteWriter : public ByteWriter
{
public:
    void Write(const void* source, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        data.insert(data.end(), bytes, bytes + size);
    }
    // Pads with zero bytes to the next multiple of four: 5 bytes become 8, and 8 stay 8.
    void Align() override { data.resize((data.size() + 3) & ~std::size_t(3), 0); }
    std::vector<std::uint8_t> data;
};

// A file that cannot be opened yields an empty vector, not an error.
inline std::vector<std::uint8_t> LoadFixture(const std::string& name)
{
    std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}
