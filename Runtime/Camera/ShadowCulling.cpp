/*
 * Works out which renderers can throw a shadow into a camera's view and collects them for one
 * light. SetupShadowCullData comes first, since the slice planes, range test, caster tests and
 * light rectangle read the record it fills. CalculateShadowCullingPlanes turns a frustum and a
 * light into the volume that can hold casters. The three caster tests then take one node at a
 * time, and AddShadowCaster appends what passes to the lists in the context. Culling and fading
 * both take their reach from GetShadowDistance, so a change there moves both.
 */
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/FrustumGeometry.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "External/facetry/Library/ShaderTags.h"

namespace
{
// The arrays of six planes and flags in this code are indexed in this order.
enum FrustumPlane
{
    kPlaneLeft = 0,
    kPlaneRight,
    kPlaneBottom,
    kPlaneTop,
    kPlaneNear,
    kPlaneFar,
};

// The side planes in their cyclic order around the frustum.
constexpr int kSideCycle[4] = {kPlaneLeft, kPlaneBottom, kPlaneRight, kPlaneTop};

// Device space runs from -1 to 1 with the near plane at z = -1, so three meeting planes add up to
// their corner: left, bottom and near give (-1, -1, -1).
const Vector3f kPlaneDirections[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

int QualityShadowProjection()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->shadowProjection : QualitySetting().shadowProjection;
}

float QualityShadowDistance()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->shadowDistance : QualitySetting().shadowDistance;
}

// The camera looks down its negative z axis, so this column points backwards and both callers
// negate it. It is not normalized.
Vector3f CameraColumn2(const Camera& camera)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    return Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
}

// A frustum corner, given in device space as the sum of the directions of the three planes that
// meet there, in world space moved along its ray from the camera by scale.
Vector3f EdgeCorner(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float scale, int a, int b, int c)
{
    const Vector3f device = kPlaneDirections[a] + kPlaneDirections[b] + kPlaneDirections[c];
    const float x = clipToWorld.Get(0, 0) * device.x + clipToWorld.Get(0, 1) * device.y + clipToWorld.Get(0, 2) * device.z + clipToWorld.Get(0, 3);
    const float y = clipToWorld.Get(1, 0) * device.x + clipToWorld.Get(1, 1) * device.y + clipToWorld.Get(1, 2) * device.z + clipToWorld.Get(1, 3);
    const float z = clipToWorld.Get(2, 0) * device.x + clipToWorld.Get(2, 1) * device.y + clipToWorld.Get(2, 2) * device.z + clipToWorld.Get(2, 3);
    const float w = clipToWorld.Get(3, 0) * device.x + clipToWorld.Get(3, 1) * device.y + clipToWorld.Get(3, 2) * device.z + clipToWorld.Get(3, 3);
    // A w near 0 has no finite point; the world origin takes its place.
    const Vector3f world = std::fabs(w) > 1e-7f ? Vector3f(x / w, y / w, z / w) : Vector3f(0, 0, 0);
    // With a far distance of 1000, a scale of 0.05 brings a far corner back to where a slice ends
    // at 50.
    return cameraPosition + (world - cameraPosition) * scale;
}

// Adds the plane that holds an outline edge and the light's direction, or its position for other
// lights. An edge that spans no usable plane is left out: each plane can only reject casters, so a
// missing one just lets more through.
void AddEdgePlane(ShadowCullingPlanes& out, const Vector3f& corner1, const Vector3f& corner2, int lightType,
                  const Vector3f& lightVector, const Plane& adjacentA, const Plane& adjacentB)
{
    if (out.count >= ShadowCullingPlanes::kMaxPlanes)
        return;
    Vector3f normal;
    Vector3f through;
    if (lightType == kLightDirectional)
    {
        const Vector3f edge = corner2 - corner1;
        const float edgeLength = Magnitude(edge);
        if (edgeLength <= 0.0f)
            return;
        const Vector3f cross = Cross(edge / edgeLength, lightVector);
        const float length = Magnitude(cross);
        // The edge runs almost along the light. For a unit direction, 0.001 is the sine of about
        // 0.06 degrees.
        if (length < 0.001f)
            return;
        normal = cross / length;
        through = corner1;
    }
    else
    {
        const Vector3f cross = Cross(corner1 - lightVector, corner2 - lightVector);
        const float length = Magnitude(cross);
        // Zero when the light is in line with both corners; the negated test also catches NaN.
        if (!(length > 0.0f))
            return;
        normal = cross / length;
        through = lightVector;
    }
    // The sign of the cross product depends on the corner order, so the normal is turned to the
    // side that the two frustum planes face, the inside.
    if (Dot(normal, adjacentA.normal + adjacentB.normal) < 0.0f)
        normal = normal * -1.0f;
    out.planes[out.count++] = Plane(normal, -Dot(normal, through));
}

// Tests shared by the three light types. The renderer is used unchecked, so placeholder nodes must
// not get here.
bool PassesCommonCasterTests(const ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer& renderer = *node.renderer;
    if (!renderer.GetCastShadows())
        return false;
    if (context.skipLightmapped && renderer.GetLightmapIndex() != kLightmapIndexNone)
        return false;
    // Keeps the shift below within the mask's 32 bits.
    const int layer = node.layer & 31;
    if ((context.cullingMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *context.cullData;
    const float distance = data.layerCullDistances[layer];
    // 0 means that the layer has no distance limit of its own.
    if (distance != 0.0f)
    {
        // Measured to the centre of the box, so its size does not matter here.
        if (data.layerCullSpherical)
            return SqrMagnitude(bounds.GetCenter() - data.cameraPosition) <= distance * distance;
        // The camera's far plane moved to the layer's distance; farPlaneBase turns a distance from
        // the camera into a plane term.
        const Plane farPlane(data.cameraCullPlanes[kPlaneFar].normal, distance + data.farPlaneBase);
        return IntersectAABBPlaneBounds(bounds, &farPlane, 1);
    }
    return true;
}
}

float GetShadowDistance(const Camera& camera)
{
    return std::min(QualityShadowDistance(), camera.GetFar());
}

float GetShadowFadeSphereOffset(const Camera& camera)
{
    // A narrower view pushes the sphere further ahead: 60 degrees gives 0.4 * (1 - 60 / 180) =
    // 0.267, 90 degrees 0.2, and 180 gives 0.
    const float share = 1.0f - camera.GetFov() / 180.0f;
    if (share < 0.0f)
        return 0.0f;
    if (share > 1.0f)
        return 0.4f;
    return 0.4f * share;
}

bool CalculateShadowFadeSphere(const Camera& camera, Vector3f& centre, float& radius)
{
    // The outputs stay untouched here; both callers set defaults beforehand and rely on that.
    if (QualityShadowProjection() == 0)
        return false;
    const float distance = GetShadowDistance(camera);
    const float offset = GetShadowFadeSphereOffset(camera);
    // The sphere moves ahead by as much as it shrinks, so straight ahead it still ends at the
    // shadow distance. With distance 100 and offset 0.2 the centre is 20 ahead and the radius is
    // 80.
    centre = camera.GetCameraPosition() + CameraColumn2(camera) * (-offset * distance);
    radius = (1.0f - offset) * distance;
    return true;
}

bool CalculateShadowFadeParams(const Camera& camera, float shadowStrength, Vector4f& outLightShadowData,
                               Vector4f& outFadeCentreAndType)
{
    const float distance = GetShadowDistance(camera);
    Vector3f centre = camera.GetCameraPosition();
    float radius = distance;
    const bool valid = CalculateShadowFadeSphere(camera, centre, radius);
    outLightShadowData.x = 1.0f - shadowStrength;
    if (radius > 0.0f)
    {
        outLightShadowData.y = camera.GetFar() / distance;
        // z and w make a ramp, d * z + w, that is 0 at radius - 0.2 * distance and 1 at the
        // radius. Distance 100 and radius 80 give z = 0.05 and w = -(80 - 20) * 0.05 = -3, so it
        // climbs from 60 to 80.
        outLightShadowData.z = 1.0f / (0.2f * distance);
        outLightShadowData.w = -(radius - 0.2f * distance) * outLightShadowData.z;
    }
    else
    {
        // With no shadow range the ramp is 1 everywhere and nothing is divided by 0.
        outLightShadowData.y = std::numeric_limits<float>::infinity();
        outLightShadowData.z = 0.0f;
        outLightShadowData.w = 1.0f;
    }
    // The last component tells a fade around the sphere's centre (1) from one around the camera
    // (0).
    outFadeCentreAndType = Vector4f(centre.x, centre.y, centre.z, valid ? 1.0f : 0.0f);
    return valid;
}

// The record keeps a pointer to the camera, so the camera must outlive it.
void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, ShadowCullData& data)
{
    const Rectf pixels = camera.GetPixelRect();
    data.viewportWidth = pixels.width;
    data.viewportHeight = pixels.height;
    data.shadowDistance = GetShadowDistance(camera);
    Vector3f forward = CameraColumn2(camera);
    const float length = Magnitude(forward);
    forward = length > 1e-5f ? forward / length : Vector3f(0, 0, 0);
    data.viewDirection = forward * -1.0f;
    data.camera = &camera;
    data.cameraPosition = cameraPosition;
    data.projectionNear = camera.GetProjectionNear();
    data.projectionFar = camera.GetProjectionFar();
    // The shadow distance is at most the far plane; a far plane of 0 (an orthographic camera can
    // have one) puts it there too, rather than dividing 0 by 0.
    data.shadowDistanceRatio = data.projectionFar != 0.0f ? data.shadowDistance / data.projectionFar : 1.0f;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    // clipToWorld has to stay the inverse of the culling matrix, so it is computed again below if
    // that matrix changes.
    if (!InvertMatrix4x4Full(data.cameraWorldToClip, data.clipToWorld))
        data.clipToWorld.SetIdentity();

    // An oblique or otherwise irregular projection culls shadows with the standard one.
    Vector3f corners[8];
    // Corners 0 to 3 are near and 4 to 7 far. In a regular perspective a far corner lies on the
    // ray through its near one, far / near times as far out: 1000 times for 0.3 and 300.
    GetFrustumPoints(data.clipToWorld, corners);
    bool irregular = false;
    const float farOverNear = data.projectionFar / data.projectionNear;
    for (int k = 0; k < 4 && !irregular; ++k)
    {
        const Vector3f expected = cameraPosition + (corners[k] - cameraPosition) * farOverNear;
        // Both sides are squared, so a corner may miss by a tenth of the edge's length.
        irregular = SqrMagnitude(corners[k + 4] - expected) > 0.01f * SqrMagnitude(corners[k + 4] - corners[k]);
    }
    if (irregular)
    {
        Matrix4x4f projection;
        // Only the culling matrix is replaced; cameraWorldToClip keeps the real projection for
        // CalculateLightScreenRect.
        camera.CalculateProjectionMatrix(data.projectionNear, data.projectionFar, projection);
        data.cullingWorldToClip = projection;
        data.cullingWorldToClip.MultiplyInPlace(camera.GetWorldToCameraMatrix());
        if (!InvertMatrix4x4Full(data.cullingWorldToClip, data.clipToWorld))
            data.clipToWorld.SetIdentity();
    }
    else
        data.cullingWorldToClip = data.cameraWorldToClip;

    camera.CalculateCullingPlanes(data.cullingWorldToClip, data.shadowDistance, data.shadowCullPlanes, data.farPlaneBase,
                                  true);
    // The camera's planes differ from the shadow planes in the far one alone, which goes out to
    // the camera's far distance.
    std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, data.cameraCullPlanes);
    data.cameraCullPlanes[kPlaneFar].distance = camera.GetFar() + data.farPlaneBase;

    // These values stand when there is no fade sphere. The square of the radius, 1e30, still fits
    // a float.
    data.fadeCentre = Vector3f(0, 0, 0);
    data.fadeRadius = 1e15f;
    data.hasFadeSphere = CalculateShadowFadeSphere(camera, data.fadeCentre, data.fadeRadius);
    data.fadeRadiusSquared = data.fadeRadius * data.fadeRadius;
    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + kNumLayers, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    // Reset on each call, so a replacement shader has to be set afterwards.
    data.replacementShader = nullptr;
    data.replacementTag.clear();
}

void CalculateSliceCullPlanes(const ShadowCullData& data, float sliceNear, float sliceFar, Plane planes[6])
{
    std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, planes);
    // The near plane stands at the camera's own near distance, which a projection a script set
    // need not share. Its normal looks along the view, so moving it forward lowers its distance
    // term; the far plane's looks back, so its term falls with the slice's far distance.
    planes[kPlaneNear].distance -= sliceNear - data.camera->GetNear();
    // For a shadow distance of 100 and a slice that ends at 30 the term changes by -70.
    planes[kPlaneFar].distance += sliceFar - data.shadowDistance;
}

bool IsInsideShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.hasFadeSphere)
        return IntersectAABBPlaneBounds(bounds, &data.shadowCullPlanes[kPlaneFar], 1);
    // A centre inside settles it cheaply; the full test is for boxes that only reach in.
    if (SqrMagnitude(bounds.GetCenter() - data.fadeCentre) < data.fadeRadiusSquared)
        return true;
    Sphere sphere;
    sphere.center = data.fadeCentre;
    sphere.radius = data.fadeRadius;
    return IntersectAABBSphere(bounds, sphere);
}

// Builds the volume from which a caster can still shadow the frustum, whose normals must point
// inward. Planes that the light shines out through are kept, since a shadow thrown beyond them
// never comes back. Planes towards the light are dropped, which opens the volume, and planes
// through the light and the outline edges close it at the sides. The two scales move the frustum's
// corners to the slice.
void CalculateShadowCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                  const Vector3f& cameraPosition, float nearScale, float farScale, int lightType,
                                  const Vector3f& lightVector, ShadowCullingPlanes& out, const bool skipPlanes[6])
{
    out.count = 0;
    bool valid[6] = {};
    bool away[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        const Plane& plane = frustumPlanes[i];
        if (lightType == kLightDirectional)
        {
            valid[i] = true;
            // For a level camera with a 60 degree vertical view and light falling straight down,
            // the bottom plane gives -0.866 and stays; the top plane gives 0.866 and goes, so
            // casters overhead remain.
            away[i] = Dot(plane.normal, lightVector) < 0.0f;
            if (away[i] && !skipPlanes[i])
                out.planes[out.count++] = plane;
        }
        else
        {
            const float s = plane.GetDistanceToPoint(lightVector);
            // The light is clearly outside this plane, so casters between the two count and the
            // plane is dropped.
            if (s <= -0.01f)
            {
                away[i] = false;
                valid[i] = true;
            }
            else
            {
                away[i] = true;
                // With the light within 0.01 of the plane, a plane through it and one of the edges
                // would nearly repeat this one, so such planes take no part in the edges.
                valid[i] = !(s < 0.01f);
                // A light slightly outside pulls the plane out to itself: s = -0.004 adds 0.004 to
                // the term.
                Plane moved = plane;
                if (s < 0.0f)
                    moved.distance -= s;
                if (!skipPlanes[i])
                    out.planes[out.count++] = moved;
            }
        }
        if (out.count >= ShadowCullingPlanes::kMaxPlanes)
            return;
    }

    // Side-to-side edges, near end to far end.
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSideCycle[k];
        const int b = kSideCycle[(k + 1) % 4];
        // An edge is on the outline seen from the light only where a kept plane meets a dropped
        // one.
        if (skipPlanes[a] || away[a] == away[b] || !valid[a] || !valid[b])
            continue;
        const Vector3f nearCorner = EdgeCorner(clipToWorld, cameraPosition, nearScale, a, b, kPlaneNear);
        const Vector3f farCorner = EdgeCorner(clipToWorld, cameraPosition, farScale, a, b, kPlaneFar);
        AddEdgePlane(out, nearCorner, farCorner, lightType, lightVector, frustumPlanes[a], frustumPlanes[b]);
        if (out.count >= ShadowCullingPlanes::kMaxPlanes)
            return;
    }
    // Edges of the near and far planes with each side.
    for (int cap : {int(kPlaneNear), int(kPlaneFar)})
    {
        if (skipPlanes[cap])
            continue;
        const float scale = cap == kPlaneNear ? nearScale : farScale;
        for (int k = 0; k < 4; ++k)
        {
            const int side = kSideCycle[k];
            if (away[cap] == away[side] || !valid[cap] || !valid[side])
                continue;
            // The edge runs between the corners shared with the side's two neighbours; for the
            // bottom these are left and right.
            const int before = kSideCycle[(k + 3) % 4];
            const int after = kSideCycle[(k + 1) % 4];
            const Vector3f corner1 = EdgeCorner(clipToWorld, cameraPosition, scale, side, before, cap);
            const Vector3f corner2 = EdgeCorner(clipToWorld, cameraPosition, scale, side, after, cap);
            AddEdgePlane(out, corner1, corner2, lightType, lightVector, frustumPlanes[cap], frustumPlanes[side]);
            if (out.count >= ShadowCullingPlanes::kMaxPlanes)
                return;
        }
    }
}

void CalculateLightShadowCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                       const Vector3f& cameraPosition, float nearScale, float farScale,
                                       const Light& light, ShadowCullingPlanes& out)
{
    const bool noSkip[6] = {};
    // The vector is a direction for a directional light and a position for the others.
    const Vector3f lightVector = light.GetType() == kLightDirectional ? light.GetForwardAxis() : light.GetWorldPosition();
    CalculateShadowCullingPlanes(frustumPlanes, clipToWorld, cameraPosition, nearScale, farScale, light.GetType(),
                                 lightVector, out, noSkip);
}

// Appends a caster and its parts, one for each material with a shadow caster pass. The caster
// points at the node and bounds it was given, so their storage must not move while the list is in
// use.
void AddShadowCaster(const SceneNode& node, const AABB& bounds, ShadowCasterCullContext& context, bool growBounds)
{
    const BaseRenderer& renderer = *node.renderer;
    const ShadowCullData& data = *context.cullData;
    const UInt32 first = UInt32(context.parts->size());
    const int materialCount = renderer.GetMaterialCount();
    // With a replacement shader, -1 means that its first sub-shader serves every material;
    // otherwise the tag picks the sub-shader or drops the material.
    const int tagID = data.replacementShader != nullptr && !data.replacementTag.empty()
                          ? GetShaderTagID(data.replacementTag)
                          : -1;
    for (int i = 0; i < materialCount; ++i)
    {
        Material* material = PPtr<Material>::FromInstanceID(renderer.GetMaterial(i).GetInstanceID()).Get();
        if (material == nullptr)
            continue;
        Shader* shader = material->GetShader();
        if (shader == nullptr)
            continue;
        int subShader = -1;
        if (data.replacementShader == nullptr)
            subShader = shader->GetActiveSubShaderIndex();
        else
        {
            Shader* replacement = const_cast<Shader*>(data.replacementShader);
            if (tagID != -1)
            {
                if (replacement->GetParsedShader() == nullptr)
                    continue;
                subShader = FindReplacementSubShader(shader->GetParsedShader(), *replacement->GetParsedShader(), tagID);
                if (subShader == -1)
                    continue;
            }
            else
                subShader = 0;
            // The shader changes, but the part keeps the renderer's own material.
            shader = replacement;
        }
        if (subShader < 0 || !shader->HasShadowCasterPass(subShader))
            continue;
        ShadowCasterPart part;
        part.subMeshIndex = renderer.GetSubsetIndex(i);
        part.subShaderIndex = subShader;
        part.shader = shader;
        part.material = material;
        context.parts->push_back(part);
    }
    const UInt32 end = UInt32(context.parts->size());
    // The range is half open: first 5 and end 7 mean parts 5 and 6. An empty range adds no caster.
    if (end == first)
        return;
    ShadowCaster caster;
    caster.node = &node;
    caster.worldAABB = &bounds;
    caster.firstPart = first;
    caster.endPart = end;
    caster.cascadeMask = 1;
    context.casters->push_back(caster);
    if (growBounds)
    {
        context.casterBounds->Encapsulate(bounds.GetMin());
        context.casterBounds->Encapsulate(bounds.GetMax());
    }
}

bool CullPointLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds)
{
    if (!PassesCommonCasterTests(context, node, bounds))
        return false;
    Sphere sphere;
    sphere.center = context.lightPosition;
    sphere.radius = context.lightRange;
    if (!IntersectAABBSphere(bounds, sphere))
        return false;
    // The result tells whether a caster was added: a box in range whose materials have no caster
    // pass still gives false.
    const size_t before = context.casters->size();
    AddShadowCaster(node, bounds, context, true);
    return context.casters->size() != before;
}

bool CullSpotLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds)
{
    if (!PassesCommonCasterTests(context, node, bounds))
        return false;
    if (!IntersectAABBPlaneBounds(bounds, context.lightPlanes, 6))
        return false;
    // The world box of a turned object is loose: a 10 by 1 box at 45 degrees fills about 7.8 by
    // 7.8. So the light's planes are taken into object space and tested against the object's own
    // box.
    const TransformInfo& info = node.renderer->GetTransformInfo();
    // Applied from right to left: object to world, world to light, light to clip.
    Matrix4x4f toClip = context.lightProjection;
    toClip.MultiplyInPlace(context.worldToLight);
    toClip.MultiplyInPlace(info.worldMatrix);
    Plane localPlanes[6];
    ExtractProjectionPlanes(toClip, localPlanes);
    if (!IntersectAABBPlaneBounds(info.localAABB, localPlanes, 6))
        return false;
    const size_t before = context.casters->size();
    // Nodes of intermediate renderers cast shadows but do not widen the caster bounds.
    AddShadowCaster(node, bounds, context, node.intermediate == 0);
    return context.casters->size() != before;
}

bool CullDirectionalLightCaster(ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds)
{
    if (!PassesCommonCasterTests(context, node, bounds))
        return false;
    // A caster outside the view can still shadow something in it, so it is added either way; only
    // one in view widens the bounds.
    const bool inView = IntersectAABBPlaneBounds(bounds, context.cullData->cameraCullPlanes, 6);
    const size_t before = context.casters->size();
    AddShadowCaster(node, bounds, context, inView);
    return context.casters->size() != before;
}

// A square pyramid around the cone: the tip, then the base corners in order around the rim. Range
// 10 with a 90 degree spot has cotangent 1, so the base reaches 10 to each side.
void GetSpotLightVolumeCorners(const Light& light, const Matrix4x4f& lightToWorld, Vector3f outPoints[5])
{
    const Vector3f right(lightToWorld.Get(0, 0), lightToWorld.Get(1, 0), lightToWorld.Get(2, 0));
    const Vector3f up(lightToWorld.Get(0, 1), lightToWorld.Get(1, 1), lightToWorld.Get(2, 1));
    const Vector3f forward(lightToWorld.Get(0, 2), lightToWorld.Get(1, 2), lightToWorld.Get(2, 2));
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    const float half = range / light.GetCotanHalfSpotAngle();
    const Vector3f centre = position + forward * range;
    outPoints[0] = position;
    outPoints[1] = centre - right * half - up * half;
    outPoints[2] = centre + right * half - up * half;
    outPoints[3] = centre + right * half + up * half;
    outPoints[4] = centre - right * half + up * half;
}

// Finds the part of the viewport, in 0 to 1 units, that the light's volume covers. The volume is
// passed on as polygons with a near plane, because points behind the camera do not project to
// usable positions.
bool CalculateLightScreenRect(const ShadowCullData& data, const Light& light, const Matrix4x4f& lightToWorld,
                              Rectf& outRect)
{
    if (light.GetType() == kLightDirectional)
    {
        outRect = Rectf(0, 0, 1, 1);
        return true;
    }
    // Sized for a point light's six quads; a spot light uses 16 points, one quad and four
    // triangles.
    Vector3f points[24];
    uint8_t counts[6];
    int polygonCount = 0;
    if (light.GetType() == kLightPoint)
    {
        const Vector3f p = light.GetWorldPosition();
        const float r = light.GetRange();
        Vector3f c[8];
        MinMaxAABB(p - Vector3f(r, r, r), p + Vector3f(r, r, r)).GetVertices(c);
        // Bottom face 0-3, top face 4-7, each counter-clockwise.
        static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& face : kFaces)
        {
            for (int k = 0; k < 4; ++k)
                points[polygonCount * 4 + k] = c[face[k]];
            counts[polygonCount++] = 4;
        }
    }
    else
    {
        Vector3f v[5];
        GetSpotLightVolumeCorners(light, lightToWorld, v);
        int written = 0;
        for (int k = 1; k <= 4; ++k)
            points[written++] = v[k];
        counts[polygonCount++] = 4;
        for (int k = 1; k <= 4; ++k)
        {
            points[written++] = v[0];
            points[written++] = v[k];
            // The index wraps around the rim: 2, 3, 4, then 1.
            points[written++] = v[k % 4 + 1];
            counts[polygonCount++] = 3;
        }
    }
    Plane nearPlane(data.viewDirection, -(Dot(data.viewDirection, data.cameraPosition) + data.projectionNear));
    // Moves the plane slightly ahead of the real near plane: a term of -10 becomes -10.001.
    nearPlane.distance -= std::fabs(nearPlane.distance) * 1e-4f;
    MinMaxAABB bounds;
    CalculateProjectedBounds(points, counts, polygonCount, nearPlane, data.cameraWorldToClip, bounds);
    // An inverted box and a NaN both fail this test, and outRect is then left as it was.
    if (!(bounds.m_Min.x <= bounds.m_Max.x && bounds.m_Min.y <= bounds.m_Max.y))
        return false;
    // Maps -1 to 1 onto 0 to 1: x from -0.5 to 0.5 becomes a start of 0.25 and a width of 0.5.
    outRect = Rectf((bounds.m_Min.x + 1.0f) * 0.5f, (bounds.m_Min.y + 1.0f) * 0.5f, (bounds.m_Max.x - bounds.m_Min.x) * 0.5f,
                    (bounds.m_Max.y - bounds.m_Min.y) * 0.5f);
    return true;
}
