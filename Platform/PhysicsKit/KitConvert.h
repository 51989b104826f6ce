#pragma once
// Conversions between the kit's value types and Bullet's (kit sources only).
#include <cstdint>
#include <cstring>

#include <LinearMath/btTransform.h>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Pose& pose) { return btTransform(ToBt(pose.rotation), ToBt(pose.position)); }
inline Vec3 FromBt(const btVector3& v) { return Vec3{float(v.x()), float(v.y()), float(v.z())}; }
inline Quat FromBt(const btQuaternion& q) { return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline Pose FromBt(const btTransform& t) { return Pose{FromBt(t.getOrigin()), FromBt(t.getRotation())}; }
inline btMatrix3x3 ToBt(const Mat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]);
}
inline Mat33 FromBt(const btMatrix3x3& b)
{
    Mat33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = float(b[r][c]);
    return m;
}
// The same bits, padding and all (a value copied whole compares equal; the pads of two values
// worked out apart may not). T's size a multiple of 8, as Bullet's vectors and transforms are.
template <class T>
inline bool SameBits(const T& a, const T& b)
{
    static_assert(sizeof(T) % 8 == 0);
    uint64_t differ = 0;
    for (size_t i = 0; i < sizeof(T); i += 8)
    {
        uint64_t x, y;
        std::memcpy(&x, reinterpret_cast<const char*>(&a) + i, 8);
        std::memcpy(&y, reinterpret_cast<const char*>(&b) + i, 8);
        differ |= x ^ y;
    }
    return differ == 0;
}
}
