/*
 * Supplies arithmetic on raw float[3] points to the navigation code, with the short helpers inline
 * and the longer tests defined in NavGeometry.cpp. The componentwise helpers write each output
 * from the same component of the inputs, so the destination may be one of the sources. Distances
 * are mostly compared squared, which spares a square root.
 */
#pragma once
// Small vector helpers and the geometric tests of the navigation core. Positions are y-up; the
// "2D" tests use x and z.

#include <cmath>

inline void NavVcopy(float* d, const float* a) { d[0] = a[0]; d[1] = a[1]; d[2] = a[2]; }
inline void NavVset(float* d, float x, float y, float z) { d[0] = x; d[1] = y; d[2] = z; }
inline void NavVadd(float* d, const float* a, const float* b) { d[0] = a[0] + b[0]; d[1] = a[1] + b[1]; d[2] = a[2] + b[2]; }
inline void NavVsub(float* d, const float* a, const float* b) { d[0] = a[0] - b[0]; d[1] = a[1] - b[1]; d[2] = a[2] - b[2]; }
inline void NavVscale(float* d, const float* a, float s) { d[0] = a[0] * s; d[1] = a[1] * s; d[2] = a[2] * s; }
// d = a + b * s
inline void NavVmad(float* d, const float* a, const float* b, float s)
{
    d[0] = a[0] + b[0] * s; d[1] = a[1] + b[1] * s; d[2] = a[2] + b[2] * s;
}
// t is not clamped: values outside 0..1 extrapolate past a or b.
inline void NavVlerp(float* d, const float* a, const float* b, float t)
{
    d[0] = a[0] + (b[0] - a[0]) * t; d[1] = a[1] + (b[1] - a[1]) * t; d[2] = a[2] + (b[2] - a[2]) * t;
}
inline float NavVdot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float NavVdist(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
inline float NavVdistSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float NavVlen(const float* a) { return std::sqrt(NavVdot(a, a)); }
// Ignores height, so two points on different floors at the same x and z have distance 0.
inline float NavVdist2DSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
// Two points are equal below a 3D distance of 1/16384.
inline bool NavVequal(const float* a, const float* b) { return NavVdistSqr(a, b) < (1.0f / 16384.0f) * (1.0f / 16384.0f); }
// (c.x − a.x)(b.z − a.z) − (b.x − a.x)(c.z − a.z)
inline float NavTriArea2D(const float* a, const float* b, const float* c)
{
    // Twice the signed area. It is positive when c lies towards +x of a line from a to b that runs
    // towards +z, negative on the other side and 0 on the line; the funnel in FindStraightPath
    // steers by this sign.
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}
// Boxes that only touch count as overlapping, since the comparisons are strict.
inline bool NavOverlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax)
{
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] || amin[2] > bmax[2] || amax[2] < bmin[2]);
}

float SegmentDistanceSqr2D(const float* pt, const float* p, const float* q, float& t);
// For callers that need the distance but not the parameter of the nearest point.
inline float SegmentDistanceSqr2D(const float* pt, const float* p, const float* q)
{
    float t;
    return SegmentDistanceSqr2D(pt, p, q, t);
}
bool PolygonEdgeDistances2D(const float* pt, const float* verts, int nverts, float* ed, float* et);
// Depends on the winding of verts, whereas PolygonEdgeDistances2D does not.
bool PointInConvexPolygon2D(const float* pt, const float* verts, int nverts);
// h is written only when the result is true, so a caller may preset a fallback.
bool TriangleHeightAt(const float* p, const float* a, const float* b, const float* c, float& h);
// tmin and tmax are fractions of p0-p1; on a false result they hold whatever the clipping had
// reached.
bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* verts, int nverts, float& tmin, float& tmax,
                               int& segMin, int& segMax);
void ProjectPolygonOnAxis(const float* axis, const float* poly, int npoly, float& rmin, float& rmax);
bool ConvexPolygonsOverlap2D(const float* polya, int npolya, const float* polyb, int npolyb);
void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
