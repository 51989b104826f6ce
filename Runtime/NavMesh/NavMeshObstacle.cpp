/*
 * Keeps one cylindrical obstacle in the navigation crowd in step with its game object. AddToCrowd
 * takes a slot and stores it in m_Handle, and the setters and message callbacks then push
 * position, scaled size and velocity into that slot. With m_Handle at -1 or without a crowd, those
 * calls change just the component's own fields, and AddToCrowd sends the values once a slot is
 * taken. LeaveManager gives the slot back.
 */
#include "Runtime/NavMesh/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

IMPLEMENT_CLASS(NavMeshObstacle, false)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

namespace
{
const float kMinExtent = 1e-5f;

// Looked up afresh on each use, because the manager or its crowd may not exist; callers must
// handle null.
NavCrowd* Crowd()
{
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}
}  // namespace

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, [](Object* receiver, int, MessageData& data) {
        static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
    }, kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnDidVelocityChange, [](Object* receiver, int, MessageData& data) {
        // The message carries a pointer to a Vector3f, which SetVelocity copies before the
        // callback returns.
        static_cast<NavMeshObstacle*>(receiver)->SetVelocity(*reinterpret_cast<const Vector3f*>(data.data));
    }, kVector3MessageParameter);
}

void NavMeshObstacle::ResetToDefaults()
{
    m_Handle = -1;
    m_Velocity = Vector3f(0, 0, 0);
    m_Radius = 0.5f;
    m_Height = 2.0f;
}

void NavMeshObstacle::CheckConsistency()
{
    // The negated comparison also catches NaN, for which a plain m_Radius <= kMinExtent would be
    // false and let the value through.
    if (!(m_Radius > kMinExtent))
        m_Radius = kMinExtent;
    if (!(m_Height > kMinExtent))
        m_Height = kMinExtent;
}

// Fits the cylinder to the bounds of the renderer or mesh and falls back to the default size
// without them. Going through the setters applies the minimum size and updates a slot already
// held.
void NavMeshObstacle::ResetFromOwner()
{
    AABB box;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetLocalAABBFromRendererOrMesh(*gameObject, box))
    {
        const Vector3f& c = box.GetCenter();
        const Vector3f& e = box.GetExtent();
        // Measured from the object's origin, not the box centre: centre x 0.2 with extent 0.5
        // reaches 0.7.
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

Vector3f NavMeshObstacle::GetScaledExtents() const
{
    Vector3f scale(1, 1, 1);
    if (const GameObject* gameObject = GetGameObjectPtr())
    {
        if (const Transform* transform = gameObject->GetTransformPtr())
            scale = transform->GetLossyScale();
    }
    // A cylinder has one radius, so the larger horizontal scale wins: radius 0.5 under scale (2,
    // 1, -3) gives 1.5. The absolute values keep mirrored objects from getting a negative size.
    const float r = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    return Vector3f(r, m_Height * std::fabs(scale.y), r);
}

void NavMeshObstacle::PushPose()
{
    NavCrowd* crowd = Crowd();
    if (crowd == nullptr || m_Handle == -1)
        return;
    const Vector3f position = GetGameObject().GetTransformPtr()->GetPosition();
    const Vector3f extents = GetScaledExtents();
    crowd->SetObstaclePosition(m_Handle, &position.x);
    crowd->SetObstacleExtents(m_Handle, &extents.x);
}

void NavMeshObstacle::AddToCrowd()
{
    // A held handle ends the call here, so repeated calls cannot take a second slot and lose track
    // of the first.
    if (!IsPlayMode() || m_Handle != -1)
        return;
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    if (manager == nullptr || manager->GetCrowd() == nullptr || manager->GetCrowdQuery() == nullptr)
        return;
    m_Handle = manager->GetCrowd()->AddObstacle();
    if (m_Handle == -1)
        return;
    // AddObstacle hands out a zeroed slot, so position, size and velocity must all be sent before
    // the crowd's next update.
    PushPose();
    manager->GetCrowd()->SetObstacleVelocity(m_Handle, &m_Velocity.x);
}

void NavMeshObstacle::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Refreshes a slot that is already held; without one PushPose returns at once.
    PushPose();
}

void NavMeshObstacle::JoinManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerIfExists())
        manager->RegisterObstacle(*this, m_ManagerIndex);
    AddToCrowd();
}

void NavMeshObstacle::LeaveManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerIfExists())
        manager->UnregisterObstacle(m_ManagerIndex);
    if (NavCrowd* crowd = Crowd(); crowd != nullptr && m_Handle != -1)
        crowd->RemoveObstacle(m_Handle);
    // Cleared even when the crowd is already gone, so that a later JoinManager can take a new
    // slot.
    m_Handle = -1;
}

void NavMeshObstacle::OnTransformChanged(int changeMask)
{
    NavCrowd* crowd = Crowd();
    if (crowd == nullptr || m_Handle == -1)
        return;
    // Each part is sent for its own change bit, so a change with neither bit, such as a pure
    // rotation, sends nothing.
    if (changeMask & kPositionChanged)
    {
        const Vector3f position = GetGameObject().GetTransformPtr()->GetPosition();
        crowd->SetObstaclePosition(m_Handle, &position.x);
    }
    if (changeMask & kScaleChanged)
    {
        const Vector3f extents = GetScaledExtents();
        crowd->SetObstacleExtents(m_Handle, &extents.x);
    }
}

void NavMeshObstacle::SetRadius(float value)
{
    // NaN fails the comparison too and becomes kMinExtent.
    m_Radius = value > kMinExtent ? value : kMinExtent;
    if (NavCrowd* crowd = Crowd(); crowd != nullptr && m_Handle != -1 && GetGameObjectPtr() != nullptr)
    {
        const Vector3f extents = GetScaledExtents();
        crowd->SetObstacleExtents(m_Handle, &extents.x);
    }
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = value > kMinExtent ? value : kMinExtent;
    if (NavCrowd* crowd = Crowd(); crowd != nullptr && m_Handle != -1 && GetGameObjectPtr() != nullptr)
    {
        const Vector3f extents = GetScaledExtents();
        crowd->SetObstacleExtents(m_Handle, &extents.x);
    }
}

void NavMeshObstacle::SetVelocity(const Vector3f& velocity)
{
    m_Velocity = velocity;
    if (NavCrowd* crowd = Crowd(); crowd != nullptr && m_Handle != -1)
        crowd->SetObstacleVelocity(m_Handle, &velocity.x);
}
