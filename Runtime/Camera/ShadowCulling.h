#pragma once
// The camera as shadows see it: one record per camera render with its matrices, its frustum to
// the far plane and to the shadow distance and its fade sphere; the values receivers fade their
// shadows with; the culling planes of a light's casters (the frustum extended toward the light);
// the caster selection from the culling scene; and the screen rectangle a local light covers.
#include <string>
#include <vector>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Light;
class Material;
class Shader;
struct SceneNode;

constexpr int kMaxShadowCascades = 4;

struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld;           // inverse of cullingWorldToClip
    Matrix4x4f cullingWorldToClip;    // the camera's, rebuilt as a standard one for irregular projections
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition;
    Vector3f viewDirection;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float layerCullDistances[kNumLayers] = {};
    bool layerCullSpherical = false;
    // The distance term of the plane through the camera facing back along the view: a plane D in
    // front of the camera has the term D + farPlaneBase.
    float farPlaneBase = 0.0f;
    Plane cameraCullPlanes[6];        // left, right, bottom, top, near, far at the camera's far
    Plane shadowCullPlanes[6];        // the same with the far plane at the shadow distance
    Vector3f fadeCentre;
    float fadeRadius = 1e15f;
    float fadeRadiusSquared = 1e30f;
    bool hasFadeSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowDistanceRatio = 0.0f;
    const Shader* replacementShader = nullptr;
    std::string replacementTag;
    // Filled by the shadow map of a light.
    int cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    Vector4f splitSpheres[kMaxShadowCascades];
    int resolutionShift = 0;
};

struct ShadowCullingPlanes
{
    static constexpr int kMaxPlanes = 10;
    Plane planes[kMaxPlanes];
    int count = 0;
};

struct ShadowCaster
{
    const SceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    UInt32 firstPart = 0;
    UInt32 endPart = 0;        // exclusive
    UInt32 cascadeMask = 1;    // bit i: drawn into cascade i
};

struct ShadowCasterPart
{
    int subMeshIndex = 0;
    int subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

using ShadowCasters = std::vector<ShadowCaster>;
using ShadowCasterParts = std::vector<ShadowCasterPart>;

// What one light's caster walk over the culling scene collects into, and the light's own data.
struct ShadowCasterCullContext
{
    const ShadowCullData* cullData = nullptr;
    ShadowCasters* casters = nullptr;
    ShadowCasterParts* parts = nullptr;
    MinMaxAABB* casterBounds = nullptr;
    bool skipLightmapped = false;
    UInt32 cullingMask = 0;    // the light's mask and the camera's
    // Point light.
    Vector3f lightPosition;
    float lightRange = 0.0f;
    // Spot light: world-to-light without scale, the light's perspective times scale (1, 1, -1),
    // and the planes of their product.
    Matrix4x4f worldToLight;
    Matrix4x4f lightProjection;
    Plane lightPlanes[6];
};

void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, ShadowCullData& data);

// The smaller of the quality level's shadow distance and the camera's far plane.
float GetShadowDistance(const Camera& camera);
// How far along the view the fade sphere moves, as a share of the shadow distance: 0.4 at a
// field of view of 0 down to 0 at 180 degrees.
float GetShadowFadeSphereOffset(const Camera& camera);
// False (centre and radius untouched) for the close-fit projection.
bool CalculateShadowFadeSphere(const Camera& camera, Vector3f& centre, float& radius);
// _LightShadowData (1 - strength, far / distance, and the fade's scale and offset) and the fade
// centre with 1 for a fade sphere, 0 for none; answers whether there is a fade sphere.
bool CalculateShadowFadeParams(const Camera& camera, float shadowStrength, Vector4f& outLightShadowData,
                               Vector4f& outFadeCentreAndType);
// Whether a receiver's box needs the light's shadow.
bool IsInsideShadowRange(const ShadowCullData& data, const AABB& bounds);
// The shadow culling planes moved to one view slice of a directional light's cascades: the near
// plane to sliceNear, the far plane to sliceFar (distances along the camera's view).
void CalculateSliceCullPlanes(const ShadowCullData& data, float sliceNear, float sliceFar, Plane planes[6]);

// The frustum planes facing the light (all six, moved to pass through a local light lying
// outside them) and the planes through the silhouette edges, at most 10. lightVector is the
// forward direction of a directional light (type kLightDirectional), else the light's position.
void CalculateShadowCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                  const Vector3f& cameraPosition, float nearScale, float farScale, int lightType,
                                  const Vector3f& lightVector, ShadowCullingPlanes& out, const bool skipPlanes[6]);
void CalculateLightShadowCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                       const Vector3f& cameraPosition, float nearScale, float farScale,
                                       const Light& light, ShadowCullingPlanes& out);

// The per-renderer tests of a light's caster walk; true when the caster was added.
bool CullPointLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds);
bool CullSpotLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds);
bool CullDirectionalLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds);
// One part per material with a shadow-caster pass, then the caster when any part was added.
void AddShadowCaster(const SceneNode& node, const AABB& bounds, ShadowCasterCullContext& context, bool growBounds);

// The share of the viewport (x, y, width, height in 0..1) a light covers; a directional light
// covers it all. False when nothing of the light's volume is in front of the camera.
bool CalculateLightScreenRect(const ShadowCullData& data, const Light& light, const Matrix4x4f& lightToWorld,
                              Rectf& outRect);
// The apex and the four far corners of a spot light's pyramid.
void GetSpotLightVolumeCorners(const Light& light, const Matrix4x4f& lightToWorld, Vector3f outPoints[5]);
