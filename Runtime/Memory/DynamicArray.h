#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"

// The engine's growable array whose storage carries a memory label. It may also point at storage
// owned by someone else (a resource image, say): such storage is never freed or resized in place;
// the first growth copies it into a block of the array's own.
template <typename T>
class DynamicArray
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = size_t;

    explicit DynamicArray(MemLabelId label = kMemDynamicArray) : m_Label(label) {}
    DynamicArray(size_t count, MemLabelId label) : m_Label(label) { resize(count); }
    DynamicArray(size_t count, const T& value, MemLabelId label) : m_Label(label) { resize(count, value); }

    DynamicArray(const DynamicArray& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    DynamicArray(DynamicArray&& other) noexcept : m_Label(other.m_Label) { swap(other); }
    ~DynamicArray() { clear(); }

    DynamicArray& operator=(const DynamicArray& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    DynamicArray& operator=(DynamicArray&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            m_Label = other.m_Label;
            swap(other);
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_CapacityWord & ~kNotOwnedBit; }
    // False when the storage belongs to someone else.
    bool owns_data() const { return (m_CapacityWord & kNotOwnedBit) == 0; }
    MemLabelId get_memory_label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    // When the memory is refused (already reported) the array stays as it is.
    template <typename... Args>
    void emplace_back(Args&&... args)
    {
        if (m_Size + 1 > capacity())
        {
            // The value may live in this array: build it before the storage moves.
            T value(std::forward<Args>(args)...);
            if (!Grow(m_Size + 1))
                return;
            new (m_Data + m_Size) T(std::move(value));
        }
        else
            new (m_Data + m_Size) T(std::forward<Args>(args)...);
        ++m_Size;
    }
    void pop_back() { m_Data[--m_Size].~T(); }

    // Capacity at least n; the array owns its storage afterwards.
    void reserve(size_t n)
    {
        if (n <= capacity())
            return;
        // An element count too large for the address space asks for an impossible size.
        const size_t bytes = n > SIZE_MAX / sizeof(T) ? SIZE_MAX : n * sizeof(T);
        T* block = static_cast<T*>(owns_data() && std::is_trivially_copyable_v<T>
            ? ReallocWithLabel(m_Data, bytes, kAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__)
            : MallocWithLabel(bytes, kAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (block == nullptr)
            return;  // reported by the manager; the array is unchanged
        if (!owns_data() || !std::is_trivially_copyable_v<T>)
        {
            MoveElements(block, m_Data, m_Size);
            if (owns_data())
                FreeWithLabel(m_Data, m_Label);
        }
        m_Data = block;
        m_CapacityWord = n;
    }

    void resize(size_t n)
    {
        ResizeWith(n, [](T* p) { new (p) T(); });
    }
    void resize(size_t n, const T& value)
    {
        ResizeWith(n, [&value](T* p) { new (p) T(value); });
    }
    // Frees owned storage; afterwards no storage, size 0 and capacity 0.
    void clear()
    {
        if (owns_data())
        {
            DestroyElements(m_Data, m_Size);
            FreeWithLabel(m_Data, m_Label);
        }
        m_Data = nullptr;
        m_Size = 0;
        m_CapacityWord = 0;
    }

    template <typename InputIt>
    void assign(InputIt first, InputIt last)
    {
        clear();
        const size_t count = static_cast<size_t>(last - first);
        reserve(count);
        if (capacity() < count)
            return;
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }

    // Points the array at storage it does not own (size = capacity = count).
    void assign_external(T* first, T* last)
    {
        static_assert(std::is_trivially_copyable_v<T>, "borrowed storage holds plain elements only");
        clear();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        m_CapacityWord = m_Size | kNotOwnedBit;
    }

    iterator insert(const_iterator position, const T& value) { return insert(position, &value, &value + 1); }
    template <typename InputIt>
    iterator insert(const_iterator position, InputIt first, InputIt last)
    {
        const size_t index = static_cast<size_t>(position - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        if (count == 0)
            return m_Data + index;
        // Copy first: the inserted range may live in this array.
        DynamicArray inserted(m_Label);
        inserted.assign(first, last);
        if (inserted.size() != count || (m_Size + count > capacity() && !Grow(m_Size + count)))
            return end();
        MoveElementsUp(index, count);
        for (size_t i = 0; i < count; ++i)
            new (m_Data + index + i) T(std::move(inserted[i]));
        m_Size += count;
        return m_Data + index;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const size_t index = static_cast<size_t>(first - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        for (size_t i = index; i + count < m_Size; ++i)
            m_Data[i] = std::move(m_Data[i + count]);
        DestroyElements(m_Data + m_Size - count, count);
        m_Size -= count;
        return m_Data + index;
    }

    void swap(DynamicArray& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_CapacityWord, other.m_CapacityWord);
    }

private:
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
    static constexpr size_t kAlignment = alignof(T) > 4 ? alignof(T) : 4;

    // Doubles the capacity (1 when empty) until it holds n; false when the memory was refused.
    bool Grow(size_t n)
    {
        size_t newCapacity = capacity() == 0 ? 1 : capacity() * 2;
        if (newCapacity < n)
            newCapacity = n;
        reserve(newCapacity);
        return capacity() >= n;
    }

    template <typename Construct>
    void ResizeWith(size_t n, Construct construct)
    {
        if (n > capacity())
            reserve(n);
        if (n > capacity())
            return;
        for (size_t i = m_Size; i < n; ++i)
            construct(m_Data + i);
        if (n < m_Size)
            DestroyElements(m_Data + n, m_Size - n);
        m_Size = n;
    }

    static void MoveElements(T* destination, T* source, size_t count)
    {
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            if (count != 0)
                std::memcpy(static_cast<void*>(destination), source, count * sizeof(T));
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
            {
                new (destination + i) T(std::move(source[i]));
                source[i].~T();
            }
        }
    }

    // Opens a gap of count elements at index (the gap is left unconstructed).
    void MoveElementsUp(size_t index, size_t count)
    {
        for (size_t i = m_Size; i-- > index;)
        {
            new (m_Data + i + count) T(std::move(m_Data[i]));
            m_Data[i].~T();
        }
    }

    static void DestroyElements(T* first, size_t count)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = 0; i < count; ++i)
                first[i].~T();
    }

    T* m_Data = nullptr;
    MemLabelId m_Label;
    size_t m_Size = 0;
    size_t m_CapacityWord = 0;  // top bit: storage not owned; the rest: capacity in elements
};
