/*
 * Keeps the meta flags of the enclosing fields on a stack whose top always equals
 * m_CurrentMetaFlags.
 */
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

PPtrRemapTransfer::PPtrRemapTransfer(UInt32 transferFlags, bool writeBack)
    : m_MetaFlagStack(kMemSerializationTemp)
    , m_Flags(transferFlags)
    , m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlag(UInt32 flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // The base entry 0 stays, so back() has an element even after an extra pop.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
