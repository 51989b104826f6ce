/*
 * Answers the 2D and 3D geometry questions that the mesh queries ask about points, segments,
 * triangles and convex polygons. Polygons come as packed x, y, z triples, and edge i runs from
 * vertex i to the next one, wrapping at the end. The inside and clipping tests rely on one
 * winding, in which the interior lies towards +x of an edge that runs towards +z. Nothing here
 * keeps state or allocates, and results go into the caller's buffers.
 */
#include "Runtime/NavMeshCore/NavGeometry.h"

// Projects pt on the line p-q and clamps the parameter to the segment. With p at x 0, q at x 10
// and pt at x 12, z 3, the raw parameter is 1.2, clamped to 1, and the result is 4 + 9 = 13. A
// segment of no length gives t = 0, so the distance to p.
float SegmentDistanceSqr2D(const float* pt, const float* p, const float* q, float& t)
{
    const float pqx = q[0] - p[0];
    const float pqz = q[2] - p[2];
    float dx = pt[0] - p[0];
    float dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0)
        t /= d;
    else
        t = 0;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// Fills ed and et per edge, indexed by the edge's first vertex, because callers turn the nearest
// edge back into a point between vertex j and vertex j + 1. The return value comes from counting
// edge crossings, so it does not depend on the winding.
bool PolygonEdgeDistances2D(const float* pt, const float* verts, int nverts, float* ed, float* et)
{
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The two z tests differ only when the edge spans the point's z, so the division never
        // meets a zero height difference.
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        ed[j] = SegmentDistanceSqr2D(pt, vj, vi, et[j]);
    }
    return inside;
}

// Rejects on the first edge that has pt strictly on its outer side, so a point exactly on the
// border counts as inside. The result depends on the winding, unlike the crossing count above.
bool PointInConvexPolygon2D(const float* pt, const float* verts, int nverts)
{
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        const float* a = &verts[j * 3];
        const float* b = &verts[i * 3];
        if ((pt[0] - a[0]) * (b[2] - a[2]) < (pt[2] - a[2]) * (b[0] - a[0]))
            return false;
    }
    return true;
}

// Solves for the weights u of c and w of b; a gets the rest. The small tolerance lets a point on
// an edge shared by two triangles hit at least one of them. A triangle with no area in x and z
// yields infinite or NaN weights, which fail the test, and h is then left unwritten.
bool TriangleHeightAt(const float* p, const float* a, const float* b, const float* c, float& h)
{
    const float e0x = c[0] - a[0], e0z = c[2] - a[2];
    const float e1x = b[0] - a[0], e1z = b[2] - a[2];
    const float e2x = p[0] - a[0], e2z = p[2] - a[2];
    const float k00 = e0x * e0x + e0z * e0z;
    const float k01 = e0x * e1x + e0z * e1z;
    const float k02 = e0x * e2x + e0z * e2z;
    const float k11 = e1x * e1x + e1z * e1z;
    const float k12 = e1x * e2x + e1z * e2z;
    const float denominator = k00 * k11 - k01 * k01;
    const float u = (k11 * k02 - k01 * k12) / denominator;
    const float w = (k00 * k12 - k01 * k02) / denominator;
    const float epsilon = 1e-4f;
    if (u >= -epsilon && w >= -epsilon && (u + w) <= 1 + epsilon)
    {
        h = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * w;
        return true;
    }
    return false;
}

namespace
{
inline float Perp2D(const float* u, const float* v) { return u[2] * v[0] - u[0] * v[2]; }
}

// Clips the segment against each edge in turn, raising tmin at entering edges and lowering tmax at
// leaving ones. segMin stays -1 when the segment starts inside, and segMax stays -1 when it ends
// inside, which is how RaycastVisited recognises the last polygon.
bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* verts, int nverts, float& tmin, float& tmax,
                               int& segMin, int& segMax)
{
    const float epsilon = 1e-8f;
    tmin = 0;
    tmax = 1;
    segMin = -1;
    segMax = -1;
    float dir[3];
    NavVsub(dir, p1, p0);
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        float edge[3], diff[3];
        NavVsub(edge, &verts[i * 3], &verts[j * 3]);
        NavVsub(diff, p0, &verts[j * 3]);
        const float n = Perp2D(edge, diff);
        const float d = Perp2D(dir, edge);
        // Parallel to this edge: the segment is either wholly outside it, or the edge puts no
        // limit on it. A segment of no length takes this branch for each edge and so becomes a
        // plain inside test.
        if (std::fabs(d) < epsilon)
        {
            if (n < 0)
                return false;
            continue;
        }
        const float t = n / d;
        if (d < 0)
        {
            if (t > tmin)
            {
                tmin = t;
                segMin = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else
        {
            if (t < tmax)
            {
                tmax = t;
                segMax = j;
                if (tmax < tmin)
                    return false;
            }
        }
    }
    return true;
}

// Seeds the range from vertex 0, so npoly must be at least 1. The axis need not have unit length;
// the range is then scaled by that length.
void ProjectPolygonOnAxis(const float* axis, const float* poly, int npoly, float& rmin, float& rmax)
{
    rmin = rmax = axis[0] * poly[0] + axis[2] * poly[2];
    for (int i = 1; i < npoly; ++i)
    {
        const float d = axis[0] * poly[i * 3] + axis[2] * poly[i * 3 + 2];
        if (d < rmin)
            rmin = d;
        if (d > rmax)
            rmax = d;
    }
}

namespace
{
// Whether an axis normal to one of the edges of `edges` separates A from B.
bool SeparatedOnEdgesOf(const float* edges, int nedges, const float* polya, int npolya, const float* polyb, int npolyb)
{
    const float epsilon = 1e-4f;
    for (int i = 0, j = nedges - 1; i < nedges; j = i++)
    {
        const float* va = &edges[j * 3];
        const float* vb = &edges[i * 3];
        const float n[3] = {vb[2] - va[2], 0, -(vb[0] - va[0])};
        float amin, amax, bmin, bmax;
        ProjectPolygonOnAxis(n, polya, npolya, amin, amax);
        ProjectPolygonOnAxis(n, polyb, npolyb, bmin, bmax);
        // The margin makes polygons that merely share an edge count as separated: ranges 0..1 and
        // 1..2 meet at 1, and 1 > 1 - 0.0001 holds.
        if (amin + epsilon > bmax || bmin > amax - epsilon)
            return true;
    }
    return false;
}
}

// Convex shapes are disjoint exactly when an edge normal of one of them separates them, so the
// edges of both have to be tried.
bool ConvexPolygonsOverlap2D(const float* polya, int npolya, const float* polyb, int npolyb)
{
    return !SeparatedOnEdgesOf(polya, npolya, polya, npolya, polyb, npolyb) &&
           !SeparatedOnEdgesOf(polyb, npolyb, polya, npolya, polyb, npolyb);
}

// Finds which feature of the triangle faces p, in 3D: the corners first, then the edges, then the
// interior. The order matters, since the edge tests build on dot products already computed for the
// corners.
void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    NavVsub(ab, b, a);
    NavVsub(ac, c, a);
    NavVsub(ap, p, a);
    const float d1 = NavVdot(ab, ap);
    const float d2 = NavVdot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
    {
        NavVcopy(closest, a);
        return;
    }
    float bp[3];
    NavVsub(bp, p, b);
    const float d3 = NavVdot(ab, bp);
    const float d4 = NavVdot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
    {
        NavVcopy(closest, b);
        return;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
    {
        // With ab 4 long and p projecting 1 from a, d1 is 4 and d3 is -12, so the point lies at 4
        // / 16 = 0.25 along ab.
        NavVmad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    NavVsub(cp, p, c);
    const float d5 = NavVdot(ab, cp);
    const float d6 = NavVdot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
    {
        NavVcopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
    {
        NavVmad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    {
        float bc[3];
        NavVsub(bc, c, b);
        NavVmad(closest, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // p projects inside the triangle, so the three areas serve as weights once divided by their
    // sum.
    const float denominator = 1.0f / (va + vb + vc);
    const float v = vb * denominator;
    const float w = vc * denominator;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}
