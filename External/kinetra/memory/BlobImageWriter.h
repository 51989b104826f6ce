#pragma once
// Lays a blob that is scattered over allocator blocks out again as one contiguous image in
// which every offset pointer still points at its target: the image can then be copied
// anywhere with a plain memory copy and used in place. Depth-first: each record is followed by
// the subtrees of its pointers in field order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "External/kinetra/memory/OffsetPtr.h"

namespace kinetra::memory
{
class BlobImageWriter
{
public:
    explicit BlobImageWriter(std::vector<std::uint8_t>& image) : m_Image(image) {}

    // A zero-filled block at the next multiple of the alignment; its image offset.
    std::size_t Reserve(std::size_t size, std::size_t alignment)
    {
        const std::size_t start = (m_Image.size() + alignment - 1) & ~(alignment - 1);
        // Value-initialised (zeros); GCC 12 misreads the fill form's inlined move of an emptied
        // image as out of bounds.
        m_Image.resize(start + size);
        return start;
    }
    // A copy of the record's bytes (its pointers are linked by the caller, field by field).
    template <class T>
    std::size_t CopyRecord(const T& record)
    {
        const std::size_t at = Reserve(sizeof(T), alignof(T));
        std::memcpy(m_Image.data() + at, &record, sizeof(T));
        return at;
    }
    template <class T>
    std::size_t CopyArray(const T* elements, std::size_t count)
    {
        const std::size_t at = Reserve(sizeof(T) * count, alignof(T));
        if (count != 0)
            std::memcpy(m_Image.data() + at, elements, sizeof(T) * count);
        return at;
    }
    // Points the pointer at image offset pointerAt to the target at targetAt (0 offset: null)
    // and clears its cache word.
    void Link(std::size_t pointerAt, std::size_t targetAt, bool isNull)
    {
        const std::int32_t offset = isNull ? 0 : static_cast<std::int32_t>(static_cast<std::ptrdiff_t>(targetAt) - static_cast<std::ptrdiff_t>(pointerAt));
        std::memcpy(m_Image.data() + pointerAt, &offset, 4);
        std::memset(m_Image.data() + pointerAt + 4, 0, 4);
    }
    // The image offset of a field of a record copied to recordAt.
    template <class R, class F>
    static std::size_t FieldAt(std::size_t recordAt, const R& record, const F& field)
    {
        return recordAt + static_cast<std::size_t>(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&record));
    }
    // Copies the array behind pointer (a field of record, copied to recordAt) and links it.
    template <class R, class T>
    std::size_t LinkArray(std::size_t recordAt, const R& record, const OffsetPtr<T>& pointer, std::size_t count)
    {
        const std::size_t pointerAt = FieldAt(recordAt, record, pointer);
        if (pointer.IsNull() || count == 0)
        {
            Link(pointerAt, 0, true);
            return 0;
        }
        const std::size_t at = CopyArray(pointer.Get(), count);
        Link(pointerAt, at, false);
        return at;
    }
    std::vector<std::uint8_t>& GetImage() { return m_Image; }

private:
    std::vector<std::uint8_t>& m_Image;
};
}
