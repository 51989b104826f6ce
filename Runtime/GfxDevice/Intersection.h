#pragma once
// Intersection tests of culling, lights, particles, renderers and physics bounds. Comparisons
// are IEEE comparisons: a NaN makes every "less than" false.
#include <cstdint>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Plane.h"

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;
};

struct Ray
{
    Vector3f origin;
    Vector3f direction;
};

// Strict: boxes that only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching counts.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// False as soon as the box is wholly behind one of the planes, in order.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Tests plane i for each set bit i of the mask.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t planeMask);
bool TestPlanesAABB(const Plane* planes, int planeCount, const AABB& box);
bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int planeCount);
bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6]);

// Entry and exit distances along the ray (the entry is negative when the ray starts inside).
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter, float* outExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter);
// The point where the segment from a to b crosses the plane; false for a parallel segment.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* outPoint);
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
