/*
 * Draws the shadow map of one light for one camera. RenderShadowMap drives the work: it picks the
 * cascade splits, sizes the map and shrinks it to the memory budget, takes a temporary texture,
 * collects the casters through a scene walk, and then draws them per cube face, once for a spot
 * light, or per cascade. The order matters for directional lights, because the cascades are fitted
 * to the bounds gathered by the caster walk, and the casters are then sorted into those fitted
 * cascades before any is drawn. ShadowCullData carries the camera's side in and the splits,
 * spheres and resolution shift out. The keyword functions choose the receivers' shader variants
 * and have to agree with the texture format the sizing step picks.
 */
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapRendering.h"
#include "Runtime/Camera/ForwardShadows.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/FrustumGeometry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Falls back to default-constructed settings when there is no current quality level. The default
// is static, so the returned reference stays valid after the call.
const QualitySetting& Quality()
{
    static const QualitySetting kDefaults;
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? *quality : kDefaults;
}

// Rounds up to a power of two and leaves exact powers alone: 1000 gives 1024, 1024 gives 1024.
// Zero and negative values give 1, and the bound at 1 << 30 keeps the shift from overflowing int.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Maps clip space -1..1 to texture space 0..1 on all three axes.
Matrix4x4f ScaleBias()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = m.Get(1, 1) = m.Get(2, 2) = 0.5f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.5f;
    return m;
}

// Returns a * b, which applies b first to a point, so chains read from right to left: bias *
// projection * view.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result = a;
    result.MultiplyInPlace(b);
    return result;
}

void SetShadowProjectionParams(float nearDistance, float farDistance)
{
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetVector(FastPropertyName("_ShadowProjectionParams"), 0.0f, nearDistance, farDistance, 0.0f);
}

// White and depth 1 are the far end of the range, so a texel that no caster covers reads as
// unshadowed.
void ClearToWhite()
{
    const float white[4] = {1, 1, 1, 1};
    GetGfxDevice().Clear(kGfxClearAll, white, 1.0f, 0);
}

void SetDeviceMatrices(const Matrix4x4f& view, const Matrix4x4f& projection)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view.GetPtr());
}

// Pairs a caster context with the test for the light's type, so one scene walk serves all three
// types through a single user pointer. It lives on the caller's stack and has to outlast the walk.
struct CasterWalk
{
    ShadowCasterCullContext* context;
    bool (*test)(ShadowCasterCullContext&, const SceneNode&, const AABB&);
};

bool WalkCaster(void* userData, const SceneNode& node, const AABB& bounds, float)
{
    CasterWalk& walk = *static_cast<CasterWalk*>(userData);
    return walk.test(*walk.context, node, bounds);
}

// One cascade's fit. FitCascades sets valid only at the end of a complete fit, so each early exit
// leaves a record the drawing loop skips.
struct CascadeRecord
{
    bool valid = false;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f textureMatrix;
    Vector3f sphereCentre = Vector3f(0, 0, 0);
    float sphereRadius = -1e9f;
    float nearDistance = 0.0f;   // along the camera's view
    float farDistance = 0.0f;
    float projectionNear = 0.1f;
    float projectionFar = 10.0f;
};

// The comparison is negated so that a NaN bound counts as empty too. A flat box with equal minimum
// and maximum is not empty.
bool IsEmpty(const MinMaxAABB& box)
{
    return !(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z);
}

// The cascades of a directional light, fitted to the receivers (close fit) or to spheres around
// the view slices (stable fit).
void FitCascades(const ShadowCullData& cullData, const Light& light, const MinMaxAABB& receiverBounds,
                 const MinMaxAABB& casterBounds, int cellWidth, int cellHeight, CascadeRecord cascades[kMaxShadowCascades])
{
    const Camera& camera = *cullData.camera;
    const bool stableFit = Quality().shadowProjection != 0;
    Matrix4x4f lightToWorld;
    if (!InvertMatrix4x4Affine(light.GetWorldToLocalMatrix(), lightToWorld))
        lightToWorld.SetIdentity();
    // The light's axes are the columns of its light-to-world matrix. The distances below are dot
    // products with them, so they count as world units only while the axes have unit length.
    const Vector3f right(lightToWorld.Get(0, 0), lightToWorld.Get(1, 0), lightToWorld.Get(2, 0));
    const Vector3f up(lightToWorld.Get(0, 1), lightToWorld.Get(1, 1), lightToWorld.Get(2, 1));
    const Vector3f forward(lightToWorld.Get(0, 2), lightToWorld.Get(1, 2), lightToWorld.Get(2, 2));
    const float distance = cullData.shadowDistance;
    const float n = cullData.projectionNear;
    const float f = cullData.projectionFar;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();

    for (int i = 0; i < cullData.cascadeCount; ++i)
    {
        CascadeRecord& cascade = cascades[i];
        cascade = CascadeRecord();
        cascade.textureMatrix.SetIdentity();
        Vector3f corners[8];
        GetFrustumPoints(cullData.clipToWorld, corners);
        float m = 1.0f;
        // The stable fit takes the frustum corners in camera space, from the inverse projection
        // alone. The sphere around a slice then keeps its size when the camera moves or turns;
        // world-space corners would add rounding that changes it slightly.
        if (stableFit)
        {
            Matrix4x4f projection, inverse;
            camera.CalculateProjectionMatrix(n, f, projection);
            if (!InvertMatrix4x4Full(projection, inverse))
                inverse.SetIdentity();
            const float w = inverse.Get(3, 0) + inverse.Get(3, 1) + inverse.Get(3, 2) + inverse.Get(3, 3);
            const Vector3f far = std::fabs(w) > 1e-7f ? inverse.MultiplyPoint3(Vector3f(1, 1, 1)) / w : Vector3f(0, 0, 0);
            // The squared ratio of the far corner's distance to its depth: a corner at (1, 1, -1)
            // times the far distance gives 3.
            const float a = SqrMagnitude(far) / (f * f);
            const float k = GetShadowFadeSphereOffset(camera);
            // Finds the depth, in units of the shadow distance, at which the frustum's corner ray
            // leaves a sphere of radius 1 - k centred k along the view. It is the larger root of
            // a*m*m - 2*k*m + k*k = (1-k)*(1-k). With a = 3 and k = 0.2, m is (0.2 + sqrt(1.84)) /
            // 3, about 0.52, so the cascades stop near half the shadow distance and spend no
            // texels beyond the sphere's edge.
            m = (k + std::sqrt(a * (1 - k) * (1 - k) - a * k * k + k * k)) / a;
            GetFrustumPoints(inverse, corners);
        }
        // The part of the camera's near-to-far range that receives shadows. With near 1, far 1001,
        // distance 101 and m = 1 it is 0.1, so a first split at 1/3 ends at depth 1 + 1000 * 0.1 /
        // 3, about 34.3.
        const float share = (distance * m - n) / (f - n);
        // Written as a negation so that a NaN share is skipped as well. The cascade then stays
        // invalid.
        if (!(share > 1e-5f))
            continue;
        Vector3f slice[8];
        LerpFrustumPoints(corners, cullData.splitFractions[i] * share, cullData.splitFractions[i + 1] * share, slice);
        cascade.nearDistance = n + (f - n) * cullData.splitFractions[i] * share;
        cascade.farDistance = n + (f - n) * cullData.splitFractions[i + 1] * share;

        std::vector<Vector3f> hull;
        if (!stableFit)
        {
            CalculateLightHullPoints(slice, forward, receiverBounds, hull);
            // No receiver lies in this slice, so there is nothing to fit. The matrices get
            // harmless values and the cascade stays invalid, which leaves its cell of the map
            // cleared.
            if (hull.empty())
            {
                cascade.view.SetIdentity();
                cascade.projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
                continue;
            }
        }

        // The origin is only a reference point upstream of the casters. The ranges measured from
        // it are added back when the centre is built, so its exact place does not affect the fit.
        const Vector3f casterCentre = (casterBounds.m_Min + casterBounds.m_Max) * 0.5f;
        const float halfDiagonal = Magnitude(casterBounds.m_Max - casterBounds.m_Min) * 0.5f;
        const Vector3f origin = casterCentre - forward * (1.2f * halfDiagonal);
        // The depth range spans casters and receivers together. Casters outside the view slice
        // must still fall between the near and far planes, or their shadows would be cut off.
        const MinMaxAABB both = CombineBounds(casterBounds, receiverBounds);
        Vector3f boxCorners[8];
        both.GetVertices(boxCorners);
        float zMin = std::numeric_limits<float>::infinity(), zMax = -zMin;
        for (const Vector3f& corner : boxCorners)
        {
            const float z = Dot(corner - origin, forward);
            zMin = std::min(zMin, z);
            zMax = std::max(zMax, z);
        }
        const float halfDepth = (zMax - zMin) * 0.5f;
        const float midDepth = (zMin + zMax) * 0.5f;

        float rightMin = std::numeric_limits<float>::infinity(), rightMax = -rightMin;
        float upMin = rightMin, upMax = rightMax;
        if (!stableFit)
        {
            for (const Vector3f& point : hull)
            {
                const float r = Dot(point - origin, right), u = Dot(point - origin, up);
                rightMin = std::min(rightMin, r);
                rightMax = std::max(rightMax, r);
                upMin = std::min(upMin, u);
                upMax = std::max(upMax, u);
            }
        }
        else
        {
            Vector3f centre;
            float radius = 0.0f;
            CalculateFrustumBoundingSphere(slice, centre, radius);
            // The sphere was found in camera space; only its centre needs moving to the world. The
            // square around it is 2 * radius on each side whatever the view direction, which keeps
            // the texel size constant.
            const Vector3f worldCentre = cameraToWorld.MultiplyPoint3(centre);
            cascade.sphereCentre = worldCentre;
            cascade.sphereRadius = radius;
            const float r = Dot(worldCentre - origin, right), u = Dot(worldCentre - origin, up);
            rightMin = r - radius;
            rightMax = r + radius;
            upMin = u - radius;
            upMax = u + radius;
            // The sphere bulges past its slice, so the far distance grows to the sphere's end,
            // capped at the shadow distance. CullCastersPerCascade builds its slice planes from
            // this value and would otherwise drop casters for the bulge.
            cascade.farDistance = std::min(std::fabs(centre.z) + radius, distance);
        }
        const float extentRight = rightMax - rightMin;
        const float extentUp = upMax - upMin;
        // Rebuilds a world position from the middles of the three ranges. The snapping after it
        // works on the light's right and up axes with the texel size of one cell, not of the whole
        // map: an extent of 20 over 1024 texels moves in steps of about 0.0195.
        Vector3f centre = origin + right * ((rightMin + rightMax) * 0.5f) + up * ((upMin + upMax) * 0.5f) + forward * midDepth;
        // Whole texels only, so the map does not shimmer as the camera moves.
        centre = centre - right * std::fmod(Dot(right, centre), extentRight / float(cellWidth)) -
                 up * std::fmod(Dot(up, centre), extentUp / float(cellHeight));

        // The eye sits 1.1 half depths before the centre, with near at 0.1 and far at 2.2 half
        // depths. For a half depth of 50 that is 55 back, near 5 and far 110, so depths from -50
        // to +55 around the centre are covered: the nearest box corner touches the near plane and
        // the farthest has a little slack.
        const Vector3f position = centre - forward * (1.1f * halfDepth);
        Matrix4x4f viewToWorld;
        // The view looks down its own negative z axis, hence the negated forward direction.
        viewToWorld.SetPositionAndBasis(position, right, up, forward * -1.0f);
        if (!InvertMatrix4x4Affine(viewToWorld, cascade.view))
            cascade.view.SetIdentity();
        cascade.projectionNear = 0.1f * halfDepth;
        cascade.projectionFar = 2.2f * halfDepth;
        cascade.projection.SetOrtho(-extentRight * 0.5f, extentRight * 0.5f, -extentUp * 0.5f, extentUp * 0.5f,
                                    cascade.projectionNear, cascade.projectionFar);
        // Takes a world position to 0..1 across this cascade alone. RenderShadowMap later squeezes
        // the result into the cascade's cell of the map.
        cascade.textureMatrix = Multiply(Multiply(ScaleBias(), cascade.projection), cascade.view);
        cascade.valid = true;
    }
}

// The cascades each caster is drawn into, when there is more than one or the cascades are spheres.
void CullCastersPerCascade(const ShadowCullData& cullData, const Light& light, const CascadeRecord cascades[],
                           ShadowCasters& casters)
{
    const int count = cullData.cascadeCount;
    const bool stableFit = Quality().shadowProjection != 0;
    // A single close-fit cascade needs no sorting: the casters keep their default mask of 1, which
    // is cascade 0.
    if (!stableFit && count <= 1)
        return;
    // Start with all cascades set, 0b1111 for four, and let the tests below only clear bits. A
    // caster whose mask ends at 0 is drawn nowhere.
    for (ShadowCaster& caster : casters)
        caster.cascadeMask = (1u << count) - 1u;
    const Vector3f forward = light.GetForwardAxis();
    Matrix4x4f lightToWorld;
    InvertMatrix4x4Affine(light.GetWorldToLocalMatrix(), lightToWorld);
    const Vector3f right(lightToWorld.Get(0, 0), lightToWorld.Get(1, 0), lightToWorld.Get(2, 0));
    const Vector3f up(lightToWorld.Get(0, 1), lightToWorld.Get(1, 1), lightToWorld.Get(2, 1));
    for (int i = 0; i < count; ++i)
    {
        const CascadeRecord& cascade = cascades[i];
        if (stableFit)
        {
            for (ShadowCaster& caster : casters)
            {
                // Compares positions across the light's direction only. Depth along the light is
                // ignored because a caster far upstream of the sphere still throws its shadow into
                // it; this makes the test one against an endless cylinder around the sphere.
                const Vector3f delta = caster.worldAABB->GetCenter() - cascade.sphereCentre;
                const float r = Dot(delta, right), u = Dot(delta, up);
                const float reach = Magnitude(caster.worldAABB->GetExtent()) + cascade.sphereRadius;
                if (r * r + u * u > reach * reach)
                    caster.cascadeMask &= ~(1u << i);
            }
        }
        if (count > 1 && cascade.valid)
        {
            Plane planes[6];
            CalculateSliceCullPlanes(cullData, cascade.nearDistance, cascade.farDistance, planes);
            // The four side planes are skipped for each cascade, as are the near plane of the
            // first and the far plane of the last. What remains are the planes towards
            // neighbouring cascades: with four, cascade 1 keeps both near and far, cascade 0 only
            // far.
            const bool skip[6] = {true, true, true, true, i == 0, i == count - 1};
            ShadowCullingPlanes cascadePlanes;
            // The two scales relate the slice to the camera's own near and far distances, since
            // clipToWorld describes the whole frustum: a slice ending at 250 with the far plane at
            // 1000 has a far scale of 0.25.
            CalculateShadowCullingPlanes(planes, cullData.clipToWorld, cullData.cameraPosition,
                                         cascade.nearDistance / cullData.projectionNear,
                                         cascade.farDistance / cullData.projectionFar, kLightDirectional, forward,
                                         cascadePlanes, skip);
            for (ShadowCaster& caster : casters)
                if (!IntersectAABBPlaneBounds(*caster.worldAABB, cascadePlanes.planes, cascadePlanes.count))
                    caster.cascadeMask &= ~(1u << i);
        }
    }
}
}

// Support is decided once for all light types, so a device without cube map targets gets no spot
// or directional shadows either.
bool DeviceSupportsShadows()
{
    const GraphicsCaps& caps = gGraphicsCaps;
    return caps.hasRenderToTexture && caps.hasRenderToCubemap && caps.shaderCaps >= 20 &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.npotRT > 0;
}

bool SoftShadowsEnabled()
{
    return !gGraphicsCaps.softShadowsUnusable && Quality().shadows >= 2 && Quality().shadowDistance > 0.0f;
}

// Each cascade is twice as deep as the one before, giving shares of 1:2:4:8 for four and 1:2 for
// two. From 1 to 16, four cascades split at 2, 4 and 8, and two split at 6. The count must be 1, 2
// or 4, as only those have inner fractions here; below 1 the arrays stay untouched.
void CalculateCascadeSplits(float nearDistance, float farDistance, int count, float distances[5], float fractions[5])
{
    if (count < 1)
        return;
    distances[0] = nearDistance;
    distances[count] = farDistance;
    fractions[0] = 0.0f;
    fractions[count] = 1.0f;
    if (count == 4)
    {
        fractions[1] = 1.0f / 15.0f;
        fractions[2] = 3.0f / 15.0f;
        fractions[3] = 7.0f / 15.0f;
    }
    else if (count == 2)
        fractions[1] = 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        distances[i] = nearDistance + (farDistance - nearDistance) * fractions[i];
}

// Local lights are sized by the pixels they cover, directional ones by the viewport. With a 1920
// pixel coverage, shift 0 and plenty of video memory, a spot light wants 3840 rounded to 4096 and
// is capped at 2048; a point light wants 2048 per face and is capped at 1024. Returns false only
// for a point light on a device without cube map targets.
bool CalculateShadowMapSize(int lightType, int resolutionShift, int cascadeCount, float viewportWidth,
                            float viewportHeight, const Rectf& lightScreenRect, ShadowMapSize& size)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const bool bigMemory = caps.videoMemoryMB >= 480.0f;
    const float coverage = std::max(lightScreenRect.width * viewportWidth, lightScreenRect.height * viewportHeight);
    int minimum = 16, wanted = 0, cap = 0;
    size.cube = false;
    switch (lightType)
    {
    case kLightPoint:
        if (!caps.hasRenderToCubemap)
            return false;
        wanted = NextPowerOfTwo(int(coverage)) >> resolutionShift;
        cap = std::min(caps.maxCubeMapSize, bigMemory ? 1024 : 512);
        size.cube = true;
        break;
    case kLightSpot:
        wanted = NextPowerOfTwo(int(2.0f * coverage)) >> resolutionShift;
        cap = std::min(caps.maxRenderTextureSize, bigMemory ? 2048 : 1024);
        break;
    default:
        minimum = 32;
        // The screen rectangle plays no part here: a 1920 pixel viewport gives 7296, rounded to
        // 8192, then halved per shift step before the cap applies.
        wanted = NextPowerOfTwo(int(float(int(std::max(viewportWidth, viewportHeight))) * 3.8f)) >> resolutionShift;
        cap = std::min(caps.maxRenderTextureSize, bigMemory ? 4096 : 2048);
        break;
    }
    // The minimum also catches a light with almost no coverage, whose wanted size may have been
    // shifted down to 0.
    const int side = wanted >= minimum ? std::min(wanted, cap) : minimum;
    size.width = side;
    // Two cascades lie side by side, so half the height keeps the cells square: 2048 x 1024 holds
    // two of 1024 x 1024. Four fill a square map as 2 x 2.
    size.height = cascadeCount == 2 ? side / 2 : side;
    // Point lights use a colour cube map even where native shadow maps exist. The native condition
    // below is the same one SetShadowKeywords applies to spot lights; the two have to change
    // together, or shaders would sample the map in the wrong way.
    if (lightType == kLightPoint)
        size.format = kRTFormatARGB32;
    else if (caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.spotNativeShadowMapsUnusable))
        size.format = kRTFormatShadowMap;
    else
        size.format = kRTFormatDepth;
    return true;
}

// Halves the map until its estimated size is below 30 percent of the video memory still free. With
// 512 MB in total and 112 MB in use, the budget is 122880 KB. The size is changed in place even
// when the answer is false.
bool FitShadowMapToMemoryBudget(ShadowMapSize& size)
{
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    // The byte counts are summed in 64 bits, as two large counts could overflow an int. When more
    // is in use than the device has, the budget is negative and the loop runs until the map is too
    // small.
    const int freeKB = int(gGraphicsCaps.videoMemoryMB * 1024.0f) -
                       int((int64_t(stats.screenBytes) + int64_t(stats.renderTextureBytes)) / 1024);
    const int budget = int(0.3f * float(freeKB));
    const int dimension = size.cube ? kTexDimCUBE : kTexDim2D;
    auto estimateKB = [&] {
        return EstimateRenderTextureSize(size.width, size.height, 1, size.format, kDepthFormat16, dimension, false) / 1024;
    };
    while (estimateKB() >= budget)
    {
        // Once a side is under 10, one last halving takes it below 5 and the function fails. A 16
        // texel map goes to 8, which is accepted if it fits, then to 4, which is refused.
        const bool last = size.width < 10 || size.height < 10;
        size.width /= 2;
        size.height /= 2;
        if (last)
            break;
    }
    return size.width >= 5 && size.height >= 5;
}

void SetNoShadowKeywords()
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    keywords.Enable(kKeywordShadowsOff);
    for (int keyword : {kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft,
                        kKeywordShadowsSplitSpheres, kKeywordShadowsNative})
        keywords.Disable(keyword);
}

// Leaves exactly one of the screen, cube and depth keywords on, and clears the native one first so
// that only a branch that wants it turns it back on. The keywords are global and stay set until
// the next call.
void SetShadowKeywords(int lightType, int shadowType, bool screenShadows, bool softAllowed)
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    const GraphicsCaps& caps = gGraphicsCaps;
    auto set = [&](int keyword, bool on) { on ? keywords.Enable(keyword) : keywords.Disable(keyword); };
    set(kKeywordShadowsOff, false);
    set(kKeywordShadowsNative, false);
    set(kKeywordShadowsSoft, shadowType == 2 && softAllowed);
    set(kKeywordShadowsSplitSpheres, shadowType != 0 && lightType == kLightDirectional && Quality().shadowProjection != 0);
    // Screen shadows take precedence over the light's type, since the receiver then reads a screen
    // texture and not the light's own map.
    if (screenShadows)
    {
        set(kKeywordShadowsScreen, true);
        set(kKeywordShadowsDepth, false);
        set(kKeywordShadowsCube, false);
        set(kKeywordShadowsNative, caps.hasNativeShadowMap && !caps.hasShadowCollectorPass);
    }
    else if (lightType == kLightPoint)
    {
        set(kKeywordShadowsCube, true);
        set(kKeywordShadowsDepth, false);
        set(kKeywordShadowsScreen, false);
    }
    else
    {
        set(kKeywordShadowsDepth, true);
        set(kKeywordShadowsCube, false);
        set(kKeywordShadowsScreen, false);
        set(kKeywordShadowsNative, caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.spotNativeShadowMapsUnusable));
    }
}

// Draws the casters whose mask has the bit of cascadeIndex, using the view and projection already
// set on the device. Parts are gathered, sorted by material and then by mesh key, and batched. The
// view and world matrices are put back at the end; the projection is not touched.
void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& cullData)
{
    struct SortItem
    {
        UInt32 key0;
        UInt32 key1;
        UInt32 caster;
        UInt32 part;
    };
    GfxDevice& device = GetGfxDevice();
    // Copied by value, because the device's matrices change while the casters are drawn.
    Matrix4x4f savedView, savedWorld;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, savedView.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, savedWorld.GetPtr());
    device.SetInverseScale(1.0f);

    std::vector<SortItem> items;
    items.reserve(parts.size());
    const Matrix4x4f& worldToClip = cullData.cullingWorldToClip;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & (1u << cascadeIndex)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        const UInt32 key0 = ShadowCollectorKey(renderer.GetMeshSortKey(), info.transformType, worldToClip,
                                               caster.worldAABB->GetCenter());
        for (UInt32 p = caster.firstPart; p < caster.endPart; ++p)
        {
            Material* material = parts[p].material;
            material->GetPropertiesBuilt();
            items.push_back({key0, UInt32(material->GetInstanceID()), UInt32(c), p});
        }
    }
    // Material comes first because changing the pass costs more than changing the mesh, and equal
    // materials must be adjacent to share a batch.
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.key1 != b.key1)
            return a.key1 < b.key1;
        return a.key0 < b.key0;
    });
    device.GetFrameStats().counters.shadowCasters += int(items.size());

    BatchRenderer batcher;
    const ChannelAssigns* channels = nullptr;
    bool havePrevious = false;
    UInt32 previousMesh = 0, previousMaterial = 0;
    for (const SortItem& item : items)
    {
        const ShadowCaster& caster = casters[item.caster];
        const ShadowCasterPart& part = parts[item.part];
        BaseRenderer& renderer = *caster.node->renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        // A renderer with its own property block cannot share a batch. The queued draws are
        // flushed before its properties are set, so they do not pick them up, and it is drawn at
        // once. Clearing havePrevious forces the next item to set its pass again.
        if (const MaterialPropertyBlock* block = renderer.GetCustomProperties())
        {
            batcher.Flush();
            device.SetMaterialProperties(*block);
            if (const ChannelAssigns* own = part.material->SetShadowCasterPass(*part.shader, part.subShaderIndex))
            {
                ApplyWorldMatrixAndType(info.worldMatrix, info.transformType);
                renderer.Render(part.subMeshIndex, *own);
            }
            havePrevious = false;
            continue;
        }
        // Ignores the low 14 bits of the key, so items that differ only there stay in one run:
        // 0x14001 and 0x17FFF both become 0x14000.
        const UInt32 mesh = item.key0 & 0xFFFFC000u;
        // The flush has to come before the new pass is set, since the queued draws belong to the
        // old one.
        if (!havePrevious || mesh != previousMesh || item.key1 != previousMaterial)
        {
            batcher.Flush();
            channels = part.material->SetShadowCasterPass(*part.shader, part.subShaderIndex);
            previousMesh = mesh;
            previousMaterial = item.key1;
            havePrevious = true;
        }
        // A pass that could not be set gives null channels, and the whole run sharing it is then
        // left out.
        if (channels != nullptr)
            batcher.Add(&renderer, part.subMeshIndex, channels, info.worldMatrix, info.transformType);
    }
    // The last run is still queued here, so it must be flushed before the matrices are restored.
    batcher.Flush();
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

// Returns a texture from the temporary pool, which the caller then holds and has to give back, or
// null when the light ends up without a shadow map; each failure after the texture was taken
// releases it here. For a point light outMatrices[0] is not written.
RenderTexture* RenderShadowMap(ShadowCullData& cullData, const MinMaxAABB& receiverBounds, bool skipLightmapped,
                               const Light& light, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    if (IsEmpty(receiverBounds) || cullData.camera == nullptr)
        return nullptr;
    const Camera& camera = *cullData.camera;
    const QualitySetting& quality = Quality();
    // A stored resolution outside 0..3 would shift the size by a negative or huge amount.
    const int resolution = std::clamp(light.GetShadowResolution(), 0, 3);
    // Resolution 3 is the full size and each step below halves it, so 0 gives an eighth.
    cullData.resolutionShift = 3 - resolution;
    const int lightType = light.GetType();

    int count = 1;
    // Only a directional light seen by a perspective camera is split. All other cases use a single
    // range from the near plane to the shadow distance.
    if (lightType == kLightDirectional && !camera.GetOrthographic())
    {
        const int renderer = GetGfxDevice().GetRenderer();
        count = quality.shadowCascades >= 4 ? 4 : quality.shadowCascades >= 2 ? 2 : 1;
        if (renderer == kGfxRendererOpenGLES20 || renderer == 11)
            count = 1;
        CalculateCascadeSplits(camera.GetNear(), cullData.shadowDistance, count, cullData.splitDistances,
                               cullData.splitFractions);
        // Keeps the split array ascending beyond the last cascade, so a depth compared against the
        // unused entries falls short of them: two cascades ending at 100 are followed by 110 and
        // 121.
        for (int i = count + 1; i <= kMaxShadowCascades; ++i)
        {
            cullData.splitDistances[i] = 1.1f * cullData.splitDistances[i - 1];
            cullData.splitFractions[i] = 1.1f * cullData.splitFractions[i - 1];
        }
    }
    else
    {
        cullData.splitDistances[0] = camera.GetNear();
        cullData.splitDistances[1] = cullData.shadowDistance;
        cullData.splitFractions[0] = 0.0f;
        cullData.splitFractions[1] = 1.0f;
    }
    cullData.cascadeCount = count;
    // The w component is a squared radius, and no squared distance is below negative infinity, so
    // unused spheres contain nothing. Directional lights overwrite the first entries after
    // fitting.
    for (Vector4f& sphere : cullData.splitSpheres)
        sphere = Vector4f(0, 0, 0, -std::numeric_limits<float>::infinity());
    for (int i = count; i < kMaxShadowCascades; ++i)
        std::fill(outMatrices[i].GetPtr(), outMatrices[i].GetPtr() + 16, 0.0f);

    ShadowMapSize size;
    if (!CalculateShadowMapSize(lightType, cullData.resolutionShift, count, cullData.viewportWidth, cullData.viewportHeight,
                                light.GetScreenRect(), size) ||
        !FitShadowMapToMemoryBudget(size))
        return nullptr;

    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* texture = pool.GetTempBuffer(size.width, size.height, kDepthFormat16, size.format,
                                                size.cube ? kTempBufferCubemap : 0, 1, 1);
    if (texture == nullptr)
        return nullptr;
    // Bilinear filtering is kept to the native format, where the hardware compares each texel
    // before averaging. Averaging plain or encoded depths would give a depth that belongs to
    // neither surface.
    const bool filtered = size.format == kRTFormatShadowMap &&
                          (gGraphicsCaps.hasShadowCollectorPass || light.GetShadows() == 2) &&
                          !gGraphicsCaps.filteredShadowMapsUnusable;
    texture->GetSettings().m_FilterMode = filtered ? kTexFilterBilinear : kTexFilterNearest;
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        pool.ReleaseTempBuffer(texture);
        return nullptr;
    }

    // The casters.
    ShadowCasters casters;
    ShadowCasterParts parts;
    casters.reserve(64);
    parts.reserve(64);
    MinMaxAABB casterBounds;
    // Terrains add their casters to the camera's intermediate renderers; unused, they go again.
    std::vector<IntermediateRenderer*>& intermediate = const_cast<Camera&>(camera).GetIntermediateRenderers();
    // Marks where this light's additions begin, so the cleanup for a light without casters removes
    // only those and not the camera's earlier ones. When there are casters the additions stay,
    // since caster nodes can refer to them.
    const size_t intermediateBefore = intermediate.size();
    if (Camera::CullTerrainShadowCastersHook cullTerrains = Camera::GetCullTerrainShadowCastersHook())
        cullTerrains(light);
    const UInt32 cullingMask = light.GetCullingMask() & camera.GetCullingMask();
    // If the shadow distance ends before the near plane or no layer is shared, the walk is skipped
    // and the empty caster list leads to the null return below.
    if (cullData.shadowDistance > camera.GetNear() && cullingMask != 0 && GetSceneIfExists() != nullptr)
    {
        ShadowCullingPlanes planes;
        CalculateLightShadowCullingPlanes(cullData.shadowCullPlanes, cullData.clipToWorld, cullData.cameraPosition, 1.0f,
                                          cullData.shadowDistanceRatio, light, planes);
        CullingParameters parameters;
        std::copy(planes.planes, planes.planes + planes.count, parameters.cullingPlanes);
        parameters.cullingPlaneCount = planes.count;
        parameters.cullingMask = cullingMask;
        parameters.layerCull = kLayerCullNone;
        // The level of detail follows the camera, not the light, so that a shadow matches the mesh
        // level seen on screen.
        parameters.lodPosition = cullData.cameraPosition;
        parameters.lodFieldOfView = camera.GetFov();
        parameters.orthoSize = camera.GetOrthographicSize();
        parameters.cameraPixelHeight = int(cullData.viewportHeight);
        parameters.isOrthographic = camera.GetOrthographic();
        // An object hidden from the camera can still throw a shadow into view, so occlusion
        // results for the camera must not remove casters.
        parameters.useOcclusionCulling = false;
        parameters.worldToClipMatrix = cullData.cullingWorldToClip;
        parameters.position = light.GetWorldPosition();

        ShadowCasterCullContext context;
        context.cullData = &cullData;
        context.casters = &casters;
        context.parts = &parts;
        context.casterBounds = &casterBounds;
        context.skipLightmapped = skipLightmapped;
        context.cullingMask = cullingMask;
        CasterWalk walk{&context, &CullDirectionalLightCaster};
        if (lightType == kLightPoint)
        {
            context.lightPosition = light.GetWorldPosition();
            context.lightRange = light.GetRange();
            walk.test = &CullPointLightCaster;
        }
        else if (lightType == kLightSpot)
        {
            context.worldToLight = light.GetWorldToLocalMatrix();
            Matrix4x4f flip;
            // The light looks along its positive z axis while the perspective matrix looks along
            // negative z, so z is mirrored before projecting.
            flip.SetScale(Vector3f(1, 1, -1));
            // The near plane is almost at the apex here, whereas drawing uses 4 percent of the
            // range. The selection is thus slightly wider than what the map can show.
            context.lightProjection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 1e-4f, light.GetRange());
            context.lightProjection.MultiplyInPlace(flip);
            ExtractProjectionPlanes(Multiply(context.lightProjection, context.worldToLight), context.lightPlanes);
            walk.test = &CullSpotLightCaster;
        }
        GetScene().CullShadowCasters(parameters, &WalkCaster, &walk, &intermediate);
    }
    if (casters.empty())
    {
        IntermediateRendererList::Clear(intermediate, intermediateBefore);
        pool.ReleaseTempBuffer(texture);
        return nullptr;
    }
    // Casters can be added without growing the bounds, and fitting cascades to an empty box would
    // give meaningless depths, so the receivers' box stands in.
    if (IsEmpty(casterBounds))
        casterBounds = receiverBounds;

    GfxDevice& device = GetGfxDevice();
    // Wireframe would leave holes in the shadows. It is switched off only after the last early
    // return, so the restore at the end is always reached.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const ShadowSettings& settings = light.GetShadowSettings();
    Matrix4x4f lightToWorld;
    if (!InvertMatrix4x4Affine(light.GetWorldToLocalMatrix(), lightToWorld))
        lightToWorld.SetIdentity();
    const Vector3f position = light.GetWorldPosition();

    if (lightType == kLightPoint)
    {
        const float range = light.GetRange();
        SetBuiltinVector("_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / range));
        // The near plane shrinks with small lights: range 0.5 gives 0.005, and from range 1 up it
        // stays at 0.01. The far plane lies 1 percent past the range so that casters at its edge
        // are not clipped.
        const float nearDistance = std::min(0.01f, 0.01f * range);
        const float farDistance = 1.01f * range;
        Matrix4x4f projection;
        // Six square views of 90 degrees meet exactly at their edges and cover all directions.
        projection.SetPerspective(90.0f, 1.0f, nearDistance, farDistance);
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(texture, face);
            ClearToWhite();
            const Matrix4x4f view = CalculateCubeFaceViewMatrix(face, position);
            SetDeviceMatrices(view, projection);
            SetShadowProjectionParams(nearDistance, farDistance);
            Plane planes[6];
            ExtractProjectionPlanes(Multiply(projection, view), planes);
            // The mask is rewritten for each face and uses bit 0 alone, matching the cascade index
            // 0 passed below. Only the first four planes are tested, and a caster crossing an edge
            // is drawn into several faces.
            for (ShadowCaster& caster : casters)
                caster.cascadeMask = IntersectAABBPlaneBounds(*caster.worldAABB, planes, 4) ? 1u : 0u;
            RenderShadowCasters(0, casters, parts, cullData);
        }
    }
    else if (lightType == kLightSpot)
    {
        RenderTexture::SetActive(texture);
        ClearToWhite();
        Matrix4x4f view;
        view.SetScale(Vector3f(1, 1, -1));
        view.MultiplyInPlace(light.GetWorldToLocalMatrix());
        const float range = light.GetRange();
        Matrix4x4f projection;
        // Starting at 4 percent of the range, 0.4 for a range of 10, spreads the 16 bit depth
        // better than a plane near the apex would.
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.04f * range, range);
        SetDeviceMatrices(view, projection);
        SetBuiltinVector("korva_LightShadowBias", Vector4f(settings.m_Bias, 0, 0, 0));
        outMatrices[0] = Multiply(Multiply(ScaleBias(), projection), view);
        SetShadowProjectionParams(0.04f * range, range);
        RenderShadowCasters(0, casters, parts, cullData);
    }
    else
    {
        RenderTexture::SetActive(texture);
        ClearToWhite();
        // One cascade fills the map, two lie in a row and four form a 2 x 2 grid.
        const int columns = count == 1 ? 1 : 2;
        const int rows = count == 4 ? 2 : 1;
        const int cellWidth = size.width / columns;
        const int cellHeight = size.height / rows;
        CascadeRecord cascades[kMaxShadowCascades];
        FitCascades(cullData, light, receiverBounds, casterBounds, cellWidth, cellHeight, cascades);
        for (int i = 0; i < count; ++i)
        {
            outMatrices[i] = cascades[i].textureMatrix;
            cullData.splitSpheres[i] = Vector4f(cascades[i].sphereCentre.x, cascades[i].sphereCentre.y,
                                                cascades[i].sphereCentre.z,
                                                cascades[i].sphereRadius * cascades[i].sphereRadius);
        }
        // Needs the spheres and distances written by FitCascades, and has to set the masks before
        // the first cascade is drawn.
        CullCastersPerCascade(cullData, light, cascades, casters);
        for (int i = 0; i < count; ++i)
        {
            const CascadeRecord& cascade = cascades[i];
            // Nothing is drawn, so the cell stays white and receivers that look there are lit.
            if (!cascade.valid)
            {
                outMatrices[i].SetIdentity();
                continue;
            }
            // Cells fill row by row: cascade 3 of four lands in column 1, row 1.
            const int column = i % columns;
            const int row = i / columns;
            SetDeviceMatrices(cascade.view, cascade.projection);
            const Matrix4x4f& deviceProjection = device.GetDeviceProjectionMatrix();
            // Element (2, 2) of an orthographic projection is its depth scale, so the product
            // turns a bias in world units into one in clip depth, whatever the size of the
            // cascade's depth range. It is read back after SetDeviceMatrices because the device
            // may use its own depth convention.
            SetBuiltinVector("korva_LightShadowBias", Vector4f(-(deviceProjection.Get(2, 2) * settings.m_Bias), 1, 0, 0));
            SetShadowProjectionParams(cascade.projectionNear, cascade.projectionFar);
            // Scales and shifts 0..1 into the cascade's cell: for cascade 1 of four, x ends up in
            // 0.5..1 and y in 0..0.5.
            Matrix4x4f cell;
            cell.SetIdentity();
            cell.Get(0, 0) = 1.0f / float(columns);
            cell.Get(1, 1) = 1.0f / float(rows);
            cell.Get(0, 3) = float(column) / float(columns);
            cell.Get(1, 3) = float(row) / float(rows);
            outMatrices[i] = Multiply(cell, cascade.textureMatrix);
            // A single map keeps a border of one white texel, so lookups clamped at its edge read
            // as lit instead of smearing the outermost shadow outwards. With several cascades the
            // cells are used in full.
            const int inset = count == 1 ? 1 : 0;
            device.SetViewport(column * cellWidth + inset, row * cellHeight + inset, cellWidth - 2 * inset,
                               cellHeight - 2 * inset);
            RenderShadowCasters(i, casters, parts, cullData);
        }
    }
    // Only wireframe is restored. The shadow map is still the active target, and the projection
    // and viewport are those of the last pass, so the caller has to set its own before drawing on.
    device.SetWireframe(wireframe);
    return texture;
}
