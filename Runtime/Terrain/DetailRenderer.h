#pragma once
// Draws one terrain's details (grass and detail meshes) for one camera: the patches near enough
// get a mesh per render mode, kept while they stay in reach, and each visible one is queued on the
// camera as an intermediate renderer with the values that make grass wave and billboards face it.
#include <functional>
#include <map>
#include <utility>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MemoryPoolAllocator.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/MemoryPool.h"

class Camera;
class Material;
class Mesh;
class TerrainData;

class DetailRenderer
{
public:
    static constexpr int kRenderModeCount = 3;

    struct RenderPatch
    {
        Mesh* mesh = nullptr;
        bool visible = false;
        bool empty = false;
        bool built = false;
        int lastUsedFrame = 0;
        int x = 0;
        int y = 0;
    };
    // By x + y × patch count. The nodes come from the renderer's own pool: patches come and go
    // by the dozen as the camera moves.
    using PatchCache = std::map<int, RenderPatch, std::less<int>, MemoryPoolAllocator<std::pair<const int, RenderPatch>>>;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Render(Camera* camera, float viewDistance, int layer, float density);
    void ReloadAllDetails();
    // Drops the patches the detail database marks dirty; run while it tells its users.
    void ReloadDirtyDetails();

    // Kept as a byte: 255 is none.
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = UInt8(index); }

    // Test access.
    const PatchCache& GetPatches(int renderMode) const { return m_Patches[renderMode]; }
    Material* GetMaterial(int renderMode) const { return m_Materials[renderMode]; }
    float GetWavingTime() const { return m_WavingTime; }
    const MemoryPool& GetPatchPool() const { return m_PatchPool; }

private:
    RenderPatch& GetOrCreatePatch(TerrainData& data, int x, int y, int renderMode, float density);
    void Erase(PatchCache& cache, PatchCache::iterator it);

    Material* m_Materials[kRenderModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize = Vector3f(0, 0, 0);
    UInt8 m_LightmapIndex;
    // Before the caches, which give their nodes back to it.
    MemoryPool m_PatchPool;
    PatchCache m_Patches[kRenderModeCount];
    Vector3f m_Position;
    int m_FrameCount = 0;
    float m_WavingTime = 0.0f;
};
