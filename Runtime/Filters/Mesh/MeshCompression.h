#pragma once
// Quantised data in packed bit streams: value k of b bits occupies stream bits k*b .. k*b+b-1,
// least significant bit first, bit i of the stream being bit (i mod 8) of byte i/8. A mesh saved
// with a compression level keeps its arrays in a CompressedMesh of such vectors.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

class Mesh;

class PackedBitVector
{
public:
    // Floats quantised over [start, start + range]; adjust widens the bits by ceil(log2(range)).
    void StoreFloats(const float* values, int componentCount, int strideBytes, int itemCount, int bitSize, bool adjust);
    // itemCount -1: all items. first is the index of the first value read.
    void LoadFloats(float* destination, int componentCount, int strideBytes, int first, int itemCount) const;
    void StoreIntegers(const UInt32* values, int count);
    void StoreIntegers(const UInt16* values, int count);
    void LoadIntegers(UInt32* destination) const;
    void LoadIntegers(UInt16* destination) const;
    // 32 bits per rotation: the largest component's index and sign, the other three in 9 or 10 bits.
    void StoreRotations(const Quaternionf* rotations, int count);
    void LoadRotations(Quaternionf* destination) const;

    UInt32 GetNumItems() const { return m_NumItems; }
    int GetBitSize() const { return m_BitSize; }
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }
    const std::vector<UInt8>& GetData() const { return m_Data; }
    bool IsEmpty() const { return m_NumItems == 0; }
    // The stored counts agree: a bit size of at most 32 and exactly the bytes the items need.
    bool IsConsistent() const;

    template <class TransferFunction>
    void TransferFloats(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferIntegers(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferRotations(TransferFunction& transfer);

    UInt32 m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<UInt8> m_Data;
    UInt8 m_BitSize = 0;

private:
    template <class T>
    void StoreIntegersImpl(const T* values, int count);
    template <class T>
    void LoadIntegersImpl(T* destination) const;
};

// Key times packed as hundredths of a second, each stored as the difference to the previous key.
void PackKeyTimes(const float* times, int count, PackedBitVector& packed);
void UnpackKeyTimes(const PackedBitVector& packed, std::vector<float>& times);

struct CompressedMesh
{
    PackedBitVector m_Vertices;
    PackedBitVector m_UV;
    PackedBitVector m_BindPoses;
    PackedBitVector m_Normals;
    PackedBitVector m_Tangents;
    PackedBitVector m_Weights;
    PackedBitVector m_NormalSigns;
    PackedBitVector m_TangentSigns;
    PackedBitVector m_BoneIndices;
    PackedBitVector m_Triangles;
    PackedBitVector m_Colors;

    DECLARE_SERIALIZE_NO_PPTR(CompressedMesh)
};

void BuildCompressedMesh(CompressedMesh& compressed, const Mesh& mesh, int level);
// Replaces the mesh's indices and vertices (and bind poses and skin when stored); false, reported,
// with the mesh emptied when the record's counts do not agree.
bool ExpandCompressedMesh(const CompressedMesh& compressed, Mesh& mesh);

template <class TransferFunction>
void PackedBitVector::TransferFloats(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVector::TransferIntegers(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVector::TransferRotations(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    // Each vector is its own "PackedBitVector" node holding the fields of its layout.
    auto vectorNode = [&](PackedBitVector& vector, const char* name, bool isFloat) {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
            transfer.BeginTransfer(name, "PackedBitVector", reinterpret_cast<char*>(&vector), kNoTransferFlags);
        if (isFloat)
            vector.TransferFloats(transfer);
        else
            vector.TransferIntegers(transfer);
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
            transfer.EndTransfer();
    };
    auto floats = [&](PackedBitVector& vector, const char* name) { vectorNode(vector, name, true); };
    auto integers = [&](PackedBitVector& vector, const char* name) { vectorNode(vector, name, false); };
    floats(m_Vertices, "m_Vertices");
    floats(m_UV, "m_UV");
    floats(m_BindPoses, "m_BindPoses");
    floats(m_Normals, "m_Normals");
    floats(m_Tangents, "m_Tangents");
    integers(m_Weights, "m_Weights");
    integers(m_NormalSigns, "m_NormalSigns");
    integers(m_TangentSigns, "m_TangentSigns");
    integers(m_BoneIndices, "m_BoneIndices");
    integers(m_Triangles, "m_Triangles");
    integers(m_Colors, "m_Colors");
}
