#pragma once
// Rotation quaternion (x, y, z, w), w last as in managed code, and the conversions between
// quaternions, matrices and Euler angles.
#include <cmath>

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

class Quaternionf
{
public:
    float x, y, z, w;

    // The identity rotation.
    Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static const char* GetTypeString() { return "Quaternionf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Hamilton product: a * b rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(((a.w * b.x + a.x * b.w) + a.y * b.z) - a.z * b.y,
                       ((a.w * b.y + a.y * b.w) + a.z * b.x) - a.x * b.z,
                       ((a.w * b.z + a.z * b.w) + a.x * b.y) - a.y * b.x,
                       ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z);
}
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }
inline bool IsFinite(const Quaternionf& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

inline float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w;
}
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
// The unit rotation; one shorter than 0.00001, too short to give a direction, is the identity.
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf() : q / length;
}
// The inverse rotation of a unit quaternion.
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// Rotation matrix of q; q is not normalised first.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
// As QuaternionToMatrix3x3, with zero translation and element 15 = 1.
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// Unit quaternion of a rotation matrix.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);

// Euler angles in radians, composed as qy * qx * qz (z applied first, then x, then y).
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Euler angles in radians, each in about 0..2 pi; false when the decomposition is not unique
// (gimbal lock), in which case z is 0.
bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler);

// Rotation whose z axis is the viewing vector and whose y axis lies in the plane of the viewing
// and up vectors. False when no such basis exists; out is then left untouched.
bool LookRotationToQuaternion(const Vector3f& viewVector, const Vector3f& upVector, Quaternionf& out);
// Rotation turning the direction of from onto that of to; the identity when either is shorter
// than the tolerance.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);

// Spherical interpolation along the shorter arc; t is not clamped, so it also extrapolates.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
