/*
 * Implements the longer vector operations: building orthonormal bases, stepping or interpolating
 * between vectors, and normalising with care for tiny or huge components. Lengths are compared
 * with kEpsilon before dividing, and degenerate input gets a substitute direction or a linear
 * path. OrthoNormalVector supplies the missing axis wherever two directions are parallel or
 * opposite.
 */
#include "Runtime/Math/Vector3.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"

void OrthoNormalize(Vector3f& u, Vector3f& v)
{
    const float uLength = Magnitude(u);
    u = uLength > kEpsilon ? u / uLength : Vector3f(1.0f, 0.0f, 0.0f);
    // Removes the part of v along u, which works only because u already has unit length. u = (2,
    // 0, 0) and v = (3, 4, 0) become (1, 0, 0) and (0, 1, 0).
    v -= Dot(u, v) * u;
    const float vLength = Magnitude(v);
    v = vLength < kEpsilon ? OrthoNormalVector(u) : v / vLength;
}

void OrthoNormalize3(Vector3f& u, Vector3f& v, Vector3f& w)
{
    const float uLength = Magnitude(u);
    u = uLength > kEpsilon ? u / uLength : Vector3f(1.0f, 0.0f, 0.0f);
    v -= Dot(u, v) * u;
    const float vLength = Magnitude(v);
    v = vLength > kEpsilon ? v / vLength : OrthoNormalVector(u);
    const float vw = Dot(v, w);
    const float uw = Dot(u, w);
    // Both dot products are taken before w changes. w keeps its own side of the u-v plane, so the
    // basis may be left-handed; only the fallback is Cross(u, v).
    w -= vw * v + uw * u;
    const float wLength = Magnitude(w);
    w = wLength > kEpsilon ? w / wLength : Cross(u, v);
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Expects a unit n. The branch picks a pair of components whose squares sum to about 0.5 or
    // more, so the root is never near zero; (0, 0, 1) gives (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.z * n.z + n.y * n.y);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    const Vector3f difference = target - current;
    // Within reach, target is returned exactly, so repeated steps arrive without overshooting.
    // From the origin to (10, 0, 0) with a limit of 3 the result is (3, 0, 0).
    if (SqrMagnitude(difference) > maxDistance * maxDistance)
    {
        const float distance = Magnitude(difference);
        if (distance > kEpsilon)
            return current + maxDistance * (difference / distance);
        return current;
    }
    return target;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxLengthChange)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    // Written as negated comparisons so that a NaN length also takes this path.
    if (!(currentLength > kEpsilon) || !(targetLength > kEpsilon))
        return MoveTowards(current, target, maxLengthChange);

    const Vector3f from = current / currentLength;
    const Vector3f to = target / targetLength;
    const float cosine = Dot(from, to);
    // Nearly parallel directions have a cross product too short to give an axis.
    if (cosine > 0.99999f)
        return MoveTowards(current, target, maxLengthChange);

    Vector3f axis;
    float angle;
    if (cosine < -0.99999f)
    {
        // Opposite directions define no single plane of rotation, so a perpendicular axis is
        // chosen.
        axis = OrthoNormalVector(from);
        angle = maxRadians;
    }
    else
    {
        axis = Normalize(Cross(from, to));
        angle = std::min(std::acos(cosine), maxRadians);
    }
    Matrix3x3f rotation;
    AxisAngleToMatrix3x3(axis, angle, rotation);
    const Vector3f direction = rotation.MultiplyVector3(from);

    const float delta = targetLength - currentLength;
    // Length changes separately from direction: from 2 towards 5 with a limit of 1 it becomes 3.
    const float length = delta > 0.0f ? currentLength + std::min(delta, maxLengthChange)
                                      : currentLength - std::min(-delta, maxLengthChange);
    return direction * length;
}

Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float aLength = Magnitude(a);
    const float bLength = Magnitude(b);
    const Vector3f linear = b * t + a * (1.0f - t);
    if (aLength < kEpsilon || bLength < kEpsilon)
        return linear;
    const float cosine = Dot(a, b) / (aLength * bLength);
    if (cosine > 0.99999f)
        return linear;

    // Direction turns while length blends linearly: (1, 0, 0) to (0, 3, 0) at t = 0.5 has length 2
    // at 45 degrees, about (1.414, 1.414, 0).
    const float length = bLength * t + aLength * (1.0f - t);
    const Vector3f aDirection = a / aLength;
    Vector3f axis;
    float angle;
    if (cosine < -0.99999f)
    {
        axis = OrthoNormalVector(aDirection);
        angle = t * kPI;
    }
    else
    {
        axis = Normalize(Cross(a, b));
        angle = t * std::acos(cosine);
    }
    Matrix3x3f rotation;
    AxisAngleToMatrix3x3(axis, angle, rotation);
    return rotation.MultiplyVector3(aDirection) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& scale, float& largestComponent)
{
    float magnitudes[3];
    int largest = 0;
    for (int i = 0; i < 3; ++i)
    {
        magnitudes[i] = std::fabs(v[i]) < kEpsilon ? 0.0f : std::fabs(v[i]);
        if (magnitudes[i] > magnitudes[largest])
            largest = i;
    }
    // Scale 0 with largest component 1 lets NormalizeRobustWithInverseLength return an inverse
    // length of 0 instead of dividing by zero.
    if (magnitudes[largest] == 0.0f)
    {
        scale = 0.0f;
        largestComponent = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    largestComponent = magnitudes[largest];
    const int second = (largest + 1) % 3;
    const int third = (largest + 2) % 3;
    // Dividing by the largest magnitude keeps the quotients within -1 to 1, so their squares
    // cannot overflow. For (3, 0, 4) they are 0.75 and 0, scale is 0.8 and the unit vector is
    // (0.6, 0, 0.8).
    const float secondQuotient = (magnitudes[second] == 0.0f ? 0.0f : v[second]) / largestComponent;
    const float thirdQuotient = (magnitudes[third] == 0.0f ? 0.0f : v[third]) / largestComponent;
    scale = 1.0f / std::sqrt((secondQuotient * secondQuotient + thirdQuotient * thirdQuotient) + 1.0f);
    Vector3f unit;
    unit[largest] = v[largest] < 0.0f ? -scale : scale;
    unit[second] = secondQuotient * scale;
    unit[third] = thirdQuotient * scale;
    return unit;
}

Vector3f NormalizeRobustWithInverseLength(const Vector3f& v, float& inverseLength)
{
    float scale, largestComponent;
    const Vector3f unit = NormalizeRobust(v, scale, largestComponent);
    // For (3, 0, 4) this is 0.8 / 4 = 0.2, the inverse of length 5.
    inverseLength = scale / largestComponent;
    return unit;
}
