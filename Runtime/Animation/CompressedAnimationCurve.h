#pragma once
// The stored form of a clip's rotation curve when the clip is compressed: key times in
// hundredths of a second, rotations in 32 bits, slopes in 6 bits over their common range.
#include <string>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Filters/Mesh/MeshCompression.h"

class CompressedAnimationCurve
{
public:
    std::string m_Path;
    PackedBitVector m_Times;   // integer form: per-key time deltas
    PackedBitVector m_Values;  // rotation form
    PackedBitVector m_Slopes;  // float form: the in slopes, then the out slopes unless equal
    SInt32 m_PreInfinity = kInternalClamp;
    SInt32 m_PostInfinity = kInternalClamp;

    void CompressQuatCurve(const std::string& path, const AnimationCurveQuat& curve);
    // Rebuilds the curve; false (the curve emptied, reported) when the three vectors disagree
    // on the key count or hold other byte counts than their items need.
    bool DecompressQuatCurve(AnimationCurveQuat& curve) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    auto vectorNode = [&](PackedBitVector& vector, const char* name, int form) {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
            transfer.BeginTransfer(name, "PackedBitVector", reinterpret_cast<char*>(&vector), kNoTransferFlags);
        if (form == 0)
            vector.TransferIntegers(transfer);
        else if (form == 1)
            vector.TransferRotations(transfer);
        else
            vector.TransferFloats(transfer);
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
            transfer.EndTransfer();
    };
    vectorNode(m_Times, "m_Times", 0);
    vectorNode(m_Values, "m_Values", 1);
    vectorNode(m_Slopes, "m_Slopes", 2);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}
