/*
 * Builds, compares and searches the trees that describe how an object is serialized.
 * GenerateTypeTree resets the root and lets the object's type-tree transfer fill it; the
 * comparison and the path search only read finished trees.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

void TypeTree::Reset()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

TypeTree& TypeTree::AddChild()
{
    TypeTree& child = m_Children.emplace_back();
    child.m_Father = this;
    return child;
}

void GenerateTypeTree(Object& object, TypeTree& root, UInt32 transferFlags)
{
    root.Reset();
    const ClassInfo* info = Object::ClassIDToClassInfo(object.GetClassID());
    // Without class info the size is 0, so no field counts as inside the object and offsets stay
    // at -1.
    TypeTreeTransfer transfer(root, transferFlags, &object, info != nullptr ? info->size : 0);
    object.VirtualTransferTypeTree(transfer);
}

bool IsStreamedBinaryCompatible(const TypeTree& a, const TypeTree& b)
{
    // The child counts must match before the loop, since childB advances without an end check.
    // Indexes, offsets and the other meta flags are ignored.
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version ||
        (a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    auto childB = b.m_Children.begin();
    for (const TypeTree& childA : a.m_Children)
    {
        if (!IsStreamedBinaryCompatible(childA, *childB))
            return false;
        ++childB;
    }
    return true;
}

const TypeTree* FindTypeTreeNode(const TypeTree& root, const char* path)
{
    // The path starts below the root: "a.b" finds child a of the root, then b under a.
    const TypeTree* node = &root;
    const char* name = path;
    while (true)
    {
        const char* dot = std::strchr(name, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
        const TypeTree* match = nullptr;
        for (const TypeTree& child : node->m_Children)
        {
            // Comparing lengths first keeps "m_Pos" from matching "m_Position"; among equal names
            // the first child wins.
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), name, length) == 0)
            {
                match = &child;
                break;
            }
        }
        if (match == nullptr)
            return nullptr;
        node = match;
        if (dot == nullptr)
            return node;
        name = dot + 1;
    }
}
