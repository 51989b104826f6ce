/*
 * Finds the contacts of convex pairs and puts them in Bullet's manifolds, in place of Bullet's own
 * algorithms for a box against a sphere or capsule and a box against a box. Registration hands the
 * dispatcher a maker, which builds an algorithm for a pair; its processCollision then works out
 * the contacts each step. For the convex pairs a query chosen by shape kind tests for
 * intersection, measures the distance between the shapes without their margins, calls the
 * penetration solver where they overlap or the distance cannot be relied on, checks the normal and
 * adds at most one point. Box pairs keep Bullet's detector and change only how its points are
 * added. Both algorithms fall back on Bullet's base class while there is no manifold of their own
 * to fill.
 */
#include "Platform/PhysicsKit/KitConvexAlgorithm.h"

#include <new>
#include <optional>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btPoolAllocator.h>

#include "Platform/PhysicsKit/KitAlgorithmPlace.h"
#include "Platform/PhysicsKit/KitConvexAlgorithmSimplex.h"
#include "Platform/PhysicsKit/KitConvexAlgorithmSupport.h"
#include "Platform/PhysicsKit/KitManifold.h"
#include "Platform/PhysicsKit/KitManifoldResult.h"

// Bullet's tolerance below which its query treats a degenerate simplex as a penetration.
extern btScalar gGjkEpaPenetrationTolerance;

namespace kit
{
namespace
{
using support::BoxSupport;
using support::CapsuleSupport;
using support::SphereSupport;

// Bullet's query's own constants (single precision).
const btScalar kRelError2 = btScalar(1.0e-6);
// Bounds both loops of the query, so rounding that keeps either from settling cannot hang a step.
const int kMaxIterations = 1000;

// Any shape: the three above by their kind, any other asked of Bullet.
struct AnySupport
{
    // Builds just the support that matches the shape's type; the other optionals stay empty. The
    // pose is held by reference, so it has to outlive this object.
    AnySupport(const btConvexShape* shape, const btTransform& pose) : shape(shape), pose(pose), type(shape->getShapeType())
    {
        if (type == SPHERE_SHAPE_PROXYTYPE)
            sphere.emplace(shape, pose);
        else if (type == BOX_SHAPE_PROXYTYPE)
            box.emplace(shape, pose);
        else if (type == CAPSULE_SHAPE_PROXYTYPE)
            capsule.emplace(shape, pose);
    }
    // Gives the shape's farthest point along a world axis, in the space of the pose. In the
    // default case axis * basis multiplies by the transpose, turning the axis into the shape's own
    // space, and the pose brings the point back.
    btVector3 operator()(const btVector3& axis, const btMatrix3x3& basis)
    {
        switch (type)
        {
            case SPHERE_SHAPE_PROXYTYPE: return (*sphere)(axis, basis);
            case BOX_SHAPE_PROXYTYPE: return (*box)(axis, basis);
            case CAPSULE_SHAPE_PROXYTYPE: return (*capsule)(axis, basis);
            default: return pose(shape->localGetSupportVertexWithoutMarginNonVirtual(axis * basis));
        }
    }
    const btConvexShape* shape;
    const btTransform& pose;
    // Tells which optional is filled, so it must not change after construction.
    int type;
    std::optional<SphereSupport> sphere;
    std::optional<BoxSupport> box;
    std::optional<CapsuleSupport> capsule;
};

// The intersection test's simplex, as libccd's in Bullet's query.
struct SupportVector
{
    // A point of the difference of the two shapes, v = v1 - v2, with v1 on A and v2 on B.
    btVector3 v, v1, v2;
};
// One to four points in use, the newest at ps[last]; last is -1 while empty. add checks no bound:
// it relies on the DoSimplex functions cutting a full simplex back to three points or fewer
// whenever the search goes on.
struct Simplex
{
    SupportVector ps[4];
    int last = -1;
    int size() const { return last + 1; }
    void add(const SupportVector& v) { ps[++last] = v; }
    void set(int at, const SupportVector& v) { ps[at] = v; }
    void setSize(int size) { last = size - 1; }
};

// The farthest point of the difference A - B along dir is A's farthest along dir less B's farthest
// against it. The shapes overlap exactly when that difference holds the origin, which is what the
// search looks for.
template <class SupportA, class SupportB>
inline void ComputeSupport(SupportA& a, const btTransform& transA, SupportB& b, const btTransform& transB, const btVector3& dir, btVector3& supA,
                           btVector3& supB, btVector3& aMinusB)
{
    supA = a(dir, transA.getBasis());
    supB = b(-dir, transB.getBasis());
    aMinusB = supA - supB;
}

inline btScalar Dot(const btVector3& a, const btVector3& b)
{
    return a.dot(b);
}

// d is written while a and b are still being read, so it must be neither of them. The fourth float
// is left as it was.
inline void Cross(btVector3& d, const btVector3& a, const btVector3& b)
{
    d.m_floats[0] = (a.m_floats[1] * b.m_floats[2]) - (a.m_floats[2] * b.m_floats[1]);
    d.m_floats[1] = (a.m_floats[2] * b.m_floats[0]) - (a.m_floats[0] * b.m_floats[2]);
    d.m_floats[2] = (a.m_floats[0] * b.m_floats[1]) - (a.m_floats[1] * b.m_floats[0]);
}

// Works out (a x b) x c. With an edge as both a and c and the way to the origin as b, it gives the
// direction square to the edge on the origin's side: (1, 0, 0) and (0.5, 1, 0) give (0, 1, 0).
inline void TripleCross(const btVector3& a, const btVector3& b, const btVector3& c, btVector3& d)
{
    btVector3 e;
    Cross(e, a, b);
    Cross(d, e, c);
}

inline void Scale(btVector3& d, btScalar k)
{
    d.m_floats[0] *= k;
    d.m_floats[1] *= k;
    d.m_floats[2] *= k;
}

inline btScalar Dist2(const btVector3& a, const btVector3& b)
{
    const btVector3 ab = a - b;
    return Dot(ab, ab);
}

// Near zero the tolerance is absolute, for larger values it grows with the larger of the two. 1000
// and 1000.00006 count as equal, because 0.00006 is below SIMD_EPSILON * 1000, about 0.00012.
inline int Eq(btScalar a, btScalar b)
{
    const btScalar ab = btFabs(a - b);
    if (btFabs(ab) < SIMD_EPSILON)
        return 1;
    const btScalar fa = btFabs(a);
    const btScalar fb = btFabs(b);
    if (fb > fa)
        return ab < SIMD_EPSILON * fb;
    return ab < SIMD_EPSILON * fa;
}

inline int Vec3Eq(const btVector3& a, const btVector3& b)
{
    return Eq(a.x(), b.x()) && Eq(a.y(), b.y()) && Eq(a.z(), b.z());
}

// Values within SIMD_EPSILON of zero give 0, so a point lying in a plane counts as on neither side
// of it.
inline int Sign(btScalar value)
{
    if (btFuzzyZero(value))
        return 0;
    if (value < btScalar(0))
        return -1;
    return 1;
}

// Projects p on the line from x0 to b and clamps to the ends. For p at the origin, x0 = (-1, 1, 0)
// and b = (3, 1, 0), t is 4 / 16 = 0.25, the nearest point (0, 1, 0) and the result 1. The ends
// must differ, since t is divided by the squared length.
btScalar PointSegmentDist2(const btVector3& p, const btVector3& x0, const btVector3& b, btVector3* witness)
{
    btScalar dist, t;
    btVector3 d = b - x0;
    btVector3 a = x0 - p;
    t = -btScalar(1.) * Dot(a, d);
    t /= Dot(d, d);
    if (t < btScalar(0) || btFuzzyZero(t))
    {
        dist = Dist2(x0, p);
        if (witness)
            *witness = x0;
    }
    else if (t > btScalar(1) || Eq(t, btScalar(1)))
    {
        dist = Dist2(b, p);
        if (witness)
            *witness = b;
    }
    else
    {
        if (witness)
        {
            *witness = d;
            Scale(*witness, t);
            witness->m_floats[0] += x0.m_floats[0];
            witness->m_floats[1] += x0.m_floats[1];
            witness->m_floats[2] += x0.m_floats[2];
            dist = Dist2(*witness, p);
        }
        else
        {
            // a + t * d is already the nearest point less p, so its squared length is the answer
            // and the point itself need not be formed.
            Scale(d, t);
            d.m_floats[0] += a.m_floats[0];
            d.m_floats[1] += a.m_floats[1];
            d.m_floats[2] += a.m_floats[2];
            dist = Dot(d, d);
        }
    }
    return dist;
}

// The origin's squared distance from a triangle, in double as Bullet's (no witness is asked for).
btScalar PointTriDist2(const btVector3& p, const btVector3& x0, const btVector3& b, const btVector3& c)
{
    const btVector3 d1 = b - x0;
    const btVector3 d2 = c - x0;
    const btVector3 a = x0 - p;
    double u, v, w, pp, q, r;
    double s, t, dist, dist2;
    u = Dot(a, a);
    v = Dot(d1, d1);
    w = Dot(d2, d2);
    pp = Dot(a, d1);
    q = Dot(a, d2);
    r = Dot(d1, d2);
    // s and t place the nearest point of the plane at x0 + s * d1 + t * d2. For p at the origin
    // and corners (-1, -1, 2), (3, -1, 2) and (-1, 3, 2), both come to 0.25, and the sum below
    // gives 1 + 1 + 0 - 2 - 2 + 6 = 4, the square of the height 2.
    s = (q * r - w * pp) / (w * v - r * r);
    t = (-s * r - q) / w;
    // The nearest point is inside the triangle when s and t are at least 0 and add up to at most
    // 1, borders included. Corners in a line can make the divisor zero; the NaN or infinity that
    // follows fails these tests and the edges decide.
    if ((btFuzzyZero(btScalar(s)) || s > btScalar(0)) && (Eq(btScalar(s), btScalar(1)) || s < btScalar(1)) &&
        (btFuzzyZero(btScalar(t)) || t > btScalar(0)) && (Eq(btScalar(t), btScalar(1)) || t < btScalar(1)) &&
        (Eq(btScalar(t + s), btScalar(1)) || t + s < btScalar(1)))
    {
        dist = s * s * v;
        dist += t * t * w;
        dist += btScalar(2.) * s * t * r;
        dist += btScalar(2.) * s * pp;
        dist += btScalar(2.) * t * q;
        dist += u;
    }
    else
    {
        // Outside the triangle the nearest point is on its border, so the smallest of the three
        // edge distances is taken.
        btVector3 witness2;
        dist = PointSegmentDist2(p, x0, b, nullptr);
        dist2 = PointSegmentDist2(p, x0, c, &witness2);
        if (dist2 < dist)
            dist = dist2;
        dist2 = PointSegmentDist2(p, b, c, &witness2);
        if (dist2 < dist)
            dist = dist2;
    }
    return btScalar(dist);
}

// This and the next two answer 1 when the simplex holds the origin, -1 when it is too flat to go
// on, and 0 when the search continues. On 0 the simplex has been cut to the part nearest the
// origin and dir points from there towards it.
int DoSimplex2(Simplex& simplex, btVector3& dir)
{
    const SupportVector& A = simplex.ps[simplex.last];
    const SupportVector& B = simplex.ps[0];
    const btVector3 AB = B.v - A.v;
    btVector3 AO = A.v;
    Scale(AO, -btScalar(1));
    const btScalar dot = Dot(AB, AO);
    btVector3 tmp;
    Cross(tmp, AB, AO);
    // A zero cross product puts the origin on the edge's line, and the positive dot puts it on B's
    // side of A; that counts as held.
    if (btFuzzyZero(Dot(tmp, tmp)) && dot > btScalar(0))
        return 1;
    // The origin is behind A as seen from B, so the edge does not help and the search restarts
    // from A alone.
    if (btFuzzyZero(dot) || dot < btScalar(0))
    {
        simplex.set(0, A);
        simplex.setSize(1);
        dir = AO;
    }
    else
        TripleCross(AB, AO, AB, dir);
    return 0;
}

// The triangle's two cases that end on its edge AB: keep the edge if the origin lies on its side,
// else the newest point alone.
void KeepEdgeOrPoint(Simplex& simplex, const SupportVector& A, const SupportVector& B, const btVector3& AB,
                     const btVector3& AO, btVector3& dir)
{
    const btScalar dot = Dot(AB, AO);
    if (btFuzzyZero(dot) || dot > btScalar(0))
    {
        // B and A refer to slots 1 and 2 of this same simplex, so B has to move down before A is
        // written over its slot.
        simplex.set(0, B);
        simplex.set(1, A);
        simplex.setSize(2);
        TripleCross(AB, AO, AB, dir);
    }
    else
    {
        simplex.set(0, A);
        simplex.setSize(1);
        dir = AO;
    }
}

// A is the newest point. The regions outside the edges AC and AB are tried first; if the origin is
// in neither, it lies over or under the face, and dir becomes the face's normal on that side.
int DoSimplex3(Simplex& simplex, btVector3& dir)
{
    const SupportVector& A = simplex.ps[simplex.last];
    const SupportVector& B = simplex.ps[1];
    const SupportVector& C = simplex.ps[0];
    const btVector3 origin(0, 0, 0);
    const btScalar dist = PointTriDist2(origin, A.v, B.v, C.v);
    // The origin lies on the triangle itself, so the shapes touch.
    if (btFuzzyZero(dist))
        return 1;
    // A newest point that repeats an older one spans no triangle, and no direction can be drawn
    // from it.
    if (Vec3Eq(A.v, B.v) || Vec3Eq(A.v, C.v))
        return -1;
    btVector3 AO = A.v;
    Scale(AO, -btScalar(1));
    const btVector3 AB = B.v - A.v;
    const btVector3 AC = C.v - A.v;
    btVector3 ABC, tmp;
    // ABC x AC lies in the triangle's plane and points out across AC, away from B. With A at the
    // origin, B = (1, 0, 0) and C = (0, 1, 0) it is (-1, 0, 0). AB x ABC below does the same for
    // AB, away from C.
    Cross(ABC, AB, AC);
    Cross(tmp, ABC, AC);
    btScalar dot = Dot(tmp, AO);
    if (btFuzzyZero(dot) || dot > btScalar(0))
    {
        dot = Dot(AC, AO);
        if (btFuzzyZero(dot) || dot > btScalar(0))
        {
            // C already sits in slot 0, so writing A over B leaves the edge AC.
            simplex.set(1, A);
            simplex.setSize(2);
            TripleCross(AC, AO, AC, dir);
        }
        else
            KeepEdgeOrPoint(simplex, A, B, AB, AO, dir);
    }
    else
    {
        Cross(tmp, AB, ABC);
        dot = Dot(tmp, AO);
        if (btFuzzyZero(dot) || dot > btScalar(0))
            KeepEdgeOrPoint(simplex, A, B, AB, AO, dir);
        else
        {
            dot = Dot(ABC, AO);
            if (btFuzzyZero(dot) || dot > btScalar(0))
                dir = ABC;
            else
            {
                // The origin is on the far side, so B and C change places to make the triangle's
                // winding agree with the reversed normal. C refers to slot 0 and has to be copied
                // before B is written there.
                const SupportVector keptC = C;
                simplex.set(0, B);
                simplex.set(1, keptC);
                dir = ABC;
                Scale(dir, -btScalar(1));
            }
        }
    }
    return 0;
}

// Checks whether the tetrahedron holds the origin and, if not, drops the corner opposite a face
// the origin lies beyond and carries on with that face.
int DoSimplex4(Simplex& simplex, btVector3& dir)
{
    const SupportVector& A = simplex.ps[simplex.last];
    const SupportVector& B = simplex.ps[2];
    const SupportVector& C = simplex.ps[1];
    const SupportVector& D = simplex.ps[0];
    const btVector3 origin(0, 0, 0);
    // The newest point lies in the plane of the other three: the tetrahedron has no volume, and
    // the search gives up.
    if (btFuzzyZero(PointTriDist2(A.v, B.v, C.v, D.v)))
        return -1;
    // An origin on any of the four faces counts as held.
    if (btFuzzyZero(PointTriDist2(origin, A.v, B.v, C.v)))
        return 1;
    if (btFuzzyZero(PointTriDist2(origin, A.v, C.v, D.v)))
        return 1;
    if (btFuzzyZero(PointTriDist2(origin, A.v, B.v, D.v)))
        return 1;
    if (btFuzzyZero(PointTriDist2(origin, B.v, C.v, D.v)))
        return 1;
    btVector3 AO = A.v;
    Scale(AO, -btScalar(1));
    const btVector3 AB = B.v - A.v;
    const btVector3 AC = C.v - A.v;
    const btVector3 AD = D.v - A.v;
    btVector3 ABC, ACD, ADB;
    Cross(ABC, AB, AC);
    Cross(ACD, AC, AD);
    Cross(ADB, AD, AB);
    // For each face through A, the side its opposite corner lies on: B for ACD, C for ADB, D for
    // ABC. The origin is inside when it is on the same side as that corner for all three. The face
    // BCD needs no test, as A was found by searching from it towards the origin.
    const int bOnACD = Sign(Dot(ACD, AB));
    const int cOnADB = Sign(Dot(ADB, AC));
    const int dOnABC = Sign(Dot(ABC, AD));
    const bool abO = Sign(Dot(ACD, AO)) == bOnACD;
    const bool acO = Sign(Dot(ADB, AO)) == cOnADB;
    const bool adO = Sign(Dot(ABC, AO)) == dOnABC;
    if (abO && acO && adO)
        return 1;
    // The points are copied before the slots they come from are written.
    const SupportVector a = A, b = B, c = C, d = D;
    if (!abO)
    {
        // Beyond ACD, B goes: D and C already hold slots 0 and 1 and A moves to 2. In each of the
        // three cases the newest point ends in slot 2, where DoSimplex3 looks for it.
        simplex.set(2, a);
        simplex.setSize(3);
    }
    else if (!acO)
    {
        simplex.set(1, d);
        simplex.set(0, b);
        simplex.set(2, a);
        simplex.setSize(3);
    }
    else
    {
        simplex.set(0, c);
        simplex.set(1, b);
        simplex.set(2, a);
        simplex.setSize(3);
    }
    return DoSimplex3(simplex, dir);
}

// A size of 1 does not reach here, since the caller adds a point to a simplex that already has
// one.
int DoSimplex(Simplex& simplex, btVector3& dir)
{
    if (simplex.size() == 2)
        return DoSimplex2(simplex, dir);
    if (simplex.size() == 3)
        return DoSimplex3(simplex, dir);
    return DoSimplex4(simplex, dir);
}
}

namespace
{
// Taking the support types as template parameters fixes the two shapes' kinds for both loops, so
// that only AnySupport has to choose per query. At most one point is given, to plainOutput where
// it is set and to output otherwise.
template <class SupportA, class SupportB>
void ClosestPoints(const btConvexShape* shapeA, const btConvexShape* shapeB, btVoronoiSimplexSolver& simplexSolver,
                   btConvexPenetrationDepthSolver* penetrationSolver, const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                   btDiscreteCollisionDetectorInterface::Result& output, btManifoldResult* plainOutput)
{
    btScalar distance = btScalar(0.);
    btVector3 normalInB(btScalar(0.), btScalar(0.), btScalar(0.));
    btVector3 pointOnA(0, 0, 0), pointOnB(0, 0, 0);
    btTransform localTransA = input.m_transformA;
    btTransform localTransB = input.m_transformB;
    // Both poses are moved so that their midpoint is the origin, which keeps float precision for
    // pairs far out: origins at x = 1000 and 1002 become -1 and 1. The offset is added back to the
    // point given out.
    const btVector3 positionOffset = (localTransA.getOrigin() + localTransB.getOrigin()) * btScalar(0.5);
    localTransA.getOrigin() -= positionOffset;
    localTransB.getOrigin() -= positionOffset;
    // Built after the shift, as the supports answer in the space of the pose they are given.
    SupportA supportA(shapeA, localTransA);
    SupportB supportB(shapeB, localTransB);
    const btScalar marginA = shapeA->getMargin();
    const btScalar marginB = shapeB->getMargin();
    int curIter = 0;
    // Runs from B towards A and holds the difference's point nearest the origin found so far. The
    // first value is just a direction to begin with.
    btVector3 cachedSeparatingAxis(0, 1, 0);
    bool isValid = false;
    bool checkSimplex = false;
    // Records which exit ended the distance loop. Further down only zero or not zero matters, the
    // separate numbers do not.
    int degenerateSimplex = 0;
    // 0 means the intersection test found an overlap, -1 that it found none or gave up, and -2
    // that it used up its iterations.
    int status = -2;
    // The normal from the distance loop, kept apart because the penetration solver may replace
    // normalInB. It stays zero if the loop gave none.
    btVector3 orgNormalInB(0, 0, 0);
    // Whether the penetration solver's answer took the place of the normal found first.
    bool normalReplaced = false, isValidFirst = false;
    const btScalar margin = marginA + marginB;
    {
        btScalar squaredDistance = BT_LARGE_FLOAT;
        btScalar delta = btScalar(0.);
        // The intersection test (libccd's, in Bullet's query), whose answer only decides whether
        // the penetration solver runs.
        {
            Simplex simplex;
            btVector3 dir(1, 0, 0);
            SupportVector last;
            ComputeSupport(supportA, localTransA, supportB, localTransB, dir, last.v1, last.v2, last.v);
            simplex.add(last);
            dir = -last.v;
            for (int iterations = 0; iterations < kMaxIterations; iterations++)
            {
                btVector3 lastSupV, supAworld, supBworld;
                ComputeSupport(supportA, localTransA, supportB, localTransB, dir, supAworld, supBworld, lastSupV);
                // Even the farthest point along dir falls short of the origin, so dir separates
                // the shapes.
                if (lastSupV.dot(dir) < 0)
                {
                    status = -1;
                    break;
                }
                last.v = lastSupV;
                last.v1 = supAworld;
                last.v2 = supBworld;
                simplex.add(last);
                const int result = DoSimplex(simplex, dir);
                if (result == 1)
                {
                    status = 0;
                    break;
                }
                if (result == -1)
                {
                    status = -1;
                    break;
                }
                // The reduced simplex has left no direction to search in, and the pair counts as
                // not intersecting.
                if (btFuzzyZero(Dot(dir, dir)))
                    status = -1;
                if (dir.length2() < SIMD_EPSILON)
                {
                    status = -1;
                    break;
                }
                if (dir.fuzzyZero())
                {
                    status = -1;
                    break;
                }
            }
        }
        voronoi::Reset(simplexSolver);
        // The distance loop: each round takes the support points against the current axis, adds
        // their difference to the simplex, and makes the simplex's point nearest the origin the
        // new axis. It ends when that point stops getting nearer.
        for (;;)
        {
            const btVector3 pWorld = supportA(-cachedSeparatingAxis, localTransA.getBasis());
            const btVector3 qWorld = supportB(cachedSeparatingAxis, localTransB.getBasis());
            const btVector3 w = pWorld - qWorld;
            // delta over the axis's length is a lower bound on the gap. With an axis of length 4,
            // delta 14 and a squared limit of 9, 196 exceeds 16 * 9 = 144: the gap is at least
            // 3.5, beyond the limit of 3, and further rounds cannot bring it back.
            delta = cachedSeparatingAxis.dot(w);
            if ((delta > btScalar(0.0)) && (delta * delta > squaredDistance * input.m_maximumDistanceSquared))
            {
                degenerateSimplex = 10;
                checkSimplex = true;
                break;
            }
            // A point the simplex already has cannot bring it nearer.
            if (voronoi::InSimplex(simplexSolver, w))
            {
                degenerateSimplex = 1;
                checkSimplex = true;
                break;
            }
            // f0 is how much nearer the new point could bring the simplex. At or under a millionth
            // of the squared distance the axis is taken as final. On the first round
            // squaredDistance is huge, so this does not trigger.
            const btScalar f0 = squaredDistance - delta;
            const btScalar f1 = squaredDistance * kRelError2;
            if (f0 <= f1)
            {
                degenerateSimplex = f0 <= btScalar(0.) ? 2 : 11;
                checkSimplex = true;
                break;
            }
            voronoi::AddVertex(simplexSolver, w, pWorld, qWorld);
            btVector3 newCachedSeparatingAxis;
            if (!voronoi::Closest(simplexSolver, newCachedSeparatingAxis))
            {
                degenerateSimplex = 3;
                checkSimplex = true;
                break;
            }
            // The shapes without their margins touch or overlap. The tiny axis is stored so that
            // the length tests below see it and mark the result as degenerate.
            if (newCachedSeparatingAxis.length2() < kRelError2)
            {
                cachedSeparatingAxis = newCachedSeparatingAxis;
                degenerateSimplex = 6;
                checkSimplex = true;
                break;
            }
            const btScalar previousSquaredDistance = squaredDistance;
            squaredDistance = newCachedSeparatingAxis.length2();
            // The round gained nothing measurable. The break comes before the axis is replaced, so
            // the previous axis stands.
            if (previousSquaredDistance - squaredDistance <= SIMD_EPSILON * previousSquaredDistance)
            {
                checkSimplex = true;
                degenerateSimplex = 12;
                break;
            }
            cachedSeparatingAxis = newCachedSeparatingAxis;
            // Leaving here or on a full simplex does not set checkSimplex, so isValid stays false
            // and the penetration solver is asked. Four points in use mean that the origin is
            // enclosed.
            if (curIter++ > kMaxIterations)
                break;
            if (simplexSolver.fullSimplex())
            {
                degenerateSimplex = 13;
                break;
            }
        }
        if (checkSimplex)
        {
            voronoi::ComputePoints(simplexSolver, pointOnA, pointOnB);
            normalInB = cachedSeparatingAxis;
            const btScalar lenSqr = cachedSeparatingAxis.length2();
            if (lenSqr < kRelError2)
                degenerateSimplex = 5;
            // Too short an axis cannot be normalized, so no answer is taken from it.
            if (lenSqr > SIMD_EPSILON * SIMD_EPSILON)
            {
                const btScalar rlen = btScalar(1.) / btSqrt(lenSqr);
                normalInB *= rlen;
                const btScalar s = btSqrt(squaredDistance);
                // The points found lie on the shapes without their margins, so each is moved
                // towards the other shape by its own margin. With an axis of length 2 and margins
                // of 0.5 and 0.04 the distance is 2 - 0.54 = 1.46.
                pointOnA -= cachedSeparatingAxis * (marginA / s);
                pointOnB += cachedSeparatingAxis * (marginB / s);
                distance = ((btScalar(1.) / rlen) - margin);
                isValid = true;
                isValidFirst = true;
                orgNormalInB = normalInB;
            }
        }
        // distance + margin is the gap between the shapes without margins. When that is almost
        // nothing and the loop ended by a special exit, the direction found is poor and the solver
        // is asked as well.
        const bool catchDegeneratePenetrationCase =
            (penetrationSolver && degenerateSimplex && ((distance + margin) < gGjkEpaPenetrationTolerance));
        // The solver runs if the loop gave no answer, gave a doubtful one, or the intersection
        // test found an overlap. Without a solver, the loop's answer stands as it is.
        if ((!isValid || catchDegeneratePenetrationCase) || (status == 0))
        {
            if (penetrationSolver)
            {
                btVector3 tmpPointOnA, tmpPointOnB;
                // Cleared so that an axis still zero after the call shows that the solver found
                // nothing.
                cachedSeparatingAxis.setZero();
                const bool isValid2 = penetrationSolver->calcPenDepth(simplexSolver, shapeA, shapeB, localTransA, localTransB, cachedSeparatingAxis,
                                                                      tmpPointOnA, tmpPointOnB, nullptr);
                if (cachedSeparatingAxis.length2())
                {
                    if (isValid2)
                    {
                        btVector3 tmpNormalInB = tmpPointOnB - tmpPointOnA;
                        btScalar lenSqr = tmpNormalInB.length2();
                        // Points that coincide give no direction, so the solver's axis is used in
                        // their place.
                        if (lenSqr <= (SIMD_EPSILON * SIMD_EPSILON))
                        {
                            tmpNormalInB = cachedSeparatingAxis;
                            lenSqr = cachedSeparatingAxis.length2();
                        }
                        if (lenSqr > (SIMD_EPSILON * SIMD_EPSILON))
                        {
                            tmpNormalInB /= btSqrt(lenSqr);
                            // The depth as a negative distance: points 0.2 apart give -0.2. The
                            // solver's answer is taken only if there is none yet or it lies deeper
                            // than the first.
                            const btScalar distance2 = -(tmpPointOnA - tmpPointOnB).length();
                            if (!isValid || (distance2 < distance))
                            {
                                distance = distance2;
                                pointOnA = tmpPointOnA;
                                pointOnB = tmpPointOnB;
                                normalInB = tmpNormalInB;
                                normalReplaced = true;
                                isValid = true;
                            }
                        }
                    }
                    else if (cachedSeparatingAxis.length2() > btScalar(0.))
                    {
                        // The solver found the shapes apart without their margins, so the margins
                        // come off here: points 0.5 apart with margins adding up to 0.54 give
                        // -0.04.
                        const btScalar distance2 = (tmpPointOnA - tmpPointOnB).length() - margin;
                        if (!isValid || (distance2 < distance))
                        {
                            distance = distance2;
                            pointOnA = tmpPointOnA;
                            pointOnB = tmpPointOnB;
                            pointOnA -= cachedSeparatingAxis * marginA;
                            pointOnB += cachedSeparatingAxis * marginB;
                            normalInB = cachedSeparatingAxis;
                            normalInB.normalize();
                            normalReplaced = true;
                            isValid = true;
                        }
                    }
                }
            }
        }
    }
    // Overlapping pairs are given out whatever their depth, separate ones only while nearer than
    // the caller's limit.
    if (isValid && ((distance < 0) || (distance * distance < input.m_maximumDistanceSquared)))
    {
        // Bullet checks the normal's direction against the shapes' support points along it and
        // against it, and along the first normal found.
        btScalar d2 = 0.f;
        {
            // The signed gap between the shapes along the first normal, margins taken off. d1 and
            // d0 below are the same measure along the answer's normal reversed and as it stands.
            const btVector3 pWorld = supportA(-orgNormalInB, localTransA.getBasis());
            const btVector3 qWorld = supportB(orgNormalInB, localTransB.getBasis());
            d2 = orgNormalInB.dot(pWorld - qWorld) - margin;
        }
        btScalar d1 = 0;
        {
            const btVector3 pWorld = supportA(normalInB, localTransA.getBasis());
            const btVector3 qWorld = supportB(-normalInB, localTransB.getBasis());
            d1 = (-normalInB).dot(pWorld - qWorld) - margin;
        }
        // While the answer's normal is the one first found, these are d2's queries (the bases
        // are the input's), which Bullet runs again.
        btScalar d0 = d2;
        if (normalReplaced || !isValidFirst)
        {
            const btVector3 pWorld = supportA(-normalInB, input.m_transformA.getBasis());
            const btVector3 qWorld = supportB(normalInB, input.m_transformB.getBasis());
            d0 = normalInB.dot(pWorld - qWorld) - margin;
        }
        // The gap is larger along the reversed normal, so the normal points the wrong way. With d1
        // = 0.1 and d0 = -2 it is turned round.
        if (d1 > d0)
            normalInB *= -1;
        if (orgNormalInB.length2())
        {
            // A gap along one direction cannot exceed the true signed distance, so the largest
            // found is the closest to it. If the answer is -0.5 and the first normal shows -0.3,
            // the first normal and -0.3 are used.
            if (d2 > d0 && d2 > d1 && d2 > distance)
            {
                normalInB = orgNormalInB;
                distance = d2;
            }
        }
        if (plainOutput != nullptr)
            AddContactPoint(*plainOutput, normalInB, pointOnB + positionOffset, distance);
        else
            output.addContactPoint(normalInB, pointOnB + positionOffset, distance);
    }
}

// The query for the shapes' kinds; plainOutput, where given, is output as a result of Bullet's own
// class, whose points the kit's copy adds.
void GjkClosestPoints(const btConvexShape* shapeA, const btConvexShape* shapeB, btVoronoiSimplexSolver& simplexSolver,
                      btConvexPenetrationDepthSolver* penetrationSolver, const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                      btDiscreteCollisionDetectorInterface::Result& output, btManifoldResult* plainOutput)
{
    // The four pairs that KitConvexAlgorithm::Register takes each have their own instantiation, in
    // either order. All other pairs, a box against a box included, go through AnySupport.
    const int typeA = shapeA->getShapeType(), typeB = shapeB->getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        ClosestPoints<BoxSupport, SphereSupport>(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, plainOutput);
    else if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        ClosestPoints<SphereSupport, BoxSupport>(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, plainOutput);
    else if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)
        ClosestPoints<BoxSupport, CapsuleSupport>(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, plainOutput);
    else if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        ClosestPoints<CapsuleSupport, BoxSupport>(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, plainOutput);
    else
        ClosestPoints<AnySupport, AnySupport>(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, plainOutput);
}
}

void KitGjkClosestPoints(const btConvexShape* shapeA, const btConvexShape* shapeB, btVoronoiSimplexSolver& simplexSolver,
                         btConvexPenetrationDepthSolver* penetrationSolver, const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                         btDiscreteCollisionDetectorInterface::Result& output)
{
    // The caller's output may be of any class, so no plain result is passed and the point goes
    // through its virtual addContactPoint.
    GjkClosestPoints(shapeA, shapeB, simplexSolver, penetrationSolver, input, output, nullptr);
}

// The penetration solver is the configuration's, as Bullet's own convex algorithm is handed it.
struct KitConvexAlgorithm::CreateFunc : btCollisionAlgorithmCreateFunc
{
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap) override
    {
        // Everything is looked up from the dispatcher at hand, which lets one shared maker serve
        // several dispatchers.
        auto& dispatcher = static_cast<btCollisionDispatcher&>(*ci.m_dispatcher1);
        btCollisionAlgorithmCreateFunc* bullets = BulletsCreateFunc(*dispatcher.getCollisionConfiguration());
        if (bullets == nullptr)
            return nullptr;
        auto* convex = static_cast<btConvexConvexAlgorithm::CreateFunc*>(bullets);
        // The dispatcher provides the memory, and the algorithm is built in place there.
        void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(KitConvexAlgorithm));
        return new (memory) KitConvexAlgorithm(ci, body0Wrap, body1Wrap, convex->m_pdSolver);
    }
    // Bullet's convex algorithm's maker, where the configuration gives it without perturbation.
    static btCollisionAlgorithmCreateFunc* BulletsCreateFunc(btCollisionConfiguration& configuration)
    {
        // The capsule against box entry stands for all four pairs; Register compares the others
        // with it. The cast gives null if the configuration uses a maker of another class.
        auto* bullets = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
            configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
        if (bullets == nullptr || bullets->m_numPerturbationIterations != 0)
            return nullptr;
        return bullets;
    }
};

void KitConvexAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    // The first call makes the pair's own manifold, as Bullet's does.
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (manifold == nullptr)
    {
        btConvexConvexAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
        return;
    }
    // Set before the query, because the points added to the result go into this manifold.
    resultOut->setPersistentManifold(manifold);
    const auto* shape0 = static_cast<const btConvexShape*>(body0Wrap->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1Wrap->getCollisionShape());
    btGjkPairDetector::ClosestPointInput input;
    // Summed first and squared on the next statement, as the query compares squares. Margins of
    // 0.5 and 0.04 with a threshold of 0.02 and no extra distance give 0.56, then 0.3136.
    input.m_maximumDistanceSquared =
        shape0->getMargin() + shape1->getMargin() + manifold->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
    input.m_transformA = body0Wrap->getWorldTransform();
    input.m_transformB = body1Wrap->getWorldTransform();
    // Made anew on the stack for each call, so no simplex is carried over from another pair or
    // step.
    btVoronoiSimplexSolver simplexSolver;
    GjkClosestPoints(shape0, shape1, simplexSolver, m_PenetrationSolver, input, *resultOut,
                     IsPlainManifoldResult(*resultOut) ? resultOut : nullptr);
    if (!m_SharedManifold)
        RefreshContactPoints(*resultOut);
}

// Gives how many of the four pairs were taken, from 0 to 4.
int KitConvexAlgorithm::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    // The pool's elements have a fixed size, and an algorithm larger than one would not fit, so
    // nothing is registered.
    if (configuration.getCollisionAlgorithmPool()->getElementSize() < int(sizeof(KitConvexAlgorithm)))
        return 0;
    const int pairs[][2] = {{BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE},
                            {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                            {BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE},
                            {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}};
    btCollisionAlgorithmCreateFunc* bullets = CreateFunc::BulletsCreateFunc(configuration);
    if (bullets == nullptr)
        return 0;
    // The dispatcher keeps the pointer, so the maker has to live beyond this call.
    static CreateFunc create;
    int taken = 0;
    // A pair the configuration gives to another maker, as a customised one might, is left as it
    // is.
    for (const auto& pair : pairs)
        if (configuration.getCollisionAlgorithmCreateFunc(pair[0], pair[1]) == bullets)
        {
            dispatcher.registerCollisionCreateFunc(pair[0], pair[1], &create);
            ++taken;
        }
    return taken;
}
}

namespace kit
{
namespace
{
// The detector's points handed to the kit's copy of the result's addContactPoint.
struct PlainResultPoints final : btDiscreteCollisionDetectorInterface::Result
{
    // Keeps a reference to the result, so it may live no longer than the call it was made for.
    explicit PlainResultPoints(btManifoldResult& result) : result(result) {}
    void setShapeIdentifiersA(int partId0, int index0) override { result.setShapeIdentifiersA(partId0, index0); }
    void setShapeIdentifiersB(int partId1, int index1) override { result.setShapeIdentifiersB(partId1, index1); }
    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override
    {
        AddContactPoint(result, normalOnBInWorld, pointInWorld, depth);
    }
    btManifoldResult& result;
};
}

// Bullet's maker hands its algorithm no manifold: it makes its own where the objects need one.
KitBoxBoxAlgorithm::KitBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                       const btCollisionObjectWrapper* body1Wrap)
    : btBoxBoxCollisionAlgorithm(nullptr, ci, body0Wrap, body1Wrap)
{
    // The manifold is read back through the base's public getAllContactManifolds. The array is
    // laid over a one-slot stack buffer, so collecting it takes no memory from the heap.
    btPersistentManifold* buffer[1];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, 1);
    btBoxBoxCollisionAlgorithm::getAllContactManifolds(manifolds);
    if (manifolds.size() == 1)
        m_OwnManifold = manifolds[0];
}

// As Bullet's: the result given the pair's manifold, the detector's points added, the manifold
// refreshed where it has points.
void KitBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    // Without a manifold noted at construction, or with a result of a derived class whose
    // addContactPoint may do more, the pair is left to Bullet's own processing.
    if (m_OwnManifold == nullptr || !IsPlainManifoldResult(*resultOut))
    {
        btBoxBoxCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
        return;
    }
    resultOut->setPersistentManifold(m_OwnManifold);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    // No distance limit is set for the detector.
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = body0Wrap->getWorldTransform();
    input.m_transformB = body1Wrap->getWorldTransform();
    // The casts are unchecked and hold because the algorithm is registered for box against box
    // alone.
    btBoxBoxDetector detector(static_cast<const btBoxShape*>(body0Wrap->getCollisionShape()),
                              static_cast<const btBoxShape*>(body1Wrap->getCollisionShape()));
    // Stands between the detector and the result, so that the points it finds go to the kit's
    // AddContactPoint.
    PlainResultPoints points(*resultOut);
    detector.getClosestPoints(input, points, dispatchInfo.m_debugDraw);
    RefreshContactPoints(*resultOut);
}

// Gives whether the place was taken. Both types are boxes, which the casts in processCollision
// depend on.
bool KitBoxBoxAlgorithm::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    return TakeBulletsPlace<KitBoxBoxAlgorithm, btBoxBoxCollisionAlgorithm::CreateFunc>(dispatcher, configuration, BOX_SHAPE_PROXYTYPE,
                                                                                      BOX_SHAPE_PROXYTYPE);
}
}
