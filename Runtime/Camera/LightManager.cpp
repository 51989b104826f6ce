/*
 * Elects one main directional light, culls the lights for a camera and shares them out to each
 * object. FindActiveLights starts the culling, on a worker if the job scheduler accepts it, and
 * WaitForActiveLights must bring the result into m_ActiveLights before FindObjectLights reads it.
 * EndCameraRender closes the cycle. BuildForwardLightsBlock splits an object's sorted lights into
 * main, per-pixel, per-vertex and spherical-harmonics shares and packs them into a byte buffer,
 * from which SetupForwardBaseLights loads the shader parameters. The temp vectors work as stacks:
 * FindObjectLights appends to them, and its callers cut them back to where they began.
 */
#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
LightManager* gLightManager = nullptr;

float Luminance(const ColorRGBAf& color)
{
    // The weights add up to 1, so white has luminance 1 and a white light's score starts out as
    // its intensity.
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}

bool BoundsOverlap(const Vector3f& centerA, const Vector3f& extentsA, const Vector3f& centerB, const Vector3f& extentsB)
{
    // Compares centre distances with summed half sizes on each axis. Boxes that only touch don't
    // count: centres 2 apart with half sizes of 1 each fail the strict test.
    return std::fabs(centerA.x - centerB.x) < extentsA.x + extentsB.x &&
           std::fabs(centerA.y - centerB.y) < extentsA.y + extentsB.y &&
           std::fabs(centerA.z - centerB.z) < extentsA.z + extentsB.z;
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    const Vector3f minimum = box.GetMin(), maximum = box.GetMax();
    float distance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float p = point[axis];
        // Only axes on which the point lies outside add to the sum, so a point inside gives 0. For
        // a box from -1 to 1, the point (3, 0, 0) gives 4.
        if (p < minimum[axis])
            distance += (minimum[axis] - p) * (minimum[axis] - p);
        else if (p > maximum[axis])
            distance += (p - maximum[axis]) * (p - maximum[axis]);
    }
    return distance;
}

bool IsBakedAutomatic(const Light& light)
{
    // Such a light's contribution is already in the lightmaps or probes, and callers use this to
    // avoid adding it a second time.
    return light.GetType() != kLightArea && light.GetActuallyLightmapped() &&
           light.GetLightmappingForBake() == kLightmappingAuto;
}
}

// The renderer component that takes its ambient light from the scene's probes, or null.
Renderer* ProbeLitRenderer(const VisibleNode& node, const LightProbes* probes)
{
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || probes == nullptr || probes->GetCellCount() == 0)
        return nullptr;
    // The cast below relies on this check: the two types ruled out here are not treated as
    // Renderer components.
    const RendererType type = renderer->GetRendererType();
    if (type == kRendererUnknown || type == kRendererIntermediate)
        return nullptr;
    Renderer* component = static_cast<Renderer*>(renderer);
    return component->GetUseLightProbes() ? component : nullptr;
}

// Where the renderer samples the probes: its anchor's position, else its bounds' centre.
Vector3f LightProbePosition(const Renderer& renderer, const VisibleNode& node)
{
    if (const Transform* anchor = renderer.GetLightProbeAnchor().Get())
        return anchor->GetPosition();
    return node.worldAABB.GetCenter();
}

LightManager& GetLightManager()
{
    // Created on first use, so callers that must not bring a manager into being use
    // GetLightManagerPtr and test for null.
    if (gLightManager == nullptr)
        InitializeLightManager();
    return *gLightManager;
}

LightManager* GetLightManagerPtr()
{
    return gLightManager;
}

void InitializeLightManager()
{
    if (gLightManager == nullptr)
        gLightManager = new LightManager();
}

void CleanupLightManager()
{
    delete gLightManager;
    // Resetting the pointer lets a later GetLightManager start afresh instead of returning freed
    // memory.
    gLightManager = nullptr;
}

LightManager::LightManager() = default;
LightManager::~LightManager() = default;

void LightManager::AddLight(Light& light)
{
    // Unlinking first makes it harmless to add a light that is already listed.
    light.GetListNode().RemoveFromList();
    m_Lights.push_back(light.GetListNode());
    UpdateMainLight(light);
}

void LightManager::RemoveLight(Light& light)
{
    // The light leaves the list before the new election, which would otherwise be able to pick it
    // again.
    light.GetListNode().RemoveFromList();
    if (m_MainLight == &light)
        RecalculateMainLight();
}

void LightManager::ForgetLight(const Light* light)
{
    // Compares the address only, because the destructor calls this. No successor is chosen here;
    // that waits for the next election.
    if (m_MainLight == light)
    {
        m_MainLight = nullptr;
        m_MainLightScore = 0.0f;
    }
}

void LightManager::UpdateMainLight(Light& light)
{
    float score = 0.0f;
    const bool bakedOnly = light.GetActuallyLightmapped() && light.GetLightmappingForBake() == kLightmappingBakedOnly;
    if (light.GetType() == kLightDirectional && light.GetRenderMode() != kLightRenderModeNotImportant && !bakedOnly)
    {
        // Only directional lights that are neither marked unimportant nor purely baked get past
        // this test; the others keep score 0 and can't be elected.
        score = light.GetIntensity() * Luminance(light.GetColor());
        if (light.GetShadows() != 0)
            score *= 16.0f;
    }
    // The current main light got weaker, so another may now beat it and all have to be compared.
    // This can't recurse endlessly, because RecalculateMainLight clears m_MainLight before it
    // calls back.
    if (m_MainLight == &light && score < m_MainLightScore)
    {
        RecalculateMainLight();
        return;
    }
    // The strict comparison keeps the present main light on a tie, and a score of 0 never wins. A
    // main light that got stronger also passes through here to record its new score.
    if ((m_MainLight == nullptr || score > m_MainLightScore) && score > 0.0f)
    {
        m_MainLight = &light;
        m_MainLightScore = score;
    }
}

void LightManager::RecalculateMainLight()
{
    // Both are reset first so that old scores don't compete with the new ones.
    m_MainLight = nullptr;
    m_MainLightScore = 0.0f;
    for (ListNode<Light>* node = m_Lights.first(); node != m_Lights.end(); node = node->GetNext())
        UpdateMainLight(*node->GetData());
}

void LightManager::FindActiveLights(const ShadowCullData& data, bool useJob)
{
    // A camera render that never read its lights leaves its job running.
    WaitForActiveLights();
    m_CullingStarted = true;
    m_ActiveLights.clear();
    m_JobLights.clear();
    // Copied because the job can outlive this call, and with it the caller's data.
    m_CullData = data;
    // Read here, on the calling thread, so that the culling job needn't call into the camera.
    m_CullFarClip = data.camera != nullptr ? data.camera->GetFar() : data.projectionFar;
    m_ResultsReady = false;
    if (useJob && IsJobSchedulerCreated())
    {
        JobScheduler& scheduler = GetJobScheduler();
        const JobScheduler::JobGroupID group = scheduler.BeginGroup(1);
        // The worker fills m_JobLights and leaves m_ActiveLights alone. m_ResultsReady stays false
        // until WaitForActiveLights fetches the result.
        if (group >= 0 && scheduler.SubmitJob(group, &LightManager::CullLightsJob, this, nullptr))
        {
            m_CullingJob = group;
            return;
        }
        // The group was opened but its job was refused. The group is still waited for, and the
        // culling then runs inline.
        if (group >= 0)
            scheduler.WaitForGroup(group);
    }
    CullLights(m_ActiveLights);
    m_ResultsReady = true;
}

int LightManager::CullLightsJob(void* manager)
{
    LightManager& self = *static_cast<LightManager*>(manager);
    self.CullLights(self.m_JobLights);
    return 0;
}

void LightManager::WaitForActiveLights()
{
    // Returns at once if no culling was started or its result has already been fetched, so calling
    // this repeatedly costs little.
    if (m_ResultsReady || !m_CullingStarted)
        return;
    if (m_CullingJob >= 0)
    {
        GetJobScheduler().WaitForGroup(m_CullingJob);
        m_CullingJob = -1;
        // The swap comes after the wait, when the worker has finished with m_JobLights. It also
        // hands the old buffer back for the next job.
        m_ActiveLights.swap(m_JobLights);
        m_JobLights.clear();
    }
    m_ResultsReady = true;
}

// Runs on a worker for deferred lighting: reads only the light list and the copied cull data,
// and writes only the lights' screen rectangles and out.
void LightManager::CullLights(std::vector<ActiveLight>& out) const
{
    const ShadowCullData& data = m_CullData;
    // Subtracting this turns a point's projection on the view direction into its depth in front of
    // the camera.
    const float cameraDot = Dot(data.cameraPosition, data.viewDirection);
    const bool shadowsPossible = data.shadowDistance > 0.0f;
    const float inf = std::numeric_limits<float>::infinity();
    const float farClip = m_CullFarClip;
    for (ListNode<Light>* node = m_Lights.first(); node != m_Lights.end(); node = node->GetNext())
    {
        Light& light = *node->GetData();
        if (light.GetType() == kLightArea)
            continue;
        // A light that is not in the lightmaps counts as realtime here, whatever mode it has
        // stored.
        const int lightmapping = light.GetActuallyLightmapped() ? light.GetLightmappingForBake() : 0;
        if (lightmapping == kLightmappingBakedOnly)
            continue;
        // Lights that reach no layer or are nearly black are dropped for good. Lights that merely
        // fail the visibility tests below stay in the output with visible set to false.
        if (light.GetCullingMask() == 0 || light.GetIntensity() < 0.01f)
            continue;
        ActiveLight active;
        active.light = &light;
        if (light.GetType() == kLightDirectional)
        {
            light.SetScreenRect(Rectf(0, 0, 1, 1));
            active.insideShadowDistance = true;
            active.visible = true;
            // The infinite values put a directional light in front of everything and let its
            // bounds overlap every object.
            active.viewDepth = -inf;
            active.boundsCenter = Vector3f(0, 0, 0);
            active.boundsExtents = Vector3f(inf, inf, inf);
            out.push_back(active);
            continue;
        }
        const Vector3f position = light.GetWorldPosition();
        float radius = light.GetRange();
        if (light.GetType() == kLightSpot)
            radius *= light.GetInvCosHalfSpotAngle();
        active.viewDepth = Dot(position, data.viewDirection) - cameraDot;
        bool visible = IntersectSpherePlaneBounds(position, radius, data.cameraCullPlanes, 6);
        float nearest = active.viewDepth - radius;
        if (light.GetType() == kLightSpot)
        {
            // The apex and the four far corners of the cone.
            const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
            Matrix4x4f lightToWorld;
            if (!InvertMatrix4x4Affine(worldToLight, lightToWorld))
                lightToWorld.SetIdentity();
            // Half the width of the cone's far end, range * tan(half angle): 10 / 3.732, or 2.68,
            // at 30 degrees.
            const float farExtent = light.GetRange() / light.GetCotanHalfSpotAngle();
            const Vector3f corners[5] = {position,
                                         lightToWorld.MultiplyPoint3(Vector3f(-farExtent, -farExtent, light.GetRange())),
                                         lightToWorld.MultiplyPoint3(Vector3f(farExtent, -farExtent, light.GetRange())),
                                         lightToWorld.MultiplyPoint3(Vector3f(farExtent, farExtent, light.GetRange())),
                                         lightToWorld.MultiplyPoint3(Vector3f(-farExtent, farExtent, light.GetRange()))};
            float smallest = inf;
            Vector3f minimum(inf, inf, inf), maximum(-inf, -inf, -inf);
            for (const Vector3f& corner : corners)
            {
                smallest = std::min(smallest, Dot(corner, data.viewDirection) - cameraDot);
                minimum = Vector3f(std::min(minimum.x, corner.x), std::min(minimum.y, corner.y), std::min(minimum.z, corner.z));
                maximum = Vector3f(std::max(maximum.x, corner.x), std::max(maximum.y, corner.y), std::max(maximum.z, corner.z));
            }
            // Both values are lower limits for the light's depth, so the larger is the tighter
            // one. A cone pointing away from the camera gains from this, as its sphere reaches
            // back much farther than the cone does.
            nearest = std::max(smallest, active.viewDepth - radius);
            if (nearest > farClip)
                visible = false;
            active.boundsCenter = (minimum + maximum) * 0.5f;
            active.boundsExtents = (maximum - minimum) * 0.5f;
        }
        else
        {
            active.boundsCenter = position;
            active.boundsExtents = Vector3f(radius, radius, radius);
        }
        // With a shadow distance of 0 no point or spot light counts as inside.
        active.insideShadowDistance = shadowsPossible && nearest < data.shadowDistance;
        // Beyond the shadow distance an automatic light that is already baked is not drawn per
        // pixel, which leaves its share to the lightmaps.
        if (lightmapping == kLightmappingAuto && !active.insideShadowDistance)
            visible = false;
        Rectf screenRect(0, 0, 0, 0);
        if (visible && data.camera != nullptr)
        {
            // The light's volume box projected into the camera's viewport.
            const AABB box(active.boundsCenter, active.boundsExtents);
            Vector3f vertices[8];
            box.GetVertices(vertices);
            const Matrix4x4f& worldToClip = data.cameraWorldToClip;
            // The limits start inverted within 0..1, so a box wholly off screen collapses. One
            // from 1.2 to 1.5 gives a minimum of 1 and a maximum clamped to 1, hence width 0.
            float minX = 1, minY = 1, maxX = 0, maxY = 0;
            bool behind = false;
            for (const Vector3f& vertex : vertices)
            {
                const float w = worldToClip.Get(3, 0) * vertex.x + worldToClip.Get(3, 1) * vertex.y +
                                worldToClip.Get(3, 2) * vertex.z + worldToClip.Get(3, 3);
                // A corner at or behind the eye has no usable projection, because dividing by w
                // would mirror it. One such corner is enough to fall back to the full viewport.
                if (w <= 0.00001f)
                {
                    behind = true;
                    break;
                }
                // Clip space runs from -1 to 1, and the half scale and offset turn it into
                // viewport fractions.
                const float x = (worldToClip.Get(0, 0) * vertex.x + worldToClip.Get(0, 1) * vertex.y +
                                 worldToClip.Get(0, 2) * vertex.z + worldToClip.Get(0, 3)) / w * 0.5f + 0.5f;
                const float y = (worldToClip.Get(1, 0) * vertex.x + worldToClip.Get(1, 1) * vertex.y +
                                 worldToClip.Get(1, 2) * vertex.z + worldToClip.Get(1, 3)) / w * 0.5f + 0.5f;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
            if (behind)
                screenRect = Rectf(0, 0, 1, 1);
            else
            {
                minX = std::clamp(minX, 0.0f, 1.0f);
                minY = std::clamp(minY, 0.0f, 1.0f);
                maxX = std::clamp(maxX, 0.0f, 1.0f);
                maxY = std::clamp(maxY, 0.0f, 1.0f);
                screenRect = Rectf(minX, minY, maxX - minX, maxY - minY);
            }
            // An empty rectangle means that the light's volume covers nothing on screen, even
            // though its sphere passed the plane test.
            if (screenRect.width <= 0.00001f || screenRect.height <= 0.00001f)
                visible = false;
        }
        // Stored for invisible lights too, as an empty rectangle if they failed before the
        // projection, so no old value survives.
        light.SetScreenRect(screenRect);
        active.visible = visible;
        out.push_back(active);
    }
}

void LightManager::EndCameraRender()
{
    // A job may still be writing m_JobLights, so it must finish before the vectors are cleared.
    WaitForActiveLights();
    m_CullingStarted = false;
    m_ResultsReady = false;
    m_ActiveLights.clear();
    m_ActiveLights.shrink_to_fit();
    m_JobLights.clear();
    m_JobLights.shrink_to_fit();
}

int LightManager::FindObjectLights(const VisibleNode& node, UInt32 layerMask, std::vector<ObjectLight>& temp,
                                   bool lightmapped, bool dualLightmaps) const
{
    // Appends behind whatever temp already holds, sorts just that part and returns its length. It
    // doesn't wait for the culling job, so WaitForActiveLights has to come first.
    const size_t start = temp.size();
    const Vector3f center = node.worldAABB.GetCenter();
    for (const ActiveLight& active : m_ActiveLights)
    {
        const Light& light = *active.light;
        // With dual lightmaps the light stays in, even if the object is lightmapped.
        if (IsBakedAutomatic(light) && lightmapped && !dualLightmaps)
            continue;
        // The validity test must come before the scoring, which divides by the squared range.
        if ((light.GetCullingMask() & layerMask) == 0 || !light.IsValidToRender())
            continue;
        if (light.GetType() == kLightSpot)
        {
            // A cheap box test goes first, since the exact test below builds a matrix and six
            // planes for each pair of light and object.
            if (!BoundsOverlap(center, node.worldAABB.GetExtent(), active.boundsCenter, active.boundsExtents))
                continue;
            const float range = light.GetRange();
            // Grows with the range, from a floor of 0.0001: range 100 gives 0.001. Valid spot
            // lights have a range of at least 0.001, so near and far never coincide and the
            // divisions below hold.
            const float nearClip = std::max(0.0001f, range * 0.00001f);
            Matrix4x4f clip;
            clip.SetIdentity();
            for (int i = 0; i < 16; ++i)
                clip[i] = 0.0f;
            clip.Get(0, 0) = clip.Get(1, 1) = light.GetCotanHalfSpotAngle();
            clip.Get(2, 2) = (nearClip + range) / (nearClip - range);
            clip.Get(2, 3) = 2.0f * nearClip * range / (nearClip - range);
            clip.Get(3, 2) = -1.0f;
            Matrix4x4f flip;
            // The projection looks along negative z while the light shines along its positive z,
            // so z is mirrored between the two.
            flip.SetScale(Vector3f(1, 1, -1));
            clip.MultiplyInPlace(flip);
            clip.MultiplyInPlace(light.GetWorldToLocalMatrix());
            // Including the object's matrix puts the extracted planes into the object's own space,
            // where its local box can be tested without being transformed.
            clip.MultiplyInPlace(node.worldMatrix);
            Plane planes[6];
            ExtractProjectionPlanes(clip, planes);
            if (!IntersectAABBPlaneBounds(node.localAABB, planes, 6))
                continue;
        }
        else if (light.GetType() == kLightPoint)
        {
            if (!BoundsOverlap(center, node.worldAABB.GetExtent(), active.boundsCenter, active.boundsExtents))
                continue;
            const Vector3f delta = light.GetWorldPosition() - node.worldMatrix.GetPosition();
            const Vector3f column0(node.worldMatrix.Get(0, 0), node.worldMatrix.Get(1, 0), node.worldMatrix.Get(2, 0));
            const Vector3f column1(node.worldMatrix.Get(0, 1), node.worldMatrix.Get(1, 1), node.worldMatrix.Get(2, 1));
            const Vector3f column2(node.worldMatrix.Get(0, 2), node.worldMatrix.Get(1, 2), node.worldMatrix.Get(2, 2));
            const float invScaleSquared = node.invScale * node.invScale;
            // The columns carry the object's scale, and so does delta, hence the squared inverse.
            // At scale 2 an offset of 4 along x gives 4 * 2 * 0.25 = 2 local units, and a range of
            // 10 becomes 5. One scale is taken for all axes.
            const Vector3f local = Vector3f(Dot(delta, column0), Dot(delta, column1), Dot(delta, column2)) * invScaleSquared;
            const float radius = light.GetRange() * node.invScale;
            // Written as a negated less-than so that a NaN distance also rejects the light.
            if (!(SqrDistancePointAABB(local, node.localAABB) < radius * radius))
                continue;
        }
        // The same formula as for the main light, so the order of directional lights agrees with
        // that election. Point and spot lights are weakened by their distance to the centre of the
        // object's bounds.
        float score = light.GetIntensity() * Luminance(light.GetColor());
        if (light.GetType() == kLightDirectional)
        {
            if (light.GetShadows() != 0)
                score *= 16.0f;
        }
        else if (light.GetType() != kLightArea)
            score *= light.Attenuate(SqrMagnitude(light.GetWorldPosition() - center));
        // The offset of 1000 sets the modes apart in the order, and the blending in
        // BuildForwardLightsBlock takes a gap of that size as a change of mode.
        if (light.GetRenderMode() == kLightRenderModeImportant)
            score += 1000.0f;
        else if (light.GetRenderMode() == kLightRenderModeNotImportant)
            score -= 1000.0f;
        temp.push_back(ObjectLight{active.light, score, active.visible});
    }
    // Strongest first. std::sort isn't stable, so lights with equal scores may come in any order.
    std::sort(temp.begin() + std::ptrdiff_t(start), temp.end(),
              [](const ObjectLight& a, const ObjectLight& b) { return a.score > b.score; });
    return int(temp.size() - start);
}

void LightManager::FindForwardLights(const VisibleNode& node, bool isLightmapped, bool dualLightmaps,
                                     bool vertexLitOnly, int pixelLightCount, bool noAddLights,
                                     const ColorRGBAf& ambient, std::vector<UInt8>& blocks,
                                     std::vector<ObjectLight>& temp) const
{
    const size_t tempStart = temp.size();
    const UInt32 layerMask = 1u << (node.renderer->GetLayer() & 31);
    const LightProbes* probes = GetLightProbes();
    Renderer* probeRenderer = ProbeLitRenderer(node, probes);
    // Here the probes stand in for lightmaps, so automatic baked lights are left out just as for a
    // lightmapped object. With dual lightmaps they stay.
    const bool probeLit = probeRenderer != nullptr && !dualLightmaps;
    const int count = FindObjectLights(node, layerMask, temp, probeLit || isLightmapped, dualLightmaps);
    float probeSH[kSHCoefficientCount];
    const bool sampled = probeRenderer != nullptr && !vertexLitOnly;
    // probeSH is filled only here, which is why the call below passes null when nothing was
    // sampled.
    if (sampled)
    {
        int tetrahedron = -1;
        Vector4f weights;
        float t = 0.0f;
        probes->GetInterpolatedLightProbe(LightProbePosition(*probeRenderer, node), probeRenderer, probeSH, tetrahedron,
                                          weights, t);
    }
    // The pointer into temp is taken after FindObjectLights, since its appending can move the
    // storage.
    BuildForwardLightsBlock(node, temp.data() + tempStart, count, m_MainLight, isLightmapped, vertexLitOnly,
                            pixelLightCount, noAddLights, ambient, blocks, probeLit, sampled ? probeSH : nullptr);
    // Gives the scratch space back, and whatever the caller had in temp remains.
    temp.resize(tempStart);
}

void BuildForwardLightsBlock(const VisibleNode& node, const ObjectLight* sorted, int count, const Light* main,
                             bool isLightmapped, bool vertexLitOnly, int pixelLightCount, bool noAddLights,
                             const ColorRGBAf& ambient, std::vector<UInt8>& blocks, bool probeLit, const float* probeSH)
{
    // The mask keeps the shift below 32; a node without a renderer is treated as being on layer 0.
    const UInt32 layerMask = node.renderer != nullptr ? 1u << (node.renderer->GetLayer() & 31) : 1u;
    ForwardLightsBlock block;
    std::fill(block.sh, block.sh + kSHCoefficientCount, 0.0f);
    block.mainLight = nullptr;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;
    std::vector<const Light*> addLights, vertexLights;

    if (vertexLitOnly)
    {
        // Vertex-lit drawing takes just the strongest lights, up to the device's limit and at most
        // 8. Ambient, main light and probes don't enter the block in this mode.
        const int n = std::min({count, gGraphicsCaps.maxLights, 8});
        for (int i = 0; i < n; ++i)
            vertexLights.push_back(sorted[i].light);
    }
    else
    {
        // The elected main light still has to suit this object: it must light the object's layer,
        // have no cookie and not already be contained in the probes.
        if (main != nullptr && (main->GetCullingMask() & layerMask) != 0 && !main->HasCookie() &&
            !(probeLit && IsBakedAutomatic(*main)))
            block.mainLight = main;
        const float ambientScale = 3.5449078f;
        block.sh[0] = ambient.r * ambientScale;
        block.sh[1] = ambient.g * ambientScale;
        block.sh[2] = ambient.b * ambientScale;

        // Index in sorted of the automatic light that used up the pixel light count. It is the one
        // that is faded, and -1 means there is none.
        int lastAdd = -1;
        for (int i = 0; i < count; ++i)
        {
            const Light* light = sorted[i].light;
            const int mode = light->GetRenderMode();
            const bool realtime = light->GetType() != kLightArea &&
                                  (!light->GetActuallyLightmapped() || light->GetLightmappingForBake() == kLightmappingRealtimeOnly);
            // True for a realtime light on a lightmapped object. Such a light isn't skipped or
            // promoted as the main light; it goes through the per-pixel choice below like the
            // others.
            const bool g = realtime && isLightmapped;
            if (light == block.mainLight && !g)
                continue;
            // Without a usable elected light, the strongest suitable directional light of this
            // object takes the place.
            if (block.mainLight == nullptr && light->GetType() == kLightDirectional &&
                mode != kLightRenderModeNotImportant && !light->HasCookie() && !g)
            {
                block.mainLight = light;
                continue;
            }
            // Important lights ignore the limit but still use it up. With a limit of 2 and three
            // important lights, all three are drawn per pixel and an automatic one after them is
            // not.
            const bool wantsPixel = mode == kLightRenderModeImportant ||
                                    (mode != kLightRenderModeNotImportant && int(addLights.size()) < pixelLightCount);
            if (wantsPixel && !noAddLights)
            {
                // A light chosen for per-pixel drawing that culling found invisible is dropped,
                // not passed on to the vertex lights.
                if (sorted[i].pixelAllowed)
                {
                    addLights.push_back(light);
                    if (int(addLights.size()) == pixelLightCount && mode != kLightRenderModeImportant)
                        lastAdd = i;
                }
                continue;
            }
            // On a lightmapped object the lights left over at this point are ignored.
            if (!isLightmapped)
            {
                // There are four vertex slots, and they hold positions, so directional lights and
                // any surplus go into the spherical harmonics.
                if (light->GetType() == kLightDirectional || vertexLights.size() >= 4)
                    AddLightToSH(node, *light, block.sh, 1.0f);
                else
                    vertexLights.push_back(light);
            }
        }

        int m = int(addLights.size() + vertexLights.size()) - 1;
        // The fade needs a neighbour on each side in the sorted order.
        if (lastAdd >= 1 && lastAdd < count - 1)
        {
            const float spread = sorted[lastAdd - 1].score - sorted[lastAdd + 1].score;
            if (spread < 1000.0f)
            {
                // Falls to 0 as the last pixel light's score nears that of the next, so the two
                // can change places without a jump. Scores 3, 2, 1 give 1 / 2.001, about 0.5. The
                // small addend avoids dividing by zero when the scores are equal.
                const float fade = std::clamp((sorted[lastAdd].score - sorted[lastAdd + 1].score) / (spread + 0.001f), 0.0f, 1.0f);
                block.lastAddLightBlend = fade;
                if (!isLightmapped)
                {
                    const Light* light = sorted[lastAdd].light;
                    if (light->GetType() == kLightDirectional)
                        AddLightToSH(node, *light, block.sh, 1.0f - fade);
                    else
                    {
                        const int before = int(addLights.size() + vertexLights.size());
                        // What the pixel pass loses is made up as a vertex light. It goes to the
                        // front because SetupForwardBaseLights scales slot 0 by 1 -
                        // lastAddLightBlend.
                        vertexLights.insert(vertexLights.begin(), light);
                        if (vertexLights.size() == 5)
                        {
                            vertexLights.pop_back();
                            // The fifth light was pushed out, so the last vertex light now sits
                            // one place earlier: before - 1 becomes before - 2.
                            m = before - 2;
                        }
                    }
                }
            }
        }
        // The same fade for the last vertex light, again only with a neighbour on each side and a
        // gap below 1000.
        if (!vertexLights.empty() && m >= 1 && m < count - 1)
        {
            const float spread = sorted[m - 1].score - sorted[m + 1].score;
            if (spread < 1000.0f)
                block.lastVertexLightBlend =
                    std::clamp((sorted[m].score - sorted[m + 1].score) / (spread + 0.001f), 0.0f, 1.0f);
        }
    }

    // Added on top of the ambient and the surplus lights gathered above, not in their place.
    if (probeSH != nullptr && !vertexLitOnly)
        for (int i = 0; i < kSHCoefficientCount; ++i)
            block.sh[i] += probeSH[i];
    // The counts go in before the size is asked for, as the space has to hold both pointer lists
    // behind the struct.
    block.addLightCount = int(addLights.size());
    block.vertexLightCount = int(vertexLights.size());
    const size_t offset = blocks.size();
    // Growing the buffer can move it, so earlier blocks must be remembered by offset and not by
    // pointer.
    blocks.resize(offset + block.GetSize());
    std::memcpy(blocks.data() + offset, &block, sizeof(block));
    const Light** lights = reinterpret_cast<const Light**>(blocks.data() + offset + sizeof(block));
    std::copy(addLights.begin(), addLights.end(), lights);
    // Pixel lights come first, then vertex lights; SetupForwardBaseLights finds the latter by
    // skipping addLightCount entries.
    std::copy(vertexLights.begin(), vertexLights.end(), lights + addLights.size());
}

void LightManager::FindVertexLights(const VisibleNode& node, bool isLightmapped, std::vector<const Light*>& out,
                                    std::vector<ObjectLight>& temp, bool dualLightmaps) const
{
    // Appends to out without clearing it, strongest light first, and leaves temp as it was.
    const size_t tempStart = temp.size();
    const UInt32 layerMask = 1u << (node.renderer->GetLayer() & 31);
    const int count = FindObjectLights(node, layerMask, temp, isLightmapped, dualLightmaps);
    const int n = std::min({count, gGraphicsCaps.maxLights, 8});
    for (int i = 0; i < n; ++i)
        out.push_back(temp[tempStart + size_t(i)].light);
    temp.resize(tempStart);
}

void SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    SetSHConstants(block.sh);
    const Light* const* lights = block.GetLights() + block.addLightCount;
    // Unused slots keep position 0 and attenuation 1, and with their black colour they add
    // nothing.
    float posX[4] = {}, posY[4] = {}, posZ[4] = {}, atten[4] = {1, 1, 1, 1};
    static const char* const kColors[4] = {"korva_LightColor0", "korva_LightColor1", "korva_LightColor2", "korva_LightColor3"};
    for (int k = 0; k < 4; ++k)
    {
        Vector4f color(0, 0, 0, 0);
        if (k < block.vertexLightCount)
        {
            const Light& light = *lights[k];
            float factor = 2.0f * light.GetIntensity();
            // The first slot may hold the light shared with the pixel pass and then gets the
            // remaining share: a blend of 0.75 leaves 0.25 here. If it is also the last slot, this
            // case wins.
            if (k == 0 && block.lastAddLightBlend != 1.0f)
                factor *= 1.0f - block.lastAddLightBlend;
            else if (k == block.vertexLightCount - 1)
                factor *= block.lastVertexLightBlend;
            const ColorRGBAf linear = GammaToActiveColorSpace(light.GetColor());
            color = Vector4f(linear.r * factor, linear.g * factor, linear.b * factor, linear.a * factor);
            posX[k] = light.GetWorldPosition().x;
            posY[k] = light.GetWorldPosition().y;
            posZ[k] = light.GetWorldPosition().z;
            // The factor on the squared distance that GetVertexLight also uses; range 10 gives
            // 0.25.
            atten[k] = 25.0f / (light.GetRange() * light.GetRange());
        }
        if (block.vertexLightCount > 0)
            SetBuiltinVector(kColors[k], color);
    }
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    if (block.vertexLightCount > 0)
    {
        SetBuiltinVector("korva_4LightPosX0", Vector4f(posX[0], posX[1], posX[2], posX[3]));
        SetBuiltinVector("korva_4LightPosY0", Vector4f(posY[0], posY[1], posY[2], posY[3]));
        SetBuiltinVector("korva_4LightPosZ0", Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        SetBuiltinVector("korva_4LightAtten0", Vector4f(atten[0], atten[1], atten[2], atten[3]));
        keywords.Enable(kKeywordVertexLightOn);
    }
    else
        keywords.Disable(kKeywordVertexLightOn);
    if (block.mainLight == nullptr)
    {
        // A black colour silences the main light, so the position, matrix and keyword left from
        // before don't matter.
        SetBuiltinVector("_LightColor0", Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& main = *block.mainLight;
    // No test of the type is needed, since only directional lights are elected or promoted to main
    // light.
    const Vector3f direction = -main.GetForwardAxis();
    SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(direction.x, direction.y, direction.z, 0.0f));
    Matrix4x4f lightMatrix;
    // Stays identity for a light without a cookie, for which ComputeLightMatrix writes nothing.
    lightMatrix.SetIdentity();
    main.ComputeLightMatrix(main.GetWorldToLocalMatrix(), lightMatrix);
    SetBuiltinMatrix("_LightMatrix0", lightMatrix);
    main.SetLightKeyword();
    main.SetLightColorAndTexture(1.0f);
}

void SetupVertexLights(int count, const Light* const* lights)
{
    GfxDevice& device = GetGfxDevice();
    const int n = std::min(count, gGraphicsCaps.maxLights);
    for (int i = 0; i < n; ++i)
        const_cast<Light*>(lights[i])->SetupVertexLight(i);
    // Slots from n on can still hold lights of an earlier draw; with a count of 0 that applies to
    // all of them.
    device.DisableLights(n);
}

void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool noOffset)
{
    // Turns viewport fractions into pixels: x 0.25 and width 0.5 in a viewport 800 wide give 200
    // and 400. With noOffset the result stays relative to the viewport's corner.
    Rectf pixels(rect.x * viewport.width, rect.y * viewport.height, rect.width * viewport.width, rect.height * viewport.height);
    if (!noOffset)
    {
        pixels.x += viewport.x;
        pixels.y += viewport.y;
    }
    RectInt scissor;
    // floor rounds negative positions properly too: -0.7 becomes -1, where a plain cast after
    // adding 0.5 would give 0. Sizes aren't negative, so the cast is enough for them.
    scissor.x = int(std::floor(pixels.x + 0.5f));
    scissor.y = int(std::floor(pixels.y + 0.5f));
    scissor.width = int(pixels.width + 0.5f);
    scissor.height = int(pixels.height + 0.5f);
    // The flip works on whole pixels, after the rounding, so the rectangle keeps its rounded size.
    scissor = FlipRectForDevice(scissor);
    GetGfxDevice().SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void RestoreScissorRect(bool wasEnabled, const int rect[4])
{
    // The saved rectangle goes back without a flip, so it has to be in the device's own
    // coordinates. It isn't read when scissoring was off.
    if (wasEnabled)
        GetGfxDevice().SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        GetGfxDevice().DisableScissor();
}
