/*
 * Deforms packed vertices on the CPU by the matrices of the bones that influence them. The
 * exported functions differ only in the vertex layout and influence type they give to the
 * SkinVertices template. For each vertex the template asks the BoneMatrix overload matching the
 * influence type for one matrix, applies it to position, normal and tangent as the layout has
 * them, and writes the result. No state is kept between calls.
 */
#include "Runtime/Math/Skinning.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The values double as array sizes and, times sizeof(float), as strides of 12, 24 and 40 bytes.
// SkinVertices also compares them to decide which channels exist.
enum SkinChannels
{
    kSkinPositions = 3,                 // floats per vertex
    kSkinPositionsNormals = 6,
    kSkinPositionsNormalsTangents = 10,
};

// The bone matrix of a vertex; blended ones are formed in scratch.
inline const float* BoneMatrix(const Matrix4x4f* bones, std::int32_t boneIndex, float* scratch)
{
    // One bone needs no blend, so the result points straight into the bone array and scratch stays
    // unwritten.
    return bones[boneIndex].m_Data;
}

inline const float* BoneMatrix(const Matrix4x4f* bones, const BoneInfluence2& influence, float* scratch)
{
    // Both bones are read whatever their weights, so a slot with weight 0 still needs a valid
    // index.
    const float* m0 = bones[influence.boneIndex[0]].m_Data;
    const float* m1 = bones[influence.boneIndex[1]].m_Data;
    // With weights 0.75 and 0.25, elements 2 and 6 blend to 3. Weights that do not sum to 1 scale
    // the whole matrix, translation included.
    for (int i = 0; i < 16; ++i)
        scratch[i] = m0[i] * influence.weight[0] + m1[i] * influence.weight[1];
    return scratch;
}

// Same scheme with four bones: weights 0.5, 0.25, 0.125 and 0.125 on elements 8, 4, 0 and 8 give 4
// + 1 + 0 + 1 = 6. The returned pointer is the caller's scratch, so it is valid only as long as
// that array.
inline const float* BoneMatrix(const Matrix4x4f* bones, const BoneInfluence& influence, float* scratch)
{
    const float* m0 = bones[influence.boneIndex[0]].m_Data;
    const float* m1 = bones[influence.boneIndex[1]].m_Data;
    const float* m2 = bones[influence.boneIndex[2]].m_Data;
    const float* m3 = bones[influence.boneIndex[3]].m_Data;
    for (int i = 0; i < 16; ++i)
        scratch[i] = ((m0[i] * influence.weight[0] + m1[i] * influence.weight[1]) + m2[i] * influence.weight[2]) +
                     m3[i] * influence.weight[3];
    return scratch;
}

// Influence is deduced from the pointer passed in and selects the BoneMatrix overload at compile
// time; FloatsPerVertex is given explicitly by the callers.
template<int FloatsPerVertex, class Influence>
void SkinVertices(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const Influence* influences,
                  void* destination)
{
    constexpr size_t kStride = FloatsPerVertex * sizeof(float);
    const char* source = static_cast<const char*>(sourceBegin);
    const char* end = static_cast<const char*>(sourceEnd);
    char* out = static_cast<char*>(destination);
    // The influence pointer moves one record per vertex, so the array needs as many records as
    // there are vertices. The range must hold whole vertices, because a partial one at the end
    // would still be read in full.
    for (; source < end; source += kStride, out += kStride, ++influences)
    {
        float scratch[16];
        const float* b = BoneMatrix(bones, *influences, scratch);
        float in[FloatsPerVertex];
        // Copying through memcpy asks no float alignment of the buffers. As the whole vertex is
        // read before anything is written, destination may equal sourceBegin.
        std::memcpy(in, source, kStride);
        float result[FloatsPerVertex];
        for (int row = 0; row < 3; ++row)
            result[row] = ((b[row] * in[0] + b[4 + row] * in[1]) + b[8 + row] * in[2]) + b[12 + row];
        // Resolved at compile time, so the position-only version contains no access beyond in[2].
        // Normals skip the translation column and are not renormalised: a bone that scales by 2
        // doubles their length.
        if constexpr (FloatsPerVertex >= kSkinPositionsNormals)
            for (int row = 0; row < 3; ++row)
                result[3 + row] = (b[row] * in[3] + b[4 + row] * in[4]) + b[8 + row] * in[5];
        if constexpr (FloatsPerVertex == kSkinPositionsNormalsTangents)
        {
            for (int row = 0; row < 3; ++row)
                result[6 + row] = (b[row] * in[6] + b[4 + row] * in[7]) + b[8 + row] * in[8];
            // w is not part of the direction and must not go through the matrix.
            result[9] = in[9];
        }
        std::memcpy(out, result, kStride);
    }
}
}

// The influence here is a bare bone index, four bytes per vertex, with no weight.
void SkinVertices1BoneP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                        const std::int32_t* boneIndices, void* destination)
{
    SkinVertices<kSkinPositions>(bones, sourceBegin, sourceEnd, boneIndices, destination);
}

void SkinVertices1BonePN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const std::int32_t* boneIndices, void* destination)
{
    SkinVertices<kSkinPositionsNormals>(bones, sourceBegin, sourceEnd, boneIndices, destination);
}

void SkinVertices1BonePNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const std::int32_t* boneIndices, void* destination)
{
    SkinVertices<kSkinPositionsNormalsTangents>(bones, sourceBegin, sourceEnd, boneIndices, destination);
}

// Each vertex consumes one 16-byte influence record beside its 12 bytes of position.
void SkinVertices2BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const BoneInfluence2* influences, void* destination)
{
    SkinVertices<kSkinPositions>(bones, sourceBegin, sourceEnd, influences, destination);
}

void SkinVertices2BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const BoneInfluence2* influences, void* destination)
{
    SkinVertices<kSkinPositionsNormals>(bones, sourceBegin, sourceEnd, influences, destination);
}

void SkinVertices2BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const BoneInfluence2* influences, void* destination)
{
    SkinVertices<kSkinPositionsNormalsTangents>(bones, sourceBegin, sourceEnd, influences, destination);
}

void SkinVertices4BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const BoneInfluence* influences, void* destination)
{
    SkinVertices<kSkinPositions>(bones, sourceBegin, sourceEnd, influences, destination);
}

void SkinVertices4BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const BoneInfluence* influences, void* destination)
{
    SkinVertices<kSkinPositionsNormals>(bones, sourceBegin, sourceEnd, influences, destination);
}

// The widest case: three vertices take 120 bytes of source and 96 bytes of influences.
void SkinVertices4BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const BoneInfluence* influences, void* destination)
{
    SkinVertices<kSkinPositionsNormalsTangents>(bones, sourceBegin, sourceEnd, influences, destination);
}
