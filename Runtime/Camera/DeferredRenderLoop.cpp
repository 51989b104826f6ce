/*
 * Draws a camera's items with deferred lighting in three stages: a base pass writes normals and a
 * stencil value for the items, the lights are drawn against both, and a final pass draws the items
 * again with the light buffer as input. Render runs the stages over one sorted list, and items
 * without a deferred subshader go to the leftovers for forward drawing. The stencil value links
 * the first two stages: it tells the lights how an object is lit, whether it lies beyond the
 * shadow distance and which excluded layer it is on. Both item passes merge neighbouring draws
 * through the same batch state and helpers.
 */
#include "Runtime/Camera/DeferredRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/ShaderState.h"
#include "Runtime/Camera/BuiltinMaterial.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeferredLightPass.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/ReplacementShaderRendering.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Camera/SphericalHarmonics.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Log.h"

namespace
{
void Grow(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

Material* GetItemMaterial(const RenderItem& item)
{
    return PPtr<Material>::FromInstanceID(item.materialID).Get();
}

Shader* GetItemShader(const RenderItem& item)
{
    return PPtr<Shader>::FromInstanceID(item.shaderID).Get();
}

// An index already stored on the item wins over the lookup. The result -1 means the item cannot be
// drawn deferred; the base pass and the final pass both ask here, so they agree on which items are
// leftovers.
int DeferredSubShader(const RenderItem& item, const Shader* shader, const RenderShaderAccess* access)
{
    if (item.subShaderIndex >= 0)
        return item.subShaderIndex;
    return shader != nullptr && access != nullptr ? access->GetDeferredSubShaderIndex(*shader) : -1;
}

// What two consecutive draws of one deferred pass must share to be merged.
struct DeferredBatchKey
{
    int transformType = -1;
    int materialID = 0;
    int shaderID = 0;
    int subShader = -1;
    // The base pass leaves this and lightmapST at their defaults, since SameBatch does not compare
    // them; the final pass fills them in and compares them itself.
    int lightmapIndex = 255;
    Vector4f lightmapST;
    float invScale = 1.0f;
    float lodFade = 0.0f;
};

// The batch a pass of the deferred loop is drawing, and the pass and stencil value of its last draw.
struct DeferredBatchState
{
    // The key of the draw that opened the batch, not of the last one to join, so small fade
    // differences cannot add up. With a tolerance of 0.0625, fades of 0.50 and 0.55 share a batch,
    // but a following 0.60 is measured against 0.50 and opens a new one.
    DeferredBatchKey previous;
    bool hasPrevious = false;
    int previousPass = -1;
    int previousStencil = -1;
    // Counts draws since the batch, pass or stencil value last changed. The shader pass is applied
    // while it is below 2, so in a run of five draws the first two apply it and the other three
    // reuse the stored channels.
    int runLength = 0;
    const ChannelAssigns* channels = nullptr;
};

// Starts a new batch unless the draw joins the last one, then sets the object's scale, fade
// and own properties (which no later draw may join).
void BeginDraw(BatchRenderer& batcher, const BaseRenderer& renderer, const DeferredBatchKey& key, bool joins,
               DeferredBatchState& state)
{
    GfxDevice& device = GetGfxDevice();
    if (!joins)
    {
        batcher.Flush();
        state.previous = key;
        state.hasPrevious = true;
        state.runLength = 0;
    }
    SetObjectScaleAndLODFade(key.invScale, key.lodFade, GetLODFadeKeyword());
    if (renderer.GetCustomProperties() != nullptr)
    {
        // Draws still waiting in the batcher belong to objects without these properties, so they
        // must go out before the device state changes.
        batcher.Flush();
        // SameBatch compares against this field, and zero matches no item whose material was
        // found, so the next item has to open its own batch.
        state.previous.materialID = 0;
        device.SetMaterialProperties(*renderer.GetCustomProperties());
    }
}

// Whether a statically batched draw may join the previous one of the same material and subshader.
bool SameBatch(const RenderItem& item, const DeferredBatchKey& key, const DeferredBatchState& state, float lodTolerance)
{
    const DeferredBatchKey& previous = state.previous;
    // An item with static batch index 0 fails here at once, so it opens a batch every time. The
    // lightmap is not part of this test, and the allowed fade difference comes from the caller:
    // 0.0625 in the base pass, 0.000001 in the final one.
    return state.hasPrevious && item.staticBatchIndex != 0 && key.transformType == previous.transformType &&
           key.materialID == previous.materialID && key.shaderID == previous.shaderID &&
           key.subShader == previous.subShader && std::fabs(key.invScale - previous.invScale) < 0.000001f &&
           std::fabs(key.lodFade - previous.lodFade) < lodTolerance;
}

bool IsLightmapped(const RenderItem& item)
{
    return item.lightmapIndex < kLightmapIndexNoTexture;
}

// While clear, applying a shader pass leaves the stencil state to the loop.
bool gPassStencilAllowed = true;

bool IsStencilAllowed()
{
    return gPassStencilAllowed;
}
}

void SetStencilAllowed(bool allowed)
{
    // The hook is installed on each call, so no separate setup is needed. The flag is global and
    // outlives the loop: whoever clears it has to set it again on every way out, or later shader
    // passes would lose their own stencil state.
    GetShaderStateRenderHooks().isStencilAllowed = &IsStencilAllowed;
    gPassStencilAllowed = allowed;
}

LayerStencilTable::LayerStencilTable()
{
    // The entries are shift counts, so 0 would name a real bit; -1 is what marks a layer without
    // one.
    std::fill(std::begin(stencilBit), std::end(stencilBit), -1);
}

LayerStencilTable BuildLayerStencilTable(const std::vector<UInt32>& cullingMasks)
{
    LayerStencilTable table;
    if (cullingMasks.empty())
        return table;
    UInt32 common = 0xFFFFFFFFu;
    // A light with an empty mask counts as lighting everything. Taken literally, its 0 would wipe
    // out the common mask and turn every layer into an excluded one, using up the stencil bits for
    // a light that lights nothing.
    for (UInt32 mask : cullingMasks)
        common &= mask == 0 ? 0xFFFFFFFFu : mask;
    // The common mask now holds the layers that all lights share, so its complement is those that
    // at least one light leaves out. Masks 0xFFFFFFFE and 0xFFFFFEFF share 0xFFFFFEFE, which
    // leaves 0x00000101: layers 0 and 8.
    table.excludedLayers = ~common;
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        if ((table.excludedLayers & (1u << layer)) == 0)
            continue;
        // Bits are handed out from the top down in layer order. With four available, excluded
        // layers 0 and 8 get bits 4 and 3, that is the stencil values 16 and 8. Bit 0 is not given
        // out, which fits the base pass's write mask of 254.
        if (table.excludedCount < LayerStencilTable::kMaxStencilLayers)
            table.stencilBit[layer] = LayerStencilTable::kMaxStencilLayers - table.excludedCount;
        // Counting goes on past the limit so that the test below can tell that some layers got no
        // bit; those keep their -1.
        ++table.excludedCount;
    }
    if (table.excludedCount > LayerStencilTable::kMaxStencilLayers)
    {
        // Only four stencil bits are free: the lights that exclude the later layers light them.
        // Said once for each set of excluded layers, not every frame.
        static UInt32 warnedLayers = 0;
        if (warnedLayers != table.excludedLayers)
            WarningString("Deferred lighting: lights exclude more than four layers from their culling masks; objects "
                          "of the fifth and later excluded layers are lit by every light");
        warnedLayers = table.excludedLayers;
    }
    return table;
}

LayerStencilTable BuildLayerStencilTableFromLights()
{
    // The masks come from the manager's whole light list, not from the lights this camera sees, so
    // the bit given to a layer does not change as lights move in and out of view.
    std::vector<UInt32> masks;
    const List<Light>& lights = GetLightManager().GetAllLights();
    for (const ListNode<Light>* node = lights.first(); node != lights.end(); node = node->GetNext())
        masks.push_back(node->GetData()->GetCullingMask());
    return BuildLayerStencilTable(masks);
}

int DeferredStencilValue(bool lightmappedOrProbeLit, bool beyondShadowDistance, int layer,
                         const LayerStencilTable& table)
{
    // Bit 128 is set for every deferred object, and the others are added to it. A realtime object
    // within the shadow distance on a layer with bit 4 gets 128 + 64 + 16 = 208; a lightmapped one
    // beyond the distance on an ordinary layer gets 128 + 32 = 160.
    int value = 128;
    if (!lightmappedOrProbeLit)
        value |= 64;
    if (beyondShadowDistance)
        value |= 32;
    // The range test guards the array index, and the sign test keeps a layer without a bit from
    // shifting by -1.
    if (layer >= 0 && layer < kNumLayers && table.stencilBit[layer] >= 0)
        value |= 1 << table.stencilBit[layer];
    return value;
}

bool IsWithinShadowDistance(float cameraDepth, const AABB& worldBounds, const Matrix4x4f& worldToCamera,
                            float shadowDistance)
{
    // The test below only ever subtracts from the depth, so an item that already passes here needs
    // no box.
    if (cameraDepth <= shadowDistance)
        return true;
    const Vector3f extents = worldBounds.GetExtent();
    // The depth row of the view matrix, taken as absolute values, projects the box's half sizes
    // onto the view direction. For half sizes of 2 and a camera turned 45 degrees about the
    // vertical axis this is 0.707 * 2 + 0.707 * 2 = 2.83, so an item at depth 42 reaches in to
    // 39.17 and counts as within a distance of 40.
    const float zExtent = std::fabs(worldToCamera.Get(2, 0)) * extents.x + std::fabs(worldToCamera.Get(2, 1)) * extents.y +
                          std::fabs(worldToCamera.Get(2, 2)) * extents.z;
    return cameraDepth - zExtent <= shadowDistance;
}

void SortDeferredItems(RenderItems& items)
{
    // After the queue, the keys group items that can be merged, because only neighbours in this
    // list are ever compared for batching. The order of items that tie on every key is not fixed,
    // as std::sort is not stable.
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.lightmapIndex != b.lightmapIndex)
            return a.lightmapIndex < b.lightmapIndex;
        // Descending order puts the statically batched items ahead of those with index 0, which
        // never join a batch, so the latter do not break up the runs.
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex > b.staticBatchIndex;
        if (a.materialID != b.materialID)
            return a.materialID < b.materialID;
        return a.sortDistance > b.sortDistance;
    });
}

DeferredLightingLoop::DeferredLightingLoop(CameraRenderLoop& loop) : m_Loop(loop)
{
}

void DeferredLightingLoop::Render(RenderItems& items, RenderItems& leftovers, RenderTexture*& outNormals,
                                  RenderTexture*& outDepthNormals, RenderTexture*& outMainShadow, bool linear)
{
    // Cleared first, so that the early returns leave the caller with null rather than stale
    // textures.
    outNormals = nullptr;
    outDepthNormals = nullptr;
    outMainShadow = nullptr;
    SortDeferredItems(items);
    m_Items = &items;
    Camera& camera = m_Loop.GetCamera();
    GfxDevice& device = GetGfxDevice();

    Vector4f fadeValues, fadeCentre;
    CalculateShadowFadeParams(camera, 1.0f, fadeValues, fadeCentre);
    SetBuiltinVector("korva_LightmapFade", fadeValues);
    SetBuiltinVector("korva_ShadowFadeCenterAndType", fadeCentre);
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf(0, 0, 0, 0);
    SetBuiltinVector("korva_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    // The deferred path always renders into a texture; without one every item draws forward.
    RenderTexture* target = RenderTexture::CreateIfNeeded(camera.GetCurrentTargetTexture());
    if (target == nullptr || !target->GetDepthSurfaceHandle().IsValid())
    {
        ErrorStringObject("Deferred lighting needs a render texture with depth to draw into; the camera renders forward",
                          camera.GetInstanceID());
        // Every item becomes a leftover. This happens before the stencil hook is switched off, so
        // there is nothing to restore.
        leftovers.insert(leftovers.end(), items.begin(), items.end());
        return;
    }

    // One table serves both the base pass, which writes the layer bits, and the lights, which mask
    // by them. Rebuilding it between the two could give a layer another bit.
    const LayerStencilTable table = BuildLayerStencilTableFromLights();
    SetStencilAllowed(false);
    MinMaxAABB receiverBounds;
    RenderTexture* normals = RenderBasePass(*target, table, leftovers, receiverBounds);
    outNormals = normals;
    if (normals == nullptr)
    {
        SetStencilAllowed(true);
        // RenderBasePass returns null before it has sorted out any leftovers, so adding the whole
        // list puts no item in twice.
        leftovers.insert(leftovers.end(), items.begin(), items.end());
        return;
    }

    RenderLeftoverDepth(*target, *normals, leftovers);
    RenderTexture* lightBuffer = nullptr;
    RenderDeferredLighting(m_Loop, *target, *normals, lightBuffer, fadeValues, table, receiverBounds, outMainShadow);
    m_LightBuffer = lightBuffer;
    SetStencilAllowed(true);

    if (camera.GetClearStencilAfterLightingPass())
    {
        // The lights have used up the stencil marks by now. Only the stencil flag is passed, so
        // the depth stays for the final pass.
        const float zero[4] = {0, 0, 0, 0};
        device.Clear(kGfxClearStencil, zero, 1.0f, 0);
    }
    RenderFinalPass(lightBuffer, camera.GetUsesHDR(), linear);
    if (lightBuffer != nullptr)
    {
        device.SetSurfaceFlags(lightBuffer->GetColorSurfaceHandle(), 0, 0);
        device.SetSurfaceFlags(lightBuffer->GetDepthSurfaceHandle(), 0, 0);
        m_Loop.RegisterTemporaryTexture(lightBuffer);
    }
    // Bit 2 asks for the combined depth and normals texture, as bit 1 asks for plain depth in
    // RenderLeftoverDepth.
    if (camera.GetDepthTextureMode() & 2)
        outDepthNormals = RenderDepthNormals();
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());
    device.SetNormalizationBackface(0, false);
    m_Items = nullptr;
}

void DeferredLightingLoop::RenderLeftoverDepth(RenderTexture& cameraTarget, RenderTexture& normals,
                                               const RenderItems& leftovers)
{
    // The lighting stage reads the target's depth buffer: the items drawn forward go into it when
    // a depth texture is asked for or the main directional light casts shadows on the screen.
    if (!gGraphicsCaps.hasNativeDepthTexture || leftovers.empty())
        return;
    const Camera& camera = m_Loop.GetCamera();
    const bool allLeftovers = (camera.GetDepthTextureMode() & 1) != 0;
    const Light* mainLight = GetLightManager().GetMainLight();
    const bool mainShadows = mainLight != nullptr && mainLight->GetType() == kLightDirectional && mainLight->GetShadows() != 0;
    if (!allLeftovers && !mainShadows)
        return;
    Shader* depthShader = Camera::GetDepthTextureShader();
    if (depthShader == nullptr)
        return;
    RenderItems receivers;
    const RenderItems* drawn = &leftovers;
    // When only the main light's shadows need the depth, just the items that receive shadows and
    // have a forward subshader are drawn; the rest would cost a draw for nothing. Without shader
    // access no item qualifies, and the function returns.
    if (!allLeftovers)
    {
        RenderShaderAccess* access = GetRenderShaderAccess();
        for (const RenderItem& item : leftovers)
        {
            const Shader* shader = GetItemShader(item);
            if (item.node->renderer->GetReceiveShadows() && shader != nullptr && access != nullptr &&
                access->GetForwardSubShaderIndex(*shader) != -1)
                receivers.push_back(item);
        }
        if (receivers.empty())
            return;
        drawn = &receivers;
    }
    RenderSurfaceHandle color = normals.GetColorSurfaceHandle();
    // The normals texture was created with the target's width and height, so it can be bound
    // together with the target's depth buffer. Nothing is cleared here: the base pass's normals
    // and depth must survive.
    RenderTexture::SetActiveBuffers(1, &color, cameraTarget.GetDepthSurfaceHandle(), &normals, cameraTarget.GetWidth(),
                                    cameraTarget.GetHeight(), -1, 0);
    // The forward items keep stencil 0: no light is drawn on them.
    GfxDevice& device = GetGfxDevice();
    device.SetStencilState(device.CreateStencilState(StencilState()), 0);
    RenderItemsWithReplacement(*drawn, *depthShader, "RenderType");
}

RenderTexture* DeferredLightingLoop::RenderBasePass(RenderTexture& cameraTarget, const LayerStencilTable& table,
                                                    RenderItems& leftovers, MinMaxAABB& receiverBounds)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    device.SetNormalizationBackface(0, false);
    StencilState stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 255;
    // The lowest stencil bit is left untouched. The other seven hold everything
    // DeferredStencilValue can produce: 128 + 64 + 32 + 16 + 8 + 4 + 2 = 254.
    stencil.writeMask = 254;
    // Replacing on pass means that a surface which wins the depth test also takes over the pixel's
    // mark, so the stencil ends up describing the same surface as the normals.
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpReplace;
    const DeviceStencilState* stencilState = device.CreateStencilState(stencil);

    const int width = cameraTarget.GetWidth();
    const int height = cameraTarget.GetHeight();
    // The texture has no depth of its own, because the pass draws with the camera target's depth
    // buffer, which the lights then read and test against.
    RenderTexture* normals = GetRenderTexturePool().GetTempBuffer(width, height, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
    if (normals == nullptr)
    {
        ErrorStringObject("Deferred lighting: no normals texture could be had; the camera renders forward",
                          camera.GetInstanceID());
        return nullptr;
    }
    // Nearest filtering hands a light the normal of one pixel, never a blend across the edge
    // between two objects.
    normals->GetSettings().m_FilterMode = kTexFilterNearest;
    normals->ApplySettings();
    if (!normals->IsCreated())
        normals->Create();
    RenderSurfaceHandle color = normals->GetColorSurfaceHandle();
    RenderTexture::SetActiveBuffers(1, &color, cameraTarget.GetDepthSurfaceHandle(), normals, width, height, -1, 0);
    m_Loop.RegisterTemporaryTexture(normals);

    const float clearColor[4] = {0, 0, 0, 0};
    // A camera that clears nothing keeps the depth and stencil already in its target. The colour
    // is cleared even then, since a pooled texture may still hold earlier contents.
    device.Clear(camera.GetClearFlags() == Camera::kClearNothing ? kGfxClearColor : kGfxClearAll, clearColor, 1.0f, 0);
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());

    const RenderItems& items = *m_Items;
    leftovers.reserve(leftovers.size() + items.size() / 16);
    RenderShaderAccess* access = GetRenderShaderAccess();
    const ShadowCullData& cullData = m_Loop.GetShadowCullData();
    const Matrix4x4f& worldToCamera = m_Loop.GetWorldToCameraMatrix();
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    const LightProbes* probes = GetLightProbes();

    DeferredBatchState batch;
    for (const RenderItem& item : items)
    {
        Material* material = GetItemMaterial(item);
        Shader* shader = GetItemShader(item);
        const int subShader = DeferredSubShader(item, shader, access);
        BaseRenderer& renderer = *item.node->renderer;
        const bool withinShadows = IsWithinShadowDistance(item.cameraDepth, item.node->worldAABB, worldToCamera,
                                                          cullData.shadowDistance);
        if (subShader == -1 || material == nullptr || shader == nullptr)
        {
            // A leftover widens the receiver bounds only if shadows can reach it and it takes
            // them; these bounds go on to the lighting stage.
            if (withinShadows && renderer.GetReceiveShadows())
                Grow(receiverBounds, item.node->worldAABB);
            leftovers.push_back(item);
            continue;
        }
        DeferredBatchKey key;
        key.transformType = item.node->transformType;
        key.materialID = item.materialID;
        key.shaderID = item.shaderID;
        key.subShader = subShader;
        key.invScale = item.node->invScale;
        key.lodFade = item.node->lodFade;
        BeginDraw(m_Batcher, renderer, key, SameBatch(item, key, batch, 0.0625f), batch);

        // The final pass makes the same choice when it loads probe coefficients. The two must
        // agree, or an object would be marked as baked for the lights and then drawn without its
        // probes, or the other way round. Dual lightmaps turn probes off in both.
        const bool probeLit = !dualLightmaps && ProbeLitRenderer(*item.node, probes) != nullptr;
        const int stencilValue =
            DeferredStencilValue(IsLightmapped(item) || probeLit, !withinShadows, renderer.GetLayer(), table);
        const int passCount = access->GetPassCount(*shader, subShader);
        for (int pass = 0; pass < passCount; ++pass)
        {
            if (access->GetPassLightMode(*shader, subShader, pass) != kLightModePrePassBase)
                continue;
            // The stencil reference is device state shared by everything in a batch, so a change
            // of value forces out the waiting draws even if the items could otherwise merge.
            if (pass != batch.previousPass || stencilValue != batch.previousStencil)
            {
                m_Batcher.Flush();
                batch.previousPass = pass;
                batch.previousStencil = stencilValue;
                batch.runLength = 0;
            }
            if (batch.runLength < 2)
            {
                // The value stays in force through ApplyPass because Render has switched off the
                // shaders' own stencil state.
                device.SetStencilState(stencilState, stencilValue);
                batch.channels = access->ApplyPass(*material, *shader, subShader, pass);
            }
            ++batch.runLength;
            Grow(receiverBounds, item.node->worldAABB);
            if (batch.channels != nullptr)
                m_Batcher.Add(&renderer, item.subsetIndex, batch.channels, item.node->worldMatrix, item.node->transformType);
        }
    }
    // The last batch is still waiting and needs the current targets and fade keyword.
    m_Batcher.Flush();
    GlobalShaderKeywords().Disable(GetLODFadeKeyword());
    return normals;
}

void DeferredLightingLoop::RenderFinalPass(RenderTexture* lightBuffer, bool hdr, bool linear)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    device.SetNormalizationBackface(0, false);
    camera.SetupRender(Camera::kRenderFlagSetRenderTarget);
    // Read after SetupRender, so this is the camera's own target and no longer a buffer of the
    // lighting stage.
    RenderTexture* target = RenderTexture::GetActive();
    if (linear && !hdr && (target == nullptr || target->GetSRGBReadWrite()))
        device.SetSRGBWrite(true);
    camera.ClearNoSkybox(true);

    static const FastPropertyName lightBufferName("_LightBuffer");
    if (PropertySheet* globals = GetGlobalProperties())
    {
        Texture* buffer = lightBuffer;
        if (buffer == nullptr)
            buffer = hdr ? static_cast<Texture*>(GetBlackTexture()) : static_cast<Texture*>(GetWhiteTexture());
        globals->SetTexture(lightBufferName, buffer);
    }
    if (hdr)
        EnableGlobalShaderKeyword("HDR_LIGHT_PREPASS_ON");
    else
        DisableGlobalShaderKeyword("HDR_LIGHT_PREPASS_ON");

    RenderShaderAccess* access = GetRenderShaderAccess();
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    const LightProbes* probes = GetLightProbes();
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf(0, 0, 0, 0);
    // This is twice the square root of pi, the inverse of the constant spherical harmonics basis
    // function, about 0.2821. An ambient red of 0.2 becomes a coefficient of 0.709, and 0.709 *
    // 0.2821 gives 0.2 back when the shader evaluates it.
    constexpr float kTwoSqrtPi = 3.5449078f;

    DeferredBatchState batch;
    for (const RenderItem& item : *m_Items)
    {
        Material* material = GetItemMaterial(item);
        Shader* shader = GetItemShader(item);
        const int subShader = DeferredSubShader(item, shader, access);
        if (subShader == -1 || material == nullptr || shader == nullptr)
            continue;
        BaseRenderer& renderer = *item.node->renderer;
        DeferredBatchKey key;
        key.transformType = item.node->transformType;
        key.materialID = item.materialID;
        key.shaderID = item.shaderID;
        key.subShader = subShader;
        key.lightmapIndex = item.lightmapIndex;
        // Statically batched items use the identity, which takes their lightmap coordinates as the
        // mesh has them. It also gives all of them the same key, so that this value never keeps
        // them from merging.
        key.lightmapST = item.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();
        key.invScale = item.node->invScale;
        key.lodFade = item.node->lodFade;
        // This pass binds a lightmap with its scale and offset, so items that differ in either
        // cannot share a batch, although the base pass could merge them.
        const bool joins = SameBatch(item, key, batch, 0.000001f) && key.lightmapIndex == batch.previous.lightmapIndex &&
                           key.lightmapST == batch.previous.lightmapST;
        BeginDraw(m_Batcher, renderer, key, joins, batch);
        const int passCount = access->GetPassCount(*shader, subShader);
        for (int pass = 0; pass < passCount; ++pass)
        {
            if (access->GetPassLightMode(*shader, subShader, pass) != kLightModePrePassFinal)
                continue;
            if (pass != batch.previousPass)
            {
                m_Batcher.Flush();
                batch.previousPass = pass;
                batch.runLength = 0;
            }
            if (batch.runLength < 2)
            {
                SetupObjectLightmaps(lightmaps, item.lightmapIndex, key.lightmapST, false);
                // Starting from zeros, an object without probes ends up with the ambient colour
                // alone; for a probe-lit one the ambient is added on top of the interpolated
                // probes.
                float sh[kSHCoefficientCount] = {};
                Renderer* probeRenderer = dualLightmaps ? nullptr : ProbeLitRenderer(*item.node, probes);
                if (probeRenderer != nullptr)
                {
                    int tetrahedron = -1;
                    Vector4f weights;
                    float t = 0.0f;
                    probes->GetInterpolatedLightProbe(LightProbePosition(*probeRenderer, *item.node), probeRenderer, sh,
                                                      tetrahedron, weights, t);
                }
                sh[0] += ambient.r * kTwoSqrtPi;
                sh[1] += ambient.g * kTwoSqrtPi;
                sh[2] += ambient.b * kTwoSqrtPi;
                SetSHConstants(sh);
                batch.channels = access->ApplyPass(*material, *shader, subShader, pass);
            }
            ++batch.runLength;
            if (batch.channels != nullptr)
                m_Batcher.Add(&renderer, item.subsetIndex, batch.channels, item.node->worldMatrix, item.node->transformType);
        }
    }
    m_Batcher.Flush();
    // Whatever draws after the loop does not cross-fade.
    GlobalShaderKeywords().Disable(GetLODFadeKeyword());
    // Switched off whether or not it was switched on above, so that later drawing does not inherit
    // the conversion.
    device.SetSRGBWrite(false);
}

RenderTexture* DeferredLightingLoop::RenderDepthNormals()
{
    // Static, so the ID found by the first lookup is there for later calls and other cameras.
    static int materialID = 0;
    Material* material = GetBuiltinShaderMaterial("Internal-CombineDepthNormals.shader", materialID);
    Camera& camera = m_Loop.GetCamera();
    if (material == nullptr)
        return nullptr;
    RenderTexture* target = RenderTexture::CreateIfNeeded(camera.GetCurrentTargetTexture());
    const int width = target != nullptr ? target->GetWidth() : -1;
    const int height = target != nullptr ? target->GetHeight() : -1;
    RenderTexture* depthNormals = GetRenderTexturePool().GetTempBuffer(width, height, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
    if (depthNormals == nullptr)
        return nullptr;
    RenderTexture::SetActive(depthNormals);
    const float clearColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, clearColor, 1.0f, 0);
    ImageFilters::Blit(nullptr, depthNormals, *material, 0, false);
    m_Loop.RegisterTemporaryTexture(depthNormals);
    static const FastPropertyName depthNormalsName("_CameraDepthNormalsTexture");
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetTexture(depthNormalsName, depthNormals);
    // The clear and the blit left the new texture as the active target, so the camera's own is
    // bound again for whatever draws next.
    camera.SetupRender(Camera::kRenderFlagSetRenderTarget);
    return depthNormals;
}
