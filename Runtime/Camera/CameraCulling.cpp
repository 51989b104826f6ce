// A camera's cull: its culling parameters, OnPreCull, the scene cull and the visibility messages.
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Counts nested culling and rendering sections instead of holding a flag, so an inner section that
// ends does not clear the state of the outer one. Starting from zero, CustomCull raises it to 1
// and CullScene to 2, then to 3 while OnWillRenderObject is sent, and the matching calls bring it
// back to 0.
int gCullingDepth = 0;

// Travels through the scene cull as an untyped pointer. It lives on CullScene's stack, so it is
// valid only during that call.
struct CullCallbackData
{
    CullResults* results;
    VisibleNodes* visibleNodes;
};

// Called for a node that the scene cull accepts. It fills only the renderer and the LOD fade; the
// transform part of the visible node is written at the end of CullScene.
bool AddVisibleNode(void* userData, const SceneNode& node, const AABB& bounds, float lodFade)
{
    CullCallbackData& data = *static_cast<CullCallbackData*>(userData);
    // Intermediate nodes stay out of the callback list, because CullScene casts its entries to
    // Renderer and messages their GameObject.
    if (node.intermediate == 0 && node.needsCullCallback)
        data.results->rendererCallbacks.push_back(node.renderer);
    VisibleNode visible;
    visible.renderer = node.renderer;
    visible.lodFade = lodFade;
    data.visibleNodes->push_back(visible);
    return true;
}

// Sends OnWillRenderObject, then refreshes every visible node from its renderer (the messages may
// have moved renderers).
void CullScene(CullResults& results, CullingParameters& parameters, const std::vector<IntermediateRenderer*>& intermediate,
               VisibleNodes& visibleNodes)
{
    if (results.cullingInProgress)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        return;
    }
    SetCullingInProgress(true);
    // Stays set while the messages below run, so a handler that culls this camera again reaches
    // the error above instead of clearing rendererCallbacks under the loop.
    results.cullingInProgress = true;
    results.visibleNodes = &visibleNodes;
    results.rendererCallbacks.clear();
    // An empty mask can match no layer, so the scene and the hook are skipped and the node list
    // stays as the caller passed it.
    if (parameters.cullingMask != 0)
    {
        CullCallbackData data{&results, &visibleNodes};
        GetScene().CullScene(parameters, &AddVisibleNode, &data, &intermediate);
        if (GetBoundsCullingHooks().cull != nullptr)
            GetBoundsCullingHooks().cull(parameters);
    }
    SetCullingInProgress(true);
    for (BaseRenderer* renderer : results.rendererCallbacks)
    {
        Renderer& component = *static_cast<Renderer*>(renderer);
        MessageData message;
        component.SendMessageToGameObject(kOnWillRenderObject, message);
    }
    SetCullingInProgress(false);
    for (VisibleNode& node : visibleNodes)
    {
        const TransformInfo& info = node.renderer->GetTransformInfo();
        // Assigns only the TransformInfo base of the node, which keeps the renderer and lodFade
        // set by AddVisibleNode.
        static_cast<TransformInfo&>(node) = info;
    }
    results.cullingInProgress = false;
    SetCullingInProgress(false);
}
}

// Returns a reference to one static instance, so a hook assigned through it is seen by later
// culls.
BoundsCullingHooks& GetBoundsCullingHooks()
{
    static BoundsCullingHooks hooks;
    return hooks;
}

// The mask test runs first because it is the cheapest, then the planes, then the layer's own
// distance. The layer is wrapped to 0..31, since shifting a 32-bit value by 32 or more is
// undefined.
bool IsBoundsVisible(const CullingParameters& parameters, UInt32 layer, const AABB& box)
{
    return (parameters.cullingMask & (1u << (layer & 31))) != 0 &&
           IntersectAABBPlaneBounds(box, parameters.cullingPlanes, parameters.cullingPlaneCount) &&
           !IsLayerDistanceCulled(parameters, layer, box);
}

// Pair each true with a false on every path out; an unmatched call leaves the depth wrong for
// good.
void SetCullingInProgress(bool inProgress)
{
    gCullingDepth += inProgress ? 1 : -1;
}

int GetCullingDepth()
{
    return gCullingDepth;
}

bool IsLayerDistanceCulled(const CullingParameters& parameters, UInt32 layer, const AABB& box)
{
    layer &= 31;
    switch (parameters.layerCull)
    {
    case kLayerCullSpherical:
    {
        // Zero means no limit for this layer. The box centre alone is measured, and squares are
        // compared to avoid a root: with a limit of 50, a centre offset by (30, 0, 40) gives 2500
        // against 2500 and is kept.
        const float distance = parameters.layerFarCullDistances[layer];
        return distance != 0.0f && SqrMagnitude(box.GetCenter() - parameters.position) > distance * distance;
    }
    case kLayerCullPlanar:
    {
        // Reuses the direction of the camera's far plane, index 5, with the layer's own plane
        // distance. In planar mode the array holds finished plane distances, not lengths from the
        // camera.
        Plane farPlane(parameters.cullingPlanes[5].normal, parameters.layerFarCullDistances[layer]);
        return !IntersectAABBPlaneBounds(box, &farPlane, 1);
    }
    default:
        return false;
    }
}

// Besides the six planes, this yields baseFarDistance, the distance term of a plane with the far
// plane's normal at zero depth. Adding a depth to it gives the plane at that depth.
void Camera::CalculateCullingPlanes(const Matrix4x4f& worldToClip, float farClip, Plane planes[6], float& baseFarDistance,
                                    bool exactNearFar) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    if (m_ImplicitWorldToCameraMatrix || exactNearFar)
    {
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        // This axis points against the viewing direction, which is why the near plane below uses
        // its negative and the far plane uses it unchanged.
        Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
        const float length = Magnitude(forward);
        forward = length > 0.00001f ? forward / length : Vector3f(0, 0, 0);
        const Vector3f position = cameraToWorld.GetPosition();
        const float along = Dot(forward, position);
        // With the axis (0, 0, 1), the camera at z = 10, near 0.3 and far 100, the near plane gets
        // distance 9.7, the base is -10 and the far plane gets 90. That far plane crosses z = -90,
        // which is 100 in front of the camera.
        planes[4] = Plane(-forward, along - m_NearClip);
        baseFarDistance = -along;
        planes[5] = Plane(forward, baseFarDistance + farClip);
    }
    else
        baseFarDistance = planes[5].distance - farClip;
}

void Camera::CalculateCullingParameters(CullingParameters& parameters, bool useOcclusion) const
{
    for (Plane& plane : parameters.cullingPlanes)
        plane = Plane();
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.position = GetCameraPosition();
    float baseFarDistance = 0.0f;
    CalculateCullingPlanes(parameters.worldToClipMatrix, m_FarClip, parameters.cullingPlanes, baseFarDistance, false);
    parameters.lodPosition = parameters.position;
    parameters.lodFieldOfView = m_FieldOfView;
    parameters.orthoSize = m_OrthographicSize;
    parameters.cameraPixelHeight = int(GetPixelRect().height);
    parameters.cullingPlaneCount = 6;
    parameters.isOrthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask.m_Bits;
    parameters.useOcclusionCulling = useOcclusion;
    parameters.lodMasks = nullptr;
    parameters.occlusionBuffer = nullptr;
    // The layer distances have a different meaning in each mode, so the array and layerCull must
    // be changed together. Spherical mode keeps the raw lengths, zeros included.
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kNumLayers, parameters.layerFarCullDistances);
        parameters.layerCull = kLayerCullSpherical;
    }
    else
    {
        for (int layer = 0; layer < kNumLayers; ++layer)
        {
            // Zero falls back to the far clip, so that layer ends at the camera's far plane. With
            // a base of -10, a layer distance of 50 is stored as 40.
            const float distance = m_LayerCullDistances[layer] != 0.0f ? m_LayerCullDistances[layer] : m_FarClip;
            parameters.layerFarCullDistances[layer] = baseFarDistance + distance;
        }
        parameters.layerCull = kLayerCullPlanar;
    }
}

namespace
{
Camera::CullTerrainsHook gCullTerrains = nullptr;
Camera::CullTerrainShadowCastersHook gCullTerrainShadowCasters = nullptr;
}

// The hooks are shared by all cameras. Passing null for the first switches terrain culling off, as
// CustomCull tests it before the call.
void Camera::SetTerrainCullingHooks(CullTerrainsHook cull, CullTerrainShadowCastersHook cullShadowCasters)
{
    gCullTerrains = cull;
    gCullTerrainShadowCasters = cullShadowCasters;
}

Camera::CullTerrainShadowCastersHook Camera::GetCullTerrainShadowCastersHook()
{
    return gCullTerrainShadowCasters;
}

void Camera::Cull()
{
    CustomCull(*this, false, m_UseOcclusionCulling);
}

// The planes, mask and LOD values come from parameterSource, while the visible nodes, the messages
// and the cull results belong to this camera. Cull passes the camera itself as the source.
void Camera::CustomCull(const Camera& parameterSource, bool force, bool useOcclusion)
{
    // Cleared before the validity test, so a camera that cannot render is left with an empty list
    // and not with nodes from an earlier cull.
    m_VisibleNodes.clear();
    if (!IsValidToRender())
        return;
    SetCullingInProgress(true);
    MessageData message;
    // Sent before the parameters are calculated, so changes a handler makes to the camera still
    // count for this cull.
    SendMessageToGameObject(kOnPreCull, message);
    CullingParameters parameters;
    parameterSource.CalculateCullingParameters(parameters, useOcclusion);
    if (parameters.cullingMask != 0 && gCullTerrains != nullptr)
    {
        // Scripts asking for the current camera meanwhile get this one.
        RenderManager& renderManager = GetRenderManager();
        Camera* previous = renderManager.GetCurrentCamera();
        renderManager.SetCurrentCamera(this);
        gCullTerrains(int(parameters.cullingMask));
        renderManager.SetCurrentCamera(previous);
    }
    // StandaloneRender passes force, which lets a disabled camera cull.
    if (force || (IsActive() && GetEnabled()))
    {
        // Created on the first cull and then kept, because its cullingInProgress flag has to be
        // visible to a nested cull of the same camera.
        if (m_CullResults == nullptr)
            m_CullResults = std::make_unique<CullResults>();
        CullScene(*m_CullResults, parameters, m_IntermediateRenderers, m_VisibleNodes);
    }
    SetCullingInProgress(false);
}
