/*
 * Builds a tree that mirrors an object's serialized layout. BeginTransfer opens a node and makes
 * it current, nested transfers add children or set its size, and EndTransfer closes it, folding
 * its size and alignment flag into its father. m_ActiveFather is the shared cursor, so each begin
 * needs a matching end.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, UInt32 transferFlags, void* objectAddress, int objectSize)
    : m_Root(root)
    , m_Flags(transferFlags)
    , m_ObjectAddress(static_cast<char*>(objectAddress))
    , m_ObjectSize(objectSize)
{
}

TypeTree& TypeTreeTransfer::BeginTransfer(const char* name, const char* typeString, char* fieldAddress, UInt32 metaFlags)
{
    TypeTree* node;
    // No current node means the outermost field, which fills the caller's root instead of adding a
    // child. After its EndTransfer the cursor is null again, so a pass describes one outermost
    // field.
    if (m_ActiveFather == nullptr)
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_ActiveFather->AddChild();
        // Flags flow down from father to child, except the one that reports alignment below a
        // node, which travels upwards in EndTransfer.
        node->m_MetaFlag = (metaFlags | m_ActiveFather->m_MetaFlag) & ~static_cast<UInt32>(kAnyChildUsesAlignBytesFlag);
    }
    node->m_Type = typeString;
    node->m_Name = name;
    node->m_ByteSize = 0;

    const bool skipIndex = (node->m_MetaFlag & kDebugPropertyMask) != 0 && (m_Flags & kIgnoreDebugPropertiesForIndex) != 0;
    // Skipped debug fields get -1 and use up no number, so the remaining indexes stay consecutive.
    node->m_Index = skipIndex ? -1 : m_Index++;

    if (m_ArrayElementDepth > 0)
        fieldAddress = nullptr;
    // Only a field inside the object keeps its address: transfers also pass locals that stand in
    // for a field (a reference's file and path IDs, a converted list), gone once they return.
    node->m_DirectPtr = nullptr;
    if (fieldAddress != nullptr && m_ObjectAddress != nullptr)
    {
        const ptrdiff_t offset = fieldAddress - m_ObjectAddress;
        if (offset >= 0 && offset < m_ObjectSize)
        {
            node->m_ByteOffset = static_cast<SInt32>(offset);
            node->m_DirectPtr = fieldAddress;
        }
    }
    if (fieldAddress != nullptr && node->m_DirectPtr == nullptr && m_BlockAddress != nullptr)
    {
        const ptrdiff_t offset = fieldAddress - m_BlockAddress;
        if (offset >= 0 && offset < m_BlockSize)
            node->m_DirectPtr = fieldAddress;
    }
    m_ActiveFather = node;
    return *node;
}

void TypeTreeTransfer::EndTransfer()
{
    TypeTree* child = m_ActiveFather;
    TypeTree* father = child->m_Father;
    m_ActiveFather = father;
    if (father == nullptr)
        return;
    // A size of -1 means variable and spreads to the enclosing nodes; fixed sizes add up, so a
    // reference's two 4-byte children give 8.
    if (father->m_ByteSize == -1 || child->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        father->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeString, UInt32 metaFlags)
{
    // The array node stays current so that the caller can add the element as second child after
    // "size"; EndArrayTransfer closes it.
    BeginTransfer(name, typeString, nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    TypeTree& size = BeginTransfer("size", "SInt32", nullptr, kNoTransferFlags);
    size.m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeTransfer::EndArrayTransfer()
{
    // Replaces the sum of the count and one element, which says nothing about the real length.
    m_ActiveFather->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::TransferPPtr(SInt32&)
{
    for (const char* name : {"m_FileID", "m_PathID"})
    {
        BeginTransfer(name, "SInt32", nullptr, kHideInEditorMask);
        m_ActiveFather->m_ByteSize = sizeof(SInt32);
        EndTransfer();
    }
}

void TypeTreeTransfer::TransferTypeless(unsigned*, const char* name, UInt32 metaFlags)
{
    BeginArrayTransfer(name, "TypelessData", metaFlags);
    BeginTransfer("data", "UInt8", nullptr, metaFlags);
    m_ActiveFather->m_ByteSize = sizeof(UInt8);
    EndTransfer();
    m_TypelessDataPending = true;
    EndArrayTransfer();
    // Runs after the array node is closed, so the padding mark lands on that node and not on its
    // "data" child.
    Align();
}

void TypeTreeTransfer::TransferTypelessData(unsigned, void*)
{
    m_TypelessDataPending = false;
}

void TypeTreeTransfer::Align()
{
    if (m_ActiveFather == nullptr || m_ActiveFather->m_Children.empty())
        return;
    m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}
