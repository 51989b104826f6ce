#pragma once
// Three-float vector shared with managed code (x, y, z), and the vector routines that
// rotation code builds on.
#include <cmath>

class Vector3f
{
public:
    float x, y, z;

    Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Divides by the length; a zero vector gives NaNs (callers test the length first).
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// u becomes unit length ((1, 0, 0) when it is shorter than the tolerance), v unit and
// perpendicular to u.
void OrthoNormalize(Vector3f& u, Vector3f& v);
// As OrthoNormalize for u and v, then w is made perpendicular to both (u x v when nothing is left).
void OrthoNormalize3(Vector3f& u, Vector3f& v, Vector3f& w);
// Some unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
// current moved at most maxDistance towards target.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
// current turned by at most maxRadians towards target and its length changed by at most
// maxLengthChange.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxLengthChange);
// Spherical interpolation of direction and linear interpolation of length; t is not clamped.
Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t);
// Normalises without overflow or underflow by dividing by the largest component first.
// Components below the tolerance count as zero; a zero vector gives (0, 1, 0) with scale 0 and
// largest component 1. scale / largestComponent is the reciprocal of the length.
Vector3f NormalizeRobust(const Vector3f& v, float& scale, float& largestComponent);
// NormalizeRobust reporting the reciprocal of the length (0 for a zero vector).
Vector3f NormalizeRobustWithInverseLength(const Vector3f& v, float& inverseLength);
