#pragma once
// Four-lane maths of the library: float4, quaternions in (x, y, z, w) order with the Hamilton
// product, and xform (translation, rotation, scale). Square-root reciprocals are the hardware
// estimate refined by two Newton steps, reciprocals an estimate refined by one, so results
// may differ from exact division in the last bits.
#include <cmath>
#include <cstdint>
#include <xmmintrin.h>

namespace kinetra::math
{
struct alignas(16) float4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    float4() = default;
    constexpr float4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
};
static_assert(sizeof(float4) == 16);

struct alignas(16) xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(xform) == 48);

inline float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4 operator*(const float4& a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
inline float4 operator*(float k, const float4& a) { return a * k; }
inline float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline float Dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// 1/sqrt(x): the estimate refined by two Newton-Raphson steps.
inline float RsqrtRefined(float x)
{
    float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}
// 1/x: the estimate refined by one Newton-Raphson step.
inline float RcpRefined(float x)
{
    float y = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
    return y * (2.0f - x * y);
}
inline float4 RcpRefined(const float4& v) { return {RcpRefined(v.x), RcpRefined(v.y), RcpRefined(v.z), RcpRefined(v.w)}; }

inline constexpr float4 QuatIdentity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
inline float4 QuatConj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }
inline float4 QuatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// A quaternion of (near) zero length, or one that is not finite, has no direction: identity.
inline float4 QuatNormalize(const float4& q)
{
    const float lengthSquared = Dot(q, q);
    if (!(lengthSquared > 1e-30f) || !std::isfinite(lengthSquared))
        return QuatIdentity();
    return q * RsqrtRefined(lengthSquared);
}
// v rotated by the unit quaternion q (w lane of the result 0).
inline float4 QuatRotate(const float4& q, const float4& v)
{
    const float4 p{v.x, v.y, v.z, 0.0f};
    float4 r = QuatMul(QuatMul(q, p), QuatConj(q));
    r.w = 0.0f;
    return r;
}

// a·b: t = a.t + rotate(a.q, a.s ⊙ b.t), q = normalise(a.q ⊗ b.q), s = a.s ⊙ b.s.
inline xform Mul(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + QuatRotate(a.q, a.s * b.t);
    r.q = QuatNormalize(QuatMul(a.q, b.q));
    r.s = a.s * b.s;
    return r;
}
// inverse(a)·b.
inline xform InvMul(const xform& a, const xform& b)
{
    const float4 inverseScale = RcpRefined(a.s);
    xform r;
    r.t = QuatRotate(QuatConj(a.q), b.t - a.t) * inverseScale;
    r.q = QuatNormalize(QuatMul(QuatConj(a.q), b.q));
    r.s = b.s * inverseScale;
    return r;
}

inline float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
}
