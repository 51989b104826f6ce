#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/FrustumGeometry.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
std::string PythonList(const Vector3f* points, int count)
{
    std::ostringstream text;
    text.precision(9);
    text << "[";
    for (int i = 0; i < count; ++i)
        text << "[" << points[i].x << "," << points[i].y << "," << points[i].z << "],";
    text << "]";
    return text.str();
}

void ExpectPointsNear(const std::vector<Vector3f>& actual, const std::vector<double>& expected, float tolerance)
{
    ASSERT_EQ(expected.size(), actual.size() * 3) << "python3 with numpy is needed for the reference";
    for (size_t i = 0; i < actual.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(actual[i][axis], expected[i * 3 + size_t(axis)], tolerance) << "point " << i << " axis " << axis;
}

// A camera at (1, 2, 3) looking down -z with a 60 degree perspective, aspect 1.5, near 0.5, far 20.
Matrix4x4f ClipToWorld()
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 20.0f);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(-1, -2, -3));
    Matrix4x4f worldToClip = projection;
    worldToClip.MultiplyInPlace(view);
    Matrix4x4f clipToWorld;
    EXPECT_TRUE(InvertMatrix4x4Full(worldToClip, clipToWorld));
    return clipToWorld;
}

const char* const kNumpyFrustum =
    "f = 1 / np.tan(np.radians(30))\n"
    "n, fa, aspect = 0.5, 20.0, 1.5\n"
    "P = np.array([[f / aspect, 0, 0, 0], [0, f, 0, 0], [0, 0, (fa + n) / (n - fa), 2 * fa * n / (n - fa)], [0, 0, -1, 0]])\n"
    "V = np.eye(4); V[:3, 3] = [-1, -2, -3]\n"
    "inv = np.linalg.inv(P @ V)\n"
    "clip = [(-1,-1,-1), (1,-1,-1), (1,1,-1), (-1,1,-1), (-1,-1,1), (1,-1,1), (1,1,1), (-1,1,1)]\n"
    "corners = []\n"
    "for c in clip:\n"
    "    h = inv @ np.array([*c, 1.0])\n"
    "    corners.append(h[:3] / h[3])\n"
    "corners = np.array(corners)\n";
}

TEST(FrustumGeometry, CornersComeFromTheInverseProjection)
{
    Vector3f corners[8];
    GetFrustumPoints(ClipToWorld(), corners);
    const std::vector<double> expected = RunNumpy(std::string(kNumpyFrustum) + "print(*corners.flatten())\n");
    ExpectPointsNear(std::vector<Vector3f>(corners, corners + 8), expected, 1e-3f);

    Matrix4x4f degenerate;
    degenerate.SetIdentity();
    degenerate.Get(3, 3) = 0.0f; // w = 0 for every corner
    GetFrustumPoints(degenerate, corners);
    EXPECT_EQ(corners[5].x, 0.0f);
    EXPECT_EQ(corners[5].y, 0.0f);
    EXPECT_EQ(corners[5].z, 0.0f);

    Vector3f slice[8];
    GetFrustumPoints(ClipToWorld(), corners);
    LerpFrustumPoints(corners, 0.0f, 1.0f, slice);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SqrMagnitude(slice[i] - corners[i]), 0.0f) << i;
    LerpFrustumPoints(corners, 0.25f, 0.5f, slice);
    const Vector3f quarter = corners[2] * 0.75f + corners[6] * 0.25f;
    EXPECT_NEAR(slice[2].z, quarter.z, 1e-5f);
    EXPECT_NEAR(slice[7].x, (corners[3].x + corners[7].x) * 0.5f, 1e-5f);
}

TEST(FrustumGeometry, ClippingAPolygonByAPlane)
{
    const Vector3f triangle[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    struct Case
    {
        const char* name;
        Plane plane;
        std::vector<Vector3f> output;
        std::vector<Vector3f> crossings;
    };
    const Case cases[] = {
        {"all in front", Plane(Vector3f(0, 0, 1), 1.0f), {{2, 0, 0}, {0, 2, 0}, {0, 0, 0}}, {}},
        {"all behind", Plane(Vector3f(0, 0, 1), -1.0f), {}, {}},
        // x <= 1: the corner at x = 2 is cut off.
        {"one corner cut", Plane(Vector3f(-1, 0, 0), 1.0f), {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        Vector3f out[8];
        Vector3f crossings[8];
        uint8_t count = 99;
        int crossingCount = 0;
        const bool any = ClipPolygonAgainstPlane(3, triangle, c.plane, count, out, 8, crossingCount, crossings, 8);
        EXPECT_EQ(any, !c.output.empty()) << c.name;
        ASSERT_EQ(count, c.output.size()) << c.name;
        for (size_t i = 0; i < c.output.size(); ++i)
            EXPECT_LT(SqrMagnitude(out[i] - c.output[i]), 1e-10f) << c.name << " point " << i;
        ASSERT_EQ(size_t(crossingCount), c.crossings.size()) << c.name;
        for (size_t i = 0; i < c.crossings.size(); ++i)
            EXPECT_LT(SqrMagnitude(crossings[i] - c.crossings[i]), 1e-10f) << c.name << " crossing " << i;
    }

    uint8_t count = 0;
    int crossingCount = 0;
    Vector3f out[2], crossings[1];
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, triangle, Plane(Vector3f(0, 0, 1), 1.0f), count, out, 2, crossingCount,
                                         crossings, 1)) << "two points are no polygon";
    // Small output and crossing buffers stop filling at their capacity.
    EXPECT_TRUE(ClipPolygonAgainstPlane(3, triangle, Plane(Vector3f(-1, 0, 0), 1.0f), count, out, 2, crossingCount,
                                        crossings, 1));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(crossingCount, 1);
}

// A unit square 5 in front of a camera at the origin (looking down -z, 90 degrees, aspect 1)
// covers the middle fifth of the view; a second square behind the near plane adds nothing.
TEST(FrustumGeometry, ProjectedBoundsOfClippedPolygons)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Vector3f points[8] = {{-0.5f, -0.5f, -5}, {0.5f, -0.5f, -5}, {0.5f, 0.5f, -5}, {-0.5f, 0.5f, -5},
                                {-9, -9, 5},        {9, -9, 5},        {9, 9, 5},        {-9, 9, 5}};
    const uint8_t counts[2] = {4, 4};
    MinMaxAABB bounds;
    CalculateProjectedBounds(points, counts, 2, Plane(Vector3f(0, 0, -1), -1.0f), projection, bounds);
    EXPECT_NEAR(bounds.m_Min.x, -0.1f, 1e-5f);
    EXPECT_NEAR(bounds.m_Max.y, 0.1f, 1e-5f);

    // The box is grown, not reset, and clamped to the view in x and y only.
    MinMaxAABB wide(Vector3f(-3, -0.2f, -7), Vector3f(3, 0.2f, 7));
    CalculateProjectedBounds(points, counts, 2, Plane(Vector3f(0, 0, -1), -1.0f), projection, wide);
    EXPECT_EQ(wide.m_Min.x, -1.0f);
    EXPECT_EQ(wide.m_Max.x, 1.0f);
    EXPECT_NEAR(wide.m_Min.y, -0.2f, 1e-6f);
    EXPECT_EQ(wide.m_Min.z, -7.0f);
}

TEST(FrustumGeometry, LightHullOfAFrustumInsideTheBox)
{
    Vector3f corners[8];
    GetFrustumPoints(ClipToWorld(), corners);
    const MinMaxAABB box(Vector3f(-40, -40, -40), Vector3f(40, 40, 40));
    const Vector3f direction = Normalize(Vector3f(0.3f, -1.0f, 0.2f));
    std::vector<Vector3f> hull;
    CalculateLightHullPoints(corners, direction, box, hull);

    // Each of the six clips restarts a polygon at its second point: a face comes out turned by two.
    const std::vector<double> expected = RunNumpy(
        std::string(kNumpyFrustum) +
        "faces = [(0,1,2,3), (7,6,5,4), (0,3,7,4), (1,5,6,2), (4,5,1,0), (6,7,3,2)]\n"
        "d = np.array([0.3, -1.0, 0.2]); d /= np.linalg.norm(d)\n"
        "lo, hi = np.full(3, -40.0), np.full(3, 40.0)\n"
        "out = []\n"
        "for face in faces:\n"
        "    for k in face[2:] + face[:2]:\n"
        "        v = corners[k]\n"
        "        t = min(((hi if -d[a] > 0 else lo)[a] - v[a]) / -d[a] for a in range(3))\n"
        "        out += [v, v - d * t]\n"
        "print(*np.array(out).flatten())\n");
    ExpectPointsNear(hull, expected, 2e-3f);

    std::vector<Vector3f> none;
    CalculateLightHullPoints(corners, direction, MinMaxAABB(Vector3f(100, 100, 100), Vector3f(101, 101, 101)), none);
    EXPECT_TRUE(none.empty()) << "a frustum outside the box appends nothing";
}

// A box cutting the frustum: every hull point lies in the box, and every second one on its
// boundary along -d from the one before.
TEST(FrustumGeometry, LightHullOfAFrustumCutByTheBox)
{
    Vector3f corners[8];
    GetFrustumPoints(ClipToWorld(), corners);
    const MinMaxAABB box(Vector3f(-2, -1, -10), Vector3f(4, 5, 0));
    std::vector<Vector3f> hull;
    CalculateLightHullPoints(corners, Vector3f(0, 0, 1), box, hull);
    ASSERT_FALSE(hull.empty());
    ASSERT_EQ(hull.size() % 2, 0u);
    for (size_t i = 0; i < hull.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(hull[i][axis], box.m_Min[axis] - 1e-3f) << i;
            EXPECT_LE(hull[i][axis], box.m_Max[axis] + 1e-3f) << i;
        }
    for (size_t i = 0; i < hull.size(); i += 2)
    {
        EXPECT_NEAR(hull[i + 1].z, -10.0f, 1e-3f) << "the exit lies on the far side along -d";
        EXPECT_NEAR(hull[i + 1].x, hull[i].x, 1e-4f);
    }
}

TEST(FrustumGeometry, BoundingSpheres)
{
    const Vector3f points[4] = {{1, 0.5f, -2}, {-3, 2, 1}, {0.25f, -4, 3}, {2, 2, 2}};
    Vector3f center;
    float radius = 0.0f;
    CalculateSphereFrom4Points(points, center, radius);
    const std::vector<double> expected = RunNumpy(
        "p = np.array(" + PythonList(points, 4) + ")\n"
        "A = 2 * (p[1:] - p[0])\n"
        "b = (p[1:] ** 2).sum(1) - (p[0] ** 2).sum()\n"
        "c = np.linalg.solve(A, b)\n"
        "print(*c, np.linalg.norm(p[0] - c))\n");
    ASSERT_EQ(expected.size(), 4u) << "python3 with numpy is needed for the reference";
    EXPECT_NEAR(center.x, expected[0], 1e-4);
    EXPECT_NEAR(center.y, expected[1], 1e-4);
    EXPECT_NEAR(center.z, expected[2], 1e-4);
    EXPECT_NEAR(radius, expected[3], 1e-4);

    // A wide-angle frustum: the sphere around the far corners holds the near ones.
    Vector3f corners[8];
    GetFrustumPoints(ClipToWorld(), corners);
    CalculateFrustumBoundingSphere(corners, center, radius);
    EXPECT_NEAR(SqrMagnitude(center - (corners[5] + corners[7]) * 0.5f), 0.0f, 1e-6f);
    for (const Vector3f& corner : corners)
        EXPECT_LE(Magnitude(corner - center), radius * 1.0001f);

    // A long narrow frustum: neither the far diagonal's sphere nor the near edge's holds the
    // other two corners, so the sphere passes through all four.
    const Vector3f narrow[8] = {{-1, -1, 0},     {1, -1, 0},     {1, 1, 0},     {-1, 1, 0},
                                {-1.5f, -1.5f, -10}, {1.5f, -1.5f, -10}, {1.5f, 1.5f, -10}, {-1.5f, 1.5f, -10}};
    CalculateFrustumBoundingSphere(narrow, center, radius);
    for (int index : {0, 3, 5, 7})
        EXPECT_NEAR(Magnitude(narrow[index] - center), radius, 1e-4f) << index;
}
