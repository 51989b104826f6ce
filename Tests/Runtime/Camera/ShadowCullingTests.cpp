#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
std::string Floats(const float* values, int count)
{
    std::ostringstream text;
    text.precision(9);
    text << "[";
    for (int i = 0; i < count; ++i)
        text << values[i] << ",";
    text << "]";
    return text.str();
}

// A perspective frustum at the origin looking down -z: 60 degrees, aspect 1, near 1, far 10.
struct TestFrustum
{
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];

    TestFrustum()
    {
        worldToClip.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
        InvertMatrix4x4Full(worldToClip, clipToWorld);
        ExtractProjectionPlanes(worldToClip, planes);
    }
};

// The numpy and scipy reference: the facets of the convex hull of the frustum's corners and the
// light's extra points (the light position, or the corners swept far against the light's
// direction), as inward unit normals and distances, less the facets that touch no corner.
std::vector<double> HullFacets(const std::string& extraPoints)
{
    return RunNumpy(
        "from scipy.spatial import ConvexHull\n"
        "f = 1 / np.tan(np.radians(30))\n"
        "n, fa = 1.0, 10.0\n"
        "P = np.array([[f, 0, 0, 0], [0, f, 0, 0], [0, 0, (fa + n) / (n - fa), 2 * fa * n / (n - fa)], [0, 0, -1, 0]])\n"
        "inv = np.linalg.inv(P)\n"
        "corners = []\n"
        "for c in [(-1,-1,-1), (1,-1,-1), (1,1,-1), (-1,1,-1), (-1,-1,1), (1,-1,1), (1,1,1), (-1,1,1)]:\n"
        "    h = inv @ np.array([*c, 1.0])\n"
        "    corners.append(h[:3] / h[3])\n"
        "corners = np.array(corners)\n"
        "extra = np.array(" + extraPoints + ").reshape(-1, 3)\n"
        "pts = np.vstack([corners, extra])\n"
        "hull = ConvexHull(pts)\n"
        "found = {}\n"
        "for simplex, eq in zip(hull.simplices, hull.equations):\n"
        "    if min(simplex) >= 8: continue\n"
        "    key = tuple(np.round(-eq, 3))\n"
        "    found[key] = -eq\n"
        "for eq in found.values(): print(*eq)\n");
}

// Every computed plane is a hull facet and every hull facet was computed.
void ExpectSamePlanes(const ShadowCullingPlanes& planes, const std::vector<double>& facets)
{
    ASSERT_FALSE(facets.empty()) << "python3 with numpy and scipy is needed for the reference";
    ASSERT_EQ(facets.size() % 4, 0u);
    const size_t facetCount = facets.size() / 4;
    EXPECT_EQ(size_t(planes.count), facetCount);
    auto matches = [&](const Plane& plane, size_t f) {
        return std::fabs(plane.normal.x - facets[f * 4]) < 2e-3 && std::fabs(plane.normal.y - facets[f * 4 + 1]) < 2e-3 &&
               std::fabs(plane.normal.z - facets[f * 4 + 2]) < 2e-3 && std::fabs(plane.distance - facets[f * 4 + 3]) < 2e-2;
    };
    for (int i = 0; i < planes.count; ++i)
    {
        bool found = false;
        for (size_t f = 0; f < facetCount && !found; ++f)
            found = matches(planes.planes[i], f);
        EXPECT_TRUE(found) << "plane " << i << " (" << planes.planes[i].normal.x << ", " << planes.planes[i].normal.y
                           << ", " << planes.planes[i].normal.z << ", " << planes.planes[i].distance << ") is no hull facet";
    }
    for (size_t f = 0; f < facetCount; ++f)
    {
        bool found = false;
        for (int i = 0; i < planes.count && !found; ++i)
            found = matches(planes.planes[i], f);
        EXPECT_TRUE(found) << "hull facet " << f << " (" << facets[f * 4] << ", " << facets[f * 4 + 1] << ", "
                           << facets[f * 4 + 2] << ", " << facets[f * 4 + 3] << ") is missing";
    }
}

class ShadowCullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_CameraObject = NewGameObject("camera", {Camera::kClassID});
        m_Camera = m_CameraObject->QueryComponent<Camera>();
    }
    void TearDown() override
    {
        DestroyGameObject(m_CameraObject);
        if (m_LightObject != nullptr)
            DestroyGameObject(m_LightObject);
    }
    Light& AddLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        m_LightObject = NewGameObject("light", {Light::kClassID});
        m_LightObject->QueryComponent<Transform>()->SetPosition(position);
        m_LightObject->QueryComponent<Transform>()->SetRotation(rotation);
        Light& light = *m_LightObject->QueryComponent<Light>();
        light.SetType(type);
        return light;
    }

    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    GameObject* m_LightObject = nullptr;
};
}

TEST_F(ShadowCullingTest, FadeSphereOffsetFollowsTheFieldOfView)
{
    struct Case
    {
        float fov;
        float offset;
    };
    const Case cases[] = {{180.0f, 0.0f}, {179.0f, 0.4f / 180.0f}, {90.0f, 0.2f}, {0.0f, 0.4f}, {0.01f, 0.4f * (1 - 0.01f / 180)}};
    for (const Case& c : cases)
    {
        m_Camera->SetFov(c.fov);
        EXPECT_NEAR(GetShadowFadeSphereOffset(*m_Camera), c.offset, 1e-6f) << "fov " << c.fov;
    }
}

// Stable fit at fov 90: the sphere moves 0.2 of the distance along the view and has radius 0.8 of
// it; the shadow data fade from R - 0.2 D to R. Close fit has no sphere.
TEST_F(ShadowCullingTest, FadeParamsAndTheShadowRange)
{
    m_CameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 3));
    m_Camera->SetFov(90.0f);
    m_Camera->SetFar(40.0f);
    {
        ScopedQualityLevel quality(1, 1, 50.0f, 0); // farther than the far plane: the far plane is the distance
        EXPECT_EQ(GetShadowDistance(*m_Camera), 40.0f);
        Vector4f data, centreAndType;
        EXPECT_TRUE(CalculateShadowFadeParams(*m_Camera, 0.75f, data, centreAndType));
        const float distance = 40.0f, radius = 0.8f * 40.0f;
        EXPECT_NEAR(data.x, 0.25f, 1e-6f);
        EXPECT_NEAR(data.y, 1.0f, 1e-6f);
        EXPECT_NEAR(data.z, 1.0f / (0.2f * distance), 1e-6f);
        EXPECT_NEAR(radius * data.z + data.w, 1.0f, 1e-5f);
        EXPECT_NEAR((radius - 0.2f * distance) * data.z + data.w, 0.0f, 1e-5f);
        // The camera looks down +z: the centre moves 0.2 x 40 = 8 along it.
        EXPECT_NEAR(centreAndType.z, 3.0f + 8.0f, 1e-4f);
        EXPECT_EQ(centreAndType.w, 1.0f);

        ShadowCullData cull;
        SetupShadowCullData(*m_Camera, m_Camera->GetCameraPosition(), cull);
        EXPECT_TRUE(cull.hasFadeSphere);
        EXPECT_NEAR(cull.fadeRadius, radius, 1e-4f);
        EXPECT_NEAR(cull.shadowDistanceRatio, 1.0f, 1e-6f);
        const AABB inside(Vector3f(1, 2, 3 + 8 + 31), Vector3f(0.5f, 0.5f, 0.5f)); // centre 31 from the sphere's
        const AABB touching(Vector3f(1, 2, 3 + 8 + 32.4f), Vector3f(0.5f, 0.5f, 0.5f));
        const AABB outside(Vector3f(1, 2, 3 + 8 + 33), Vector3f(0.5f, 0.5f, 0.5f));
        EXPECT_TRUE(IsInsideShadowRange(cull, inside));
        EXPECT_TRUE(IsInsideShadowRange(cull, touching));
        EXPECT_FALSE(IsInsideShadowRange(cull, outside));
    }
    {
        ScopedQualityLevel quality(1, 0, 20.0f, 0);
        Vector4f data, centreAndType;
        EXPECT_FALSE(CalculateShadowFadeParams(*m_Camera, 1.0f, data, centreAndType));
        EXPECT_EQ(centreAndType.w, 0.0f);
        EXPECT_NEAR(centreAndType.z, 3.0f, 1e-6f) << "the camera position";
        ShadowCullData cull;
        SetupShadowCullData(*m_Camera, m_Camera->GetCameraPosition(), cull);
        EXPECT_FALSE(cull.hasFadeSphere);
        EXPECT_EQ(cull.fadeRadius, 1e15f);
        EXPECT_EQ(cull.shadowDistance, 20.0f);
        // Close fit: the plane at the shadow distance decides.
        EXPECT_TRUE(IsInsideShadowRange(cull, AABB(Vector3f(1, 2, 3 + 20.4f), Vector3f(0.5f, 0.5f, 0.5f))));
        EXPECT_FALSE(IsInsideShadowRange(cull, AABB(Vector3f(1, 2, 3 + 21), Vector3f(0.5f, 0.5f, 0.5f))));
        EXPECT_NEAR(cull.cameraCullPlanes[5].GetDistanceToPoint(Vector3f(1, 2, 3 + 40)), 0.0f, 1e-3f)
            << "the camera planes end at the far plane";
    }
}

// A cascade's slice of the view is culled between its own near and far distances, also when a
// script's projection has a near plane (1) other than the camera's (0.3).
TEST_F(ShadowCullingTest, SlicePlanesStandAtTheSlicesDistances)
{
    m_CameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 3));
    m_Camera->SetNear(0.3f);
    m_Camera->SetFar(100.0f);
    ScopedQualityLevel quality(1, 0, 40.0f, 0);
    for (const bool scripted : {false, true})
    {
        SCOPED_TRACE(scripted ? "a script's projection" : "the camera's own projection");
        if (scripted)
        {
            Matrix4x4f projection;
            projection.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
            m_Camera->SetProjectionMatrix(projection);
        }
        ShadowCullData cull;
        SetupShadowCullData(*m_Camera, m_Camera->GetCameraPosition(), cull);
        Plane planes[6];
        CalculateSliceCullPlanes(cull, 5.0f, 12.0f, planes);
        // The camera looks down +z from (1, 2, 3).
        EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(1, 2, 3 + 5)), 0.0f, 1e-4f) << "near";
        EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(1, 2, 3 + 12)), 0.0f, 1e-4f) << "far";
        EXPECT_GT(planes[4].GetDistanceToPoint(Vector3f(1, 2, 3 + 6)), 0.0f) << "inside the slice";
        EXPECT_GT(planes[5].GetDistanceToPoint(Vector3f(1, 2, 3 + 6)), 0.0f) << "inside the slice";
    }
}

TEST_F(ShadowCullingTest, AnOrthographicCameraWithItsFarPlaneAtZeroKeepsFinitePlanes)
{
    // Near -1, far 0: a valid orthographic view whose shadow distance is 0 as well.
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(5.0f);
    m_Camera->SetNear(-1.0f);
    m_Camera->SetFar(0.0f);
    ScopedQualityLevel quality(1, 0, 20.0f, 0);
    ShadowCullData cull;
    SetupShadowCullData(*m_Camera, m_Camera->GetCameraPosition(), cull);
    EXPECT_EQ(cull.shadowDistance, 0.0f);
    EXPECT_EQ(cull.shadowDistanceRatio, 1.0f) << "the shadow distance is at the far plane";
    // A point light above the view: its silhouette planes reach the far corners.
    const bool skip[6] = {};
    ShadowCullingPlanes planes;
    CalculateShadowCullingPlanes(cull.shadowCullPlanes, cull.clipToWorld, cull.cameraPosition, 1.0f, cull.shadowDistanceRatio,
                                 kLightPoint, Vector3f(0, 20, 0), planes, skip);
    ASSERT_GT(planes.count, 6);
    for (int i = 0; i < planes.count; ++i)
    {
        const Plane& plane = planes.planes[i];
        EXPECT_TRUE(std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
                    std::isfinite(plane.distance))
            << "plane " << i;
    }
}

TEST(ShadowCullingPlanesTest, DirectionalLightSweepsTheFrustumAgainstItsDirection)
{
    const TestFrustum frustum;
    const bool noSkip[6] = {};
    struct Case
    {
        Vector3f forward;
    };
    const Case cases[] = {{Normalize(Vector3f(0.3f, -1.0f, 0.2f))}, {Normalize(Vector3f(1.0f, 0.5f, -0.25f))},
                          {Normalize(Vector3f(-0.6f, 0.4f, 0.7f))}};
    for (const Case& c : cases)
    {
        ShadowCullingPlanes planes;
        CalculateShadowCullingPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightDirectional,
                                     c.forward, planes, noSkip);
        EXPECT_LE(planes.count, 10);
        const float swept[3] = {-c.forward.x * 1000, -c.forward.y * 1000, -c.forward.z * 1000};
        SCOPED_TRACE(Floats(&c.forward.x, 3));
        ExpectSamePlanes(planes, HullFacets("corners + np.array(" + Floats(swept, 3) + ")"));
    }
}

TEST(ShadowCullingPlanesTest, PointLightConesTheFrustumFromTheLight)
{
    const TestFrustum frustum;
    const bool noSkip[6] = {};
    struct Case
    {
        Vector3f light;
        int planeCount;
    };
    const Case cases[] = {
        {Vector3f(0, 12, -5), 9},   // above the top plane: five planes and the top's four edges
        {Vector3f(3, 9, -14), 10},  // beyond the far plane and above the top: four planes, six edges
        {Vector3f(-9, -9, 4), -1},  // behind the camera, below and left
    };
    for (const Case& c : cases)
    {
        const Vector3f& light = c.light;
        ShadowCullingPlanes planes;
        CalculateShadowCullingPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, light,
                                     planes, noSkip);
        EXPECT_LE(planes.count, 10);
        if (c.planeCount != -1)
        {
            EXPECT_EQ(planes.count, c.planeCount);
        }
        SCOPED_TRACE(Floats(&light.x, 3));
        ExpectSamePlanes(planes, HullFacets(Floats(&light.x, 3)));
    }

    // Inside the frustum the light keeps the six planes and adds no edge.
    ShadowCullingPlanes inside;
    CalculateShadowCullingPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint,
                                 Vector3f(0, 0, -5), inside, noSkip);
    EXPECT_EQ(inside.count, 6);

    // A light on the top plane keeps it and makes no edge plane from it.
    const Vector3f onTop = Vector3f(0, 5 * std::tan(3.14159265f / 6), -5);
    ShadowCullingPlanes touching;
    CalculateShadowCullingPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, onTop,
                                 touching, noSkip);
    EXPECT_EQ(touching.count, 6);
}

// A spot light in front of the camera: its pyramid's screen rectangle is the box of its five
// corners projected as numpy projects them.
TEST_F(ShadowCullingTest, LightScreenRectangles)
{
    m_Camera->SetFov(60.0f);
    m_Camera->SetAspect(1.5f);
    m_Camera->SetNear(0.5f);
    m_Camera->SetFar(100.0f);
    ShadowCullData cull;
    SetupShadowCullData(*m_Camera, m_Camera->GetCameraPosition(), cull);

    const float half = 0.5f * 25.0f * 3.14159265f / 180.0f; // turned 25 degrees about y
    Light& spot = AddLight(kLightSpot, Vector3f(1, 0.5f, 8), Quaternionf(0, std::sin(half), 0, std::cos(half)));
    spot.SetRange(6.0f);
    spot.SetSpotAngle(40.0f);
    Matrix4x4f lightToWorld;
    InvertMatrix4x4Affine(spot.GetWorldToLocalMatrix(), lightToWorld);
    Rectf rect;
    ASSERT_TRUE(CalculateLightScreenRect(cull, spot, lightToWorld, rect));

    const std::vector<double> expected = RunNumpy(
        "a = np.radians(25)\n"
        "R = np.array([[np.cos(a), 0, np.sin(a)], [0, 1, 0], [-np.sin(a), 0, np.cos(a)]])\n"
        "pos = np.array([1, 0.5, 8.0]); rng = 6.0; h = rng * np.tan(np.radians(20))\n"
        "right, up, fwd = R[:, 0], R[:, 1], R[:, 2]\n"
        "pts = [pos] + [pos + rng * fwd + sx * h * right + sy * h * up for sx, sy in [(-1,-1), (1,-1), (1,1), (-1,1)]]\n"
        "f = 1 / np.tan(np.radians(30)); n, fa = 0.5, 100.0\n"
        "P = np.array([[f / 1.5, 0, 0, 0], [0, f, 0, 0], [0, 0, (fa + n) / (n - fa), 2 * fa * n / (n - fa)], [0, 0, -1, 0]])\n"
        "V = np.diag([1.0, 1.0, -1.0, 1.0])\n"  // the camera at the origin looks down +z
        "ndc = []\n"
        "for p in pts:\n"
        "    h4 = P @ V @ np.array([*p, 1.0]); ndc.append(h4[:2] / h4[3])\n"
        "ndc = np.clip(np.array(ndc), -1, 1)\n"
        "lo, hi = ndc.min(0), ndc.max(0)\n"
        "print((lo[0] + 1) / 2, (lo[1] + 1) / 2, (hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2)\n");
    ASSERT_EQ(expected.size(), 4u) << "python3 with numpy is needed for the reference";
    EXPECT_NEAR(rect.x, expected[0], 1e-4);
    EXPECT_NEAR(rect.y, expected[1], 1e-4);
    EXPECT_NEAR(rect.width, expected[2], 1e-4);
    EXPECT_NEAR(rect.height, expected[3], 1e-4);

    // A point light around the camera covers the whole view; one behind it covers nothing.
    spot.SetType(kLightPoint);
    spot.SetRange(3.0f);
    m_LightObject->QueryComponent<Transform>()->SetPosition(Vector3f(0.5f, 0, 0));
    ASSERT_TRUE(CalculateLightScreenRect(cull, spot, lightToWorld, rect));
    EXPECT_FLOAT_EQ(rect.width, 1.0f);
    EXPECT_FLOAT_EQ(rect.height, 1.0f);
    m_LightObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -10));
    EXPECT_FALSE(CalculateLightScreenRect(cull, spot, lightToWorld, rect));

    spot.SetType(kLightDirectional);
    ASSERT_TRUE(CalculateLightScreenRect(cull, spot, lightToWorld, rect));
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.width, 1.0f);
}
