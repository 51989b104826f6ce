/*
 * Renders a light's shadow map and sets the built-in parameters that receiving passes sample it
 * with. RenderLightShadow draws the map and, for a directional light on a device with a collector
 * pass, hands it to CollectScreenShadows, whose screen-sized texture then takes the map's place.
 * The collection filters the receivers, sorts them by state hash and ShadowCollectorKey, and draws
 * them in batches with the map bound through BindShadowTexture. The map goes back to the pool only
 * after the last of those draws.
 */
#include "Runtime/Camera/ForwardShadows.h"

#include <algorithm>
#include <cmath>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/ScreenSpaceShadows.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// One receiver that has a collector pass, with its sort values stored so that comparing needs no
// object lookups. itemIndex points into receivers.items, not into the receivers list.
struct CollectorEntry
{
    UInt32 key;
    UInt32 stateHash;
    int itemIndex;
};

// Depth fills the low 14 bits of a key. Batching masks them off, so draws at different depths can
// still share a batch.
constexpr UInt32 kDepthBits = 0x3FFFu;
}

UInt32 ShadowCollectorKey(UInt32 meshSortKey, int transformType, const Matrix4x4f& worldToClip, const Vector3f& centre)
{
    const float w = worldToClip.Get(3, 0) * centre.x + worldToClip.Get(3, 1) * centre.y + worldToClip.Get(3, 2) * centre.z +
                    worldToClip.Get(3, 3);
    const float clipZ = worldToClip.Get(2, 0) * centre.x + worldToClip.Get(2, 1) * centre.y +
                        worldToClip.Get(2, 2) * centre.z + worldToClip.Get(2, 3);
    // A centre level with the camera plane has w near zero; it gets depth 0 instead of a division
    // that blows up.
    const float z = std::fabs(w) > 1e-7f ? clipZ / w : 0.0f;
    // A NaN depth (a NaN matrix from a script) sorts as the nearest, never reaching the conversion.
    const float clamped = z > 0.0f ? std::min(z, 1.0f) : 0.0f;
    const UInt32 depth = UInt32(clamped * 16383.0f) & kDepthBits;
    // Bits 16-31 hold the low half of the mesh key (higher bits are shifted out), 14-15 the
    // transform type, 0-13 the depth. Mesh key 3, type 1 and depth 0.5 give 0x30000 | 0x4000 |
    // 0x1FFF = 0x35FFF.
    return (meshSortKey << 16) | (UInt32(transformType & 3) << 14) | depth;
}

void BindShadowTexture(const Camera& camera, const Light& light, RenderTexture* shadowTexture,
                       const Matrix4x4f& shadowMatrix, bool fadeOff)
{
    SetBuiltinMatrix("_World2Shadow", shadowMatrix);
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetTexture(FastPropertyName("_ShadowMapTexture"), shadowTexture);
    if (light.GetType() == kLightPoint)
    {
        // The w component is the reciprocal of the range: a range of 10 is passed as 0.1.
        const Vector3f position = light.GetWorldPosition();
        SetBuiltinVector("_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f lightShadowData, fadeCentreAndType;
    CalculateShadowFadeParams(camera, light.GetShadowSettings().m_Strength, lightShadowData, fadeCentreAndType);
    // Set before fadeOff clears z and w, so the lightmap fade keeps its real values even when the
    // shadow's own fade is turned off.
    SetBuiltinVector("korva_LightmapFade", lightShadowData);
    if (fadeOff)
        lightShadowData.z = lightShadowData.w = 0.0f;
    SetBuiltinVector("_LightShadowData", lightShadowData);
    SetBuiltinVector("korva_ShadowFadeCenterAndType", fadeCentreAndType);
    // The offsets reach half a texel to each side: a width of 1024 gives about ±0.00049. A null
    // texture counts as 1 by 1, which keeps the divisions valid.
    const float w = shadowTexture != nullptr ? float(shadowTexture->GetWidth()) : 1.0f;
    const float h = shadowTexture != nullptr ? float(shadowTexture->GetHeight()) : 1.0f;
    SetBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
}

RenderTexture* RenderLightShadow(const ShadowCollectorReceivers& receivers, ShadowCullData& cullData, const Light& light,
                                 Matrix4x4f& outShadowMatrix, const MinMaxAABB& receiverBounds, bool softShadows,
                                 bool dualLightmaps)
{
    SetShadowKeywords(light.GetType(), light.GetShadows(), false, softShadows);
    if (receivers.worldToCamera != nullptr)
        GetGfxDevice().SetViewMatrix(receivers.worldToCamera->GetPtr());
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* shadowMap = RenderShadowMap(cullData, receiverBounds, !dualLightmaps, light, matrices);
    // The caller gets the first matrix only; the full set of cascades is passed on just to the
    // screen-space collection.
    outShadowMatrix = matrices[0];
    if (gGraphicsCaps.hasShadowCollectorPass && shadowMap != nullptr && light.GetType() == kLightDirectional)
    {
        // Selected again because the shadow map render has run since the first call, and the
        // collector passes depend on these keywords.
        SetShadowKeywords(kLightDirectional, light.GetShadows(), false, softShadows);
        return CollectScreenShadows(receivers, shadowMap, light, matrices, cullData, softShadows, dualLightmaps);
    }
    SetNoShadowKeywords();
    return shadowMap;
}

RenderTexture* CollectScreenShadows(const ShadowCollectorReceivers& receivers, RenderTexture* shadowMap,
                                    const Light& light, const Matrix4x4f cascadeMatrices[kMaxShadowCascades],
                                    const ShadowCullData& cascades, bool softShadows, bool dualLightmaps)
{
    const Camera& camera = *cascades.camera;
    Camera& mutableCamera = const_cast<Camera&>(camera);
    std::vector<CollectorEntry> entries;
    // With either list missing, entries stays empty and the collected texture is cleared but
    // receives no draws.
    if (receivers.items != nullptr && receivers.receivers != nullptr)
    {
        entries.reserve(receivers.receivers->size());
        const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
        for (int index : *receivers.receivers)
        {
            const RenderItem& item = (*receivers.items)[size_t(index)];
            Material* material = PPtr<Material>::FromInstanceID(item.materialID).Get();
            Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
            // applyCollector dereferences both pointers unchecked, so items without a material or
            // shader must be dropped here.
            if (material == nullptr || shader == nullptr)
                continue;
            // A negative index means the item has no subshader chosen, so the shader's active one
            // is used. applyCollector repeats this choice and must stay in step with it, or the
            // pass tested here is not the one applied.
            const int subShader = item.subShaderIndex >= 0 ? item.subShaderIndex : shader->GetActiveSubShaderIndex();
            const IntShader* parsed = shader->GetParsedShader();
            const bool hasCollector = shader->GetShadowCollectorPass() != nullptr ||
                                      (parsed != nullptr && subShader >= 0 && subShader < parsed->GetSubShaderCount() &&
                                       parsed->GetSubShader(subShader).GetShadowCollectorPass() != nullptr);
            if (!hasCollector)
                continue;
            BaseRenderer& renderer = *item.node->renderer;
            const TransformInfo& info = renderer.GetTransformInfo();
            entries.push_back({ShadowCollectorKey(renderer.GetMeshSortKey(), info.transformType, worldToClip,
                                                  info.worldAABB.GetCenter()),
                               UInt32(material->GetShadowCollectorHash()), index});
        }
    }
    // State hash comes first so that receivers able to share a collector pass are neighbours;
    // within a hash the key groups by mesh, then transform type, then ascending depth. Sorting by
    // key first would split these runs and cost extra pass changes.
    std::sort(entries.begin(), entries.end(), [](const CollectorEntry& a, const CollectorEntry& b) {
        if (a.stateHash != b.stateHash)
            return a.stateHash < b.stateHash;
        return a.key < b.key;
    });

    RenderTexture* cameraTarget = RenderTexture::CreateIfNeeded(camera.GetCurrentTargetTexture());
    const bool intoTexture = cameraTarget != nullptr;
    RenderTexturePool& pool = GetRenderTexturePool();
    const Rectf pixels = camera.GetPixelRect();
    // When the camera draws into a texture, that target's depth surface is used with this colour
    // buffer, so no depth is allocated; otherwise the buffer needs its own.
    RenderTexture* collected = pool.GetTempBuffer(int(pixels.width), int(pixels.height),
                                                  intoTexture ? kDepthFormatNone : kDepthFormat24, kRTFormatARGB32, 0, 1, 1);
    // Without a buffer the uncollected shadow map is returned. It has not been released at this
    // point, so the caller still receives a texture it can use.
    if (collected == nullptr)
        return shadowMap;
    if (!collected->IsCreated())
        collected->Create();
    if (intoTexture)
    {
        RenderSurfaceHandle color = collected->GetColorSurfaceHandle();
        RenderTexture::SetActiveBuffers(1, &color, cameraTarget->GetDepthSurfaceHandle(), collected,
                                        cameraTarget->GetWidth(), cameraTarget->GetHeight(), -1, 0);
    }
    else
        RenderTexture::SetActive(collected);

    GfxDevice& device = GetGfxDevice();
    // Pixels that no receiver covers keep this white with zero alpha.
    const float clearColor[4] = {1, 1, 1, 0};
    device.Clear(kGfxClearAll, clearColor, 1.0f, 0);
    mutableCamera.SetupRender(0);
    // Binds the first cascade's matrix; the call after it supplies all the matrices with their
    // split distances and spheres.
    BindShadowTexture(camera, light, shadowMap, cascadeMatrices[0], dualLightmaps);
    SetCascadedShadowParams(cascadeMatrices, cascades.splitDistances, cascades.splitSpheres);
    light.SetLightColorAndTexture(1.0f);
    if (receivers.worldToCamera != nullptr)
        device.SetViewMatrix(receivers.worldToCamera->GetPtr());
    device.SetInverseScale(1.0f);

    BatchRenderer batcher;
    const ChannelAssigns* channels = nullptr;
    auto applyCollector = [&](const RenderItem& item) {
        Material* material = PPtr<Material>::FromInstanceID(item.materialID).Get();
        Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        const int subShader = item.subShaderIndex >= 0 ? item.subShaderIndex : shader->GetActiveSubShaderIndex();
        return material->SetShadowCollectorPass(*shader, subShader);
    };
    const CollectorEntry* previous = nullptr;
    for (const CollectorEntry& entry : entries)
    {
        const RenderItem& item = (*receivers.items)[size_t(entry.itemIndex)];
        BaseRenderer& renderer = *item.node->renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        // Items with custom properties, and every item when drawing into a texture, are drawn
        // singly. The flush comes first so that draws already queued go out before the device
        // state changes under them.
        if (renderer.GetCustomProperties() != nullptr || intoTexture)
        {
            batcher.Flush();
            if (renderer.GetCustomProperties() != nullptr)
                device.SetMaterialProperties(*renderer.GetCustomProperties());
            if (const ChannelAssigns* own = applyCollector(item))
            {
                ApplyWorldMatrixAndType(info.worldMatrix, info.transformType);
                renderer.Render(item.subsetIndex, *own);
            }
            // The single draw applied its own pass, so the next batched item must apply its pass
            // again even if its key and hash equal those of an earlier entry.
            previous = nullptr;
            continue;
        }
        // A new batch starts when mesh key, transform type or state hash changes. Keys 0x35FFF and
        // 0x34001 both mask to 0x34000, so with equal hashes they continue one batch under the
        // first item's pass.
        if (previous == nullptr || (previous->key & ~kDepthBits) != (entry.key & ~kDepthBits) ||
            previous->stateHash != entry.stateHash)
        {
            batcher.Flush();
            channels = applyCollector(item);
        }
        previous = &entry;
        // Null channels mean the pass could not be applied; the rest of the run with the same
        // state is skipped too, since channels is kept until the state changes.
        if (channels != nullptr)
            batcher.Add(&renderer, item.subsetIndex, channels, info.worldMatrix, info.transformType);
    }
    // The last batch still samples the shadow map, so it must be drawn before the map returns to
    // the pool.
    batcher.Flush();
    pool.ReleaseTempBuffer(shadowMap);

    // Both the light's own setting and the caller's softShadows must ask for blurring; the blurred
    // texture then replaces the collected one as the result.
    if (light.GetShadows() == 2 && softShadows)
    {
        const ShadowSettings& settings = light.GetShadowSettings();
        collected = BlurScreenShadowMap(collected, camera.GetFar(), settings.m_Softness, settings.m_SoftnessFade);
    }
    return collected;
}
