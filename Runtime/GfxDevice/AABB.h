#pragma once
// Bounding boxes: centre-and-extent boxes, min-max boxes, their transforms and distances.
// Pure functions, allocation-free and safe on any thread.
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class Quaternionf;

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent; // half size, non-negative for a valid box

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // The corners, x varying fastest, then y, then z.
    void GetVertices(Vector3f outVertices[8]) const;
    // Grows the box to contain the point.
    void Encapsulate(const Vector3f& point);
    // Boundaries count as inside.
    bool IsInside(const Vector3f& point) const;

    static const AABB zero;
};

class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    // The invalid (empty) box: minimum +infinity, maximum -infinity.
    MinMaxAABB();
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}

    void Encapsulate(const Vector3f& point);
    // The corners around the bottom face, then around the top face.
    void GetVertices(Vector3f outVertices[8]) const;
};

// The box of the transformed box, from the centre and the absolute 3x3 part (no corners).
AABB TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// The box of the eight transformed corners.
AABB TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix);

// An invalid box on either side is left out.
MinMaxAABB CombineBounds(const MinMaxAABB& a, const MinMaxAABB& b);

// Squared distance from the point to the box; 0 inside or on it.
float CalculateSqrDistance(const Vector3f& point, const AABB& box);
// The point of the box closest to point (point itself when inside), and the squared distance.
Vector3f CalculateClosestPoint(const Vector3f& point, const AABB& box, float& outSqrDistance);
