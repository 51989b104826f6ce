#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit
{
// A vector's three lanes for arithmetic that must end with Bullet's bits: each lane's product, sum or
// difference is the scalar one (a packed instruction rounds each lane as the scalar one does), a
// dot product is summed (x + y) + z and a cross product's lanes are Bullet's differences of
// products. The fourth lane is in none of the three's arithmetic and holds nothing to rely on.
#if defined(__SSE2__)
struct Lanes3
{
    __m128 m;
};

inline Lanes3 Load(const btVector3& v)
{
    return {_mm_loadu_ps(v.m_floats)};
}
inline Lanes3 Zero3()
{
    return {_mm_setzero_ps()};
}
// The three lanes with 0 in the fourth, as Bullet's constructor makes a vector.
inline Lanes3 ZeroFourth(Lanes3 v)
{
    return {_mm_and_ps(v.m, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)))};
}
// The vector as Bullet's constructor makes it, 0 in the fourth lane.
inline void Store(btVector3& to, Lanes3 v)
{
    _mm_storeu_ps(to.m_floats, ZeroFourth(v).m);
}
// All four lanes as they are, for a vector only the kit's lanes read (a solver row's), which leave
// the fourth lane out of their arithmetic.
inline void StoreLanes(btVector3& to, Lanes3 v)
{
    _mm_storeu_ps(to.m_floats, v.m);
}
// to += v as btVector3's +=, the fourth lane as it was (-0 is added there, which keeps any value).
inline void AddTo(btVector3& to, Lanes3 v)
{
    const __m128 three = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 negativeZero = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    _mm_storeu_ps(to.m_floats, _mm_add_ps(_mm_loadu_ps(to.m_floats), _mm_or_ps(_mm_and_ps(v.m, three), negativeZero)));
}
inline Lanes3 operator+(Lanes3 a, Lanes3 b)
{
    return {_mm_add_ps(a.m, b.m)};
}
inline Lanes3 operator-(Lanes3 a, Lanes3 b)
{
    return {_mm_sub_ps(a.m, b.m)};
}
inline Lanes3 operator*(Lanes3 a, Lanes3 b)
{
    return {_mm_mul_ps(a.m, b.m)};
}
inline Lanes3 operator*(Lanes3 a, btScalar s)
{
    return {_mm_mul_ps(a.m, _mm_set1_ps(s))};
}
inline Lanes3 operator-(Lanes3 a)
{
    return {_mm_xor_ps(a.m, _mm_set1_ps(-0.0f))};
}
inline btScalar Dot(Lanes3 a, Lanes3 b)
{
    const __m128 p = _mm_mul_ps(a.m, b.m);
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1))), _mm_movehl_ps(p, p)));
}
// a.b + c.d, each dot product (x + y) + z, as Bullet's a.dot(b) + c.dot(d).
inline btScalar DotSum(Lanes3 a, Lanes3 b, Lanes3 c, Lanes3 d)
{
    const __m128 p = _mm_mul_ps(a.m, b.m), q = _mm_mul_ps(c.m, d.m);
    const __m128 xy = _mm_unpacklo_ps(p, q);  // px qx py qy
    const __m128 z = _mm_unpackhi_ps(p, q);   // pz qz
    const __m128 dots = _mm_add_ps(_mm_add_ps(xy, _mm_movehl_ps(xy, xy)), z);
    return _mm_cvtss_f32(dots) + _mm_cvtss_f32(_mm_shuffle_ps(dots, dots, 1));
}
// Two such sums at once (a row's two sides): first a1.b1 + c1.d1, second a2.b2 + c2.d2.
inline void DotSums(Lanes3 a1, Lanes3 b1, Lanes3 c1, Lanes3 d1, Lanes3 a2, Lanes3 b2, Lanes3 c2, Lanes3 d2, btScalar& first, btScalar& second)
{
    const __m128 p1 = _mm_mul_ps(a1.m, b1.m), q1 = _mm_mul_ps(c1.m, d1.m);
    const __m128 p2 = _mm_mul_ps(a2.m, b2.m), q2 = _mm_mul_ps(c2.m, d2.m);
    const __m128 xy1 = _mm_unpacklo_ps(p1, q1);  // p1x q1x p1y q1y
    const __m128 xy2 = _mm_unpacklo_ps(p2, q2);
    const __m128 x = _mm_movelh_ps(xy1, xy2);    // p1x q1x p2x q2x
    const __m128 y = _mm_movehl_ps(xy2, xy1);    // p1y q1y p2y q2y
    const __m128 z = _mm_movelh_ps(_mm_unpackhi_ps(p1, q1), _mm_unpackhi_ps(p2, q2));
    const __m128 dots = _mm_add_ps(_mm_add_ps(x, y), z);
    first = _mm_cvtss_f32(dots) + _mm_cvtss_f32(_mm_shuffle_ps(dots, dots, 1));
    second = _mm_cvtss_f32(_mm_movehl_ps(dots, dots)) + _mm_cvtss_f32(_mm_shuffle_ps(dots, dots, 3));
}
// (y b.z - z b.y, z b.x - x b.z, x b.y - y b.x), as btVector3::cross.
inline Lanes3 Cross(Lanes3 a, Lanes3 b)
{
    const __m128 a1 = _mm_shuffle_ps(a.m, a.m, _MM_SHUFFLE(3, 0, 2, 1));  // y z x
    const __m128 b1 = _mm_shuffle_ps(b.m, b.m, _MM_SHUFFLE(3, 1, 0, 2));  // z x y
    const __m128 a2 = _mm_shuffle_ps(a.m, a.m, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 b2 = _mm_shuffle_ps(b.m, b.m, _MM_SHUFFLE(3, 0, 2, 1));
    return {_mm_sub_ps(_mm_mul_ps(a1, b1), _mm_mul_ps(a2, b2))};
}

// A basis times a vector, each lane (m[i][0] x + m[i][1] y) + m[i][2] z as Bullet's row dot
// products: the basis's columns multiplied by the vector's lanes.
struct Basis3
{
    Basis3() = default;
    explicit Basis3(const btMatrix3x3& basis)
    {
        const __m128 row0 = _mm_loadu_ps(basis[0].m_floats), row1 = _mm_loadu_ps(basis[1].m_floats), row2 = _mm_loadu_ps(basis[2].m_floats);
        const __m128 low = _mm_unpacklo_ps(row0, row1);   // m00 m10 m01 m11
        const __m128 high = _mm_unpackhi_ps(row0, row1);  // m02 m12
        column0 = _mm_movelh_ps(low, row2);
        column1 = _mm_shuffle_ps(low, row2, _MM_SHUFFLE(3, 1, 3, 2));
        column2 = _mm_shuffle_ps(high, row2, _MM_SHUFFLE(3, 2, 1, 0));
    }
    Lanes3 operator*(Lanes3 v) const
    {
        const __m128 x = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 y = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 z = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(2, 2, 2, 2));
        return {_mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, x), _mm_mul_ps(column1, y)), _mm_mul_ps(column2, z))};
    }
    __m128 column0, column1, column2;
};
#else
struct Lanes3
{
    btVector3 m;
};

inline Lanes3 Load(const btVector3& v)
{
    return {v};
}
inline Lanes3 Zero3()
{
    return {btVector3(0, 0, 0)};
}
inline Lanes3 ZeroFourth(Lanes3 v)
{
    return {btVector3(v.m.x(), v.m.y(), v.m.z())};
}
inline void Store(btVector3& to, Lanes3 v)
{
    to.setValue(v.m.x(), v.m.y(), v.m.z());
}
inline void StoreLanes(btVector3& to, Lanes3 v)
{
    to = v.m;
}
inline void AddTo(btVector3& to, Lanes3 v)
{
    to += v.m;
}
inline Lanes3 operator+(Lanes3 a, Lanes3 b)
{
    return {a.m + b.m};
}
inline Lanes3 operator-(Lanes3 a, Lanes3 b)
{
    return {a.m - b.m};
}
inline Lanes3 operator*(Lanes3 a, Lanes3 b)
{
    return {a.m * b.m};
}
inline Lanes3 operator*(Lanes3 a, btScalar s)
{
    return {a.m * s};
}
inline Lanes3 operator-(Lanes3 a)
{
    return {-a.m};
}
inline btScalar Dot(Lanes3 a, Lanes3 b)
{
    return a.m.dot(b.m);
}
inline btScalar DotSum(Lanes3 a, Lanes3 b, Lanes3 c, Lanes3 d)
{
    return a.m.dot(b.m) + c.m.dot(d.m);
}
inline void DotSums(Lanes3 a1, Lanes3 b1, Lanes3 c1, Lanes3 d1, Lanes3 a2, Lanes3 b2, Lanes3 c2, Lanes3 d2, btScalar& first, btScalar& second)
{
    first = DotSum(a1, b1, c1, d1);
    second = DotSum(a2, b2, c2, d2);
}
inline Lanes3 Cross(Lanes3 a, Lanes3 b)
{
    return {a.m.cross(b.m)};
}

struct Basis3
{
    Basis3() = default;
    explicit Basis3(const btMatrix3x3& basis) : m(basis) {}
    Lanes3 operator*(Lanes3 v) const { return {m * v.m}; }
    btMatrix3x3 m;
};
#endif
}
