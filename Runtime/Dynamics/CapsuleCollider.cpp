/*
 * Keeps a physics capsule in step with a radius, total height, axis and centre held in local
 * space. Two conversions feed the rest: GetGlobalExtents turns the sizes into the kit's radius and
 * cylinder height, and GetWorldPose turns centre and axis into a world pose. Shape creation,
 * resizing, pose updates and bounds all use them, so a change to either conversion reaches all of
 * these. Setters store the value and then touch the shape only through those paths.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(CapsuleCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void CapsuleCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = kDefaultRadius;
    m_Height = kDefaultHeight;
    m_Direction = 1;
    m_Center = kDefaultCenter;
}

void CapsuleCollider::ResetFromOwner()
{
    AABB box;
    if (!GetLocalAABBFromRendererOrMesh(GetGameObject(), box))
        return;
    // The capsule is fitted along Y, and m_Direction is left as it is. Extents (0.5, 1, 0.25) give
    // radius 0.5 and height 2.
    SetRadius(std::max(box.GetExtent().x, box.GetExtent().z));
    SetHeight(box.GetExtent().y * 2.0f);
    SetCenter(box.GetCenter());
}

void CapsuleCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // A radius or height that is not a number gave the kit its smallest capsule, a centre that is
    // not finite no shape at all.
    RestoreIfNotFinite(m_Radius, kDefaultRadius);
    RestoreIfNotFinite(m_Height, kDefaultHeight);
    RestoreIfNotFinite(m_Center, kDefaultCenter);
}

void CapsuleCollider::AwakeFromLoad(int awakeMode)
{
    // The load wrote the fields without the setters, so an existing shape has to be given its size
    // and pose again before the base class carries on.
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
    }
    Super::AwakeFromLoad(awakeMode);
}

void CapsuleCollider::GetGlobalExtents(float& radius, float& height) const
{
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    // The larger of the two horizontal scales is used because a capsule's cross section stays
    // round: scale (2, 1, 3) with radius 0.5 gives 1.5.
    const float unclamped = std::max(std::fabs(scale.x), std::fabs(scale.z)) * m_Radius;
    radius = std::max(1e-5f, unclamped);
    // Both caps are taken off the total height, and the floor keeps the cylinder above zero.
    // Radius 0.5 and height 2 at scale 1 leave 1; the default height of 1 leaves nothing and
    // becomes 1e-5, practically a sphere.
    height = std::max(1e-5f, std::max(1e-5f, std::fabs(m_Height * scale.y)) - 2.0f * unclamped);
}

void CapsuleCollider::GetWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    position = transform.TransformPoint(m_Center);
    // The kit's capsule lies along its own Y axis, so direction 1, like any value other than 0 and
    // 2, needs no turn. Direction 0 turns it 90 degrees about Z, which lays Y along X, and
    // direction 2 turns it 90 degrees about X, which lays Y along Z. The local turn stands on the
    // right of the product so that it is applied before the object's rotation.
    Quaternionf axis(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_Direction == 0)
        axis = Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    else if (m_Direction == 2)
        axis = Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    rotation = transform.GetRotation() * axis;
}

void CapsuleCollider::SetRadius(float radius)
{
    // Not finite, the kit would get a capsule of its smallest size (or refuse the pose); stored,
    // the next shape built from it would be that, or none.
    if (RefusedNonFinite({radius}, "CapsuleCollider.radius", GetInstanceID(), false))
        return;
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (GetShape() != nullptr)
    {
        // Both kit values are sent even for a new radius, since the cylinder height depends on it:
        // at height 2, going from radius 0.5 to 0.25 lengthens the cylinder from 1 to 1.5.
        UpdateShapeSize();
        NotifyMassDistributionChanged();
    }
}

void CapsuleCollider::SetHeight(float height)
{
    if (RefusedNonFinite({height}, "CapsuleCollider.height", GetInstanceID(), false))
        return;
    if (height == m_Height)
        return;
    m_Height = height;
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        NotifyMassDistributionChanged();
    }
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction == m_Direction)
        return;
    m_Direction = direction;
    TransformChanged(kColliderChangedItself);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "CapsuleCollider.center", GetInstanceID(), false))
        return;
    if (center == m_Center)
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
}

void CapsuleCollider::CreateShape(Rigidbody* ignore)
{
    ReleaseShape();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeCapsule;
    GetGlobalExtents(desc.radius, desc.height);
    FinishCreateShape(desc, true, ignore);
}

void CapsuleCollider::UpdateShapeSize()
{
    if (GetShape() == nullptr)
        return;
    float radius, height;
    GetGlobalExtents(radius, height);
    GetShape()->setRadius(radius);
    GetShape()->setHeight(height);
}

bool CapsuleCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    return GetShapePoseFromWorld(body, position, rotation, pose);
}

void CapsuleCollider::SyncGlobalPose()
{
    if (GetShape() == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    SyncActorGlobalPose(position, rotation);
}

ColliderBounds CapsuleCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    float radius, height;
    GetGlobalExtents(radius, height);
    // The cap centres are half a cylinder from the middle. Boxing these two points and growing the
    // box by the radius gives a tight world box for any rotation: upright with radius 0.5 and
    // cylinder 1, the extents are (0.5, 1, 0.5).
    const Vector3f top = position + RotateByQuaternion(rotation, Vector3f(0.0f, height * 0.5f, 0.0f));
    const Vector3f bottom = position + RotateByQuaternion(rotation, Vector3f(0.0f, -height * 0.5f, 0.0f));
    const Vector3f min(std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::min(top.z, bottom.z));
    const Vector3f max(std::max(top.x, bottom.x), std::max(top.y, bottom.y), std::max(top.z, bottom.z));
    return ColliderBounds{(min + max) * 0.5f, (max - min) * 0.5f + Vector3f(radius, radius, radius)};
}

void CapsuleCollider::TransformChanged(int changeMask)
{
    UpdatePoseAfterTransformChange(changeMask, true);
}

float CapsuleCollider::CreateCCDSkeletonRadius(float factor)
{
    float radius, height;
    GetGlobalExtents(radius, height);
    // The radius is the capsule's smallest half width, so the height plays no part.
    return radius * factor;
}
