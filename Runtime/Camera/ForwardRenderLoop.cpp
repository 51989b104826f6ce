/*
 * Draws one camera's items along the forward path, once for each range of queues it is given.
 * Render drives everything: Prepare picks subshaders, lights and passes per item and gathers the
 * shadowed lights, the pass entries are sorted, shadow maps are drawn, the target is cleared, and
 * then the entries are walked in order, with custom renderables drawn between queues. Neighbouring
 * entries with matching state share one applied pass through the batcher, while additive lights
 * are drawn at once, one draw per light. Item states, shadow flags and light blocks are looked up
 * by item index, so only the entries are reordered. Shadow maps and the shadowed-light lists last
 * for a single Render call.
 */
#include "Runtime/Camera/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardShadows.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Null until SetRenderShaderAccess is called. While it is null, Prepare appends no passes and so
// no item is drawn.
RenderShaderAccess* gRenderShaderAccess = nullptr;

// Both flags lie above the 16 bits that Prepare packs: pass index in bits 0 to 7, light mode in
// bits 8 to 15. Pass 2 with a light mode of value 1 packs to 0x0102, and to 0x01000102 with the
// first-pass flag.
constexpr UInt32 kFirstPassFlag = 1u << 24;
constexpr UInt32 kMultiPassFlag = 1u << 25;

// Whether the forward path draws a pass of an item.
bool IsPassSelected(int lightMode, int requirements, bool fallback, bool lightmapped, bool rgbm, int addLightCount)
{
    // Checked ahead of the light mode, so an unavailable pass is dropped on the fallback path too.
    if (!PassOptionsAvailable(requirements))
        return false;
    if (fallback)
        return IsVertexLitPassSelected(lightMode, lightmapped, rgbm);
    switch (lightMode)
    {
    case kLightModeAlways:
    case kLightModeForwardBase: return true;
    // Without additive lights the pass would have nothing to loop over in Render, so it gets no
    // entry at all.
    case kLightModeForwardAdd: return addLightCount > 0;
    default: return false;
    }
}

// The keys shared by both orders after the queue (rules 2 to 8 of the opaque order); 0 when equal.
int CompareCommonKeys(const ForwardPassEntry& a, const ForwardPassEntry& b, const RenderItem& ia, const RenderItem& ib)
{
    // Within a queue, the first passes of all items come before any later pass.
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass() ? -1 : 1;
    if (ia.lightmapIndex != ib.lightmapIndex)
        return ia.lightmapIndex < ib.lightmapIndex ? -1 : 1;
    // Descending, unlike the other keys: items of a static batch (index above 0) come before
    // unbatched ones (index 0).
    if (ia.staticBatchIndex != ib.staticBatchIndex)
        return ia.staticBatchIndex > ib.staticBatchIndex ? -1 : 1;
    // The batch indices are equal by now, so testing one of them covers both items. Members of a
    // static batch skip this key and go on to shader and material.
    if (ia.staticBatchIndex == 0 && ia.materialIndex != ib.materialIndex)
        return ia.materialIndex < ib.materialIndex ? -1 : 1;
    // Shader before material keeps entries that can share a batch next to each other, since Render
    // compares an entry only with the batch before it.
    if (ia.shaderID != ib.shaderID)
        return ia.shaderID < ib.shaderID ? -1 : 1;
    if (ia.materialID != ib.materialID)
        return ia.materialID < ib.materialID ? -1 : 1;
    if (a.GetPassIndex() != b.GetPassIndex())
        return a.GetPassIndex() < b.GetPassIndex() ? -1 : 1;
    return 0;
}

// Two opposite corners are enough to take in the whole axis-aligned box.
void Grow(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

// Moves every face outwards, so each side grows by twice the amount: a flat receiver of height 0
// widened by 0.01 becomes 0.02 high and has a volume to fit a shadow to.
void Widen(MinMaxAABB& bounds, float amount)
{
    bounds.m_Min = bounds.m_Min - Vector3f(amount, amount, amount);
    bounds.m_Max = bounds.m_Max + Vector3f(amount, amount, amount);
}

// Shadows are drawn for opaque items when the device can and the quality level has them.
bool ShadowsAllowed(bool opaque)
{
    // Without a current quality setting there are no shadows; the null test has to stay ahead of
    // the reads that follow it.
    const QualitySetting* quality = GetCurrentQualitySetting();
    return opaque && quality != nullptr && quality->shadows != 0 && quality->shadowDistance > 0.0f &&
           DeviceSupportsShadows();
}
}

// For any lightmapped and rgbm pair exactly one of the three vertex modes is accepted, so an item
// is not lit twice by passes written for different lightmap encodings. Passes of mode Always come
// on top of that one.
bool IsVertexLitPassSelected(int lightMode, bool lightmapped, bool rgbm)
{
    switch (lightMode)
    {
    case kLightModeAlways: return true;
    case kLightModeVertex: return !lightmapped;
    case kLightModeVertexLM: return lightmapped && !rgbm;
    case kLightModeVertexLMRGBM: return lightmapped && rgbm;
    default: return false;
    }
}

RenderShaderAccess* GetRenderShaderAccess()
{
    return gRenderShaderAccess;
}

// Prepare and Render each fetch the pointer again, so a change takes effect from the next call,
// but it must not change between Prepare and the drawing: the stored subshader and pass indices
// came from it.
void SetRenderShaderAccess(RenderShaderAccess* access)
{
    gRenderShaderAccess = access;
}

// Decides whether an entry may be drawn with the pass already applied for the batch. A wrong
// "true" draws an object with another's lights or lightmap, while a wrong "false" only costs a
// batch, so doubtful cases return false.
bool ForwardBatchStatesMatch(const ForwardBatchState& a, const ForwardBatchState& b)
{
    if (&a == &b)
        return true;
    // Render writes 0 into the previous state's materialID to make this test fail on purpose.
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.materialID != b.materialID ||
        a.shaderID != b.shaderID)
        return false;
    if (a.lights == nullptr || b.lights == nullptr)
        return false;
    const ForwardLightsBlock& la = *a.lights;
    const ForwardLightsBlock& lb = *b.lights;
    // The counts must match before the lists are compared, because std::equal takes the length
    // from the first block alone.
    if (la.mainLight != lb.mainLight || la.addLightCount != lb.addLightCount || la.vertexLightCount != lb.vertexLightCount)
        return false;
    // Order counts: the same lights listed in another order do not match.
    if (!std::equal(la.GetLights(), la.GetLights() + la.GetLightCount(), lb.GetLights()))
        return false;
    // Compared bit by bit, so 0.0 and -0.0 differ; that only starts another batch.
    if (std::memcmp(la.sh, lb.sh, sizeof(la.sh)) != 0)
        return false;
    if (std::fabs(la.lastAddLightBlend - lb.lastAddLightBlend) >= 0.000001f ||
        std::fabs(la.lastVertexLightBlend - lb.lastVertexLightBlend) >= 0.000001f)
        return false;
    if (a.subShaderIndex != b.subShaderIndex || a.lightMode != b.lightMode || a.passIndex != b.passIndex)
        return false;
    // The fade tolerance is 1/16: 0.50 and 0.55 match. The comparison is with the state that
    // opened the batch, so small steps don't add up: a third item at 0.60 is 0.10 away from the
    // first and starts a new batch.
    if (std::fabs(a.invScale - b.invScale) >= 0.000001f || std::fabs(a.lodFade - b.lodFade) >= 0.0625f)
        return false;
    return a.receiveShadows == b.receiveShadows && a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(&a.lightmapST, &b.lightmapST, sizeof(Vector4f)) == 0;
}

// Reorders the entries only. Items stay in place, which keeps every itemIndex valid.
void SortForwardPassEntries(std::vector<ForwardPassEntry>& entries, const RenderItems& items, bool opaque)
{
    SortPassEntries(entries, items, opaque, CompareCommonKeys);
}

ForwardRenderLoop::ForwardRenderLoop(CameraRenderLoop& loop) : m_Loop(loop)
{
    // Room for the first light blocks, so that the appends in Prepare seldom have to move the
    // storage.
    m_LightBlocks.reserve(8192);
}

// Fills the per-call lists that the later steps read. An item whose shader or subshader can't be
// found still gets a state but no light block and no passes, so it is passed over without
// disturbing the indexing of the others.
void ForwardRenderLoop::Prepare(const RenderItems& items, bool opaque)
{
    // Only the address is kept, so the items must stay alive and unchanged until Render is done.
    m_Items = &items;
    m_ItemStates.clear();
    m_LightBlocks.clear();
    m_PassEntries.clear();
    m_ShadowedLights.clear();
    m_ShadowReceivers.clear();
    // One flag per item, cleared here because the loop below sets only those in range.
    m_InsideShadowRange.assign(items.size(), 0);
    m_ReceiverBounds = MinMaxAABB();
    m_MainShadowLight = nullptr;
    const bool shadows = ShadowsAllowed(opaque);
    const ShadowCullData& cullData = m_Loop.GetShadowCullData();
    const Matrix4x4f& worldToCamera = m_Loop.GetWorldToCameraMatrix();
    RenderShaderAccess* access = GetRenderShaderAccess();
    const int pixelLightCount = GetQualityPixelLightCount();
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf(0, 0, 0, 0);
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    // Neither OpenGL ES device decodes RGBM lightmaps.
    const bool rgbm = false;
    LightManager& lightManager = GetLightManager();
    // Has to come before the first FindForwardLights call, which picks from the active lights.
    lightManager.WaitForActiveLights();

    for (size_t i = 0; i < items.size(); ++i)
    {
        const RenderItem& item = items[i];
        ForwardItemState state;
        state.invScale = item.node->invScale;
        state.lodFade = item.node->lodFade;
        // An offset and not a pointer: the storage may move as later items append their blocks. It
        // is taken before this item's block is appended, so it marks where that block starts.
        state.lightBlockOffset = int(m_LightBlocks.size());
        Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        const bool lightmapped = item.lightmapIndex < kLightmapIndexNoTexture;
        int subShader = item.subShaderIndex;
        bool fallback = false;
        // A subshader index other than -1 was chosen beforehand and is used as given, with forward
        // pass rules.
        if (subShader == -1 && shader != nullptr && access != nullptr)
        {
            subShader = access->GetForwardSubShaderIndex(*shader);
            if (subShader == -1)
            {
                // No forward subshader: take a vertex-lit one and remember it, since fallback
                // changes both the light selection and the pass rules.
                subShader = access->GetVertexLitSubShaderIndex(*shader, lightmapped);
                fallback = true;
            }
        }
        state.subShaderIndex = subShader;
        // Pushed before the early continue, so that m_ItemStates keeps one state per item at the
        // item's own index.
        m_ItemStates.push_back(state);
        if (subShader == -1 || shader == nullptr || access == nullptr)
            continue;
        const int passCount = access->GetPassCount(*shader, subShader);
        bool hasAddPass = false;
        for (int p = 0; p < passCount; ++p)
            hasAddPass = hasAddPass || access->GetPassLightMode(*shader, subShader, p) == kLightModeForwardAdd;
        // With no additive pass to draw them, additive lights would be lost, so FindForwardLights
        // is told not to hand any out. The fallback path has its own light rules and leaves this
        // false.
        const bool noAddLights = !fallback && !hasAddPass;
        lightManager.FindForwardLights(*item.node, lightmapped, dualLightmaps, fallback, pixelLightCount, noAddLights,
                                       ambient, m_LightBlocks, m_TempLights);
        // Good for this iteration only: the next item's append may move the storage.
        const ForwardLightsBlock& block =
            *reinterpret_cast<const ForwardLightsBlock*>(m_LightBlocks.data() + state.lightBlockOffset);
        if (shadows && IsInsideShadowRange(cullData, item.node->worldAABB))
        {
            m_InsideShadowRange[i] = 1;
            // Every item in range is listed for the shadow collector, but only those that receive
            // shadows widen the bounds below.
            m_ShadowReceivers.push_back(int(i));
            if (item.node->renderer->GetReceiveShadows())
            {
                const Light* main = block.mainLight;
                if (main != nullptr && main->GetShadows() != 0)
                {
                    // One main light per call gets a shadow map: the first shadowed one met in
                    // item order. Items with a different main light neither widen its bounds nor
                    // get a main shadow in Render.
                    if (m_MainShadowLight == nullptr)
                        m_MainShadowLight = main;
                    if (main == m_MainShadowLight)
                        Grow(m_ReceiverBounds, item.node->worldAABB);
                }
                if (!fallback && access->ForwardAddReceivesShadows(*shader, subShader))
                {
                    for (int j = 0; j < block.addLightCount; ++j)
                    {
                        const Light* light = block.GetLights()[j];
                        if (light->GetShadows() == 0)
                            continue;
                        // One entry per light, shared by the items it reaches; its bounds grow
                        // with each of them.
                        auto found = std::find_if(m_ShadowedLights.begin(), m_ShadowedLights.end(),
                                                  [&](const ShadowedLightEntry& entry) { return entry.light == light; });
                        if (found != m_ShadowedLights.end())
                        {
                            Grow(found->receiverBounds, item.node->worldAABB);
                            continue;
                        }
                        if (light->GetType() != kLightDirectional)
                        {
                            // The camera looks down negative z, so -viewZ is the light's distance
                            // ahead. A light 50 ahead with range 10 reaches no nearer than 40;
                            // with a shadow distance of 30 it gets no shadow map and is drawn
                            // unshadowed. Directional lights have no position to test.
                            const float viewZ = worldToCamera.MultiplyPoint3(light->GetWorldPosition()).z;
                            if (-viewZ - light->GetRange() > cullData.shadowDistance)
                                continue;
                        }
                        ShadowedLightEntry entry;
                        entry.light = light;
                        Grow(entry.receiverBounds, item.node->worldAABB);
                        m_ShadowedLights.push_back(entry);
                    }
                }
            }
        }
        auto selected = [&](int p) {
            return IsPassSelected(access->GetPassLightMode(*shader, subShader, p),
                                  access->GetPassRequirements(*shader, subShader, p), fallback, lightmapped, rgbm,
                                  block.addLightCount);
        };
        auto passBits = [&](int p) {
            // Each value gets 8 bits; the masks keep a large one from spilling into its neighbour
            // or the flags.
            return UInt32(p & 0xFF) | (UInt32(access->GetPassLightMode(*shader, subShader, p) & 0xFF) << 8);
        };
        AppendSelectedPasses(m_PassEntries, int(i), passCount, selected, passBits, kFirstPassFlag, kMultiPassFlag);
    }
}

// Draws the renderables from the cursor up to the given queue and moves the cursor past them, so
// none is drawn twice in a pass. With the cursor at 3 and a limit of 5, inclusive draws queues 3,
// 4 and 5 and leaves 6; exclusive draws 3 and 4 and leaves 5.
void DrawRenderablesUpTo(const CameraRenderLoop& loop, int& cursorQueue, int upToQueue, bool inclusive)
{
    const RenderManager::Renderables& renderables = GetRenderManager().GetRenderables();
    for (auto it = renderables.lower_bound(cursorQueue); it != renderables.end(); ++it)
    {
        if (inclusive ? it->first > upToQueue : it->first >= upToQueue)
            break;
        it->second->RenderRenderable(loop.HasReplacementShader());
    }
    cursorQueue = inclusive ? upToQueue + 1 : upToQueue;
}

// Changes the render target and shadow keywords, so Render sets both again afterwards. It needs
// the lights and receiver bounds from Prepare and the cull data copied in Render.
void ForwardRenderLoop::RenderShadowMaps(bool softShadows, bool dualLightmaps)
{
    ShadowCollectorReceivers receivers;
    receivers.items = m_Items;
    receivers.receivers = &m_ShadowReceivers;
    receivers.worldToCamera = &m_Loop.GetWorldToCameraMatrix();
    m_MainShadowTexture = nullptr;
    // A texture handed in by the caller is used as it is, and nothing is rendered for the main
    // light.
    if (m_MainShadowLight != nullptr && m_GivenMainShadowTexture != nullptr)
        m_MainShadowTexture = m_GivenMainShadowTexture;
    else if (m_MainShadowLight != nullptr)
    {
        Widen(m_ReceiverBounds, 0.01f);
        // A fresh copy for each light, so whatever one call changes in it doesn't reach the next
        // light.
        ShadowCullData cullData = m_ShadowCullData;
        m_MainShadowTexture = RenderLightShadow(receivers, cullData, *m_MainShadowLight, m_MainShadowMatrix,
                                                m_ReceiverBounds, softShadows, dualLightmaps);
        // Dropping the light keeps Render from binding a null texture: base passes then draw
        // without a main shadow.
        if (m_MainShadowTexture == nullptr)
            m_MainShadowLight = nullptr;
    }
    for (ShadowedLightEntry& entry : m_ShadowedLights)
    {
        Widen(entry.receiverBounds, 0.01f);
        ShadowCullData cullData = m_ShadowCullData;
        // May be null when the map can't be made; Render tests for that and draws the light
        // unshadowed.
        entry.shadowMap = RenderLightShadow(receivers, cullData, *entry.light, entry.shadowMatrix, entry.receiverBounds,
                                            softShadows, dualLightmaps);
    }
}

void ForwardRenderLoop::ReleaseShadowMaps()
{
    RenderTexturePool& pool = GetRenderTexturePool();
    // The given texture belongs to the caller and must not go back to the pool, so this test has
    // to run before m_GivenMainShadowTexture is cleared.
    if (m_MainShadowTexture != nullptr && m_MainShadowTexture != m_GivenMainShadowTexture)
        pool.ReleaseTempBuffer(m_MainShadowTexture);
    m_MainShadowTexture = nullptr;
    m_GivenMainShadowTexture = nullptr;
    for (ShadowedLightEntry& entry : m_ShadowedLights)
    {
        if (entry.shadowMap != nullptr)
            pool.ReleaseTempBuffer(entry.shadowMap);
        entry.shadowMap = nullptr;
    }
}

// Each test looks for a reason against drawing the sky early, and any one of them gives the order
// after the objects. It reads the pass entries from Prepare and the active target, so both must be
// in place.
int ForwardRenderLoop::ChooseSkyboxOrder() const
{
    // Drawn first without its depth test, the sky gives the picture it gives after the objects
    // with the test when each object overwrites colour and depth where it draws, nearer than the
    // sky, on a target that keeps depth; then its depth test is all it costs.
    Camera& camera = m_Loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    if (camera.GetClearFlags() != Camera::kClearSkybox || camera.GetOrthographic() || device.GetWireframe())
        return kSkyboxAfterOpaque;
    const int material = camera.GetSkyboxMaterialID();
    const int order = material != 0 ? GetSkyboxOrder(material) : kSkyboxAfterOpaque;
    if (order == kSkyboxAfterOpaque)
        return kSkyboxAfterOpaque;
    // No active texture means the framebuffer, whose depth format the device knows.
    const RenderTexture* target = RenderTexture::GetActive();
    if ((target != nullptr ? target->GetDepthFormat() : device.GetFramebufferDepthFormat()) == kDepthFormatNone)
        return kSkyboxAfterOpaque;
    // Whatever else draws in the opaque queues is not known to overwrite what it covers.
    const RenderManager::Renderables& renderables = GetRenderManager().GetRenderables();
    // The map is ordered by queue, so the first renderable at or after the range start is the only
    // one to check.
    const auto renderable = renderables.lower_bound(m_Loop.GetQueueRangeStart());
    if (renderable != renderables.end() && renderable->first < m_Loop.GetQueueRangeEnd())
        return kSkyboxAfterOpaque;
    const Matrix4x4f& projection = camera.GetProjectionMatrix();
    // These entries make clip w equal to -z and depth a function of view z alone, which the ndc
    // formula below relies on. An oblique or off-centre depth row fails here.
    if (projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f || projection.Get(3, 0) != 0.0f ||
        projection.Get(3, 1) != 0.0f || projection.Get(3, 2) != -1.0f || projection.Get(3, 3) != 0.0f)
        return kSkyboxAfterOpaque;
    // An object the sky drew over has a stored depth no less than the sky's: keep two steps of a
    // 16-bit buffer (the shallowest one here) between the farthest object and the sky.
    const double depthLimit = GetSkyboxNearestDepth(camera) - 2.0 / 65535.0;
    const Matrix4x4f& worldToCamera = m_Loop.GetWorldToCameraMatrix();
    RenderShaderAccess* access = GetRenderShaderAccess();
    if (access == nullptr)
        return kSkyboxAfterOpaque;
    for (const ForwardPassEntry& entry : m_PassEntries)
    {
        const RenderItem& item = (*m_Items)[size_t(entry.itemIndex)];
        if (item.queue < kGeometryQueueIndexMin)
            return kSkyboxAfterOpaque;
        const Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        const ShaderPass* pass = shader != nullptr ? access->GetPass(*shader, m_ItemStates[size_t(entry.itemIndex)].subShaderIndex,
                                                                     entry.GetPassIndex())
                                                   : nullptr;
        if (pass == nullptr || !PassOverwritesColorAndDepth(*pass))
            return kSkyboxAfterOpaque;
        const Vector3f& center = item.node->worldAABB.GetCenter();
        const Vector3f& extent = item.node->worldAABB.GetExtent();
        // The view depth of the box's farthest corner: the centre's depth plus the half-extents
        // projected on the view axis. For an unrotated camera at the origin, a centre at z = -10
        // and a half-extent of 2 give 10 + 2 = 12.
        const double farthest =
            -(double(worldToCamera.Get(2, 0)) * center.x + double(worldToCamera.Get(2, 1)) * center.y +
              double(worldToCamera.Get(2, 2)) * center.z + double(worldToCamera.Get(2, 3))) +
            std::fabs(worldToCamera.Get(2, 0)) * extent.x + std::fabs(worldToCamera.Get(2, 1)) * extent.y +
            std::fabs(worldToCamera.Get(2, 2)) * extent.z;
        if (farthest <= 0.0)
            continue; // wholly behind the camera
        // Clip z over w at view z = -farthest. With near 1 and far 3 the two entries are -2 and
        // -3, so an object reaching to 2 gets 2 - 1.5 = 0.5, a depth of 0.75.
        const double ndc = -double(projection.Get(2, 2)) + double(projection.Get(2, 3)) / farthest;
        if ((ndc + 1.0) * 0.5 >= depthLimit)
            return kSkyboxAfterOpaque;
    }
    // The sky covers the viewport, the colour clear the camera's rectangle: where they differ the
    // clear may show.
    const RectInt clearRect = FlipRectForDevice(RectfToRectInt(camera.GetRenderRectangle()));
    int viewport[4] = {};
    device.GetViewport(viewport);
    // The covering order skips the colour clear, so it is allowed only if the viewport and the
    // clear rectangle agree exactly; otherwise the sky is still first, but after a full clear.
    if (order == kSkyboxFirstCovering && (viewport[0] != clearRect.x || viewport[1] != clearRect.y ||
                                          viewport[2] != clearRect.width || viewport[3] != clearRect.height))
        return kSkyboxFirst;
    return order;
}

void ForwardRenderLoop::DrawSkyboxFirst(bool covering, bool linear)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    // The sky needs its own sRGB write setting; the objects' setting is put back below, as the
    // loop in Render doesn't set it again.
    const bool objectsSRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(linear);
    const int material = camera.GetSkyboxMaterialID();
    if (!RenderSkybox(material, camera, false) && covering)
    {
        // A pass that could not draw leaves a gap where the colour clear shows behind the sky
        // drawn after the objects: clear and draw again for that picture.
        camera.ClearNoSkybox(true);
        RenderSkybox(material, camera, false);
    }
    device.SetSRGBWrite(objectsSRGBWrite);
    m_SkyboxDrawn = true;
}

// Draws one pass over the items, opaque or transparent. The order is fixed: shadow maps first,
// since they take over the render target, then the clear and an early sky, then the sorted
// entries, and last the shadow release and remaining renderables.
void ForwardRenderLoop::Render(const RenderItems& items, bool opaque, bool leftoverMode, bool linear, bool clearFirst,
                               RenderTexture* mainLightShadowTexture)
{
    // Set before RenderShadowMaps reads it. ReleaseShadowMaps clears it, so it holds for this call
    // alone.
    m_GivenMainShadowTexture = mainLightShadowTexture;
    Prepare(items, opaque);
    SortForwardPassEntries(m_PassEntries, items, opaque);

    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    SetNoShadowKeywords();
    // Local lights narrow the scissor while they draw, so the caller's rectangle is kept to
    // restore after each of them and at the end.
    int savedScissor[4] = {};
    const bool scissorWasEnabled = device.IsScissorEnabled();
    device.GetScissorRect(savedScissor);
    const bool softShadows = SoftShadowsEnabled();
    const LightmapSettings* lightmapSettings = GetLightmapSettingsIfExists();
    const bool dualLightmaps = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == kDualLightmapsMode;
    m_ShadowCullData = m_Loop.GetShadowCullData();
    // Stays true even if a map fails to render; the draws below still check the individual light
    // or map.
    const bool shadowsDrawn = m_MainShadowLight != nullptr || !m_ShadowedLights.empty();
    if (shadowsDrawn)
    {
        RenderShadowMaps(softShadows, dualLightmaps);
        // Points rendering back at the camera's target before anything is cleared or drawn.
        camera.SetupRender(Camera::kRenderFlagSetRenderTarget);
        SetNoShadowKeywords();
    }
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());
    RenderTexture* target = RenderTexture::GetActive();
    // sRGB encoding on write is wanted only in linear mode, and for a texture target only if it is
    // marked sRGB.
    if (linear && (target == nullptr || target->GetSRGBReadWrite()))
        device.SetSRGBWrite(true);
    // A transparent pass leaves the flag alone, so it still tells what the opaque pass did.
    if (opaque)
        m_SkyboxDrawn = false;
    if (clearFirst)
    {
        const int skyboxOrder = opaque && !leftoverMode && !scissorWasEnabled ? ChooseSkyboxOrder() : kSkyboxAfterOpaque;
        // The sky will replace every colour in the rectangle, so only depth and stencil are
        // cleared.
        if (skyboxOrder == kSkyboxFirstCovering)
            ClearWithRect(kGfxClearDepth | kGfxClearStencil, camera.GetRenderRectangle(), ColorRGBAf(0, 0, 0, 0));
        else
            camera.ClearNoSkybox(false);
        if (skyboxOrder != kSkyboxAfterOpaque)
            DrawSkyboxFirst(skyboxOrder == kSkyboxFirstCovering, linear);
    }

    RenderShaderAccess* access = GetRenderShaderAccess();
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    Matrix4x4f identity;
    identity.SetIdentity();
    const float zeroSH[kSHCoefficientCount] = {};
    const int lodFadeKeyword = GetLODFadeKeyword();

    // The next renderable queue still to draw; currentQueue follows the items' queues.
    m_RenderableQueue = m_Loop.GetQueueRangeStart();
    int currentQueue = m_Loop.GetQueueRangeStart();
    ForwardBatchState previous;
    bool hasPrevious = false;
    int batchCount = 0;
    // Kept from the entry that opened the batch, because the ones that join it don't apply the
    // pass again.
    const ChannelAssigns* channels = nullptr;

    for (const ForwardPassEntry& entry : m_PassEntries)
    {
        const RenderItem& item = items[size_t(entry.itemIndex)];
        const ForwardItemState& state = m_ItemStates[size_t(entry.itemIndex)];
        const ForwardLightsBlock& block =
            *reinterpret_cast<const ForwardLightsBlock*>(m_LightBlocks.data() + state.lightBlockOffset);
        // The batch is flushed first so that earlier queues reach the target before the
        // renderables. These go up to and including the item's queue, so they precede its items,
        // except in the range's first queue, where the test fails and they follow.
        if (item.queue > currentQueue)
        {
            m_Batcher.Flush();
            batchCount = 0;
            DrawRenderablesUpTo(m_Loop, m_RenderableQueue, item.queue, true);
            currentQueue = item.queue;
        }
        BaseRenderer& renderer = *item.node->renderer;
        Material* material = PPtr<Material>::FromInstanceID(item.materialID).Get();
        Shader* shader = PPtr<Shader>::FromInstanceID(item.shaderID).Get();
        if (material == nullptr || shader == nullptr || access == nullptr)
            continue;
        ForwardBatchState current;
        current.rendererType = renderer.GetRendererType();
        current.transformType = item.node->transformType;
        current.invScale = state.invScale;
        current.lodFade = state.lodFade;
        current.materialID = item.materialID;
        current.shaderID = item.shaderID;
        current.subShaderIndex = state.subShaderIndex;
        current.lightMode = entry.GetLightMode();
        current.passIndex = entry.GetPassIndex();
        current.lights = &block;
        const bool receivesShadows =
            shadowsDrawn && renderer.GetReceiveShadows() && m_InsideShadowRange[size_t(entry.itemIndex)] != 0;
        current.receiveShadows = receivesShadows;
        current.lightmapIndex = item.lightmapIndex;
        const bool staticBatched = item.staticBatchIndex != 0;
        // Static-batched items share a scale of 1 and offset of 0, so this field never splits
        // their batch.
        current.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();

        // Static-batched items are exempt from the first two tests. hasPrevious is tested before
        // the match, so the default-made state is never compared.
        const bool newBatch = (!staticBatched && (entry.IsMultiPass() || leftoverMode)) ||
                              (!staticBatched && m_MainShadowLight != nullptr && renderer.GetCastShadows()) ||
                              current.lightMode == kLightModeForwardAdd || !hasPrevious ||
                              !ForwardBatchStatesMatch(current, previous);
        if (newBatch)
        {
            m_Batcher.Flush();
            // Changed only when a batch opens, so later entries are measured against its first
            // one.
            previous = current;
            hasPrevious = true;
            batchCount = 0;
        }
        else
            ++batchCount;

        if (settings != nullptr)
            settings->SetupAmbient();
        SetObjectScaleAndLODFade(state.invScale, state.lodFade, lodFadeKeyword);
        if (renderer.GetCustomProperties() != nullptr)
        {
            // The block's values go in with the pass: nothing may join this draw.
            m_Batcher.Flush();
            // No drawable item has material ID 0, so the next entry can't match and opens its own
            // batch.
            previous.materialID = 0;
            device.SetMaterialProperties(*renderer.GetCustomProperties());
        }

        // Drawn directly, one draw per light. An additive entry always opens a batch, so the
        // batcher was just flushed and earlier draws keep their order.
        if (current.lightMode == kLightModeForwardAdd)
        {
            const Light* const* lights = block.GetLights();
            for (int j = 0; j < block.addLightCount; ++j)
            {
                const Light& light = *lights[j];
                // Only the last light is faded: with three lights the factors are 1, 1 and
                // lastAddLightBlend.
                light.SetupForwardAddLight(j == block.addLightCount - 1 ? block.lastAddLightBlend : 1.0f);
                const bool local = light.GetType() != kLightDirectional;
                // A local light can't reach pixels outside its screen rectangle, so the scissor
                // saves their cost. Directional lights cover the whole view.
                if (local)
                    SetLightScissorRect(light.GetScreenRect(), m_Loop.GetRenderRect(), false);
                bool shadowKeywords = false;
                if (receivesShadows && light.GetShadows() != 0)
                {
                    auto found = std::find_if(m_ShadowedLights.begin(), m_ShadowedLights.end(),
                                              [&](const ShadowedLightEntry& shadowed) { return shadowed.light == &light; });
                    if (found != m_ShadowedLights.end() && found->shadowMap != nullptr)
                    {
                        BindShadowTexture(camera, light, found->shadowMap, found->shadowMatrix, dualLightmaps);
                        SetShadowKeywords(light.GetType(), light.GetShadows(), !local, softShadows);
                        shadowKeywords = true;
                    }
                }
                // Comes after the light and shadow setup, since the keywords decide which shader
                // variant is applied. Without channels the draw is skipped, but keywords and
                // scissor are still restored.
                if (const ChannelAssigns* addChannels = access->ApplyPass(*material, *shader, state.subShaderIndex, entry.GetPassIndex()))
                {
                    // The device spends a block on one draw: every light's draw is given it again.
                    if (renderer.GetCustomProperties() != nullptr)
                        device.SetMaterialProperties(*renderer.GetCustomProperties());
                    ApplyWorldMatrixAndType(item.node->worldMatrix, item.node->transformType);
                    renderer.Render(item.subsetIndex, *addChannels);
                }
                if (shadowKeywords)
                    SetNoShadowKeywords();
                if (local)
                    RestoreScissorRect(scissorWasEnabled, savedScissor);
            }
            continue;
        }
        // Only the entry that opens the batch sets state and applies the pass; those that join
        // have matching lights and lightmap.
        if (batchCount == 0)
        {
            switch (current.lightMode)
            {
            case kLightModeForwardBase:
                // Each item's own matrix goes to the batcher with Add, so the device starts from
                // identity.
                device.SetWorldMatrix(identity.GetPtr());
                SetupForwardBaseLights(block);
                SetupObjectLightmaps(lightmaps, item.lightmapIndex, current.lightmapST, false);
                // Other main lights have no map this call, so their items draw without the shadow
                // keywords.
                if (receivesShadows && block.mainLight != nullptr && block.mainLight == m_MainShadowLight)
                {
                    BindShadowTexture(camera, *block.mainLight, m_MainShadowTexture, m_MainShadowMatrix, dualLightmaps);
                    SetShadowKeywords(block.mainLight->GetType(), block.mainLight->GetShadows(), true, softShadows);
                }
                break;
            case kLightModeVertex:
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM:
                device.SetWorldMatrix(identity.GetPtr());
                SetupObjectLightmaps(lightmaps, item.lightmapIndex, current.lightmapST, true);
                // A block stores its vertex lights right after the additive ones, hence the
                // offset.
                SetupVertexLights(block.vertexLightCount, block.GetLights() + block.addLightCount);
                break;
            default:
                // Passes of other modes get no lights and zero SH, so values from an earlier batch
                // don't leak into them.
                device.DisableLights(0);
                SetSHConstants(zeroSH);
                SetupObjectLightmaps(lightmaps, item.lightmapIndex, current.lightmapST, false);
                break;
            }
            channels = access->ApplyPass(*material, *shader, state.subShaderIndex, entry.GetPassIndex());
        }
        // If the pass couldn't be applied, the whole batch is left out, including entries that
        // join it later.
        if (channels != nullptr)
            m_Batcher.Add(&renderer, item.subsetIndex, channels, item.node->worldMatrix, item.node->transformType);
        if (current.lightMode == kLightModeForwardBase)
            SetNoShadowKeywords();
    }
    // The last batch is still pending here and must be drawn before its shadow maps go back to the
    // pool.
    m_Batcher.Flush();
    SetNoShadowKeywords();
    GlobalShaderKeywords().Disable(lodFadeKeyword);
    if (scissorWasEnabled)
        device.SetScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    else
        device.DisableScissor();
    ReleaseShadowMaps();
    // The range end is exclusive: renderables at that queue are left to whoever draws the next
    // range.
    DrawRenderablesUpTo(m_Loop, m_RenderableQueue, m_Loop.GetQueueRangeEnd(), false);
    device.SetSRGBWrite(false);
    // Set again because the renderables just drawn may have changed it.
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix().GetPtr());
}
