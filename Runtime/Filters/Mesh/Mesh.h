#pragma once
// The triangle-mesh asset: vertex data, a 16-bit index buffer cut into submeshes, bounds, bone
// influences and bind poses, blend-shape data, and the flags that decide what stays in memory
// once the mesh is on the graphics device. Users (renderers, colliders) hear of changes through
// the messages "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
#include <string>
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/MeshTypes.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

class VBO;
struct CompressedMesh;
struct VertexBufferData;
struct IndexBufferData;
struct MessageIdentifier;

// Flags of Mesh::SetTriangles.
enum SetTrianglesFlags
{
    kSetTriangles16Bit = 1,         // the array holds 16-bit indices (else 32-bit)
    kSetTrianglesDirtyCollision = 4,
    kSetTrianglesReserveOnly = 8,   // make room only: no data, no check
    kSetTrianglesWholeMesh = 0x10,  // the submesh spans the whole mesh
};

enum MeshUsageFlags
{
    kMeshUsageCookConvex = 2,   // cook a convex collision mesh while loading
    kMeshUsageCookTriangles = 4 // cook a triangle collision mesh while loading
};

class Mesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(Mesh, NamedObject, 43)
    DECLARE_OBJECT_SERIALIZE()

public:
    using UserNode = ListNode<Object>;
    using UserList = List<Object>;
    static constexpr int kMaxVertexCount = 65535;

    Mesh(MemLabelId label, ObjectCreationMode mode);
    ~Mesh() override;

    static void InitializeClass();
    bool ReleaseResources() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    bool IgnoreInDependencyScan() override { return true; }

    // --- channels (nothing happens, silently, while m_StreamCompression is not 0) ---
    void SetVertices(const Vector3f* vertices, int count);
    void SetNormals(const Vector3f* normals, int count);
    void SetTangents(const Vector4f* tangents, int count);
    void SetUV(int uvIndex, const Vector2f* uvs, int count);
    void SetColors32(const ColorRGBA32* colors, int count);
    void SetColors(const ColorRGBAf* colors, int count);
    bool SetBoneWeights(const BoneInfluence* weights, int count);
    void SetBindposes(const Matrix4x4f* poses, int count);
    // indices are 32-bit unless flags hold kSetTriangles16Bit.
    bool SetTriangles(const void* indices, int count, int submesh, int topology, int flags);
    void SetSubMeshCount(int count);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateNormals();
    // keepVertexLayout: the vertex data keeps its channels at 0 vertices for the next SetVertices.
    void Clear(bool keepVertexLayout);
    void MarkDynamic() { m_IsDynamic = true; }
    // Re-lays the vertices for the layouts the content needs now.
    void UpdateVertexFormat();
    // This mesh becomes source with positions moved by matrix and normals and tangents turned
    // and renormalised; indices, submeshes, influences and other channels are copied.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // Returns the channels added.
    uint32_t ResizeVertices(int vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                            const VertexChannelsLayout& channels);
    uint32_t ResizeVerticesForCurrentLayout(int vertexCount, uint32_t channelMask);
    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;

    // --- queries ---
    int GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[index]; }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    bool HasVertexData() const { return m_VertexData.GetDataPtr() != nullptr; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    VertexData& GetVertexDataForWriting() { return m_VertexData; }
    const std::vector<UInt8>& GetIndexBuffer() const { return m_IndexBuffer; }
    // Indices in memory or, after a load that freed them, in the shared VBO alone.
    bool HasIndices() const { return !m_IndexBuffer.empty() || m_IndicesOnlyInVBO; }
    // The submesh's first index, null when the index buffer is empty.
    const UInt16* GetSubMeshIndices(int submesh) const;
    // All submeshes as triangle lists (quads and strips expanded); lines and points as stored.
    void GetTriangles(std::vector<UInt32>& out) const;
    void GetSubMeshTriangles(int submesh, std::vector<UInt32>& out) const;
    // One submesh's raw indices, any topology.
    void GetIndices(int submesh, std::vector<UInt32>& out) const;
    bool GetTriangle(int triangle, UInt32 outIndices[3]) const;
    int GetPrimitiveCount() const;
    void ExtractVertexArray(Vector3f* out) const;
    void ExtractNormalArray(Vector3f* out) const;
    void ExtractColorArray(ColorRGBA32* out) const;
    void ExtractColorArrayConverted(ColorRGBAf* out) const;
    void ExtractUvArray(int uvIndex, Vector2f* out) const;
    const AABB& GetBounds() const { return m_LocalAABB; }
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_Bindpose; }
    const std::vector<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    // Raw access for code that builds meshes (combining): the caller keeps one influence per vertex.
    std::vector<BoneInfluence>& GetBoneWeightsForWriting() { return m_Skin; }
    std::vector<Matrix4x4f>& GetBindposesForWriting() { return m_Bindpose; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    BlendShapeData& GetBlendShapeDataForWriting() { return m_Shapes; }
    bool HasBlendShapes() const { return !m_Shapes.shapes.empty(); }
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level) { m_MeshCompression = UInt8(level); }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int level) { m_StreamCompression = UInt8(level); }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }
    UInt32 GetMeshID() const { return m_MeshID; }
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int instanceID) { m_OwnerInstanceID = instanceID; }

    // --- bone data ---
    // 4: the influences; 2: a renormalised two-bone copy; 1: the first bone of each vertex.
    // Null for any other count or without influences.
    const void* GetSkinForBonesPerVertex(int bonesPerVertex);
    int GetMaxBoneIndex();
    // One box per bind pose, in bone space, of the vertices the bone moves.
    const std::vector<MinMaxAABB>& GetBonesBounds();

    // --- users and change notification ---
    UserList& GetUsers() { return m_Users; }
    UserList& GetIntermediateUsers() { return m_IntermediateUsers; }
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void NotifyBoundsChanged();
    void WaitOnDeviceFence();
    void SetDeviceFence(int fence)
    {
        m_DeviceFence = fence;
        m_DeviceFencePending = true;
    }

    // --- device buffers ---
    void GetVertexBufferData(VertexBufferData& out, uint32_t wantedChannels);
    void GetIndexBufferData(IndexBufferData& out) const;
    void AddWhiteColorsIfRequested(uint32_t wantedChannels);
    // The mesh's buffer with at least the wanted channels (0: position only); null without indices.
    VBO* GetSharedVBO(uint32_t wantedChannels);
    void UpdateSharedVBO(uint32_t channels);
    bool UploadToVBO(uint32_t wantedChannels, VBO& vbo);
    uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    void SetInternalMesh(bool internal) { m_IsInternal = internal; }

    // --- collision ---
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionMesh; }
    kit::KitTriangleMesh* GetSharedTriangleCollisionMesh();
    kit::KitConvexMesh* GetSharedConvexCollisionMesh();

private:
    friend bool ExpandCompressedMesh(const CompressedMesh& compressed, Mesh& mesh);
    void ClearBoneCaches();
    void RecalculateSubMeshBounds(SubMesh& submesh);
    bool IndicesBelow(int vertexCount) const;
    void SendMessageToUsers(const MessageIdentifier& message);
    template <class T>
    void SetChannel(int channel, const char* name, const T* values, int count);

    VertexData m_VertexData;
    UInt8 m_MeshCompression = 0;
    UInt8 m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    UInt32 m_MeshID = 0;
    SInt32 m_MeshUsageFlags = 0;
    std::vector<UInt8> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_Bindpose;
    BlendShapeData m_Shapes;
    std::vector<MinMaxAABB> m_BonesBounds;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_TwoBoneSkin;
    std::vector<SInt32> m_OneBoneSkin;
    SInt32 m_MaxBoneIndex = -1;
    AABB m_LocalAABB;
    CollisionMeshData m_CollisionMesh;
    UserList m_Users;
    UserList m_IntermediateUsers;
    int m_DeviceFence = 0;
    bool m_DeviceFencePending = false;
    SInt32 m_OwnerInstanceID = 0;
    VBO* m_VBO = nullptr;
    UInt32 m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    bool m_IsInternal = false;
    // The index buffer was freed after the load's upload: the shared VBO holds the only copy.
    bool m_IndicesOnlyInVBO = false;
};

// The mesh owned by the component: the current one when it is already the owner's, else a copy
// named "<name> Instance" (or a fresh mesh when there is none).
Mesh* InstantiateMeshForOwner(Mesh* current, Object& owner);
