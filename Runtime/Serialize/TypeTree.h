#pragma once

#include <list>
#include <string>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/MemoryManager.h"

class Object;

using TypeTreeString = std::basic_string<char, std::char_traits<char>, LabelledStlAllocator<char, kMemTypeTree>>;

// One node of a description of an object's fields by name and type. Children are owned.
class TypeTree
{
public:
    using TypeTreeList = std::list<TypeTree, LabelledStlAllocator<TypeTree, kMemTypeTree>>;

    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Back to a default node, freeing the children.
    void Reset();
    TypeTree& AddChild();

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    TypeTreeString m_Type;         // "float", "string", "vector", "PPtr<Transform>", a class name ...
    TypeTreeString m_Name;         // "m_LocalPosition", "Base", "Array", "size", "data" ...
    SInt32 m_ByteSize = -1;        // size in the stream, -1 when it varies
    SInt32 m_Index = -1;           // depth-first position, -1 when none
    SInt32 m_IsArray = 0;
    SInt32 m_Version = 1;
    UInt32 m_MetaFlag = 0;
    SInt32 m_ByteOffset = -1;      // offset of the field in the object, -1 when unknown
    void* m_DirectPtr = nullptr;   // the field in the object (or its script instance) the tree was built from
};

// Describes the object's fields under root, which is reset first.
void GenerateTypeTree(Object& object, TypeTree& root, UInt32 transferFlags);
// True when both trees describe the same binary layout: byte sizes, names, types, versions and
// padding (meta flag 0x4000) agree node by node.
bool IsStreamedBinaryCompatible(const TypeTree& a, const TypeTree& b);
// The node reached from root by a "."-separated path of field names (the root's own name is not
// part of it), or null.
const TypeTree* FindTypeTreeNode(const TypeTree& root, const char* path);
