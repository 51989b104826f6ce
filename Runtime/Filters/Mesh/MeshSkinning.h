#pragma once
// CPU skinning of a mesh: each vertex blended by up to four bone matrices. One SkinMeshInfo
// describes one skinning operation; the graphics device runs it as a job.
#include <cstdint>

class Matrix4x4f;

struct SkinMeshInfo
{
    int bonesPerVertex = 0;         // 1, 2 or 4
    const void* influences = nullptr; // per vertex: int32 bone index, BoneInfluence2 or BoneInfluence
    int boneCount = 0;              // 0: the vertices are copied unchanged
    const void* source = nullptr;   // first source vertex
    void* destination = nullptr;    // first destination vertex
    int sourceStride = 0;
    int destinationStride = 0;
    int copyOffset = 0;             // block copied unchanged within each vertex
    int copySize = 0;               // a multiple of 4; 0 for none
    int normalOffset = 0;           // three floats
    int tangentOffset = 0;          // four floats
    bool hasNormals = false;
    bool hasTangents = false;
    int vertexCount = 0;
    Matrix4x4f* boneMatrices = nullptr; // boneCount matrices, 64-byte aligned; owned by the record

    // Zero-fills the record.
    void Init() { *this = SkinMeshInfo(); }
};

// Allocates boneCount matrices for the record (64-byte aligned); false when out of memory.
bool AllocateBoneMatrices(SkinMeshInfo& info, int boneCount);
void FreeBoneMatrices(SkinMeshInfo& info);

// Writes the deformed vertices to the destination. Positions are at offset 0 of every vertex;
// only the upper three rows of the bone matrices are used; weights are used as stored.
void DeformSkinnedMesh(SkinMeshInfo& info);
// The job-scheduler entry: userData is a SkinMeshInfo.
int DeformSkinnedMeshJob(void* userData);
