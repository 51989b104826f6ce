#include "Runtime/Dynamics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(RaycastCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", 2048 | 0x200000);
    transfer.Transfer(m_Length, "m_Length", 2048);
}

void RaycastCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Length = 1.0f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void RaycastCollider::ResetFromOwner()
{
    AABB box;
    if (!GetLocalAABBFromRendererOrMesh(GetGameObject(), box))
        return;
    SetLength(box.GetExtent().y);
    SetCenter(box.GetCenter());
}

void RaycastCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // A length or centre that is not finite made the kit refuse the capsule or its pose.
    RestoreIfNotFinite(m_Length, 1.0f);
    RestoreIfNotFinite(m_Center, Vector3f(0.0f, 0.0f, 0.0f));
}

void RaycastCollider::AwakeFromLoad(int awakeMode)
{
    if (GetShape() != nullptr)
    {
        UpdateShapeSize();
        TransformChanged(kPositionAndRotationChanged);
    }
    Super::AwakeFromLoad(awakeMode);
}

float RaycastCollider::GetScaledLength() const
{
    return std::max(std::fabs(m_Length * GetGameObject().GetTransformPtr()->GetLossyScale().y), 1e-5f);
}

void RaycastCollider::SetLength(float length)
{
    // The kit refuses such a height and keeps its own; stored, it would make the next shape
    // built from it illegal.
    if (RefusedNonFinite({length}, "RaycastCollider.length", GetInstanceID(), false))
        return;
    m_Length = length;
    if (GetShape() == nullptr)
        return;
    UpdateShapeSize();
    // The capsule's centre sits half the length below the collider's centre.
    TransformChanged(kPositionAndRotationChanged);
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "RaycastCollider.center", GetInstanceID(), false))
        return;
    if (center == m_Center)
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kPositionAndRotationChanged);
}

void RaycastCollider::GetWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    // The unscaled length: the transform's scale applies to the point.
    position = transform.TransformPoint(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z));
    // A half turn about x (w is cos(pi / 2) in float).
    rotation = transform.GetRotation() * Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
}

void RaycastCollider::CreateShape(Rigidbody* ignore)
{
    ReleaseShape();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeCapsule;
    desc.capsuleFlags = kit::kCapsuleSwept;
    desc.radius = m_IsTrigger ? 0.05f : 1e-5f;
    desc.height = GetScaledLength();
    FinishCreateShape(desc, true, ignore);
}

void RaycastCollider::UpdateShapeSize()
{
    if (GetShape() != nullptr)
        GetShape()->setHeight(GetScaledLength());
}

bool RaycastCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    return GetShapePoseFromWorld(body, position, rotation, pose);
}

void RaycastCollider::SyncGlobalPose()
{
    if (GetShape() == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    SyncActorGlobalPose(position, rotation);
}

void RaycastCollider::TransformChanged(int changeMask)
{
    // Re-attached on a parent change like every collider, but never counted for mass.
    UpdatePoseAfterTransformChange(changeMask, false);
}
