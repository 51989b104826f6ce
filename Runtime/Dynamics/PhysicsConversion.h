#pragma once
// Conversions between the engine's math types and the physics kit's.
#include <cmath>

#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

inline kit::Vec3 ToKit(const Vector3f& v) { return kit::Vec3{v.x, v.y, v.z}; }
inline kit::Quat ToKit(const Quaternionf& q) { return kit::Quat{q.x, q.y, q.z, q.w}; }
inline Vector3f FromKit(const kit::Vec3& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf FromKit(const kit::Quat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
inline kit::Pose MakeKitPose(const Vector3f& position, const Quaternionf& rotation) { return kit::Pose{ToKit(position), ToKit(rotation)}; }

// A kit hit's point, normal, face, distance and texture coordinates; the caller sets the collider.
inline void FillHitGeometry(const kit::KitRaycastHit& kitHit, NativeRaycastHit& hit)
{
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceIndex = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv[0] = kitHit.u;
    hit.uv[1] = kitHit.v;
}

// q v q*, for a unit quaternion.
inline Vector3f RotateByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

// The pose (position, rotation) seen from the frame (framePosition, frameRotation).
inline kit::Pose RelativeKitPose(const Vector3f& framePosition, const Quaternionf& frameRotation, const Vector3f& position,
                                 const Quaternionf& rotation)
{
    const Quaternionf inverse = Conjugate(frameRotation);
    return MakeKitPose(RotateByQuaternion(inverse, position - framePosition), inverse * rotation);
}
