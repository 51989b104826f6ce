#pragma once
// The input and output of one cull: the planes, layers and distances a camera (or a shadow or a
// projector) culls with, and the renderers that survived.
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/Plane.h"
#include "Runtime/Math/Matrix4x4.h"

class OcclusionBuffer;

constexpr int kMaxCullingPlanes = 10;
constexpr int kNumLayers = 32;

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

struct CullingParameters
{
    Vector3f lodPosition;
    float lodFieldOfView = 60.0f;
    float orthoSize = 0.0f;
    int cameraPixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 0;
    UInt32 cullingMask = 0;
    // Planar mode: the far plane's d per layer; spherical mode: the distance per layer (0: none).
    float layerFarCullDistances[kNumLayers] = {};
    int layerCull = kLayerCullNone;
    bool isOrthographic = false;
    bool useOcclusionCulling = false;
    // Valid only during a scene cull.
    const UInt8* lodMasks = nullptr;
    OcclusionBuffer* occlusionBuffer = nullptr;
    Matrix4x4f worldToClipMatrix;
    Vector3f position;
};

// One renderer that survived culling.
struct VisibleNode : TransformInfo
{
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};

using VisibleNodes = std::vector<VisibleNode>;

// The culling state a camera keeps between its culls.
struct CullResults
{
    VisibleNodes* visibleNodes = nullptr;
    std::vector<BaseRenderer*> rendererCallbacks;  // renderers whose objects want OnWillRenderObject
    bool cullingInProgress = false;
};

// Whether a box is culled by the per-layer distance of its layer.
bool IsLayerDistanceCulled(const CullingParameters& parameters, UInt32 layer, const AABB& box);

// Whether a camera's cull sees a box on the layer: the layer in the mask, the box inside the
// culling planes and not culled by the layer's distance.
bool IsBoundsVisible(const CullingParameters& parameters, UInt32 layer, const AABB& box);

// Objects that are culled by their bounds rather than drawn (animations): every camera's cull
// offers them its parameters, and the end of each rendered frame tells them the frame is over.
// The animation layer fills them, so that culling knows no animation.
struct BoundsCullingHooks
{
    void (*cull)(const CullingParameters& parameters) = nullptr;
    void (*endFrame)() = nullptr;
};
BoundsCullingHooks& GetBoundsCullingHooks();

// The process-wide culling depth: above 0 while any cull or camera render runs.
void SetCullingInProgress(bool inProgress);
int GetCullingDepth();
