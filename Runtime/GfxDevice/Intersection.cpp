/*
 * Decides whether boxes, spheres, rays and segments meet, mostly by looking for one axis or plane
 * that separates the shapes and returning as soon as it is found. The frustum and mask variants
 * end in the same box-against-plane helper. Those plane tests are conservative: a box near a
 * corner can lie outside the volume and still pass, because no single plane has it wholly behind.
 * Plane normals must point into the volume.
 */
#include "Runtime/GfxDevice/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool IsBoxOutsidePlane(const AABB& box, const Plane& plane)
{
    // The absolute normal weighted by the extents is the box's reach towards the plane's front.
    // With normal (0, 1, 0), a centre distance of -3 and an extent of 2, the nearest corner is at
    // -1, so the box is outside. A NaN makes the comparison false and the box counts as not
    // outside.
    const Vector3f& n = plane.normal;
    const Vector3f& e = box.m_Extent;
    return plane.GetDistanceToPoint(box.m_Center) + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y +
               std::fabs(n.z) * e.z <
           0.0f;
}
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negated rather than written as >=, so that a NaN ends in "no intersection".
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return CalculateSqrDistance(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount)
{
    for (int i = 0; i < planeCount; ++i)
    {
        if (IsBoxOutsidePlane(box, planes[i]))
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t planeMask)
{
    // Stops past the highest set bit, so the array need not reach further: mask 5 tests planes 0
    // and 2 and leaves the loop at 3.
    for (int i = 0; i < 32 && (uint64_t(1) << i) <= planeMask; ++i)
    {
        if ((planeMask & (1u << i)) && IsBoxOutsidePlane(box, planes[i]))
            return false;
    }
    return true;
}

bool TestPlanesAABB(const Plane* planes, int planeCount, const AABB& box)
{
    // A count of 3 gives mask 7. Shifting by 32 would be undefined, so 32 or more planes take the
    // full mask and those after the first 32 are not tested; a negative count tests none and
    // returns true.
    const uint32_t mask = planeCount == 6 ? 63u : planeCount >= 32 ? 0xFFFFFFFFu : (1u << std::max(planeCount, 0)) - 1;
    return IntersectAABBPlaneBoundsMasked(box, planes, mask);
}

bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int planeCount)
{
    for (int i = 0; i < planeCount; ++i)
    {
        if (planes[i].GetDistanceToPoint(center) + radius < 0.0f)
            return false;
    }
    return true;
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6])
{
    return IntersectSpherePlaneBounds(center, radius, planes, 6);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter, float* outExit)
{
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const Vector3f offset = box.m_Center - ray.origin;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to the slab is inside it or misses. Through the reciprocal's infinity a
        // ray lying in one of the two faces would give 0 x infinity, which kept the one face and
        // dropped the other.
        if (ray.direction[axis] == 0.0f)
        {
            if (!(std::fabs(offset[axis]) <= box.m_Extent[axis]))
                return false;
            continue;
        }
        const float inverse = 1.0f / ray.direction[axis];
        // Distances to the two faces of this axis's slab; a negative direction swaps them, hence
        // the min and max below. The ray is inside the box where all three intervals overlap, and
        // a negative exit means the box lies behind the origin.
        const float t1 = (offset[axis] - box.m_Extent[axis]) * inverse;
        const float t2 = (offset[axis] + box.m_Extent[axis]) * inverse;
        tmax = std::min(tmax, std::max(t1, t2));
        tmin = std::max(tmin, std::min(t1, t2));
        if (tmax < tmin || tmax < 0.0f)
            return false;
    }
    // Written only on a hit, in multiples of the direction's length.
    if (outEnter)
        *outEnter = tmin;
    if (outExit)
        *outExit = tmax;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter)
{
    return IntersectRayAABB(ray, box, outEnter, nullptr);
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* outPoint)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(plane.normal, ab);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // Solves n . (a + t ab) + d = 0. For normal (0, 1, 0), d = 0 and heights 1 and -3, t is -1 /
    // -4 = 0.25. Values outside 0 to 1 lie beyond the segment's ends.
    const float t = (-Dot(plane.normal, a) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    if (outPoint)
        *outPoint = a + ab * t;
    return true;
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The cross product's length is the parallelogram's area; collinear points give 0.
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
