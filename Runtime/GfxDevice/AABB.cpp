#include "Runtime/GfxDevice/AABB.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// |R| e: each row of R applied to e with absolute products.
Vector3f AbsoluteTransformExtent(const Matrix3x3f& r, const Vector3f& e)
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
        result[row] = std::fabs(r.Get(row, 0) * e.x) + std::fabs(r.Get(row, 1) * e.y) + std::fabs(r.Get(row, 2) * e.z);
    return result;
}

AABB BoxFromMinMax(const Vector3f& min, const Vector3f& max)
{
    return AABB((max + min) * 0.5f, (max - min) * 0.5f);
}
}

void AABB::GetVertices(Vector3f outVertices[8]) const
{
    const Vector3f& c = m_Center;
    const Vector3f& e = m_Extent;
    for (int corner = 0; corner < 8; ++corner)
        outVertices[corner] = Vector3f(corner & 1 ? c.x + e.x : c.x - e.x, corner & 2 ? c.y + e.y : c.y - e.y,
                                       corner & 4 ? c.z + e.z : c.z - e.z);
}

void AABB::Encapsulate(const Vector3f& point)
{
    *this = BoxFromMinMax(Min(GetMin(), point), Max(GetMax(), point));
}

bool AABB::IsInside(const Vector3f& point) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < m_Center[axis] - m_Extent[axis] || point[axis] > m_Center[axis] + m_Extent[axis])
            return false;
    }
    return true;
}

MinMaxAABB::MinMaxAABB()
    : m_Min(kInfinity, kInfinity, kInfinity), m_Max(-kInfinity, -kInfinity, -kInfinity)
{
}

void MinMaxAABB::Encapsulate(const Vector3f& point)
{
    m_Min = Min(m_Min, point);
    m_Max = Max(m_Max, point);
}

void MinMaxAABB::GetVertices(Vector3f outVertices[8]) const
{
    const Vector3f& n = m_Min;
    const Vector3f& x = m_Max;
    outVertices[0] = Vector3f(n.x, n.y, n.z);
    outVertices[1] = Vector3f(x.x, n.y, n.z);
    outVertices[2] = Vector3f(x.x, x.y, n.z);
    outVertices[3] = Vector3f(n.x, x.y, n.z);
    outVertices[4] = Vector3f(n.x, n.y, x.z);
    outVertices[5] = Vector3f(x.x, n.y, x.z);
    outVertices[6] = Vector3f(x.x, x.y, x.z);
    outVertices[7] = Vector3f(n.x, x.y, x.z);
}

AABB TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix)
{
    Matrix3x3f upper;
    upper.SetFromMatrix4x4(matrix);
    return AABB(matrix.MultiplyPoint3(box.m_Center), AbsoluteTransformExtent(upper, box.m_Extent));
}

AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    return AABB(r.MultiplyVector3(box.m_Center) + position, AbsoluteTransformExtent(r, box.m_Extent));
}

AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    return AABB(r.MultiplyVector3(box.m_Center - position), AbsoluteTransformExtent(r, box.m_Extent));
}

AABB TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    Vector3f min(kInfinity, kInfinity, kInfinity), max(-kInfinity, -kInfinity, -kInfinity);
    for (const Vector3f& corner : corners)
    {
        const Vector3f transformed = matrix.MultiplyPoint3(corner);
        min = Min(min, transformed);
        max = Max(max, transformed);
    }
    return BoxFromMinMax(min, max);
}

MinMaxAABB CombineBounds(const MinMaxAABB& a, const MinMaxAABB& b)
{
    const Vector3f positive(kInfinity, kInfinity, kInfinity), negative(-kInfinity, -kInfinity, -kInfinity);
    MinMaxAABB result;
    if (a.m_Min != positive && a.m_Max != negative)
        result = a;
    if (!(b.m_Min == positive || b.m_Max == negative))
    {
        result.Encapsulate(b.m_Min);
        result.Encapsulate(b.m_Max);
    }
    return result;
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box)
{
    float closest;
    CalculateClosestPoint(point, box, closest);
    return closest;
}

Vector3f CalculateClosestPoint(const Vector3f& point, const AABB& box, float& outSqrDistance)
{
    Vector3f offset = point - box.m_Center;
    float sqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = box.m_Extent[axis];
        if (offset[axis] < -extent)
        {
            const float delta = offset[axis] + extent;
            sqrDistance += delta * delta;
            offset[axis] = -extent;
        }
        else if (offset[axis] > extent)
        {
            const float delta = offset[axis] - extent;
            sqrDistance += delta * delta;
            offset[axis] = extent;
        }
    }
    outSqrDistance = sqrDistance;
    return sqrDistance == 0.0f ? point : box.m_Center + offset;
}
