/*
 * Defines the records for submeshes, blend shapes and their vertices, and how each is passed field
 * by field to a transfer object. One templated Transfer per record serves reading and writing
 * alike, so the order of its calls is the stored order and its strings are the stored names. AABB
 * and BoneInfluence are described from outside, through SerializeTraits specialisations.
 * Mesh::Transfer drives all of this by transferring arrays of these records.
 */
#pragma once
// The records a mesh is made of, with their stored forms.
#include <string>
#include <vector>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Skinning.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Vector3f fields of meshes carry this meta flag in the type tree.
constexpr UInt32 kMeshVectorMetaFlag = 0x200000;

// One drawable range of the index buffer.
struct SubMesh
{
    // Counted in bytes, not indices: with 16-bit indices a range that begins at index 30 has
    // firstByte 60.
    UInt32 firstByte = 0;    // offset of the first index in the index buffer
    UInt32 indexCount = 0;
    // A plain integer, so a stored value can lie outside the known topologies; reading a mesh
    // checks the range.
    SInt32 topology = kPrimitiveTriangles;
    UInt32 firstVertex = 0;  // lowest vertex index used
    // Together with firstVertex this gives a half-open range: 100 and 50 mean vertices 100 to 149.
    UInt32 vertexCount = 0;  // vertices from firstVertex on that the range uses
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    DECLARE_SERIALIZE_NO_PPTR(SubMesh)
};

// Primitives drawn by indexCount indices of a topology; a strip of fewer than 3 indices draws none.
int GetPrimitiveCount(int indexCount, int topology);

// One shape, as a range of records in the vertex array that all shapes share.
struct MeshBlendShape
{
    std::string name;
    UInt32 firstVertex = 0;  // first record in the shape vertices
    UInt32 vertexCount = 0;
    Vector3f aabbMinDelta;
    Vector3f aabbMaxDelta;
    bool hasNormals = false;
    bool hasTangents = false;

    DECLARE_SERIALIZE_NO_PPTR(MeshBlendShape)
};

struct MeshBlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    SInt32 index = 0;

    DECLARE_SERIALIZE_NO_PPTR(MeshBlendShapeVertex)
};

// Has no Transfer of its own: Mesh::Transfer stores the two arrays as separate fields, with an
// alignment between them.
struct BlendShapeData
{
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeVertex> vertices;
};

// Stores a box as centre and half-size, not as minimum and maximum corners.
template <>
struct SerializeTraits<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center", kMeshVectorMetaFlag);
        transfer.Transfer(data.m_Extent, "m_Extent", kMeshVectorMetaFlag);
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Two vectors of three 4-byte floats.
    static constexpr size_t kMinimumStreamSize = 24;
};

// Stores the four weights first and then the four bone indices.
template <>
struct SerializeTraits<BoneInfluence>
{
    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    static void Transfer(BoneInfluence& data, TransferFunction& transfer)
    {
        // Each array element is transferred as a field of its own, with the brackets as part of
        // its name. These strings belong to the stored form and have to stay as they are.
        static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.boneIndex[i], kBones[i]);
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Four weights and four indices of 4 bytes each.
    static constexpr size_t kMinimumStreamSize = 32;
};

// The Transfer templates are defined in the header so that each source file that uses them can
// instantiate them for its transfer types.
template <class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    // Has to rise when the stored fields change, so that a reader can tell the forms apart.
    transfer.SetVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

// The two flags end the record without an alignment after them; Mesh::Transfer aligns once, after
// the whole array.
template <class TransferFunction>
void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(aabbMinDelta, "aabbMinDelta", kMeshVectorMetaFlag);
    transfer.Transfer(aabbMaxDelta, "aabbMaxDelta", kMeshVectorMetaFlag);
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents");
}

// Three vectors and an index, 40 bytes of data per record, so nothing here needs an alignment.
template <class TransferFunction>
void MeshBlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex", kMeshVectorMetaFlag);
    transfer.Transfer(normal, "normal", kMeshVectorMetaFlag);
    transfer.Transfer(tangent, "tangent", kMeshVectorMetaFlag);
    transfer.Transfer(index, "index");
}
