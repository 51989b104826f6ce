#pragma once
// The drawing interface of every renderer (renderer components and intermediate renderers): its
// cached transform and bounds, lightmap index and tiling, shadow flags and optional per-renderer
// shader properties, and the operations the render loops, the culling and the batch collection
// call.
#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/PPtr.h"

class ChannelAssigns;
class MaterialPropertyBlock;
struct BatchInstance;

enum RendererType
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererLegacyParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// Lightmap index 255: not lightmapped; 254: lightmapped without a lightmap texture.
constexpr int kLightmapIndexNone = 255;
constexpr int kLightmapIndexNoTexture = 254;

// A renderer's cached world matrix and bounds, copied into each visible node.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    float invScale = 1.0f;   // 1 / the uniform scale of the rendering transform
    int transformType = 0;   // the transform's scale type (flag 2: non-uniform)

    TransformInfo() { worldMatrix.SetIdentity(); }
};

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();

    // Draws one subset with the current pass; the world matrix is already set.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    // Refreshes the transform info from the renderer's transform and local bounds.
    virtual void UpdateTransformInfo() {}
    virtual void RendererBecameVisible() {}
    virtual void RendererBecameInvisible() {}
    virtual int GetLayer() const { return 0; }
    virtual float GetSortingFudge() const { return 0.0f; }
    // Material references (instance IDs of Material objects).
    virtual int GetMaterialCount() const { return 0; }
    virtual PPtr<Object> GetMaterial(int index) const { return PPtr<Object>(); }
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshSortKey() const { return 0; }
    // Draws a run of renderers of this one's kind together (mesh and particle-system renderers
    // batch; the batch collection calls it only for those).
    virtual void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) = 0;
    // The particle-system renderer's render mode; mode 4 is never batched.
    virtual int GetParticleRenderMode() const { return 0; }
    // The culling scene moved the renderer's node to another slot.
    virtual void NotifySceneHandleChange(int handle) {}

    RendererType GetRendererType() const { return RendererType(m_RendererType); }

    // The transform info, refreshed first when the transform or the bounds are dirty.
    const TransformInfo& GetTransformInfo();
    const AABB& GetWorldAABB() { return GetTransformInfo().worldAABB; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    // The transform info as cached, without refreshing.
    const TransformInfo& GetCachedTransformInfo() const { return m_TransformInfo; }

    // -1 for 255, else the index.
    int GetLightmapIndexInt() const { return m_LightmapIndex == kLightmapIndexNone ? -1 : m_LightmapIndex; }
    // -1 stores 255; anything outside 0..255 is refused with an error and stores 255.
    void SetLightmapIndexInt(int index);
    int GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmappedWithTexture() const { return m_LightmapIndex < kLightmapIndexNoTexture; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kLightmapIndexNone; }
    const Vector4f& GetLightmapST() const { return m_LightmapST; }

    // The light-probe cell found for this renderer last time (-1 before any): the next search starts there.
    int GetLastLightProbeTetrahedron() const { return m_LastLightProbeTetrahedron; }
    void SetLastLightProbeTetrahedron(int index) { m_LastLightProbeTetrahedron = index; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // The per-renderer shader properties (a copy owned by the renderer), or null.
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties.get(); }
    void SetCustomProperties(const MaterialPropertyBlock* block);

protected:
    Vector4f m_LightmapST = Vector4f(1, 1, 0, 0);
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kLightmapIndexNone;
    int m_LastLightProbeTetrahedron = -1;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    std::unique_ptr<MaterialPropertyBlock> m_CustomProperties;
};
