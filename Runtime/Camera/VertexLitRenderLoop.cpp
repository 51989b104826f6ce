/*
 * Draws a camera's items with their vertex-lit passes, merging neighbouring draws that share
 * state. Each frame's work starts by resolving a subshader, a light list and the selected passes
 * for every item, then sorts the resulting entries and walks them in queue order. Entries refer to
 * items by index and item states refer to lights by offset, so the item list must stay unchanged
 * from preparation to the last draw. Other renderables of the camera are interleaved whenever the
 * queue rises, and the rest follow at the end.
 */
#include "Runtime/Camera/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// The flags start at bit 16, clear of the pass index, which takes the low eight bits.
constexpr UInt32 kFirstPassFlag = 1u << 16;
constexpr UInt32 kMultiPassFlag = 1u << 17;

// The keys after the queue (and, transparent, the distance); 0 when equal.
int CompareCommonKeys(const VertexLitPassEntry& a, const VertexLitPassEntry& b, const RenderItem& ia, const RenderItem& ib)
{
    // First passes precede additional ones across different objects, not just within one object.
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass() ? -1 : 1;
    if (ia.lightmapIndex != ib.lightmapIndex)
        return ia.lightmapIndex < ib.lightmapIndex ? -1 : 1;
    if (ia.staticBatchIndex != ib.staticBatchIndex)
        return ia.staticBatchIndex < ib.staticBatchIndex ? -1 : 1;
    // Both items have the same static batch index by now, so testing one is enough. Inside a
    // static batch the material index is ignored and the material ID decides.
    if (ia.staticBatchIndex == 0 && ia.materialIndex != ib.materialIndex)
        return ia.materialIndex < ib.materialIndex ? -1 : 1;
    if (ia.materialID != ib.materialID)
        return ia.materialID < ib.materialID ? -1 : 1;
    if (a.GetPassIndex() != b.GetPassIndex())
        return a.GetPassIndex() < b.GetPassIndex() ? -1 : 1;
    return 0;
}

// Whether the vertex-lit path draws a pass of an item.
bool IsPassSelected(int lightMode, int requirements, int availableOptions, bool lightmapped, bool rgbm)
{
    // Only the low 16 requirement bits count. With options 1, requirements 0x3 leave 0x2 unmet and
    // reject the pass, while 0x1 is accepted.
    return (requirements & ~availableOptions & 0xFFFF) == 0 && IsVertexLitPassSelected(lightMode, lightmapped, rgbm);
}

// A lightmap index counts only while the settings hold a texture for it.
bool HasLightmapTexture(const LightmapSettings* settings, int lightmapIndex)
{
    if (settings == nullptr || lightmapIndex >= kLightmapIndexNoTexture ||
        lightmapIndex >= int(settings->GetLightmaps().size()) || lightmapIndex >= settings->GetLightmapTextureCount())
        return false;
    // Each lightmap owns three consecutive texture entries and the first one decides: index 2
    // looks at entry 6.
    return settings->GetLightmapTextures()[lightmapIndex * 3] != 0;
}
}

// Tells whether two draws can share one applied pass and one batch. Every value that is set up
// only at the start of a batch has to be compared here, or later draws would silently use the
// first draw's value.
bool VertexLitBatchStatesMatch(const VertexLitBatchState& a, const VertexLitBatchState& b)
{
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.materialID != b.materialID ||
        a.shaderID != b.shaderID)
        return false;
    // Lists are compared by content, because each item has its own stretch of the light array even
    // when the lights are the same. A null list never matches, not even with a count of zero.
    if (a.lights == nullptr || b.lights == nullptr || a.lightCount != b.lightCount ||
        !std::equal(a.lights, a.lights + a.lightCount, b.lights))
        return false;
    if (a.subShaderIndex != b.subShaderIndex || a.passIndex != b.passIndex)
        return false;
    // A fade difference below 1/16 is tolerated: 0.50 and 0.55 match, 0.50 and 0.57 do not. The
    // render loop compares against the state that opened the batch, so small differences cannot
    // add up along it.
    if (std::fabs(a.invScale - b.invScale) >= 0.000001f || std::fabs(a.lodFade - b.lodFade) >= 0.0625f)
        return false;
    return a.lightmapIndex == b.lightmapIndex && std::memcmp(&a.lightmapST, &b.lightmapST, sizeof(Vector4f)) == 0;
}

void SortVertexLitPassEntries(std::vector<VertexLitPassEntry>& entries, const RenderItems& items, bool opaque)
{
    SortPassEntries(entries, items, opaque, CompareCommonKeys);
}

VertexLitRenderLoop::VertexLitRenderLoop(CameraRenderLoop& loop) : m_Loop(loop)
{
    m_ItemStates.reserve(256);
    m_Lights.reserve(1024);
}

// Rebuilds the per-item states, the shared light array and the pass entries. Every item pushes
// exactly one state, whether or not it can be drawn, since entries use the item index to look up
// both.
void VertexLitRenderLoop::Prepare(const RenderItems& items)
{
    GetGfxDevice().InvalidateCachedTextureState();
    m_ItemStates.clear();
    m_Lights.clear();
    m_PassEntries.clear();
    // Soft vegetation is the only option there is: a pass requiring any other is never drawn.
    const int availableOptions = GetQualitySoftVegetation() ? 1 : 0;
    // Neither OpenGL ES device decodes RGBM lightmaps.
    const bool rgbm = false;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    RenderShaderAccess* access = GetRenderShaderAccess();
    const LightManager& lightManager = GetLightManager();

    for (size_t i = 0; i < items.size(); ++i)
    {
        const RenderItem& item = items[i];
        VertexLitItemState state;
        state.invScale = item.node->invScale;
        state.lodFade = item.node->lodFade;
        Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        const bool lightmapped = HasLightmapTexture(lightmaps, item.lightmapIndex);
        int subShader = item.subShaderIndex;
        // An item that arrives with a subshader keeps it; -1 means it is still to be chosen, and
        // the choice depends on whether a lightmap texture is really present.
        if (subShader == -1 && shader != nullptr && access != nullptr)
            subShader = access->GetVertexLitSubShaderIndex(*shader, lightmapped);
        state.subShaderIndex = subShader;
        // An offset is stored rather than a pointer because the array may reallocate as later
        // items append their lights.
        state.lightOffset = int(m_Lights.size());
        if (subShader == -1 || shader == nullptr || access == nullptr)
        {
            // This placeholder keeps the states aligned with the items. No pass entry is made, so
            // the item is not drawn.
            m_ItemStates.push_back(state);
            continue;
        }
        lightManager.FindVertexLights(*item.node, lightmapped, m_Lights, m_TempLights, dualLightmaps);
        // The search appends to the shared array, so its growth is this item's count: from 5 to 8
        // entries means three lights starting at 5.
        state.lightCount = int(m_Lights.size()) - state.lightOffset;
        m_ItemStates.push_back(state);

        const int passCount = access->GetPassCount(*shader, subShader);
        auto selected = [&](int p) {
            return IsPassSelected(access->GetPassLightMode(*shader, subShader, p),
                                  access->GetPassRequirements(*shader, subShader, p), availableOptions, lightmapped, rgbm);
        };
        AppendSelectedPasses(m_PassEntries, int(i), passCount, selected, [](int p) { return UInt32(p & 0xFF); },
                             kFirstPassFlag, kMultiPassFlag);
    }
}

// Prepares and sorts the entries, then opens a new batch wherever state changes. Device state set
// here is undone in the closing lines, after the last batch has gone out.
void VertexLitRenderLoop::Render(const RenderItems& items, bool opaque, bool linear, bool clearFirst)
{
    Prepare(items);
    SortVertexLitPassEntries(m_PassEntries, items, opaque);

    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());
    RenderTexture* target = RenderTexture::GetActive();
    // Linear rendering turns on sRGB writes only for the default target or a texture that itself
    // uses sRGB; other textures receive unconverted values.
    if (linear && (target == nullptr || target->GetSRGBReadWrite()))
        device.SetSRGBWrite(true);
    if (clearFirst)
        camera.ClearNoSkybox(false);
    device.SetTextureStateReusable();

    RenderShaderAccess* access = GetRenderShaderAccess();
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const int lodFadeKeyword = GetLODFadeKeyword();
    Matrix4x4f identity;
    identity.SetIdentity();

    m_RenderableQueue = m_Loop.GetQueueRangeStart();
    int currentQueue = m_Loop.GetQueueRangeStart();
    VertexLitBatchState previous;
    bool hasPrevious = false;
    int previousLightmapIndex = -1;
    int batchCount = 0;
    const ChannelAssigns* channels = nullptr;

    for (const VertexLitPassEntry& entry : m_PassEntries)
    {
        const RenderItem& item = items[size_t(entry.itemIndex)];
        const VertexLitItemState& state = m_ItemStates[size_t(entry.itemIndex)];
        // Pending geometry goes out before the renderables between the two queues, keeping the
        // queue order. Texture state reuse is suspended while they draw, as they bind textures of
        // their own.
        if (item.queue > currentQueue)
        {
            m_Batcher.Flush();
            batchCount = 0;
            device.ClearTextureStateReusable();
            DrawRenderablesUpTo(m_Loop, m_RenderableQueue, item.queue, true);
            device.SetTextureStateReusable();
            currentQueue = item.queue;
        }
        BaseRenderer& renderer = *item.node->renderer;
        Material* material = PPtr<Material>::FromInstanceID(item.materialID).Get();
        Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        if (material == nullptr || shader == nullptr || access == nullptr)
            continue;
        const bool staticBatched = item.staticBatchIndex != 0;
        VertexLitBatchState current;
        current.rendererType = renderer.GetRendererType();
        current.transformType = item.node->transformType;
        current.invScale = state.invScale;
        current.lodFade = state.lodFade;
        current.materialID = item.materialID;
        current.shaderID = item.shaderID;
        current.subShaderIndex = state.subShaderIndex;
        current.passIndex = entry.GetPassIndex();
        // This pointer, and the copy kept in the previous state, stay valid only because no lights
        // are appended during the loop.
        current.lights = m_Lights.data() + state.lightOffset;
        current.lightCount = state.lightCount;
        current.lightmapIndex = item.lightmapIndex;
        // Static batched items share a neutral scale of 1 and offset of 0, so their renderers' own
        // values do not split a batch.
        current.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();

        if (current.lightmapIndex != previousLightmapIndex)
        {
            device.InvalidateCachedTextureState();
            previousLightmapIndex = current.lightmapIndex;
        }
        // An entry flagged as multi-pass opens its own batch unless it is statically batched, even
        // if its state equals the previous one.
        if ((!staticBatched && entry.IsMultiPass()) || !hasPrevious || !VertexLitBatchStatesMatch(current, previous))
        {
            m_Batcher.Flush();
            previous = current;
            hasPrevious = true;
            batchCount = 0;
        }
        else
            ++batchCount;

        device.SetWorldMatrix(identity.GetPtr());
        if (settings != nullptr)
            settings->SetupAmbient();
        SetObjectScaleAndLODFade(state.invScale, state.lodFade, lodFadeKeyword);
        if (renderer.GetCustomProperties() != nullptr)
        {
            // The block's values go in with the pass: nothing may join this draw.
            m_Batcher.Flush();
            previous.materialID = 0;
            device.SetMaterialProperties(*renderer.GetCustomProperties());
        }
        // Three matching entries count 0, 1 and 2, and only the first sets up lightmaps and lights
        // and applies the pass. The others reuse its channels.
        if (batchCount == 0)
        {
            SetupObjectLightmaps(lightmaps, item.lightmapIndex, current.lightmapST, true);
            SetupVertexLights(state.lightCount, current.lights);
            channels = access->ApplyPass(*material, *shader, state.subShaderIndex, entry.GetPassIndex());
        }
        // If applying the pass gave no channels, the whole batch is dropped, since the null
        // persists until the next batch opens.
        if (channels != nullptr)
            m_Batcher.Add(&renderer, item.subsetIndex, channels, item.node->worldMatrix, item.node->transformType);
    }
    // The last batch is still pending here and has to be drawn before the keyword, sRGB and
    // texture state are reset.
    m_Batcher.Flush();
    device.ClearTextureStateReusable();
    GlobalShaderKeywords().Disable(lodFadeKeyword);
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());
    // Draws what remains up to the end of the queue range; with no entries at all, this covers the
    // entire range.
    DrawRenderablesUpTo(m_Loop, m_RenderableQueue, m_Loop.GetQueueRangeEnd(), false);
}
