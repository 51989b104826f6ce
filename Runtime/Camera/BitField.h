#pragma once
// A 32-bit layer mask as it is stored: a "BitField" holding "m_Bits".
#include "Runtime/BaseClasses/BaseTypes.h"

struct BitField
{
    UInt32 m_Bits = 0xFFFFFFFFu;

    BitField() = default;
    explicit BitField(UInt32 bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.TransferWithTypeString(m_Bits, "m_Bits", "UInt32", 4194305);
    }
};
