/*
 * Keeps a physics box shape in step with a size and centre held in local space. The setters refuse
 * bad values, store good ones and push them into the shape if one exists; CreateShape builds from
 * the same fields, so values set earlier are not lost. Size reaches the kit as world half extents
 * from GetGlobalExtents, while the centre goes through the pose functions of the base class.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(BoxCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", 2048);
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Size = kDefaultSize;
    m_Center = kDefaultCenter;
}

void BoxCollider::ResetFromOwner()
{
    AABB box;
    if (!GetLocalAABBFromRendererOrMesh(GetGameObject(), box))
        return;
    // The bounds hold half sizes, so an extent of 0.5 becomes a size of 1. Going through the
    // setters also updates a shape that already exists.
    SetSize(box.GetExtent() * 2.0f);
    SetCenter(box.GetCenter());
}

void BoxCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // The kit refuses a box that is not finite ("illegal parameters") and the collider was gone.
    RestoreIfNotFinite(m_Size, kDefaultSize);
    RestoreIfNotFinite(m_Center, kDefaultCenter);
}

void BoxCollider::AwakeFromLoad(int awakeMode)
{
    // Loading writes the fields directly, past the setters, so a live shape still has the old box.
    // Size, mass and pose are pushed here; without a shape the next CreateShape reads the fields.
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        NotifyMassDistributionChanged();
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
    }
    Super::AwakeFromLoad(awakeMode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    // The absolute value keeps a mirrored scale from giving a negative extent: size 2 under scale
    // -3 gives 3.
    return Vector3f(std::fabs(m_Size.x * scale.x * 0.5f), std::fabs(m_Size.y * scale.y * 0.5f), std::fabs(m_Size.z * scale.z * 0.5f));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    // The kit refuses a size or pose that is not finite and keeps its own; stored, it would make
    // the next shape built from it illegal, and the collider would be gone.
    if (RefusedNonFinite({size.x, size.y, size.z}, "BoxCollider.size", GetInstanceID(), false))
        return;
    if (size == m_Size)
        return;
    m_Size = size;
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        NotifyMassDistributionChanged();
    }
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "BoxCollider.center", GetInstanceID(), false))
        return;
    if (center == m_Center)
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kColliderChangedItself | kPositionAndRotationChanged);
}

void BoxCollider::CreateShape(Rigidbody* ignore)
{
    // A second call replaces the shape instead of leaving two.
    ReleaseShape();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeBox;
    desc.dimensions = ToKit(GetGlobalExtents());
    FinishCreateShape(desc, true, ignore);
}

void BoxCollider::UpdateShapeSize()
{
    if (GetShape() != nullptr)
        GetShape()->setDimensions(ToKit(GetGlobalExtents()));
}

bool BoxCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    return GetShapePoseWithCenter(body, m_Center, pose);
}

void BoxCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

void BoxCollider::TransformChanged(int changeMask)
{
    UpdatePoseAfterTransformChange(changeMask, true);
}

float BoxCollider::CreateCCDSkeletonRadius(float factor)
{
    // The thinnest axis decides: extents (1, 2, 0.5) with factor 0.5 give 0.25.
    const Vector3f extents = GetGlobalExtents() * factor;
    return std::min({extents.x, extents.y, extents.z});
}
