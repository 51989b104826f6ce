#pragma once
// The Euler decomposition behind Matrix3x3ToEuler and QuaternionToEuler, inline so that a caller
// building the matrix from a quaternion computes only the elements it reads.
#include <cmath>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"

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
}
