#pragma once
// Geometry that shadow rendering fits its light projections with: frustum corners, sub-frustums,
// convex polygon clipping, projected bounds, the frustum body clipped to a box and extruded along
// the light, and bounding spheres. Pure functions; the clipping works in fixed local buffers and
// stops at their capacity, so larger input loses its excess points instead of overflowing.
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Plane.h"

class Matrix4x4f;

// Near plane (-1,-1), (1,-1), (1,1), (-1,1), then the far plane in the same order.
constexpr int kFrustumCornerCount = 8;

// The corners of the frustum whose clip space the inverse view-projection maps back; a corner
// whose homogeneous w is (almost) zero becomes the origin.
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);
// The slice between fractions a (near) and b (far) of the way from the near to the far plane.
void LerpFrustumPoints(const Vector3f corners[8], float a, float b, Vector3f outCorners[8]);

// Clips a polygon by the plane (points with n . p + d < 0 are outside) into outPoints, at most
// outCapacity of them (a convex polygon gives at most pointCount + 1); the crossings are also
// appended to intersections, at most intersectionCapacity in all, counted by intersectionCount.
// False when nothing is left.
bool ClipPolygonAgainstPlane(int pointCount, const Vector3f* points, const Plane& plane, uint8_t& outCount,
                             Vector3f* outPoints, int outCapacity, int& intersectionCount, Vector3f* intersections,
                             int intersectionCapacity);

// Clips every polygon by the plane, projects what is left by the matrix (dividing by w) and grows
// the box by it; the box is not reset first, and ends clamped to [-1, 1] in x and y.
void CalculateProjectedBounds(const Vector3f* points, const uint8_t* pointCounts, int polygonCount, const Plane& plane,
                              const Matrix4x4f& matrix, MinMaxAABB& inOutBounds);

// The frustum body clipped to the box; each of its points is followed by the point where the ray
// from it against the direction leaves the box. Appended to out; nothing when the frustum misses
// the box.
void CalculateLightHullPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                              std::vector<Vector3f>& out);

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; not finite when they are coplanar.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
