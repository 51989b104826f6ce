#pragma once
// A plane n . p + d = 0; a point is in front when n . p + d >= 0. Culling planes come as arrays
// (six for a frustum).
#include "Runtime/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3f& n, float d) : normal(n), distance(d) {}

    float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }
};
static_assert(sizeof(Plane) == 16, "planes are four floats");
