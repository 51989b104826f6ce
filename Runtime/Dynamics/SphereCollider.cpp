/*
 * Keeps a sphere's centre and radius as members and mirrors them into the kit shape held by the
 * base class. The setters store the value first and touch the shape only if there is one;
 * otherwise the members wait until CreateShape builds a descriptor from the radius. Size changes
 * go through UpdateShapeSize and centre changes through TransformChanged. Both read the members,
 * so a member must be written before either is called.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(SphereCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

void SphereCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = kDefaultRadius;
    m_Center = kDefaultCenter;
}

void SphereCollider::ResetFromOwner()
{
    AABB box;
    if (!GetLocalAABBFromRendererOrMesh(GetGameObject(), box))
        return;
    // The largest of the three extents becomes the radius: extents (1, 2, 0.5) give 2. Using the
    // setters keeps the finite check and updates a live shape.
    SetRadius(std::max({box.GetExtent().x, box.GetExtent().y, box.GetExtent().z}));
    SetCenter(box.GetCenter());
}

void SphereCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // The kit refuses a sphere that is not finite ("illegal parameters") and the collider was gone.
    RestoreIfNotFinite(m_Radius, kDefaultRadius);
    RestoreIfNotFinite(m_Center, kDefaultCenter);
}

void SphereCollider::AwakeFromLoad(int awakeMode)
{
    // Transfer writes the members without the setters, so a shape that already exists gets its
    // size, mass and pose here.
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        NotifyMassDistributionChanged();
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
    }
    Super::AwakeFromLoad(awakeMode);
}

float SphereCollider::GetScaledRadius() const
{
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    // A sphere cannot stretch per axis, so one factor serves all three: radius 0.5 under scale (1,
    // -3, 2) gives 1.5. The floor below keeps a zero radius or scale from giving a sphere of no
    // size.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::max(std::fabs(m_Radius * largest), 1e-5f);
}

void SphereCollider::SetRadius(float radius)
{
    // The kit refuses a radius or pose that is not finite and keeps its own; stored, it would
    // make the next shape built from it illegal, and the collider would be gone.
    if (RefusedNonFinite({radius}, "SphereCollider.radius", GetInstanceID(), false))
        return;
    m_Radius = radius;
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        NotifyMassDistributionChanged();
    }
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "SphereCollider.center", GetInstanceID(), false))
        return;
    if (center == m_Center)
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
}

ColliderBounds SphereCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    // Rotation does not change a sphere's extents, so only the centre needs the full transform.
    const float radius = GetScaledRadius();
    return ColliderBounds{GetGameObject().GetTransformPtr()->TransformPoint(m_Center), Vector3f(radius, radius, radius)};
}

void SphereCollider::CreateShape(Rigidbody* ignore)
{
    ReleaseShape();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeSphere;
    desc.radius = GetScaledRadius();
    FinishCreateShape(desc, true, ignore);
}

void SphereCollider::UpdateShapeSize()
{
    if (GetShape() != nullptr)
        GetShape()->setRadius(GetScaledRadius());
}

bool SphereCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    return GetShapePoseWithCenter(body, m_Center, pose);
}

void SphereCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

void SphereCollider::TransformChanged(int changeMask)
{
    UpdatePoseAfterTransformChange(changeMask, true);
}
