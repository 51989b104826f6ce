#pragma once
// The vertex-lit loop: each item drawn with its shader's vertex-lit subshader (the lightmapped
// one for objects with a lightmap texture), the best vertex lights of the light manager and its
// lightmaps; no shadows. Passes are sorted so that draws sharing material, lights and lightmap
// follow each other, consecutive compatible draws are merged into batches, and the render
// manager's renderables are drawn at their queues in between.
#include <vector>

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/BatchRenderer.h"

class Light;

struct VertexLitItemState
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    int lightOffset = 0;   // into the loop's light list
    int lightCount = 0;
    int subShaderIndex = -1;
};

// bits 0-7 the pass index, bit 16 the item's first selected pass, bit 17 the item has two or more.
struct VertexLitPassEntry
{
    int itemIndex = 0;
    UInt32 flags = 0;

    int GetPassIndex() const { return int(flags & 0xFF); }
    bool IsFirstPass() const { return (flags & (1u << 16)) != 0; }
    bool IsMultiPass() const { return (flags & (1u << 17)) != 0; }
};

struct VertexLitBatchState
{
    int rendererType = -1;
    int transformType = 0;
    float invScale = 1.0f;
    float lodFade = 0.0f;
    int materialID = 0;
    int shaderID = 0;
    int subShaderIndex = -1;
    int passIndex = -1;
    const Light* const* lights = nullptr;  // null: no light block
    int lightCount = 0;
    int lightmapIndex = kLightmapIndexNone;
    Vector4f lightmapST;
};

bool VertexLitBatchStatesMatch(const VertexLitBatchState& a, const VertexLitBatchState& b);
// The opaque order (queue, first pass, lightmap, static batch ascending, material slot, material,
// pass, near to far) or the transparent one (queue, far to near, then the same keys).
void SortVertexLitPassEntries(std::vector<VertexLitPassEntry>& entries, const RenderItems& items, bool opaque);

class VertexLitRenderLoop
{
public:
    explicit VertexLitRenderLoop(CameraRenderLoop& loop);

    void Render(const RenderItems& items, bool opaque, bool linear, bool clearFirst);
    const std::vector<VertexLitPassEntry>& GetPassEntries() const { return m_PassEntries; }
    const std::vector<VertexLitItemState>& GetItemStates() const { return m_ItemStates; }

private:
    void Prepare(const RenderItems& items);

    CameraRenderLoop& m_Loop;
    std::vector<VertexLitItemState> m_ItemStates;
    std::vector<const Light*> m_Lights;
    std::vector<ObjectLight> m_TempLights;
    std::vector<VertexLitPassEntry> m_PassEntries;
    BatchRenderer m_Batcher;
    int m_RenderableQueue = 0;
};
