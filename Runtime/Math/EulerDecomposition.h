#pragma once
// The Euler conversions behind EulerToQuaternion, QuaternionToEuler and Matrix3x3ToEuler, inline:
// a caller building the matrix from a quaternion computes only the elements read, and a caller
// on the hot path (the transform's Euler angles) keeps the values in registers.
#include <cmath>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"

namespace EulerMath
{
// Brings an angle into about 0..2 pi.
inline float WrapAngle(float angle)
{
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}

// The library's results, without its call where the answer is exact: asin, and atan2 over a
// positive x, give back a zero argument with its sign, and sin and cos of a zero angle are that
// zero and 1. Rotations about one or two axes, the usual ones, are mostly such zeros.
inline float Asin(float value) { return value == 0.0f ? value : std::asin(value); }
inline float Atan2(float y, float x) { return y == 0.0f && x > 0.0f ? y : std::atan2(y, x); }
inline void SinCos(float angle, float& sine, float& cosine)
{
    if (angle == 0.0f)
    {
        sine = angle;
        cosine = 1.0f;
        return;
    }
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

// Columns of the rotation matrix of q, nine floats column-major; q is not normalised first.
inline void QuaternionToColumns(const Quaternionf& q, float* c0, float* c1, float* c2)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float x2 = x + x, y2 = y + y, z2 = z + z;
    c0[0] = 1.0f - (y * y2 + z * z2);
    c0[1] = x * y2 + z2 * w;
    c0[2] = x * z2 - w * y2;
    c1[0] = x * y2 - z2 * w;
    c1[1] = 1.0f - (x * x2 + z * z2);
    c1[2] = x2 * w + z2 * y;
    c2[0] = w * y2 + x * z2;
    c2[1] = z2 * y - x2 * w;
    c2[2] = 1.0f - (x * x2 + y * y2);
}

// See Matrix3x3ToEuler.
inline bool RotationToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    const float e = m.Get(1, 2);
    if (e < 0.999f && e > -0.999f)
    {
        euler.x = WrapAngle(Asin(-e));
        euler.y = WrapAngle(Atan2(m.Get(0, 2), m.Get(2, 2)));
        euler.z = WrapAngle(Atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    if (e <= -0.999f)
    {
        euler.x = kPI * 0.5f;
        euler.y = WrapAngle(Atan2(m.Get(0, 1), m.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    euler.x = 4.712389f; // 3 pi / 2
    euler.y = WrapAngle(Atan2(-m.Get(0, 1), m.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

// See EulerToQuaternion and QuaternionToEuler (Quaternion.h).
inline Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    float sx, cx, sy, cy, sz, cz;
    SinCos(euler.x * 0.5f, sx, cx);
    SinCos(euler.y * 0.5f, sy, cy);
    SinCos(euler.z * 0.5f, sz, cz);
    return Quaternionf(cz * (sx * cy) + sz * (cx * sy),
                       cz * (cx * sy) - sz * (sx * cy),
                       sz * (cx * cy) - cz * (sx * sy),
                       cz * (cx * cy) + sz * (sx * sy));
}

inline bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler)
{
    Matrix3x3f m;
    QuaternionToColumns(q, m.m_Data, m.m_Data + 3, m.m_Data + 6);
    return RotationToEuler(m, euler);
}
}
