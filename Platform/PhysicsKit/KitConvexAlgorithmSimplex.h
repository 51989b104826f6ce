/*
 * Finds the point nearest the origin on a simplex of one to four difference points, and the
 * matching point on each of the two shapes. A query starts with Reset, then alternates AddVertex,
 * which grows the simplex, with Closest, which solves it and drops the vertices that don't bear on
 * the answer. ComputePoints then reads the two shapes' points. All state sits in the solver passed
 * in, and m_needsUpdate there says whether the cached answer still fits the vertices.
 */
#pragma once

#include <cfloat>

#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

// Bullet's Voronoi simplex solver (btVoronoiSimplexSolver), step for step on the solver's own
// members, so that a penetration solver handed the solver finds it as Bullet's query leaves it.
// In Debian's library each step is an out-of-line call through its call table, the steps calling
// each other the same way; here they are inline, with the same float operations in the same order
// as that library's compiled steps (read against its disassembly).
namespace kit::voronoi
{
using Solver = btVoronoiSimplexSolver;
using SubResult = btSubSimplexClosestResult;

// The cached vector and points are left as they were. With no vertices, the next update takes the
// default case and answers false.
inline void Reset(Solver& s)
{
    s.m_cachedValidClosest = false;
    s.m_numVertices = 0;
    s.m_needsUpdate = true;
    // A value far beyond real support points, so that InSimplex's comparison with the last point
    // can't match one left from an earlier query.
    s.m_lastW = btVector3(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
    s.m_cachedBC.reset();
}

// w must be p - q: the weights are worked out on w and then applied to p and q. The count isn't
// checked here, so the caller must come with fewer than four vertices; the update solves no more
// than four.
inline void AddVertex(Solver& s, const btVector3& w, const btVector3& p, const btVector3& q)
{
    s.m_lastW = w;
    s.m_needsUpdate = true;
    s.m_simplexVectorW[s.m_numVertices] = w;
    s.m_simplexPointsP[s.m_numVertices] = p;
    s.m_simplexPointsQ[s.m_numVertices] = q;
    s.m_numVertices++;
}

// The threshold is compared with a squared distance, so it is in squared units.
inline bool InSimplex(const Solver& s, const btVector3& w)
{
    bool found = false;
    for (int i = 0; i < s.m_numVertices; i++)
        if (s.m_simplexVectorW[i].distance2(w) <= s.m_equalVertexThreshold)
        {
            found = true;
            break;
        }
    // The last point added may have been dropped from the simplex since.
    if (w == s.m_lastW)
        return true;
    return found;
}

// The last vertex fills the hole, so the order isn't kept: removing slot 1 of four moves slot 3
// there. The count drops first because it then is the index of the last vertex.
inline void RemoveVertex(Solver& s, int index)
{
    s.m_numVertices--;
    s.m_simplexVectorW[index] = s.m_simplexVectorW[s.m_numVertices];
    s.m_simplexPointsP[index] = s.m_simplexPointsP[s.m_numVertices];
    s.m_simplexPointsQ[index] = s.m_simplexPointsQ[s.m_numVertices];
}

// Goes from the highest slot down, so that the vertex moved into a hole is one already found to be
// used. With A to D of which B and D are used, D moves into slot 2, then into slot 0, leaving D,
// B. Going upwards would test flags against vertices that had already moved.
inline void ReduceVertices(Solver& s, const btUsageBitfield& used)
{
    if (s.m_numVertices >= 4 && !used.usedVertexD)
        RemoveVertex(s, 3);
    if (s.m_numVertices >= 3 && !used.usedVertexC)
        RemoveVertex(s, 2);
    if (s.m_numVertices >= 2 && !used.usedVertexB)
        RemoveVertex(s, 1);
    if (s.m_numVertices >= 1 && !used.usedVertexA)
        RemoveVertex(s, 0);
}

// The triangle's answer for the region whose closest point is q: the vertices used and q's
// barycentric coordinates.
inline bool TriangleRegion(SubResult& result, const btVector3& q, int used, btScalar u, btScalar v, btScalar w)
{
    result.m_closestPointOnSimplex = q;
    // The mask has 1 for a, 2 for b and 4 for c, so 5 is the edge from a to c and 7 the whole
    // face.
    result.m_usedVertices.usedVertexA = (used & 1) != 0;
    result.m_usedVertices.usedVertexB = (used & 2) != 0;
    result.m_usedVertices.usedVertexC = (used & 4) != 0;
    result.setBarycentricCoordinates(u, v, w);
    return true;
}

// Tries the regions of the corners and edges first; what is left projects inside the face. The dot
// products d1 to d6 are shared between the tests, so the order matters: later tests count on the
// earlier regions being ruled out.
inline bool ClosestPtPointTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, SubResult& result)
{
    result.m_usedVertices.reset();
    const btVector3 ab = b - a;
    const btVector3 ac = c - a;
    const btVector3 ap = p - a;
    const btScalar d1 = ab.dot(ap);
    const btScalar d2 = ac.dot(ap);
    if (d1 <= btScalar(0.0) && d2 <= btScalar(0.0))
        return TriangleRegion(result, a, 1, 1, 0, 0);
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp);
    const btScalar d4 = ac.dot(bp);
    // d4 - d3 is bc.dot(bp), so this asks that p lie beyond b along both ab and cb.
    if (d3 >= btScalar(0.0) && d4 <= d3)
        return TriangleRegion(result, b, 2, 0, 1, 0);
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= btScalar(0.0) && d1 >= btScalar(0.0) && d3 <= btScalar(0.0))
    {
        // With a (0,0), b (4,0), c (0,4) and p (1,-2), d1 is 4, d3 is -12 and vc is -128, so v is
        // 4 / 16 = 0.25 and the closest point is (1,0).
        const btScalar v = d1 / (d1 - d3);
        return TriangleRegion(result, a + v * ab, 3, 1 - v, v, 0);
    }
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp);
    const btScalar d6 = ac.dot(cp);
    if (d6 >= btScalar(0.0) && d5 <= d6)
        return TriangleRegion(result, c, 4, 0, 0, 1);
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= btScalar(0.0) && d2 >= btScalar(0.0) && d6 <= btScalar(0.0))
    {
        const btScalar w = d2 / (d2 - d6);
        return TriangleRegion(result, a + w * ac, 5, 1 - w, 0, w);
    }
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= btScalar(0.0) && (d4 - d3) >= btScalar(0.0) && (d5 - d6) >= btScalar(0.0))
    {
        // The two differences are p's reach along bc measured from b and back from c; their sum is
        // bc's squared length.
        const btScalar w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return TriangleRegion(result, b + w * (c - b), 6, 0, 1 - w, w);
    }
    // va, vb and vc are in proportion to the weights of a, b and c. In the triangle above with p
    // (1,1) they are 128, 64 and 64, giving weights 0.5, 0.25 and 0.25.
    const btScalar denom = btScalar(1.0) / (va + vb + vc);
    const btScalar v = vb * denom;
    const btScalar w = vc * denom;
    return TriangleRegion(result, a + ab * v + ac * w, 7, 1 - v - w, v, w);
}

// Whether p and d lie on opposite sides of the plane through a, b and c; -1 where d lies (nearly)
// on it.
inline int PointOutsideOfPlane(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d)
{
    // The normal's direction depends on the winding, but only the agreement of the two signs
    // counts, so callers may give a, b and c in either order.
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar signp = (p - a).dot(normal);
    const btScalar signd = (d - a).dot(normal);
    // signd is six times the tetrahedron's signed volume, and the limit on it is absolute: a
    // square corner with edges of 0.01 gives 1e-6 and counts as flat.
    if (signd * signd < (btScalar(1e-4) * btScalar(1e-4)))
        return -1;
    // A point exactly on the plane gives a product of zero and so counts as not outside.
    return signp * signd < btScalar(0.);
}

// One face of the tetrahedron, the face's i-th vertex being the tetrahedron's slot[i]: its closest
// point taken where it is nearer than the best so far, with its vertices and coordinates put in
// their slots.
inline void TetrahedronFace(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, const int (&slot)[3],
                            btScalar& bestSqDist, SubResult& finalResult)
{
    SubResult tempResult;
    ClosestPtPointTriangle(p, a, b, c, tempResult);
    const btVector3 q = tempResult.m_closestPointOnSimplex;
    const btScalar sqDist = (q - p).dot(q - p);
    // Written as a negation so that a distance that is not a number is refused too. On a tie the
    // earlier face stays.
    if (!(sqDist < bestSqDist))
        return;
    bestSqDist = sqDist;
    finalResult.m_closestPointOnSimplex = q;
    // Clears the flags of the face that was best before, whose vertices may not be on this one.
    finalResult.m_usedVertices.reset();
    const bool used[3] = {tempResult.m_usedVertices.usedVertexA != 0, tempResult.m_usedVertices.usedVertexB != 0,
                          tempResult.m_usedVertices.usedVertexC != 0};
    // The vertex not on this face keeps weight 0. For slots {0, 3, 1}, weights 0.5, 0.2, 0.3
    // become 0.5, 0.3, 0, 0.2.
    btScalar coords[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        coords[slot[i]] = tempResult.m_barycentricCoords[i];
        switch (slot[i])
        {
            case 0: finalResult.m_usedVertices.usedVertexA = used[i]; break;
            case 1: finalResult.m_usedVertices.usedVertexB = used[i]; break;
            case 2: finalResult.m_usedVertices.usedVertexC = used[i]; break;
            default: finalResult.m_usedVertices.usedVertexD = used[i]; break;
        }
    }
    finalResult.setBarycentricCoordinates(coords[0], coords[1], coords[2], coords[3]);
}

// False has two meanings: p is inside, or the tetrahedron is too flat to judge, which m_degenerate
// tells apart. That flag is set here but not cleared, so the caller must reset the result first.
inline bool ClosestPtPointTetrahedron(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d,
                                      SubResult& finalResult)
{
    finalResult.m_closestPointOnSimplex = p;
    finalResult.m_usedVertices.reset();
    finalResult.m_usedVertices.usedVertexA = true;
    finalResult.m_usedVertices.usedVertexB = true;
    finalResult.m_usedVertices.usedVertexC = true;
    finalResult.m_usedVertices.usedVertexD = true;
    // The last argument is the vertex opposite the face, which marks the inner side.
    const int pointOutsideABC = PointOutsideOfPlane(p, a, b, c, d);
    const int pointOutsideACD = PointOutsideOfPlane(p, a, c, d, b);
    const int pointOutsideADB = PointOutsideOfPlane(p, a, d, b, c);
    const int pointOutsideBDC = PointOutsideOfPlane(p, b, d, c, a);
    if (pointOutsideABC < 0 || pointOutsideACD < 0 || pointOutsideADB < 0 || pointOutsideBDC < 0)
    {
        finalResult.m_degenerate = true;
        return false;
    }
    if (!pointOutsideABC && !pointOutsideACD && !pointOutsideADB && !pointOutsideBDC)
        return false;
    // p can be outside several faces at once, so each such face is solved and the nearest wins.
    btScalar bestSqDist = FLT_MAX;
    if (pointOutsideABC)
        TetrahedronFace(p, a, b, c, {0, 1, 2}, bestSqDist, finalResult);
    if (pointOutsideACD)
        TetrahedronFace(p, a, c, d, {0, 2, 3}, bestSqDist, finalResult);
    if (pointOutsideADB)
        TetrahedronFace(p, a, d, b, {0, 3, 1}, bestSqDist, finalResult);
    if (pointOutsideBDC)
        TetrahedronFace(p, b, d, c, {1, 3, 2}, bestSqDist, finalResult);
    return true;
}

// Solves at most once per change of the simplex. Repeated calls give the cached answer, and the
// reduction done here doesn't ask for a new solve.
inline bool UpdateClosestVectorAndPoints(Solver& s)
{
    if (!s.m_needsUpdate)
        return s.m_cachedValidClosest;
    // Also clears the degenerate flag, which the four-vertex case reads afterwards.
    s.m_cachedBC.reset();
    s.m_needsUpdate = false;
    const btVector3 origin(btScalar(0.), btScalar(0.), btScalar(0.));
    switch (s.m_numVertices)
    {
        case 1:
            s.m_cachedP1 = s.m_simplexPointsP[0];
            s.m_cachedP2 = s.m_simplexPointsQ[0];
            s.m_cachedV = s.m_cachedP1 - s.m_cachedP2;
            s.m_cachedBC.reset();
            s.m_cachedBC.setBarycentricCoordinates(btScalar(1.), btScalar(0.), btScalar(0.), btScalar(0.));
            s.m_cachedValidClosest = s.m_cachedBC.isValid();
            break;
        case 2:
        {
            // The origin's closest point on the segment.
            const btVector3& from = s.m_simplexVectorW[0];
            const btVector3& to = s.m_simplexVectorW[1];
            const btVector3 diff = origin - from;
            const btVector3 v = to - from;
            // Left undivided until it is known to fall within the segment. From (-1,2,0) to
            // (3,2,0), t is 4 against a squared length of 16, so 0.25, the point (0,2,0). Two
            // equal vertices give 0 and keep the first, with no division by zero.
            btScalar t = v.dot(diff);
            if (t > 0)
            {
                const btScalar dotVV = v.dot(v);
                if (t < dotVV)
                {
                    t /= dotVV;
                    s.m_cachedBC.m_usedVertices.usedVertexA = true;
                    s.m_cachedBC.m_usedVertices.usedVertexB = true;
                }
                else
                {
                    t = 1;
                    s.m_cachedBC.m_usedVertices.usedVertexB = true;
                }
            }
            else
            {
                t = 0;
                s.m_cachedBC.m_usedVertices.usedVertexA = true;
            }
            s.m_cachedBC.setBarycentricCoordinates(1 - t, t);
            s.m_cachedP1 = s.m_simplexPointsP[0] + t * (s.m_simplexPointsP[1] - s.m_simplexPointsP[0]);
            s.m_cachedP2 = s.m_simplexPointsQ[0] + t * (s.m_simplexPointsQ[1] - s.m_simplexPointsQ[0]);
            s.m_cachedV = s.m_cachedP1 - s.m_cachedP2;
            // Must follow the points' calculation: the weights belong to the slots as they were
            // before vertices are moved.
            ReduceVertices(s, s.m_cachedBC.m_usedVertices);
            s.m_cachedValidClosest = s.m_cachedBC.isValid();
            break;
        }
        case 3:
        {
            // The return value is passed over since the triangle solver always answers true;
            // validity comes from the weights below.
            ClosestPtPointTriangle(origin, s.m_simplexVectorW[0], s.m_simplexVectorW[1], s.m_simplexVectorW[2], s.m_cachedBC);
            const btScalar* bc = s.m_cachedBC.m_barycentricCoords;
            s.m_cachedP1 = s.m_simplexPointsP[0] * bc[0] + s.m_simplexPointsP[1] * bc[1] + s.m_simplexPointsP[2] * bc[2];
            s.m_cachedP2 = s.m_simplexPointsQ[0] * bc[0] + s.m_simplexPointsQ[1] * bc[1] + s.m_simplexPointsQ[2] * bc[2];
            s.m_cachedV = s.m_cachedP1 - s.m_cachedP2;
            ReduceVertices(s, s.m_cachedBC.m_usedVertices);
            s.m_cachedValidClosest = s.m_cachedBC.isValid();
            break;
        }
        case 4:
        {
            if (ClosestPtPointTetrahedron(origin, s.m_simplexVectorW[0], s.m_simplexVectorW[1], s.m_simplexVectorW[2], s.m_simplexVectorW[3],
                                          s.m_cachedBC))
            {
                const btScalar* bc = s.m_cachedBC.m_barycentricCoords;
                s.m_cachedP1 = s.m_simplexPointsP[0] * bc[0] + s.m_simplexPointsP[1] * bc[1] + s.m_simplexPointsP[2] * bc[2] +
                               s.m_simplexPointsP[3] * bc[3];
                s.m_cachedP2 = s.m_simplexPointsQ[0] * bc[0] + s.m_simplexPointsQ[1] * bc[1] + s.m_simplexPointsQ[2] * bc[2] +
                               s.m_simplexPointsQ[3] * bc[3];
                s.m_cachedV = s.m_cachedP1 - s.m_cachedP2;
                ReduceVertices(s, s.m_cachedBC.m_usedVertices);
                s.m_cachedValidClosest = s.m_cachedBC.isValid();
            }
            else if (s.m_cachedBC.m_degenerate)
                s.m_cachedValidClosest = false;
            else
            {
                // The origin inside: a penetration, the closest vector zero.
                s.m_cachedValidClosest = true;
                // The cached points on the shapes aren't touched here, so they remain those of an
                // earlier update, and all four vertices stay in the simplex.
                s.m_cachedV.setValue(btScalar(0.), btScalar(0.), btScalar(0.));
            }
            break;
        }
        // No vertices, or more than four.
        default: s.m_cachedValidClosest = false;
    }
    return s.m_cachedValidClosest;
}

// v is written even on failure, and then may hold the vector of an earlier update, so the result
// must be checked before v is used.
inline bool Closest(Solver& s, btVector3& v)
{
    const bool success = UpdateClosestVectorAndPoints(s);
    v = s.m_cachedV;
    return success;
}

// After Closest with no vertex added since, this just reads the cache. Whether the points are
// valid isn't reported; Closest tells that.
inline void ComputePoints(Solver& s, btVector3& p1, btVector3& p2)
{
    UpdateClosestVectorAndPoints(s);
    p1 = s.m_cachedP1;
    p2 = s.m_cachedP2;
}
}
