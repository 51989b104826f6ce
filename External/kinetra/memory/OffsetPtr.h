#pragma once
// A self-relative reference inside one blob: a record tree laid out in one block stays valid when
// the block is copied byte for byte. Eight bytes, aligned to 4: the distance from the pointer to
// its target (0 = null) as a low and a high word. Inside a contiguous image every target lies
// after its pointer and within 2 GB, so the high word is zero there (the word a reader could use
// to cache the resolved address); records linked across separate heap blocks use both words.
#include <cstddef>
#include <cstdint>

namespace kinetra
{
template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    // A copy would point elsewhere: records holding offset pointers are copied as whole images.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    void Set(const T* target)
    {
        const std::int64_t distance =
            target == nullptr ? 0 : reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(this);
        m_Low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(distance));
        m_High = static_cast<std::uint32_t>(static_cast<std::uint64_t>(distance) >> 32);
    }
    bool IsNull() const { return m_Low == 0 && m_High == 0; }
    T* Get() const
    {
        const std::int64_t distance = static_cast<std::int64_t>((static_cast<std::uint64_t>(m_High) << 32) | m_Low);
        return reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(this) + distance);
    }
    T* GetOrNull() const { return IsNull() ? nullptr : Get(); }
    T& operator[](std::size_t i) const { return Get()[i]; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The 32-bit offset an image stores.
    std::int32_t GetOffset() const { return static_cast<std::int32_t>(m_Low); }

private:
    std::uint32_t m_Low = 0;
    std::uint32_t m_High = 0;
};
static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4);
}
