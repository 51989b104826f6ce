#pragma once
// The identifier that names one network view on every peer: a scene identifier (saved with its
// level, carrying the level prefix) or an allocated one (from a batch the server handed out).
#include <string>

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/Serialize/SerializeUtility.h"

struct NetworkViewID
{
    UInt32 levelPrefix = 0;  // not saved
    UInt32 m_ID = 0;
    UInt32 m_Type = 0;  // 1 scene, 0 allocated

    DECLARE_SERIALIZE_NO_PPTR(NetworkViewID)

    static NetworkViewID GetUnassigned() { return NetworkViewID(); }
    bool operator==(const NetworkViewID& other) const
    {
        return levelPrefix == other.levelPrefix && m_ID == other.m_ID && m_Type == other.m_Type;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
    void SetSceneID(UInt32 number) { levelPrefix = 0, m_ID = number, m_Type = 1; }
    void SetAllocatedID(UInt32 number) { levelPrefix = 0, m_ID = number, m_Type = 0; }
    std::string ToString() const;

    // Whether some compact form carries the identifier.
    bool IsEncodable() const;
    // The compact form (16 or 32 bits); false, writing nothing, for an identifier no form carries.
    bool Write(TransportKit::BitStream& stream) const;
    // False (and unassigned) when the stream is too short or holds the reserved 64-bit form, which
    // has no defined layout past its kind bit.
    bool Read(TransportKit::BitStream& stream);
};

template <class TransferFunction>
void NetworkViewID::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(m_ID, "m_ID", "UInt32");
    transfer.Align();
    transfer.TransferWithTypeString(m_Type, "m_Type", "UInt32");
    transfer.Align();
}
