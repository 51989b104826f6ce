/*
 * Computes skinned vertices on the CPU from a SkinMeshInfo whose bone matrices were allocated and
 * filled beforehand. DeformSkinnedMesh copies the vertices when there are no bones; otherwise it
 * first offers the record to DeformPacked, which hands tightly packed layouts to vectorised
 * routines. When that declines, DeformScalar builds a blended matrix for each vertex and applies
 * it to position, normal and tangent. The job entry runs the same path, so the record and its
 * buffers must stay alive until the job has finished.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Skinning.h"
#include "Runtime/Memory/MemoryManager.h"

// Releases the record's earlier matrices first, so a record can be reused. The new matrices are
// uninitialised and info.boneCount isn't set here; both are left to the caller. The allocation is
// asked to return null on failure, which becomes the false result.
bool AllocateBoneMatrices(SkinMeshInfo& info, int boneCount)
{
    FreeBoneMatrices(info);
    info.boneMatrices = static_cast<Matrix4x4f*>(MallocWithLabel(size_t(boneCount) * sizeof(Matrix4x4f), 64,
                                                                 kMemSkinning, kAllocateOptionReturnNullIfOutOfMemory,
                                                                 __FILE__, __LINE__));
    return info.boneMatrices != nullptr;
}

void FreeBoneMatrices(SkinMeshInfo& info)
{
    if (info.boneMatrices)
        FreeWithLabel(info.boneMatrices, kMemSkinning);
    // Cleared so that a second call finds nothing to free.
    info.boneMatrices = nullptr;
}

namespace
{
// Builds the weighted sum of a vertex's bone matrices as four columns of three rows, dropping the
// fourth row. For example the y translation, m[13] (column 3, row 1), lands in blend[10].
void BlendBones(const SkinMeshInfo& info, int vertex, float blend[12])
{
    const Matrix4x4f* bones = info.boneMatrices;
    // The first bone assigns and the later ones add, so blend needs no clearing beforehand.
    auto accumulate = [&](int bone, float weight, bool first) {
        const float* m = bones[bone].GetPtr();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
            {
                const float value = m[column * 4 + row] * weight;
                float& target = blend[column * 3 + row];
                target = first ? value : target + value;
            }
    };
    // Another count would leave blend unwritten; DeformSkinnedMesh returns before that can happen.
    switch (info.bonesPerVertex)
    {
        case 1:
            // With one bone per vertex the influences are bare bone indices without weights, so
            // the matrix is taken at full weight.
            accumulate(static_cast<const int32_t*>(info.influences)[vertex], 1.0f, true);
            break;
        case 2:
        {
            const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(info.influences)[vertex];
            accumulate(influence.boneIndex[0], influence.weight[0], true);
            accumulate(influence.boneIndex[1], influence.weight[1], false);
            break;
        }
        case 4:
        {
            const BoneInfluence& influence = static_cast<const BoneInfluence*>(info.influences)[vertex];
            for (int i = 0; i < 4; ++i)
                accumulate(influence.boneIndex[i], influence.weight[i], i == 0);
            break;
        }
    }
}

// Applies a blended matrix to three floats; point adds the translation column, which directions
// must not get. The result isn't normalised. Going through local arrays lets in and out be the
// same address and puts no alignment demand on either.
void TransformByBlend(const float b[12], const uint8_t* in, uint8_t* out, bool point)
{
    float v[3];
    std::memcpy(v, in, sizeof(v));
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = ((b[row] * v[0] + b[3 + row] * v[1]) + b[6 + row] * v[2]) + (point ? b[9 + row] : 0.0f);
    std::memcpy(out, result, sizeof(result));
}

// Any layout: each vertex read at its stride, the copy block carried over.
void DeformScalar(SkinMeshInfo& info)
{
    const uint8_t* source = static_cast<const uint8_t*>(info.source);
    uint8_t* destination = static_cast<uint8_t*>(info.destination);
    const bool normals = info.hasNormals;
    // Tangents are deformed only together with normals, the same condition DeformPacked uses.
    const bool tangents = info.hasNormals && info.hasTangents;
    for (int vertex = 0; vertex < info.vertexCount; ++vertex)
    {
        float blend[12];
        BlendBones(info, vertex, blend);
        TransformByBlend(blend, source, destination, true);
        if (normals)
            TransformByBlend(blend, source + info.normalOffset, destination + info.normalOffset, false);
        if (tangents)
        {
            TransformByBlend(blend, source + info.tangentOffset, destination + info.tangentOffset, false);
            // The fourth tangent float isn't part of the direction, so it is carried over
            // untransformed.
            std::memcpy(destination + info.tangentOffset + 12, source + info.tangentOffset + 12, 4);
        }
        if (info.copySize > 0)
            std::memcpy(destination + info.copyOffset, source + info.copyOffset, size_t(info.copySize / 4) * 4);
        source += info.sourceStride;
        destination += info.destinationStride;
    }
}

// Tightly packed position[, normal[, tangent]] vertices: the vectorised routines.
template <class Influence, class P, class PN, class PNT>
void SkinPacked(const SkinMeshInfo& info, const uint8_t* begin, const uint8_t* end, P positions, PN withNormals,
                PNT withTangents)
{
    const Influence* influences = static_cast<const Influence*>(info.influences);
    if (info.hasNormals && info.hasTangents)
        withTangents(info.boneMatrices, begin, end, influences, info.destination);
    else if (info.hasNormals)
        withNormals(info.boneMatrices, begin, end, influences, info.destination);
    else
        positions(info.boneMatrices, begin, end, influences, info.destination);
}

// Answers false, with nothing written, when the layout doesn't suit the packed routines, so the
// caller can still take the scalar path.
bool DeformPacked(SkinMeshInfo& info)
{
    const bool tangents = info.hasNormals && info.hasTangents;
    // Position 12 bytes, normal 12 and tangent 16 give strides of 12, 24 or 40.
    const int packedStride = tangents ? 40 : info.hasNormals ? 24 : 12;
    // These routines get no strides, offsets or copy block, so source and destination must both
    // have exactly the packed layout.
    if (info.sourceStride != packedStride || info.destinationStride != packedStride || info.copySize != 0 ||
        (info.hasNormals && info.normalOffset != 12) || (tangents && info.tangentOffset != 24))
        return false;
    const uint8_t* begin = static_cast<const uint8_t*>(info.source);
    // Widened before multiplying, so a large mesh can't overflow int.
    const uint8_t* end = begin + size_t(packedStride) * size_t(info.vertexCount);
    switch (info.bonesPerVertex)
    {
        case 1:
            SkinPacked<int32_t>(info, begin, end, SkinVertices1BoneP, SkinVertices1BonePN, SkinVertices1BonePNT);
            return true;
        case 2:
            SkinPacked<BoneInfluence2>(info, begin, end, SkinVertices2BonesP, SkinVertices2BonesPN,
                                       SkinVertices2BonesPNT);
            return true;
        case 4:
            SkinPacked<BoneInfluence>(info, begin, end, SkinVertices4BonesP, SkinVertices4BonesPN,
                                      SkinVertices4BonesPNT);
            return true;
    }
    return false;
}
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    // Neither influences nor matrices are read on this path, so both may be null.
    if (info.boneCount == 0)
    {
        std::memcpy(info.destination, info.source, size_t(info.sourceStride) * size_t(info.vertexCount));
        return;
    }
    // Unsupported influence counts leave the destination untouched.
    if (info.bonesPerVertex != 1 && info.bonesPerVertex != 2 && info.bonesPerVertex != 4)
        return;
    if (!DeformPacked(info))
        DeformScalar(info);
}

int DeformSkinnedMeshJob(void* userData)
{
    DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(userData));
    return 0;
}
