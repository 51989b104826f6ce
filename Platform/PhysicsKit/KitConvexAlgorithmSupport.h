#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btTransform.h>

namespace kit::support
{
// A shape's support point without its margin along an axis, as
// btConvexShape::localGetSupportVertexWithoutMarginNonVirtual works it out for a sphere, a box and
// a capsule, put through the shape's pose in the query. A sphere has one such point, a box eight
// and a capsule three (its two ends, and its centre for an axis that is not a number): each is put
// through the pose the first time a query meets it and kept (the same operations give the same
// bits), and a sphere's needs no axis at all. The query is built for each pair of shape kinds the
// kit takes, so that each support point is worked out inline without asking the shape's kind.
struct SphereSupport
{
    SphereSupport(const btConvexShape*, const btTransform& pose) : point(pose(btVector3(0, 0, 0))) {}
    btVector3 operator()(const btVector3&, const btMatrix3x3&) const { return point; }
    btVector3 point;
};

struct BoxSupport
{
    // A corner's row r is ((x m[r][0] + y m[r][1]) + z m[r][2]) + origin[r] with each of x, y, z a
    // half extent or its negative: both products of each are made once, so that a corner is
    // three sums a row.
    BoxSupport(const btConvexShape* shape, const btTransform& pose)
    {
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3& half = static_cast<const btBoxShape*>(shape)->getImplicitShapeDimensions();
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                products[c][0][r] = half[c] * basis[r][c];
                products[c][1][r] = -half[c] * basis[r][c];
            }
            origin[r] = pose.getOrigin()[r];
        }
    }
    btVector3 operator()(const btVector3& axis, const btMatrix3x3& basis)
    {
        const btVector3 localDir = axis * basis;
        const int x = localDir.x() >= 0 ? 0 : 1, y = localDir.y() >= 0 ? 0 : 1, z = localDir.z() >= 0 ? 0 : 1;
        const int corner = x | (y << 1) | (z << 2);
        if ((known & (1u << corner)) == 0)
        {
            points[corner].setValue(((products[0][x][0] + products[1][y][0]) + products[2][z][0]) + origin[0],
                                    ((products[0][x][1] + products[1][y][1]) + products[2][z][1]) + origin[1],
                                    ((products[0][x][2] + products[1][y][2]) + products[2][z][2]) + origin[2]);
            known |= 1u << corner;
        }
        return points[corner];
    }
    // products[c][negative][r]: the half extent along c (negated) times the basis's m[r][c].
    btScalar products[3][2][3];
    btScalar origin[3];
    unsigned known = 0;
    btVector3 points[8];
};

struct CapsuleSupport
{
    CapsuleSupport(const btConvexShape* shape, const btTransform& pose) : pose(pose)
    {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        upAxis = capsule->getUpAxis();
        const btScalar halfHeight = capsule->getHalfHeight();
        ends[0].setValue(0, 0, 0);
        ends[1].setValue(0, 0, 0);
        ends[0][upAxis] = halfHeight;
        ends[1][upAxis] = -halfHeight;
        bySign = halfHeight >= kLow && halfHeight <= kHigh;
    }
    btVector3 operator()(const btVector3& axis, const btMatrix3x3& basis)
    {
        btVector3 vec = axis * basis;
        const btScalar lenSqr = vec.length2();
        int chosen = 0;
        const btScalar up = vec[upAxis];
        if (bySign && lenSqr <= kHigh * kHigh && (up == 0 || btFabs(up) >= kLow))
        {
            // The end's dot is +-(up x 1/|vec|) x half height: in these bounds neither product
            // rounds to zero unless up is zero, so the lower end wins where up is below zero,
            // and the upper one on a tie and where the axis is too short to be normalised.
            if (!(lenSqr < SIMD_EPSILON * SIMD_EPSILON) && up < 0)
                chosen = 1;
        }
        else
        {
            btScalar maxDot(btScalar(-BT_LARGE_FLOAT));
            if (lenSqr < SIMD_EPSILON * SIMD_EPSILON)
                vec.setValue(1, 0, 0);
            else
                vec *= btScalar(1.) / btSqrt(lenSqr);
            // The end whose dot is the larger, the first on a tie; the centre where neither dot is.
            chosen = 2;
            for (int end = 0; end < 2; ++end)
            {
                const btScalar newDot = vec.dot(ends[end]);
                if (newDot > maxDot)
                {
                    maxDot = newDot;
                    chosen = end;
                }
            }
        }
        if ((known & (1u << chosen)) == 0)
        {
            points[chosen] = pose(chosen < 2 ? ends[chosen] : btVector3(0, 0, 0));
            known |= 1u << chosen;
        }
        return points[chosen];
    }
    // Bounds that keep every product of the dots normal: a half height and an axis's length
    // below kHigh, its up component zero or above kLow.
    static constexpr btScalar kLow = btScalar(1.0 / (1ull << 40)), kHigh = btScalar(1ull << 30);
    const btTransform& pose;
    btVector3 ends[2];
    int upAxis;
    bool bySign;
    unsigned known = 0;
    btVector3 points[3];
};
}
