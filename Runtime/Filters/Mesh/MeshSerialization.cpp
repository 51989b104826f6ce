// The stored form of a mesh: one field routine for every transfer pass, with the arrays either
// as they are or packed into a CompressedMesh.
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCompression.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Submeshes that follow each other over the whole index buffer, with indices of existing
// vertices; anything else came from a damaged or hostile file.
bool ReadMeshIsConsistent(const std::vector<SubMesh>& submeshes, const std::vector<UInt8>& indexBuffer, int vertexCount,
                          std::string& problem)
{
    // Indices are 16-bit, so a valid buffer has an even number of bytes. The loop over the indices
    // below relies on it.
    if (indexBuffer.size() % 2 != 0)
    {
        problem = "the index buffer has an odd byte count";
        return false;
    }
    // Byte offset where the next submesh has to begin. With 300 bytes of indices, a first submesh
    // of 90 indices ends at 180, so the second must start at 180 and the last must end at 300.
    // Gaps and overlaps both fail.
    UInt64 expectedFirst = 0;
    for (const SubMesh& submesh : submeshes)
    {
        // The sums are made in 64 bits, because a large stored indexCount could wrap around in 32
        // bits and pass as a small range.
        if (submesh.firstByte != expectedFirst || UInt64(submesh.firstByte) + 2 * UInt64(submesh.indexCount) > indexBuffer.size())
        {
            problem = "a submesh lies outside the index buffer";
            return false;
        }
        if (submesh.topology < kPrimitiveTriangles || submesh.topology > kPrimitivePoints)
        {
            problem = "a submesh has an unknown topology";
            return false;
        }
        if (UInt64(submesh.firstVertex) + submesh.vertexCount > UInt64(vertexCount))
        {
            problem = "a submesh's vertex range lies outside the vertices";
            return false;
        }
        expectedFirst = UInt64(submesh.firstByte) + 2 * UInt64(submesh.indexCount);
    }
    // Catches bytes left after the last submesh. It also rejects an empty submesh list with a
    // non-empty buffer, while no submeshes and no bytes pass.
    if (expectedFirst != indexBuffer.size())
    {
        problem = "the submeshes do not cover the index buffer";
        return false;
    }
    for (size_t i = 0; i + 1 < indexBuffer.size(); i += 2)
    {
        UInt16 index;
        // The buffer is a byte array, so each index is copied out rather than read through a
        // UInt16 pointer.
        std::memcpy(&index, &indexBuffer[i], 2);
        if (index >= vertexCount)
        {
            problem = "an index refers to a vertex that does not exist";
            return false;
        }
    }
    return true;
}
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    // The order of the calls is the order of the fields in the stream. m_MeshCompression has to
    // come before the arrays, since its value decides which form they take.
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kHideInEditorMask);
    transfer.Transfer(m_Shapes.shapes, "m_Shapes", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_Shapes.vertices, "m_ShapeVertices", kHideInEditorMask);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kHideInEditorMask);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kHideInEditorMask);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kHideInEditorMask);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kHideInEditorMask);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kHideInEditorMask);
    transfer.Align();

    // The form follows the compression level (just read, when reading); a clone copy keeps the
    // arrays as they are.
    const bool compressed = m_MeshCompression != 0 && !(transfer.GetFlags() & kPerformCloneCopy);
    // Empty substitutes for the plain arrays. Writing a compressed mesh stores these instead, so
    // the same fields appear in either form and the data isn't stored twice.
    std::vector<UInt8> noIndices;
    std::vector<BoneInfluence> noSkin;
    VertexData noVertices;
    transfer.Transfer(compressed ? noIndices : m_IndexBuffer, "m_IndexBuffer", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(compressed ? noSkin : m_Skin, "m_Skin", kHideInEditorMask);
    transfer.Transfer(m_Bindpose, "m_BindPose", kHideInEditorMask);
    transfer.Transfer(compressed ? noVertices : m_VertexData, "m_VertexData", kHideInEditorMask);
    transfer.Align();
    // Transferred in both forms; when the mesh isn't compressed it is written as a default
    // CompressedMesh.
    CompressedMesh packed;
    // Packing has to come before the transfer of packed and expanding after it, so each direction
    // has its own block around that one call.
    if constexpr (TransferFunction::IsWriting())
        if (compressed)
            BuildCompressedMesh(packed, *this, m_MeshCompression);
    transfer.Transfer(packed, "m_CompressedMesh", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
        if (compressed)
            ExpandCompressedMesh(packed, *this);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kHideInEditorMask);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kHideInEditorMask);

    if constexpr (TransferFunction::IsReading())
    {
        std::string problem;
        // A mesh without bone weights is valid, so an empty skin passes. Otherwise there must be
        // one influence per vertex, because skinning reads influences by vertex number.
        if (!m_Skin.empty() && m_Skin.size() != size_t(GetVertexCount()))
            problem = "the bone weights do not match the vertices";
        else
            ReadMeshIsConsistent(m_SubMeshes, m_IndexBuffer, GetVertexCount(), problem);
        // The problem text doubles as the result: it stays empty when both checks pass.
        if (!problem.empty())
        {
            ErrorString(FormatString("Mesh '%s' is invalid (%s): it is left empty", GetName(), problem.c_str()));
            // One default submesh remains instead of none. It starts at byte 0 with no indices, so
            // it agrees with the cleared index buffer.
            m_SubMeshes.assign(1, SubMesh());
            m_IndexBuffer.clear();
            m_Skin.clear();
            VertexData empty;
            m_VertexData.Swap(empty);
        }
        // Runs after each read, whether the mesh was accepted or emptied.
        ClearBoneCaches();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
