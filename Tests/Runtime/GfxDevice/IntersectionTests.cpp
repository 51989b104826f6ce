/*
 * Checks the box, sphere, ray, segment and plane tests, and the bounding box arithmetic, against
 * results worked out by hand. Most tests walk a table of cases and stream a label or value into
 * the failure message, so a new case is usually just a new row. Functions that answer the same
 * question run on the same inputs and must agree. Whether touching counts as a hit differs between
 * functions, and the tables pin that down for each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Serves both as the bounds of an empty box and as a start value that no finite ray result can
// match by chance.
const float kInf = std::numeric_limits<float>::infinity();

// The unit cube [-1, 1]^3 as six inward-facing planes, the way a frustum is given.
void MakeUnitCubePlanes(Plane planes[6])
{
    // A point is inside where dot(normal, p) + d >= 0: here x + 1 >= 0, so x >= -1. The order is
    // -x, +x, -y, +y, -z, +z, and the count and mask tests depend on it.
    planes[0] = Plane(Vector3f(1, 0, 0), 1);
    planes[1] = Plane(Vector3f(-1, 0, 0), 1);
    planes[2] = Plane(Vector3f(0, 1, 0), 1);
    planes[3] = Plane(Vector3f(0, -1, 0), 1);
    planes[4] = Plane(Vector3f(0, 0, 1), 1);
    planes[5] = Plane(Vector3f(0, 0, -1), 1);
}

// Compares each component within a tolerance, because the rotation cases go through sqrt(0.5) and
// can't be expected to come out exact.
void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}

TEST(BoxIntersectionTests, BoxAgainstBoxStrictAndInclusive)
{
    struct Case { AABB a, b; bool strict, inclusive; const char* what; };
    // Boxes are given as centre and half-size. Face to face, the centres are 2 apart and the
    // half-sizes add up to 1 + 1 = 2: the strict test needs a smaller distance, the inclusive one
    // accepts equality. A box wholly within another counts as intersecting though no faces cross.
    const Case cases[] = {
        {AABB({0, 0, 0}, {1, 1, 1}), AABB({1.5f, 0, 0}, {1, 1, 1}), true, true, "overlapping"},
        {AABB({0, 0, 0}, {1, 1, 1}), AABB({2, 0, 0}, {1, 1, 1}), false, true, "face to face"},
        {AABB({0, 0, 0}, {1, 1, 1}), AABB({0, 2.5f, 0}, {1, 1, 1}), false, false, "apart on y"},
        {AABB({0, 0, 0}, {5, 5, 5}), AABB({1, 1, 1}, {0.5f, 0.5f, 0.5f}), true, true, "contained"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IntersectAABBAABB(c.a, c.b), c.strict) << c.what;
        EXPECT_EQ(IntersectAABBAABBInclusive(c.a, c.b), c.inclusive) << c.what;
    }
}

TEST(BoxIntersectionTests, BoxAgainstSphere)
{
    const AABB box({0, 0, 0}, {1, 1, 1});
    struct Case { Sphere sphere; bool expected; const char* what; };
    // What counts is the distance from the centre to the nearest point of the box. From (3, 0, 0)
    // that point is (1, 0, 0), at distance 2, so radius 2.5 hits and 2.0 only touches. From (2, 2,
    // 0) it is (1, 1, 0), at about 1.414, which lies between the radii 1.0 and 1.5.
    const Case cases[] = {
        {{{0, 0, 0}, 0.1f}, true, "centre inside"},
        {{{3, 0, 0}, 2.5f}, true, "reaches the face"},
        {{{3, 0, 0}, 2.0f}, false, "touches the face only (strict)"},
        {{{2, 2, 0}, 1.0f}, false, "beyond the edge: distance sqrt(2)"},
        {{{2, 2, 0}, 1.5f}, true, "covers the edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectAABBSphere(box, c.sphere), c.expected) << c.what;
}

TEST(BoxIntersectionTests, BoxesAndSpheresAgainstPlanes)
{
    Plane planes[6];
    MakeUnitCubePlanes(planes);
    struct Case { AABB box; bool expected; const char* what; };
    // A box is rejected once it lies wholly behind one plane. Against plane 1 (-x + 1), the centre
    // x = 2 gives -1 and the half-size adds 1 back: 0, still inside. Centre 2.5 gives -1.5 + 1 =
    // -0.5, which is outside.
    const Case boxes[] = {
        {AABB({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true, "inside"},
        {AABB({1.5f, 0, 0}, {1, 1, 1}), true, "straddles a plane"},
        {AABB({2, 0, 0}, {1, 1, 1}), true, "exactly on the plane counts as inside"},
        {AABB({2.5f, 0, 0}, {1, 1, 1}), false, "outside +x"},
        {AABB({0, 0, -3}, {1, 1, 1}), false, "outside -z"},
    };
    for (const Case& c : boxes)
    {
        // With all six planes the three functions must give the same answer; the frustum version
        // takes no count and the last one takes the planes first.
        EXPECT_EQ(IntersectAABBFrustum(c.box, planes), c.expected) << c.what;
        EXPECT_EQ(IntersectAABBPlaneBounds(c.box, planes, 6), c.expected) << c.what;
        EXPECT_EQ(TestPlanesAABB(planes, 6, c.box), c.expected) << c.what;
    }

    struct SphereCase { Vector3f center; float radius; bool expected; };
    // Touching counts here, unlike in the sphere against box test: x = 2.0 gives -1 + 1 = 0 and
    // passes, x = 2.1 gives -0.1 and fails.
    const SphereCase spheres[] = {
        {{0, 0, 0}, 0.5f, true}, {{1.9f, 0, 0}, 1.0f, true}, {{2.0f, 0, 0}, 1.0f, true}, {{2.1f, 0, 0}, 1.0f, false}};
    for (const SphereCase& c : spheres)
    {
        EXPECT_EQ(IntersectSphereFrustum(c.center, c.radius, planes), c.expected) << c.center.x;
        EXPECT_EQ(IntersectSpherePlaneBounds(c.center, c.radius, planes, 6), c.expected) << c.center.x;
    }
}

TEST(BoxIntersectionTests, PlaneCountAndMaskSelectThePlanes)
{
    Plane planes[6];
    MakeUnitCubePlanes(planes);
    // Each box fails a single plane, so the result shows whether that plane was looked at.
    const AABB outsideMinusY({0, -3, 0}, {0.5f, 0.5f, 0.5f}); // rejected by plane 2 only
    const AABB outsidePlusZ({0, 0, 3}, {0.5f, 0.5f, 0.5f});   // rejected by plane 5 only

    EXPECT_TRUE(TestPlanesAABB(planes, 2, outsideMinusY)) << "planes 0 and 1 only";
    EXPECT_FALSE(TestPlanesAABB(planes, 3, outsideMinusY)) << "plane 2 included";
    EXPECT_TRUE(TestPlanesAABB(planes, 3, outsidePlusZ)) << "count 3 tests planes 0, 1 and 2 only";
    EXPECT_TRUE(IntersectAABBPlaneBounds(outsidePlusZ, planes, 5));
    // Bit i of the mask turns on plane i: 0x1F is planes 0 to 4, 0x20 is plane 5 alone, and 0x3B
    // is all six but plane 2.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(outsidePlusZ, planes, 0x1F));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(outsidePlusZ, planes, 0x20));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(outsideMinusY, planes, 0x3B)) << "mask without bit 2";
}

TEST(BoxIntersectionTests, RayAgainstBox)
{
    const AABB box({0, 0, 0}, {1, 1, 1});
    struct Case { Ray ray; bool hit; float enter, exit; const char* what; };
    // Enter and exit are multiples of the direction, not distances: from z = -5 with direction 2,
    // the faces at -1 and 1 give 4 / 2 = 2 and 6 / 2 = 3. A ray starting inside has a negative
    // enter. In the face rows a plain slab division would be 0 / 0, and the sign of the zero would
    // swap the infinities, so these rows guard the handling of zero directions.
    const Case cases[] = {
        {{{-5, 0, 0}, {1, 0, 0}}, true, 4, 6, "straight through"},
        {{{0, 0, 0}, {0, 0, 1}}, true, -1, 1, "starts inside"},
        {{{5, 0, 0}, {1, 0, 0}}, false, 0, 0, "box behind the ray"},
        {{{0, 5, -5}, {0, 0, 1}}, false, 0, 0, "zero y direction outside the y slab"},
        {{{0.5f, 0.5f, -5}, {0, 0, 2}}, true, 2, 3, "zero x and y direction inside both slabs"},
        {{{-5, 3, 0}, {1, 0, 0}}, false, 0, 0, "passes above"},
        // Lying in a face: on the box, whichever face it is and whatever the sign of the zero.
        {{{-5, 1, 0}, {1, 0, 0}}, true, 4, 6, "along the top face"},
        {{{-5, -1, 0}, {1, 0, 0}}, true, 4, 6, "along the bottom face"},
        {{{-5, 1, 0}, {1, -0.0f, 0}}, true, 4, 6, "along the top face, negative zero"},
        {{{-5, -1, 0}, {1, -0.0f, 0}}, true, 4, 6, "along the bottom face, negative zero"},
    };
    for (const Case& c : cases)
    {
        float enter = kInf, exit = kInf;
        // Stops at the first wrong answer; the distances are compared on hits alone, and the zeros
        // in the miss rows are never read.
        ASSERT_EQ(IntersectRayAABB(c.ray, box, &enter, &exit), c.hit) << c.what;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(enter, c.enter) << c.what;
            EXPECT_FLOAT_EQ(exit, c.exit) << c.what;
        }
    }
    // The exit pointer may be left out by callers that need the entry only.
    float enterOnly = 0;
    EXPECT_TRUE(IntersectRayAABB(cases[0].ray, box, &enterOnly));
    EXPECT_FLOAT_EQ(enterOnly, 4);
}

TEST(BoxIntersectionTests, SegmentAgainstPlane)
{
    const Plane ground(Vector3f(0, 1, 0), -1); // y = 1
    Vector3f point;
    // The segment climbs from y = 0 to 4 and meets y = 1 a quarter of the way along, so x = 2 / 4
    // = 0.5.
    ASSERT_TRUE(IntersectSegmentPlane({0, 0, 0}, {2, 4, 0}, ground, &point));
    ExpectVectorNear(point, {0.5f, 1, 0});
    EXPECT_FALSE(IntersectSegmentPlane({0, 0, 0}, {0, 0.5f, 0}, ground, &point)) << "ends before the plane";
    // A segment lying in the plane has no single crossing point, so it reports no hit.
    EXPECT_FALSE(IntersectSegmentPlane({0, 1, 0}, {5, 1, 0}, ground, &point)) << "parallel, lying in the plane";
}

TEST(BoundingBoxTests, DistanceAndClosestPoint)
{
    // Spans 0 to 2 on each axis. The closest point is the input clamped to that range: (3, 4, -2)
    // becomes (2, 2, 0), off by 1, 2 and 2, hence the squared distance 1 + 4 + 4 = 9.
    const AABB box({1, 1, 1}, {1, 1, 1});
    struct Case { Vector3f point; float sqrDistance; Vector3f closest; };
    const Case cases[] = {
        {{1, 1, 1}, 0, {1, 1, 1}},       // inside: the point itself
        {{2, 0, 1}, 0, {2, 0, 1}},       // on a corner edge
        {{5, 1, 1}, 9, {2, 1, 1}},       // beyond a face
        {{-1, -1, 1}, 2, {0, 0, 1}},     // beyond an edge
        {{3, 4, -2}, 1 + 4 + 4, {2, 2, 0}},
    };
    for (const Case& c : cases)
    {
        // No squared distance is negative, so -1 shows up if the call leaves the output unwritten.
        float sqrDistance = -1;
        ExpectVectorNear(CalculateClosestPoint(c.point, box, sqrDistance), c.closest);
        EXPECT_FLOAT_EQ(sqrDistance, c.sqrDistance);
        EXPECT_FLOAT_EQ(CalculateSqrDistance(c.point, box), c.sqrDistance);
    }
}

TEST(BoundingBoxTests, EncapsulateInsideAndCorners)
{
    AABB box({0, 0, 0}, {1, 1, 1});
    // Only the sides the point lies beyond move: x max goes to 3 and z min to -2, while y stays as
    // it was.
    box.Encapsulate({3, 0, -2});
    ExpectVectorNear(box.GetMin(), {-1, -1, -2});
    ExpectVectorNear(box.GetMax(), {3, 1, 1});
    EXPECT_TRUE(box.IsInside({3, 1, 1})) << "boundaries count as inside";
    EXPECT_FALSE(box.IsInside({3.01f, 0, 0}));

    Vector3f corners[8];
    AABB({0, 0, 0}, {1, 2, 3}).GetVertices(corners);
    // In the corners checked here, bit 0 of the index picks the far x, bit 1 the far y and bit 2
    // the far z.
    ExpectVectorNear(corners[0], {-1, -2, -3});
    ExpectVectorNear(corners[1], {1, -2, -3});
    ExpectVectorNear(corners[2], {-1, 2, -3});
    ExpectVectorNear(corners[7], {1, 2, 3});

    // This type numbers its corners differently, going round the face: corner 2 is (1, 2, 0) and
    // corner 3 is (0, 2, 0). Code that indexes corners can't swap one box type for the other.
    MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)).GetVertices(corners);
    ExpectVectorNear(corners[2], {1, 2, 0});
    ExpectVectorNear(corners[3], {0, 2, 0});
    ExpectVectorNear(corners[6], {1, 2, 3});
}

TEST(BoundingBoxTests, CombineBoundsSkipsInvalidBoxes)
{
    // A default box is inverted, min at +infinity and max at -infinity, so taking the min and max
    // with a real box gives back the real box.
    const MinMaxAABB invalid;
    const MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const MinMaxAABB b(Vector3f(-2, 0.5f, 0), Vector3f(0, 3, 0.5f));

    const MinMaxAABB both = CombineBounds(invalid, invalid);
    EXPECT_EQ(both.m_Min, Vector3f(kInf, kInf, kInf));
    EXPECT_EQ(both.m_Max, Vector3f(-kInf, -kInf, -kInf));
    EXPECT_EQ(CombineBounds(a, invalid).m_Max, a.m_Max);
    EXPECT_EQ(CombineBounds(invalid, b).m_Min, b.m_Min);
    // Taken per axis: min x is -2 from b and min y is 0 from a; max y is 3 from b. The values are
    // picked, not computed, so exact comparison works.
    const MinMaxAABB combined = CombineBounds(a, b);
    EXPECT_EQ(combined.m_Min, Vector3f(-2, 0, 0));
    EXPECT_EQ(combined.m_Max, Vector3f(1, 3, 1));
}

TEST(BoundingBoxTests, TransformsOfBoxes)
{
    // A quarter turn about z takes x to y: extent (1, 2, 3) becomes (2, 1, 3).
    const float half = std::sqrt(0.5f);
    // A quaternion holds the sine and cosine of half the angle: sqrt(0.5) is both for 45 degrees,
    // which makes a 90 degree turn.
    const Quaternionf quarterTurnZ(0, 0, half, half);
    const AABB box({1, 0, 0}, {1, 2, 3});

    // The centre (1, 0, 0) turns to (0, 1, 0) and then moves by 10 along x.
    const AABB rotated = TransformAABBByPositionRotation(box, {10, 0, 0}, quarterTurnZ);
    ExpectVectorNear(rotated.m_Center, {10, 1, 0});
    ExpectVectorNear(rotated.m_Extent, {2, 1, 3});
    // The round trip restores the box because a quarter turn maps axes to axes; at other angles
    // the bounds would grow each way.
    const AABB back = InverseTransformAABBByPositionRotation(rotated, {10, 0, 0}, quarterTurnZ);
    ExpectVectorNear(back.m_Center, box.m_Center);
    ExpectVectorNear(back.m_Extent, box.m_Extent);

    Matrix4x4f matrix;
    // Scale comes first, then rotation, then translation: the centre goes (2, 0, 0), (0, 2, 0),
    // (0, 7, 0), and the extent (2, 4, 6) becomes (4, 2, 6).
    matrix.SetTRS({0, 5, 0}, quarterTurnZ, {2, 2, 2});
    const AABB fast = TransformAABBByMatrix(box, matrix);
    const AABB slow = TransformAABBSlow(box, matrix);
    ExpectVectorNear(fast.m_Center, {0, 7, 0});
    ExpectVectorNear(fast.m_Extent, {4, 2, 6});
    ExpectVectorNear(slow.m_Center, fast.m_Center);
    ExpectVectorNear(slow.m_Extent, fast.m_Extent);
}

TEST(BoundingBoxTests, TriangleArea)
{
    // Half the length of the cross product of two edges: 3 * 4 / 2 = 6. Points on one line give 0.
    EXPECT_FLOAT_EQ(TriangleArea3D({0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 6.0f);
    EXPECT_FLOAT_EQ(TriangleArea3D({0, 0, 0}, {0, 0, 2}, {0, 2, 0}), 2.0f);
    EXPECT_FLOAT_EQ(TriangleArea3D({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), 0.0f);
}
