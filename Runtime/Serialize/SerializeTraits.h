/*
 * Chooses at compile time how a field of a given type is transferred, what the type tree calls it
 * and which bounds apply. Basic values go to TransferBasicData, sequences and sets to
 * TransferSTLStyleArray, maps to TransferSTLStyleMap, and structures to their own Transfer member.
 * The constants are built up from the element types, so a nested container answers for what it
 * holds. A type without a specialization falls to the primary template and compiles only if it
 * supplies the members named there.
 */
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/TransferFlags.h"

// How each field type is transferred by every pass. A structure transfers itself through its
// Transfer member template; declare it with DECLARE_SERIALIZE.
//   kIsBasicType:        a plain value stored with its natural size
//   kMightContainPPtr:   the remap pass has to visit it
//   kMinimumStreamSize:  the fewest stream bytes one value takes (checks element counts)
template <class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = T::kMightContainPPtr;
    // The fields of a structure cannot be summed here, so the bound is a weak one: by it 10
    // remaining bytes leave room for 10 structures, but for only 2 ints.
    static constexpr size_t kMinimumStreamSize = 1;
};

// Inside a structure's body; the type tree names it typeName.
#define DECLARE_SERIALIZE_WITH_PPTR(typeName, mightContainPPtr)         \
public:                                                                 \
    static const char* GetTypeString() { return #typeName; }           \
    static constexpr bool kMightContainPPtr = mightContainPPtr;         \
    template <class TransferFunction>                                   \
    void Transfer(TransferFunction& transfer);
// Assumes references may be present, the choice that loses none. The expansion starts with a
// public label, so members declared after it are public until another label follows.
#define DECLARE_SERIALIZE(typeName) DECLARE_SERIALIZE_WITH_PPTR(typeName, true)
// Tells the remap pass there is nothing to visit. When a reference field is added to such a
// structure, its macro has to change too, or that reference can be passed over.
#define DECLARE_SERIALIZE_NO_PPTR(typeName) DECLARE_SERIALIZE_WITH_PPTR(typeName, false)

// Each use writes a full specialization, which wins over the primary template; a basic type has no
// members for that template to call. char, signed char and unsigned char are three distinct types,
// as are long and long long, so each needs its own line even where the stored names repeat.
#define DEFINE_BASIC_SERIALIZE_TRAITS(Type, name)                                          \
    template <>                                                                            \
    struct SerializeTraits<Type>                                                           \
    {                                                                                      \
        static const char* GetTypeString() { return name; }                               \
        template <class TransferFunction>                                                  \
        static void Transfer(Type& data, TransferFunction& transfer) { transfer.TransferBasicData(data); } \
        static constexpr bool kIsBasicType = true;                                         \
        static constexpr bool kMightContainPPtr = false;                                   \
        static constexpr size_t kMinimumStreamSize = sizeof(Type);                         \
    };

// int and SInt32 are one type here: fields declared either way are named "int".
DEFINE_BASIC_SERIALIZE_TRAITS(bool, "bool")
DEFINE_BASIC_SERIALIZE_TRAITS(char, "char")
DEFINE_BASIC_SERIALIZE_TRAITS(signed char, "SInt8")
DEFINE_BASIC_SERIALIZE_TRAITS(unsigned char, "UInt8")
DEFINE_BASIC_SERIALIZE_TRAITS(short, "SInt16")
DEFINE_BASIC_SERIALIZE_TRAITS(unsigned short, "UInt16")
DEFINE_BASIC_SERIALIZE_TRAITS(int, "int")
DEFINE_BASIC_SERIALIZE_TRAITS(unsigned int, "unsigned int")
DEFINE_BASIC_SERIALIZE_TRAITS(long, "SInt64")
DEFINE_BASIC_SERIALIZE_TRAITS(unsigned long, "UInt64")
DEFINE_BASIC_SERIALIZE_TRAITS(long long, "SInt64")
DEFINE_BASIC_SERIALIZE_TRAITS(unsigned long long, "UInt64")
DEFINE_BASIC_SERIALIZE_TRAITS(float, "float")
DEFINE_BASIC_SERIALIZE_TRAITS(double, "double")
#undef DEFINE_BASIC_SERIALIZE_TRAITS

// Containers stored as an element count followed by the elements.
template <class Container>
struct SerializeArrayTraits
{
    using value_type = typename Container::value_type;
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data, kNoTransferFlags); }
    static constexpr bool kIsBasicType = false;
    // Taken from the element, at any depth: a vector of vectors of int is false, and one structure
    // declared with references makes the whole container true.
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    // An empty container still stores its four-byte count.
    static constexpr size_t kMinimumStreamSize = 4;
};

// The base supplies everything but the name. This partial specialization is needed because the
// primary template would look for a Transfer member on the vector itself.
template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : SerializeArrayTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same_v<T, bool>, "vector<bool> has no element storage to transfer");
    static const char* GetTypeString() { return "vector"; }
};

// Shares its name and transfer call with std::vector, so a field can change between the two
// without changing its type name.
template <class T>
struct SerializeTraits<DynamicArray<T>> : SerializeArrayTraits<DynamicArray<T>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T, class Allocator>
struct SerializeTraits<std::list<T, Allocator>> : SerializeArrayTraits<std::list<T, Allocator>>
{
    static const char* GetTypeString() { return "list"; }
};

template <class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>> : SerializeArrayTraits<std::set<T, Compare, Allocator>>
{
    static const char* GetTypeString() { return "set"; }
};

// A string: the byte count, the bytes, padding to 4.
template <class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator>>
{
    using value_type = char;
    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    static void Transfer(std::basic_string<char, Traits, Allocator>& data, TransferFunction& transfer)
    {
        // The bytes go first and the padding after them: from an aligned start, 5 characters take
        // 4 + 5 + 3 = 12 bytes. Without the Align call the next field would begin inside the last
        // word of the string.
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        transfer.Align();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;
};

template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        // The order of these two calls is the stored order, and the names become part of the type
        // tree.
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
    static constexpr bool kIsBasicType = false;
    // One side with references is enough to require a visit.
    static constexpr bool kMightContainPPtr =
        SerializeTraits<First>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    // Both sides are always present, so their minimums add up: an int with a string needs at least
    // 4 + 4 = 8 bytes, the string being empty.
    static constexpr size_t kMinimumStreamSize =
        SerializeTraits<First>::kMinimumStreamSize + SerializeTraits<Second>::kMinimumStreamSize;
};

// A map: stored as an array of pairs "first", "second".
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
    using value_type = std::pair<Key, Value>;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::map<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
    static constexpr bool kIsBasicType = false;
    // value_type here has a plain Key, unlike the map's own pair of const Key and Value. With the
    // const kept, an int key would look for the traits of const int, miss the specialization and
    // fail in the primary template.
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    static constexpr size_t kMinimumStreamSize = 4;
};

// A multimap: stored as a map; equal keys keep the order they were read in.
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
{
    using value_type = std::pair<Key, Value>;
    // Named like std::map, since both are stored the same way.
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::multimap<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    static constexpr size_t kMinimumStreamSize = 4;
};

// Containers whose elements lie in one block: basic elements go through the stream in one copy.
template <class T> struct IsContiguousContainer : std::false_type {};
// List and set stay false because their elements lie in separate nodes. A new container with one
// block of storage needs a line of its own here.
template <class T, class A> struct IsContiguousContainer<std::vector<T, A>> : std::true_type {};
template <class T> struct IsContiguousContainer<DynamicArray<T>> : std::true_type {};
template <class Tr, class A> struct IsContiguousContainer<std::basic_string<char, Tr, A>> : std::true_type {};

// Recognizes std::set alone; it lets AppendToContainer choose between insert and push_back.
template <class T> struct IsSetContainer : std::false_type {};
template <class T, class C, class A> struct IsSetContainer<std::set<T, C, A>> : std::true_type {};

template <class Container, class Element>
void AppendToContainer(Container& container, Element&& element)
{
    // The test must be constexpr: the branch not taken is discarded, and a set has no push_back to
    // compile. A set also drops an element equal to one it holds, so it can end up smaller than
    // the number of elements appended.
    if constexpr (IsSetContainer<Container>::value)
        container.insert(std::forward<Element>(element));
    else
        container.push_back(std::forward<Element>(element));
}
