/*
 * Runs one camera render from start to finish. DoRenderLoop lets Setup take a snapshot of the
 * camera, has the lights found, and lets BuildItems fill the opaque and transparent lists; then it
 * draws opaque items, skybox, image filters and transparent items in that order. The two halves
 * share the loop's queue range, which is moved between them. Borrowed textures wait in a fixed
 * array until ReleaseTemporaryTextures, which must run before the next Setup, because Setup zeroes
 * the count without giving anything back.
 */
#include "Runtime/Camera/CameraRenderLoop.h"

#include <cmath>

#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Log.h"

// The path loops receive *this while it is still being built: members declared after them, such as
// the image filters and the texture array, do not exist yet, so their constructors must not touch
// these.
CameraRenderLoop::CameraRenderLoop(Camera& camera)
    : m_Camera(camera)
    , m_ForwardLoop(std::make_unique<ForwardRenderLoop>(*this))
    , m_VertexLitLoop(std::make_unique<VertexLitRenderLoop>(*this))
    , m_DeferredLoop(std::make_unique<DeferredLightingLoop>(*this))
{
    m_WorldToCamera.SetIdentity();
}

// Defined here because the header only forward-declares the path loops, and unique_ptr needs the
// complete types to delete them.
CameraRenderLoop::~CameraRenderLoop() = default;

// On false nothing was stored, so giving the texture back stays the caller's job.
bool CameraRenderLoop::RegisterTemporaryTexture(RenderTexture* texture)
{
    if (m_TemporaryTextureCount >= kMaxTemporaryTextures)
    {
        ErrorStringObject("A camera render can borrow at most 8 temporary textures", m_Camera.GetInstanceID());
        return false;
    }
    m_TemporaryTextures[m_TemporaryTextureCount++] = texture;
    return true;
}

void CameraRenderLoop::ReleaseTemporaryTextures()
{
    for (int i = 0; i < m_TemporaryTextureCount; ++i)
    {
        GetRenderTexturePool().ReleaseTempBuffer(m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    // With the count at zero a second call releases nothing twice.
    m_TemporaryTextureCount = 0;
}

void CameraRenderLoop::Setup(int replacementShaderID, const std::string& replacementTag)
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetCameraPosition();
    m_RenderRect = m_Camera.GetRenderRectangle();
    const int sortMode = m_Camera.GetTransparencySortMode();
    // Mode 2 forces sorting by view depth, mode 1 by distance from the camera; other values follow
    // the projection, so mode 0 on a perspective camera gives false.
    m_SortOrthographic = sortMode == 2 || (sortMode != 1 && m_Camera.GetOrthographic());
    m_OpaqueItems.clear();
    m_TransparentItems.clear();
    m_TemporaryTextureCount = 0;
    m_ReplacementShaderID = replacementShaderID;
    m_ReplacementTag = replacementTag;
    m_ReplacementTagID = replacementShaderID != 0 && !replacementTag.empty() ? GetShaderTagID(replacementTag) : -1;
}

// Items keep pointers into nodes, so the vector must not be resized or freed while the lists are
// in use.
void CameraRenderLoop::BuildItems(VisibleNodes& nodes)
{
    for (VisibleNode& node : nodes)
    {
        // A zero scale gives an infinite inverse scale: such objects are never drawn.
        if (!std::isfinite(node.invScale))
            continue;
        const Vector3f center = node.worldAABB.GetCenter();
        // Third row of the view matrix times the centre. The camera looks along -z: a centre 10
        // units ahead gives -10, and cameraDepth turns that into 10.
        const float viewZ = m_WorldToCamera.Get(2, 0) * center.x + m_WorldToCamera.Get(2, 1) * center.y +
                            m_WorldToCamera.Get(2, 2) * center.z + m_WorldToCamera.Get(2, 3);
        // Both forms grow towards the camera. The squared distance saves a root and keeps the
        // order: 3 units away gives -9, 5 units gives -25.
        const float distance = m_SortOrthographic ? viewZ : -SqrMagnitude(center - m_CameraPosition);
        const float sortDistance = distance - node.renderer->GetSortingFudge();
        const int materialCount = node.renderer->GetMaterialCount();
        const int staticBatchIndex = node.renderer->GetStaticBatchIndex();
        // The list and index of the slot before's item (null when it was not drawn).
        RenderItems* previous = nullptr;
        size_t previousIndex = 0;
        for (int i = 0; i < materialCount; ++i)
        {
            RenderItem item;
            bool sortsBeforePrevious = false;
            if (!ResolveRenderItemMaterial(*node.renderer, i, m_ReplacementShaderID, m_ReplacementTagID, item,
                                           &sortsBeforePrevious))
            {
                previous = nullptr;
                continue;
            }
            item.subsetIndex = SInt16(node.renderer->GetSubsetIndex(i));
            item.materialIndex = UInt16(i);
            item.lightmapIndex = UInt16(node.renderer->GetLightmapIndex());
            item.staticBatchIndex = staticBatchIndex;
            item.sortDistance = sortDistance;
            item.cameraDepth = -viewZ;
            item.node = &node;
            RenderItems& list = item.queue > kGeometryQueueIndexMax ? m_TransparentItems : m_OpaqueItems;
            // Transparent items alone: the deferred path sorts and copies the opaque ones.
            if (sortsBeforePrevious && previous == &list && &list == &m_TransparentItems &&
                list[previousIndex].queue == item.queue)
                item.sortsBefore = int(previousIndex);
            previous = &list;
            // Taken before push_back, so it is the index the item is about to get. An index
            // survives the vector's reallocation, where a pointer would not.
            previousIndex = list.size();
            list.push_back(item);
        }
    }
}

void DoRenderLoop(CameraRenderLoop& loop, int renderingPath, VisibleNodes& nodes, int replacementShaderID,
                  const std::string& replacementTag)
{
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    Camera& camera = loop.GetCamera();
    // Must come first: the shadow data takes its camera position from the loop, and BuildItems
    // needs the matrix and the replacement IDs.
    loop.Setup(replacementShaderID, replacementTag);
    ShadowCullData& shadowCullData = loop.m_ShadowCullData;
    SetupShadowCullData(camera, loop.GetCameraPosition(), shadowCullData);
    shadowCullData.replacementShader = PPtr<Shader>::FromInstanceID(replacementShaderID).Get();
    shadowCullData.replacementTag = replacementShaderID != 0 ? replacementTag : std::string();
    LightManager& lights = GetLightManager();
    lights.FindActiveLights(shadowCullData, renderingPath == Camera::kRenderPathPrePass);
    loop.BuildItems(nodes);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;

    loop.m_QueueStart = kQueueIndexMin;
    // Queue 2500 still counts as opaque in BuildItems, so this part ends, and the next begins, at
    // 2501.
    loop.m_QueueEnd = kGeometryQueueIndexMax + 1;
    RenderOpaqueItems(loop, renderingPath, linear);

    // The forward loop draws the sky itself, before the objects, where that gives this picture.
    const bool skyboxDrawn = renderingPath == Camera::kRenderPathForward && loop.GetForwardLoop().DrewSkybox();
    // Switched on for the skybox alone and off again before the image filters.
    device.SetSRGBWrite(linear);
    if (!skyboxDrawn)
        camera.RenderSkybox();
    device.SetSRGBWrite(false);
    PerformImageFiltersOfLoop(loop, camera.GetTargetTexture(), true);

    loop.m_QueueStart = kGeometryQueueIndexMax + 1;
    loop.m_QueueEnd = kQueueIndexMax;
    RenderTransparentItems(loop, renderingPath, linear);

    lights.EndCameraRender();
    loop.GetDeferredLoop().EndRender();
    device.SetWireframe(wireframe);
}
