/*
 * Keeps one hash table from texture identifiers to GL names, created on first use and shared by
 * all the methods. They reach it through GetMap, which runs Initialize first, so callers need no
 * setup call. The table reserves two key values for its own bookkeeping, and each method turns
 * these away before a lookup, insertion or removal.
 */
#include "Runtime/GfxDevice/TextureIDMap.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <limits>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The published six-step 32-bit integer mix.
struct TextureIDHash
{
    size_t operator()(TextureID texture) const
    {
        // The mix runs on unsigned values, so its sums wrap and its shifts are well defined for
        // negative identifiers too.
        uint32_t a = static_cast<uint32_t>(texture);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }
};

// The table's storage carries the STL label.
template <typename T>
struct TextureIDMapAllocator
{
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    template <typename U> struct rebind { using other = TextureIDMapAllocator<U>; };

    TextureIDMapAllocator() = default;
    template <typename U> TextureIDMapAllocator(const TextureIDMapAllocator<U>&) {}

    pointer allocate(size_type count)
    {
        return static_cast<pointer>(MallocWithLabel(count * sizeof(T), alignof(T), kMemSTL, kAllocateOptionNone, "", __LINE__));
    }
    void deallocate(pointer p, size_type) { FreeWithLabel(p, kMemSTL); }
    size_type max_size() const { return std::numeric_limits<size_type>::max() / sizeof(T); }
    // The allocator has no state, so memory taken through one instance can be released through
    // another, rebound ones included.
    template <typename U> bool operator==(const TextureIDMapAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const TextureIDMapAllocator<U>&) const { return false; }
};

using TextureIDHashMap = google::dense_hash_map<TextureID, unsigned, TextureIDHash, std::equal_to<TextureID>,
                                                TextureIDMapAllocator<std::pair<const TextureID, unsigned>>>;

TextureIDHashMap* gTextureIDs = nullptr;

TextureIDHashMap& GetMap()
{
    TextureIDMap::Initialize();
    return *gTextureIDs;
}
}

void TextureIDMap::Initialize()
{
    if (gTextureIDs != nullptr)
        return;
    gTextureIDs = new TextureIDHashMap(32);
    // Both marker keys must be set before the table is used: dense_hash_map needs the empty key
    // before any insertion or lookup, and the deleted key before any erase.
    gTextureIDs->set_empty_key(kEmptyKey);
    gTextureIDs->set_deleted_key(kDeletedKey);
}

const unsigned* TextureIDMap::Find(TextureID texture)
{
    TextureIDHashMap& map = GetMap();
    if (texture == kEmptyKey || texture == kDeletedKey)
        return nullptr;
    TextureIDHashMap::const_iterator it = map.find(texture);
    // The pointer leads into the table itself. An insertion that makes the table grow invalidates
    // it, so the name should be read at once, not kept by address.
    return it == map.end() ? nullptr : &it->second;
}

bool TextureIDMap::Insert(TextureID texture, unsigned glName)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
    {
        ErrorString(FormatString("Texture identifier %d is reserved and cannot be stored", texture));
        return false;
    }
    return GetMap().insert(std::make_pair(texture, glName)).second;
}

void TextureIDMap::Update(TextureID texture, unsigned glName)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
    {
        Insert(texture, glName); // reports the refusal
        return;
    }
    // A missing entry is first created with name 0 and then assigned, so new and existing
    // identifiers take the same path.
    GetMap()[texture] = glName;
}

void TextureIDMap::Erase(TextureID texture)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
        return;
    // Erasing an identifier that has no entry does nothing.
    GetMap().erase(texture);
}
