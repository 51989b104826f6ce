#pragma once
// The forward loop: for each item of a render, its subshader, its lights (main, additive,
// per-vertex and harmonics), the passes the forward path draws, sorted so that draws sharing
// material, lights and lightmap follow each other, then drawn with consecutive compatible draws
// merged into batches. The render manager's renderables are drawn at their queues in between.
#include <algorithm>
#include <vector>

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/BatchRenderer.h"

class RenderTexture;

struct ForwardItemState
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    int lightBlockOffset = 0;
    int subShaderIndex = -1;
};

// A local light that casts shadows on some of the render's receivers.
struct ShadowedLightEntry
{
    Matrix4x4f shadowMatrix;
    MinMaxAABB receiverBounds;
    const Light* light = nullptr;
    RenderTexture* shadowMap = nullptr;
};

// bits 0-7 the pass index, 8-15 its light mode, bit 24 the item's first pass, bit 25 the item
// has two or more passes.
struct ForwardPassEntry
{
    int itemIndex = 0;
    UInt32 flags = 0;

    int GetPassIndex() const { return int(flags & 0xFF); }
    int GetLightMode() const { return int((flags >> 8) & 0xFF); }
    bool IsFirstPass() const { return (flags & (1u << 24)) != 0; }
    bool IsMultiPass() const { return (flags & (1u << 25)) != 0; }
};

// What decides whether two consecutive draws can share a batch.
struct ForwardBatchState
{
    int rendererType = -1;
    int transformType = 0;
    float invScale = 1.0f;
    float lodFade = 0.0f;
    int materialID = 0;
    int shaderID = 0;
    int subShaderIndex = -1;
    int lightMode = -1;
    int passIndex = -1;
    const ForwardLightsBlock* lights = nullptr;
    bool receiveShadows = false;
    int lightmapIndex = 255;
    Vector4f lightmapST;
};

bool ForwardBatchStatesMatch(const ForwardBatchState& a, const ForwardBatchState& b);
// The vertex-lit passes an object draws: "Always", then "Vertex" unlit, "VertexLM" or
// "VertexLMRGBM" (by the device's lightmap encoding) lightmapped.
bool IsVertexLitPassSelected(int lightMode, bool lightmapped, bool rgbm);
// Draws the render manager's renderables from the cursor's queue up to upToQueue (inclusive or
// not) and moves the cursor past them, so that no pass of a loop draws one twice.
void DrawRenderablesUpTo(const CameraRenderLoop& loop, int& cursorQueue, int upToQueue, bool inclusive);
// The order both loops sort their pass entries in: queue, then far to near for transparent items,
// then the loop's own keys (compareKeys: negative, zero or positive), then near to far for opaque
// ones, then item order. An item that sorts before another (RenderItem::sortsBefore) is ordered by
// that one's keys and comes just before it.
template <typename Entry, typename CompareKeys>
void SortPassEntries(std::vector<Entry>& entries, const RenderItems& items, bool opaque, CompareKeys compareKeys)
{
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const RenderItem& oa = items[size_t(a.itemIndex)];
        const RenderItem& ob = items[size_t(b.itemIndex)];
        const bool ba = oa.sortsBefore >= 0 && size_t(oa.sortsBefore) < items.size();
        const bool bb = ob.sortsBefore >= 0 && size_t(ob.sortsBefore) < items.size();
        const int ka = ba ? oa.sortsBefore : a.itemIndex;
        const int kb = bb ? ob.sortsBefore : b.itemIndex;
        const RenderItem& ia = items[size_t(ka)];
        const RenderItem& ib = items[size_t(kb)];
        if (ia.queue != ib.queue)
            return ia.queue < ib.queue;
        if (!opaque && ia.sortDistance != ib.sortDistance)
            return ia.sortDistance < ib.sortDistance;
        if (const int common = compareKeys(a, b, ia, ib))
            return common < 0;
        if (opaque && ia.sortDistance != ib.sortDistance)
            return ia.sortDistance > ib.sortDistance;
        if (ka != kb)
            return ka < kb;
        if (ba != bb)
            return ba;
        return a.itemIndex < b.itemIndex;
    });
}
// Appends an entry for each selected pass of an item, in pass order: the first selected pass
// carries firstPassFlag, and every one carries multiPassFlag when two or more are selected.
// passBits gives the rest of a pass's flags (its index and whatever else the loop keeps).
template <typename Entry, typename Selected, typename PassBits>
void AppendSelectedPasses(std::vector<Entry>& entries, int itemIndex, int passCount, Selected selected,
                          PassBits passBits, UInt32 firstPassFlag, UInt32 multiPassFlag)
{
    int selectedCount = 0;
    for (int p = 0; p < passCount && selectedCount < 2; ++p)
        selectedCount += selected(p) ? 1 : 0;
    bool first = true;
    for (int p = 0; p < passCount; ++p)
    {
        if (!selected(p))
            continue;
        Entry entry;
        entry.itemIndex = itemIndex;
        entry.flags = passBits(p) | (first ? firstPassFlag : 0) | (selectedCount >= 2 ? multiPassFlag : 0);
        first = false;
        entries.push_back(entry);
    }
}
// Sorts pass entries in the opaque order (queue, first pass, lightmap, static batch, material
// slot, shader, material, pass, near to far) or the transparent one (queue, far to near, then
// the same keys).
void SortForwardPassEntries(std::vector<ForwardPassEntry>& entries, const RenderItems& items, bool opaque);

class ForwardRenderLoop
{
public:
    explicit ForwardRenderLoop(CameraRenderLoop& loop);

    // mainLightShadowTexture: the main light's screen-space shadows that deferred lighting made
    // for its leftovers, used instead of a shadow map of the loop's own.
    void Render(const RenderItems& items, bool opaque, bool leftoverMode, bool linear, bool clearFirst,
                RenderTexture* mainLightShadowTexture = nullptr);
    const std::vector<ForwardPassEntry>& GetPassEntries() const { return m_PassEntries; }
    // Whether the last render of opaque items drew the camera's skybox itself, first, because
    // nothing they drew could let the sky show through (no sky is then drawn after them).
    bool DrewSkybox() const { return m_SkyboxDrawn; }
    // What the last preparation found of shadows.
    const Light* GetMainShadowLight() const { return m_MainShadowLight; }
    const MinMaxAABB& GetMainLightReceiverBounds() const { return m_ReceiverBounds; }
    const std::vector<int>& GetShadowReceivers() const { return m_ShadowReceivers; }
    const std::vector<ShadowedLightEntry>& GetShadowedLights() const { return m_ShadowedLights; }

private:
    void Prepare(const RenderItems& items, bool opaque);
    void RenderShadowMaps(bool softShadows, bool dualLightmaps);
    void ReleaseShadowMaps();
    int ChooseSkyboxOrder() const;
    void DrawSkyboxFirst(bool covering, bool linear);

    CameraRenderLoop& m_Loop;
    const RenderItems* m_Items = nullptr;
    std::vector<ForwardItemState> m_ItemStates;
    std::vector<UInt8> m_LightBlocks;
    std::vector<ObjectLight> m_TempLights;
    std::vector<ForwardPassEntry> m_PassEntries;
    std::vector<ShadowedLightEntry> m_ShadowedLights;
    std::vector<int> m_ShadowReceivers;
    std::vector<UInt8> m_InsideShadowRange;  // per item
    MinMaxAABB m_ReceiverBounds;
    const Light* m_MainShadowLight = nullptr;
    RenderTexture* m_MainShadowTexture = nullptr;
    RenderTexture* m_GivenMainShadowTexture = nullptr;   // not ours to give back
    Matrix4x4f m_MainShadowMatrix;
    ShadowCullData m_ShadowCullData;         // the loop's, copied for the shadow renders
    BatchRenderer m_Batcher;
    int m_RenderableQueue = 0;
    const void* m_RenderableCursor = nullptr;
    bool m_SkyboxDrawn = false;
};
