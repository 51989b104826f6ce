/*
 * Computes frustum corners, slices, projected bounds, hull points within a box, and bounding
 * spheres. Corners come in one fixed order, 0 to 3 at clip z -1 and 4 to 7 at z +1, with i and i +
 * 4 on the same edge; the slicing, the face table and the sphere code depend on it.
 * ClipPolygonAgainstPlane is the shared step: the projected bounds use it once per polygon, the
 * hull code once per polygon and box plane. Clipping works in fixed stack buffers, and points
 * beyond their capacity are dropped.
 */
#include "Runtime/GfxDevice/FrustumGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
constexpr int kMaxProjectedPoints = 128;
constexpr int kMaxHullPolygons = 128;
constexpr int kHullPointsA = 256;
constexpr int kHullPointsB = 512;
constexpr int kMaxPolygonPoints = 255; // a polygon's count is a byte

// M x (p, 1) divided by w; the origin when w is (almost) zero.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(x / w, y / w, z / w);
}

// One working set of the hull clipping: polygons as (first point, count) over a point buffer.
struct PolygonSet
{
    Vector3f* points;
    int pointCapacity;
    int pointCount = 0;
    int firsts[kMaxHullPolygons];
    uint8_t counts[kMaxHullPolygons];
    int polygonCount = 0;

    PolygonSet(Vector3f* buffer, int capacity) : points(buffer), pointCapacity(capacity) {}

    int FreePoints() const { return pointCapacity - pointCount; }
    // Keeps the polygon just written at the end of the buffer.
    void Commit(uint8_t count)
    {
        // The caller has already written the points behind the last polygon; this only makes them
        // count. Nothing is checked here, so polygonCount must still be below kMaxHullPolygons.
        firsts[polygonCount] = pointCount;
        counts[polygonCount] = count;
        ++polygonCount;
        pointCount += count;
    }
};

// The parameter where the ray from v along r leaves the box; false when it misses it.
bool RayExitsBox(const Vector3f& v, const Vector3f& r, const MinMaxAABB& box, float& outExit)
{
    // Starting at 0 ignores the line behind v, so a box lying wholly behind it is a miss.
    float enter = 0.0f;
    float exit = 1e30f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Almost parallel to this pair of faces: instead of dividing by a tiny number, it is
        // enough to test whether v lies between them.
        if (std::fabs(r[axis]) <= 1e-10f)
        {
            if (v[axis] < box.m_Min[axis] || v[axis] > box.m_Max[axis])
                return false;
            continue;
        }
        // With the box from 0 to 10 on this axis, v at 4 and r at -2, t0 is 2 and t1 is -3; after
        // the swap the ray enters at 0 and exits at 2.
        float t0 = (box.m_Min[axis] - v[axis]) / r[axis];
        float t1 = (box.m_Max[axis] - v[axis]) / r[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    outExit = std::min(exit, 1e30f);
    return true;
}

// Cofactor expansion along the first row: minor3(skip) is the determinant of rows 1 to 3 without
// column skip, and the signs alternate.
double Determinant4(const double m[4][4])
{
    auto minor3 = [&](int skip) {
        int c[3], k = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip)
                c[k++] = i;
        return m[1][c[0]] * (m[2][c[1]] * m[3][c[2]] - m[2][c[2]] * m[3][c[1]]) -
               m[1][c[1]] * (m[2][c[0]] * m[3][c[2]] - m[2][c[2]] * m[3][c[0]]) +
               m[1][c[2]] * (m[2][c[0]] * m[3][c[1]] - m[2][c[1]] * m[3][c[0]]);
    };
    return m[0][0] * minor3(0) - m[0][1] * minor3(1) + m[0][2] * minor3(2) - m[0][3] * minor3(3);
}
}

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f outCorners[8])
{
    static const Vector3f kClipCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        outCorners[i] = ProjectPoint(clipToWorld, kClipCorners[i]);
}

void LerpFrustumPoints(const Vector3f corners[8], float a, float b, Vector3f outCorners[8])
{
    // outCorners must not be the corners array, since the second line still reads corners[i] after
    // the first has written its output. On an edge from z 1 to z 101, a = 0.25 and b = 0.5 give 26
    // and 51.
    for (int i = 0; i < 4; ++i)
    {
        outCorners[i] = corners[i] * (1.0f - a) + corners[i + 4] * a;
        outCorners[i + 4] = corners[i] * (1.0f - b) + corners[i + 4] * b;
    }
}

// Walks the edges and keeps the side with distance >= 0, so points on the plane stay. For a
// triangle ABC with only C outside, edge AB yields B, BC a crossing, CA a crossing and A: four
// points. intersectionCount is added to, not reset, so that a caller can gather the crossings of
// several polygons.
bool ClipPolygonAgainstPlane(int pointCount, const Vector3f* points, const Plane& plane, uint8_t& outCount,
                             Vector3f* outPoints, int outCapacity, int& intersectionCount, Vector3f* intersections,
                             int intersectionCapacity)
{
    outCount = 0;
    if (pointCount < 3)
        return false;
    // The count is returned in a byte, so even a larger buffer takes 255 points at most.
    const int capacity = std::min(outCapacity, kMaxPolygonPoints);
    int written = 0;
    auto output = [&](const Vector3f& p) {
        if (written < capacity)
            outPoints[written++] = p;
    };
    auto crossing = [&](const Vector3f& a, const Vector3f& b) {
        Vector3f point;
        if (!IntersectSegmentPlane(a, b, plane, &point))
            return;
        output(point);
        if (intersectionCount < intersectionCapacity)
            intersections[intersectionCount++] = point;
    };
    for (int i = 0; i < pointCount; ++i)
    {
        const Vector3f& current = points[i];
        const Vector3f& next = points[(i + 1) % pointCount];
        const bool currentInside = plane.GetDistanceToPoint(current) >= 0.0f;
        const bool nextInside = plane.GetDistanceToPoint(next) >= 0.0f;
        if (currentInside && nextInside)
            output(next);
        else if (currentInside)
            crossing(current, next);
        else if (nextInside)
        {
            crossing(current, next);
            output(next);
        }
    }
    outCount = uint8_t(written);
    return written != 0;
}

// The polygons lie one after another in points. inOutBounds grows from the value passed in, and at
// the end only x and y are limited to the range -1 to 1; z is not.
void CalculateProjectedBounds(const Vector3f* points, const uint8_t* pointCounts, int polygonCount, const Plane& plane,
                              const Matrix4x4f& matrix, MinMaxAABB& inOutBounds)
{
    Vector3f clipped[kMaxProjectedPoints];
    Vector3f crossings[kMaxProjectedPoints];
    int clippedCount = 0;
    int crossingCount = 0;
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = pointCounts[polygon];
        uint8_t written = 0;
        ClipPolygonAgainstPlane(count, points, plane, written, clipped + clippedCount, kMaxProjectedPoints - clippedCount,
                                crossingCount, crossings, kMaxProjectedPoints);
        clippedCount += written;
        // Advances even when the polygon was clipped away; otherwise the next one would start at
        // the wrong point.
        points += count;
    }
    for (int i = 0; i < clippedCount; ++i)
        inOutBounds.Encapsulate(ProjectPoint(matrix, clipped[i]));
    inOutBounds.m_Min.x = std::max(inOutBounds.m_Min.x, -1.0f);
    inOutBounds.m_Min.y = std::max(inOutBounds.m_Min.y, -1.0f);
    inOutBounds.m_Max.x = std::min(inOutBounds.m_Max.x, 1.0f);
    inOutBounds.m_Max.y = std::min(inOutBounds.m_Max.y, 1.0f);
}

// Cuts the frustum down to the box and appends to out the corners of the remaining polygons, each
// followed by the place where a ray from it against direction leaves the box. Corners shared by
// faces appear repeatedly, and nothing is appended when no polygon remains.
void CalculateLightHullPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                              std::vector<Vector3f>& out)
{
    Vector3f bufferA[kHullPointsA];
    Vector3f bufferB[kHullPointsB];
    PolygonSet sets[2] = {PolygonSet(bufferA, kHullPointsA), PolygonSet(bufferB, kHullPointsB)};

    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    for (const auto& face : kFaces)
    {
        for (int k = 0; k < 4; ++k)
            sets[0].points[sets[0].pointCount + k] = corners[face[k]];
        sets[0].Commit(4);
    }

    const Plane planes[6] = {Plane(Vector3f(0, 1, 0), -box.m_Min.y), Plane(Vector3f(0, -1, 0), box.m_Max.y),
                             Plane(Vector3f(1, 0, 0), -box.m_Min.x), Plane(Vector3f(-1, 0, 0), box.m_Max.x),
                             Plane(Vector3f(0, 0, 1), -box.m_Min.z), Plane(Vector3f(0, 0, -1), box.m_Max.z)};
    Vector3f crossings[kHullPointsB];
    int current = 0;
    for (int p = 0; p < 6; ++p)
    {
        // The two sets swap roles with each plane: one is read while the other is emptied and
        // refilled.
        const PolygonSet& source = sets[current];
        PolygonSet& target = sets[1 - current];
        target.pointCount = 0;
        target.polygonCount = 0;
        int crossingCount = 0;
        for (int polygon = 0; polygon < source.polygonCount && target.polygonCount < kMaxHullPolygons; ++polygon)
        {
            uint8_t written = 0;
            if (ClipPolygonAgainstPlane(source.counts[polygon], source.points + source.firsts[polygon], planes[p], written,
                                        target.points + target.pointCount, target.FreePoints(), crossingCount, crossings,
                                        kHullPointsB))
                target.Commit(written);
        }
        // The crossings close the cut this plane made in the body.
        if (p < 5 && crossingCount > 0 && target.polygonCount < kMaxHullPolygons)
        {
            // The cap becomes a polygon of its own so that later planes clip it too. After the
            // last plane no clipping follows, and its crossings are already corners of the cut
            // faces, hence p < 5.
            const int count = std::min({crossingCount, target.FreePoints(), kMaxPolygonPoints});
            std::copy(crossings, crossings + count, target.points + target.pointCount);
            target.Commit(uint8_t(count));
        }
        current = 1 - current;
    }

    const PolygonSet& result = sets[current];
    if (result.polygonCount == 0)
        return;
    out.reserve(out.size() + size_t(result.pointCount) * 2);
    const Vector3f backwards = direction * -1.0f;
    for (int polygon = 0; polygon < result.polygonCount; ++polygon)
    {
        const Vector3f* points = result.points + result.firsts[polygon];
        for (int k = 0; k < result.counts[polygon]; ++k)
        {
            const Vector3f& v = points[k];
            out.push_back(v);
            float exit = 0.0f;
            if (RayExitsBox(v, backwards, box, exit))
                out.push_back(v + backwards * exit);
        }
    }
}

// Works from corners 0, 3, 5 and 7. It first tries the sphere with 5 and 7, a diagonal of the z +1
// face, as diameter, then the one on 0 and 3; a try succeeds if the other two points lie within
// it. Otherwise the sphere through all four is taken.
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& a = corners[0];
    const Vector3f& b = corners[3];
    const Vector3f& c = corners[5];
    const Vector3f& d = corners[7];
    Vector3f center = (c + d) * 0.5f;
    float radiusSquared = SqrMagnitude(c - center);
    if (SqrMagnitude(a - center) <= radiusSquared && SqrMagnitude(b - center) <= radiusSquared)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSquared);
        return;
    }
    center = (a + b) * 0.5f;
    radiusSquared = SqrMagnitude(a - center);
    if (SqrMagnitude(c - center) <= radiusSquared && SqrMagnitude(d - center) <= radiusSquared)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSquared);
        return;
    }
    const Vector3f points[4] = {a, b, c, d};
    CalculateSphereFrom4Points(points, outCenter, outRadius);
}

// Finds the sphere through the points with determinants: the centre is (dx, dy, dz) / 2d, and the
// squared radius is the centre's squared length minus dc / d. For (1,0,0), (-1,0,0), (0,1,0) and
// (0,0,1) each s is 1, so dx, dy and dz have two equal columns and are 0, dc is -d, and the radius
// is 1. The points must not lie in one plane, as d is then 0.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    double s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = double(points[i].x) * points[i].x + double(points[i].y) * points[i].y + double(points[i].z) * points[i].z;
    // The determinant whose row i holds the given column values of point i.
    auto det = [&](auto column) {
        double m[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m[i][j] = column(i, j);
        return Determinant4(m);
    };
    auto coord = [&](int i, int axis) { return double(points[i][axis]); };
    const double d = det([&](int i, int j) { return j < 3 ? coord(i, j) : 1.0; });
    const double dx = det([&](int i, int j) { return j == 0 ? s[i] : j < 3 ? coord(i, j) : 1.0; });
    const double dy = det([&](int i, int j) { return j == 1 ? s[i] : j < 3 ? coord(i, j) : 1.0; });
    const double dz = det([&](int i, int j) { return j == 2 ? s[i] : j < 3 ? coord(i, j) : 1.0; });
    const double dc = det([&](int i, int j) { return j == 0 ? s[i] : coord(i, j - 1); });
    const double cx = dx * 0.5 / d, cy = dy * 0.5 / d, cz = dz * 0.5 / d;
    outCenter = Vector3f(float(cx), float(cy), float(cz));
    outRadius = float(std::sqrt(cx * cx + cy * cy + cz * cz - dc / d));
}
