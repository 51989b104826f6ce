#pragma once
// Draws the particles of the particle system on its game object, together with those of child
// systems that have no renderer of their own, as camera-facing, stretched or axis-aligned quads
// built on the CPU in view space in the device's dynamic vertex buffer. Several particle
// renderers of one material pass share a buffer chunk and a draw.
#include <memory>
#include <vector>

#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
class ParticleSystem;
class ParticleSystemParticles;
struct ParticleRenderArrays;

// 52 bytes: position, normal, colour, uv, tangent (second-frame uv, frame blend, 0).
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    UInt32 color;
    float u, v;
    float tangent[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52, "the quad vertex is 52 bytes");

enum ParticleSystemRenderMode
{
    kParticleBillboard = 0,
    kParticleStretch = 1,
    kParticleHorizontalBillboard = 2,
    kParticleVerticalBillboard = 3,
    kParticleMesh = 4,
};

// The values prepared once per draw for the quad generators.
struct ParticleQuadContext
{
    Matrix4x4f modelView;       // V * L
    Matrix4x4f viewInverse;     // affine inverse of V
    Matrix4x4f view;
    Vector3f cameraVelocity = Vector3f(0, 0, 0); // view space
    float sizeFactor = 0.0f;    // size limit = p.z * factor + offset
    float sizeOffset = 1e30f;
    int tilesX = 1, tilesY = 1;
    bool hasFrames = false;
    Vector3f axis1, axis2;
    float normalBend = 0.0f;    // C
    Vector3f baseNormal;        // B
    int mode = kParticleBillboard;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float cameraVelocityScale = 0.0f;

    // The axes and normal terms for the mode from the view matrix and the normal direction.
    void PrepareAxes(float normalDirection);
};

// count quads for particles first.. into out (4 vertices each); modes outside 0..3 write nothing.
void GenerateParticleQuads(const ParticleQuadContext& context, const ParticleSystemParticles& ps,
                           const ParticleRenderArrays& arrays, ParticleQuadVertex* out, int first, int count);

class ParticleSystemRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleSystemRenderer, Renderer, 199)
    DECLARE_OBJECT_SERIALIZE()

public:
    // At most this many particles in one buffer chunk.
    static constexpr int kMaxParticlesPerChunk = 5333;

    ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;
    void CheckConsistency() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    float GetSortingFudge() const override { return m_SortingFudge; }
    int GetParticleRenderMode() const override { return m_RenderMode; }
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;

    // The particles of a system and its renderer-less children (that do not draw themselves).
    static int CountParticlesRecursive(ParticleSystem& system, bool first = true);
    // Mesh copies turn about each particle's axis: the system and the renderer-less children
    // drawn with it keep one.
    static void KeepAxesOfRotation(ParticleSystem& system);
    // The merged particle bounds of the system and its renderer-less children in this renderer's space.
    void UpdateBoundsFromSystem(ParticleSystem& system);
    const AABB& GetStoredAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& box);

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float value) { m_MaxParticleSize = value; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float value) { m_CameraVelocityScale = value; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float value) { m_VelocityScale = value; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float value) { m_LengthScale = value; }
    float GetNormalDirection() const { return m_NormalDirection; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    PPtr<Mesh> GetMesh() const { return m_Mesh[0]; }
    void SetMesh(PPtr<Mesh> mesh) { SetMesh(0, mesh); }
    // Slots 0 to 3.
    void SetMesh(int slot, PPtr<Mesh> mesh)
    {
        m_Mesh[slot] = mesh;
        UpdateCachedMeshes();
    }
    // Takes the meshes of the four slots that resolve and have one submesh to the front of the
    // cache, in slot order, each with its triangle list (strips turned into lists, other
    // topologies empty). Mesh mode draws from the cache: a mesh's indices are read here only.
    void UpdateCachedMeshes();
    Mesh* GetCachedMesh(int k) const;
    const std::vector<UInt16>& GetCachedIndices(int k) const { return m_CachedIndices[k]; }

private:
    // Writes the quads of system (and its renderer-less children) into target, or draws them in
    // chunks of their own when target is null.
    void RenderInternal(ParticleSystem& system, const ChannelAssigns& channels, ParticleQuadVertex* target, int total);
    void PrepareContext(ParticleSystem& system, ParticleQuadContext& context, bool local) const;

    int m_RenderMode = 0;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int m_SortMode = 0;
    PPtr<Mesh> m_Mesh[4];
    // References rather than pointers: a cached mesh may be destroyed before the next update.
    PPtr<Mesh> m_CachedMeshes[4];
    std::vector<UInt16> m_CachedIndices[4];
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Kept across frames so a draw does not allocate and fault in fresh pages each time.
    struct Scratch;
    std::unique_ptr<Scratch> m_Scratch;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Mesh[0], "m_Mesh");
    transfer.Transfer(m_Mesh[1], "m_Mesh1");
    transfer.Transfer(m_Mesh[2], "m_Mesh2");
    transfer.Transfer(m_Mesh[3], "m_Mesh3");
}
