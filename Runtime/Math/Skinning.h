#pragma once
// CPU skinning with one, two or four bones per vertex. Vertices are tightly packed, the same on
// the source and destination side: position (12 bytes), position and normal (24), or position,
// normal and tangent (40; the tangent's w is copied). Per vertex the bone matrices are blended
// element-wise with the weights as stored (not renormalised), then
//   position' = ((B0 x + B1 y) + B2 z) + B3, normal' = (B0 nx + B1 ny) + B2 nz
// with Bk column k of the blend. Every bone index must be below the number of bone matrices:
// the mesh code guarantees it and these routines do not test it.
#include <cstdint>

class Matrix4x4f;

// Influence record of two-bone skinning (16 bytes).
struct BoneInfluence2
{
    float weight[2];
    std::int32_t boneIndex[2];
};

// Influence record of the mesh format (32 bytes).
struct BoneInfluence
{
    float weight[4];
    std::int32_t boneIndex[4];
};

// sourceEnd is sourceBegin + vertex count * stride; an empty range does nothing.
void SkinVertices1BoneP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                        const std::int32_t* boneIndices, void* destination);
void SkinVertices1BonePN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const std::int32_t* boneIndices, void* destination);
void SkinVertices1BonePNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const std::int32_t* boneIndices, void* destination);
void SkinVertices2BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const BoneInfluence2* influences, void* destination);
void SkinVertices2BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const BoneInfluence2* influences, void* destination);
void SkinVertices2BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const BoneInfluence2* influences, void* destination);
void SkinVertices4BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const BoneInfluence* influences, void* destination);
void SkinVertices4BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const BoneInfluence* influences, void* destination);
void SkinVertices4BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const BoneInfluence* influences, void* destination);
