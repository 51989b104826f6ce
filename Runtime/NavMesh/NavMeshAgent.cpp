/*
 * Ties a game object to a slot in the navigation crowd. The component keeps its own settings,
 * turns them into crowd parameters, and pushes them again whenever a setter, a load or a scale
 * change alters them. AddToCrowd obtains the slot and RemoveFromCrowd gives it up; m_CrowdHandle
 * is -1 in between, and slot access depends on that check. UpdateState carries the stop state and
 * repathing into the crowd, then copies the slot's position and heading to the transform.
 * Transform changes from elsewhere travel the other way through OnTransformChanged, so the agent
 * mutes that message while it moves the transform itself.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(NavMeshAgent, false)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();
const float kMinExtent = 1e-5f;
const float kMaxSpeed = 1e15f;
const float kTwoPi = 6.28318530717958647692f;
const float kPi = 3.14159265358979323846f;

// NaN fails the comparison as well, so it also becomes the minimum.
float KeepAboveMinimum(float value)
{
    return value > kMinExtent ? value : kMinExtent;
}

// Any value not above 0 (NaN too) gives 0.
float KeepPositive(float value)
{
    return value > 0.0f ? value : 0.0f;
}

// Infinity becomes 1e15, whose square still fits in a float. NaN passes both tests and comes out
// unchanged, which is why CheckConsistency looks for it separately.
float ClampSpeed(float value)
{
    if (value < 0.0f)
        return 0.0f;
    return std::min(value, kMaxSpeed);
}

Vector3f ToVector(const float* v)
{
    return Vector3f(v[0], v[1], v[2]);
}
}  // namespace

// Infinity serves as a marker in both fields: no destination has been set, and the yaw has yet to
// be read from the transform.
NavMeshAgent::NavMeshAgent(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Destination(kInfinity, kInfinity, kInfinity), m_Yaw(kInfinity)
{
    // ResetToDefaults leaves these two bits as they are, so they have to be cleared here.
    m_State &= static_cast<UInt8>(~(kBraking | kStopped));
    ResetToDefaults();
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::InitializeClass()
{
    // The integer carried by the message is the change mask that OnTransformChanged tests.
    // UpdateTransform, SetBaseOffset and Move switch this callback off around their own writes.
    RegisterMessageCallback(kClassID, kOnTransformChanged, [](Object* receiver, int, MessageData& data) {
        static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
    }, kIntMessageParameter);
}

// Writes the fields directly and does not touch the crowd; an agent that already has a slot keeps
// its old parameters there until UpdateActiveAgentParameters runs.
void NavMeshAgent::ResetToDefaults()
{
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_State = static_cast<UInt8>((m_State | kUpdatePosition | kUpdateRotation) & ~kFrozen);
}

// Fits the cylinder to the object's local bounds. A box centred on the pivot with extents (0.5, 1,
// 0.5) gives radius 0.5, height 2 and base offset 1, so the ground point lies at the bottom of the
// box.
void NavMeshAgent::ResetFromOwner()
{
    AABB box;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetLocalAABBFromRendererOrMesh(*gameObject, box))
    {
        const Vector3f& c = box.GetCenter();
        const Vector3f& e = box.GetExtent();
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        SetBaseOffset(c.y + e.y);
        return;
    }
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
}

void NavMeshAgent::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    // GetCrowdAgentParams subtracts this value from 99, so the range keeps the crowd's priority
    // between 0 and 99 too.
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    m_Speed = ClampSpeed(m_Speed);
    if (std::isnan(m_Speed))
        m_Speed = 0.0f;
    m_StoppingDistance = KeepPositive(m_StoppingDistance);
    m_Acceleration = KeepPositive(m_Acceleration);
    m_AngularSpeed = KeepPositive(m_AngularSpeed);
    m_Height = KeepAboveMinimum(m_Height);
    m_Radius = KeepAboveMinimum(m_Radius);
}

NavCrowd* NavMeshAgent::GetCrowd() const
{
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

// Dereferences the crowd without a test, so callers must already know that the agent has a slot.
const NavQueryFilter* NavMeshAgent::GetFilter() const
{
    return GetCrowd()->GetAgentFilter(m_CrowdHandle);
}

// Guards the calls that make no sense without a slot and logs the name of the refused operation.
// Plain state getters test InCrowd instead and quietly return a neutral value.
bool NavMeshAgent::CheckInCrowd(const char* operation) const
{
    if (InCrowd())
        return true;
    ErrorString(std::string("\"") + operation + "\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
}

NavCrowdAgentParams NavMeshAgent::GetCrowdAgentParams() const
{
    Vector3f scale(1, 1, 1);
    if (const GameObject* gameObject = GetGameObjectPtr())
    {
        if (const Transform* transform = gameObject->GetTransformPtr())
            scale = transform->GetLossyScale();
    }
    // Absolute values keep a mirrored object from getting a negative size, and the wider
    // horizontal axis decides the radius. Radius 0.5 under scale (2, 1, -3) becomes 1.5, while
    // height 2 stays 2.
    const float scaleXZ = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float scaleY = std::fabs(scale.y);

    NavCrowdAgentParams params;
    params.radius = KeepAboveMinimum(m_Radius * scaleXZ);
    params.height = KeepAboveMinimum(m_Height * scaleY);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the other way: priority 0 here becomes 99 there, and the default 50
    // becomes 49.
    params.avoidancePriority = 99 - m_AvoidancePriority;
    params.updateFlags = kNavCrowdSeparation | kNavCrowdOptimizeVisibility | kNavCrowdOptimizeTopology;
    // Type 0 switches avoidance off altogether; the type is still passed on below.
    if (m_ObstacleAvoidanceType != 0)
        params.updateFlags |= kNavCrowdObstacleAvoidance;
    if (m_AutoTraverseOffMeshLink)
        params.updateFlags |= kNavCrowdAutoTraverseOffMeshLinks;
    if (m_AutoBraking)
        params.updateFlags |= kNavCrowdAutoBraking;
    params.obstacleAvoidanceType = static_cast<uint8_t>(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    return params;
}

// The one route by which changed settings reach the crowd. It clamps the fields first, so setters
// may store a raw value and leave the limits to this call. Without a slot only the clamping
// happens, and AddToCrowd sends the values later.
void NavMeshAgent::UpdateActiveAgentParameters()
{
    CheckConsistency();
    if (InCrowd())
        GetCrowd()->UpdateAgentParameters(m_CrowdHandle, GetCrowdAgentParams());
}

void NavMeshAgent::JoinManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerIfExists())
    {
        // Registration stands even if AddToCrowd then finds no mesh or no place close enough, so
        // the manager still knows the agent.
        manager->RegisterAgent(*this, m_ManagerIndex);
        AddToCrowd();
    }
}

void NavMeshAgent::LeaveManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerIfExists())
        manager->UnregisterAgent(m_ManagerIndex);
    RemoveFromCrowd();
}

// The point m_BaseOffset below the pivot in local space, which is what the crowd tracks. With the
// pivot at y 3, offset 1, scale 2 and no rotation, it lies at y 1.
Vector3f NavMeshAgent::GetGroundPosition() const
{
    return GetGameObject().GetTransformPtr()->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

// Counterpart of GetGroundPosition: moves the pivot so that the ground point lands on the slot's
// position.
void NavMeshAgent::PlaceTransform(const Vector3f& slotPosition)
{
    GetGameObject().GetTransformPtr()->SetPositionWithLocalOffset(slotPosition, Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

void NavMeshAgent::AddToCrowd()
{
    // Slots exist only in play mode, and an agent that already has one keeps it.
    if (!IsPlayMode() || InCrowd())
        return;
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    if (manager == nullptr || manager->GetCrowdQuery() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    NavCrowd* crowd = manager->GetCrowd();
    const Vector3f position = GetGroundPosition();
    const int handle = crowd->AddAgent(&position.x, GetCrowdAgentParams());
    if (handle == -1)
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    m_CrowdHandle = handle;
    const NavCrowdAgent* agent = crowd->GetAgent(handle);
    // The agent starts with its own polygon as target. A first SetDestination within that polygon
    // therefore adjusts the target, and one elsewhere makes a new request.
    m_TargetPoly = agent->corridor.GetFirstPoly();
    m_Destination = ToVector(agent->corridor.GetPos());
    m_Yaw = kInfinity;

    // The costs are copied into this slot's filter. A later SetLayerCost changes only that copy,
    // which is lost with the slot.
    if (const NavMeshLayers* layers = GetNavMeshLayersIfExists())
    {
        float costs[NavMeshLayers::kLayerCount];
        for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
            costs[layer] = layers->GetLayerCostUnchecked(layer);
        crowd->SetAgentAreaCosts(handle, costs, NavMeshLayers::kLayerCount);
    }
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!InCrowd())
        return;
    // The crowd may already be gone; the handle is cleared regardless, so nothing uses it
    // afterwards.
    if (NavCrowd* crowd = GetCrowd())
        crowd->RemoveAgent(m_CrowdHandle);
    m_CrowdHandle = -1;
    m_TargetPoly = 0;
}

// Brings the slot in line with a transform moved by something other than the agent. A rotation
// only invalidates the cached yaw, which UpdateRotation reads again. A new scale changes the
// radius and height sent to the crowd.
void NavMeshAgent::OnTransformChanged(int changeMask)
{
    if (!InCrowd())
        return;
    if (changeMask & kPositionChanged)
    {
        const Vector3f position = GetGroundPosition();
        GetCrowd()->SetAgentPosition(m_CrowdHandle, &position.x);
    }
    if (changeMask & kRotationChanged)
        m_Yaw = kInfinity;
    if (changeMask & kScaleChanged)
        UpdateActiveAgentParameters();
}

float NavMeshAgent::GetRemainingDistance()
{
    if (!CheckInCrowd("GetRemainingDistance"))
        return kInfinity;
    return GetCrowd()->GetAgentRemainingDistance(m_CrowdHandle);
}

// Advances one agent by one step and must be called only while it has a slot, since the crowd is
// used without a test. The stop state is settled first, then repathing, and the transform is
// written last.
void NavMeshAgent::UpdateState(float dt)
{
    const float remaining = GetRemainingDistance();
    NavCrowd* crowd = GetCrowd();

    // Decided afresh on each call: stopping distance 2 brakes at 1.5 remaining and lets go if the
    // remaining distance grows past 2. A stopping distance of 0 does not brake.
    if (m_StoppingDistance > remaining && HasPath())
        m_State |= kBraking;
    else
        m_State &= static_cast<UInt8>(~kBraking);
    // Frozen rotation lasts only as long as the stop. Once Resume or SetDestination clears
    // kStopped, the next update lets the agent turn again.
    if ((m_State & kStopped) == 0)
        m_State &= static_cast<UInt8>(~kFrozen);
    if (m_State & (kBraking | kStopped))
        crowd->StopAgent(m_CrowdHandle);
    else
        crowd->ResumeAgent(m_CrowdHandle);

    if (m_AutoRepath)
    {
        const NavCrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
        // A broken path is replaced at once. A partial one is retried only when the mesh has
        // changed since it was found and the agent is within its radius of the path's end, so an
        // unreachable target does not cause a search on each step.
        const bool repath = !IsPathValid() ||
                            (!IsOnOffMeshLink() && IsPathPartial() && IsPathStale() && remaining <= agent->params.radius);
        if (repath)
        {
            // With the target polygon cleared, SetDestination makes a full request; otherwise the
            // unchanged polygon would lead it to adjust the old path.
            m_TargetPoly = 0;
            SetDestination(m_Destination);
        }
    }

    UpdateTransform(dt);
}

void NavMeshAgent::UpdateTransform(float dt)
{
    MessageHandler& handler = GetMessageHandler();
    // Without this, writing the transform would call OnTransformChanged, which would push the
    // position back into the slot and discard m_Yaw.
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, false);
    if (m_State & kUpdatePosition)
        PlaceTransform(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->npos));
    if ((m_State & kUpdateRotation) && (m_State & kFrozen) == 0)
        UpdateRotation(dt);
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, true);
}

float NavMeshAgent::TransformYaw() const
{
    Vector3f euler;
    QuaternionToEuler(GetGameObject().GetTransformPtr()->GetRotation(), euler);
    return euler.y;
}

// Turns the agent toward its horizontal velocity, keeping the heading in m_Yaw, in radians,
// between calls.
void NavMeshAgent::UpdateRotation(float dt)
{
    if (m_Yaw == kInfinity)
        m_Yaw = TransformYaw();
    const float* v = GetCrowd()->GetAgent(m_CrowdHandle)->vel;
    const float q = v[0] * v[0] + v[2] * v[2];
    // q is the squared speed, so below roughly 0.03 units per second the velocity gives no usable
    // direction and the yaw is held.
    if (q > 0.001f)
    {
        float d = std::atan2(v[0], v[2]) - m_Yaw;
        // Wraps the difference into the range from -pi to pi so that the agent turns the short
        // way. A heading of -3 with a yaw of 3 gives -6, which wraps to about 0.28.
        d -= std::floor(d / kTwoPi) * kTwoPi;
        if (d > kPi)
            d -= kTwoPi;
        // The turn slows as the error shrinks. At 120 degrees per second the ceiling is about 2.09
        // radians; with an error of 0.5 and speed 3 the rate is 0.5 * 4 = 2. The step is then
        // capped at the remaining error, so it cannot overshoot.
        const float rate = std::min(m_AngularSpeed / 360.0f * kTwoPi, std::fabs(d) * (std::sqrt(q) + 1.0f));
        const float step = std::min(rate * dt, std::fabs(d));
        m_Yaw += d >= 0.0f ? step : -step;
    }
    // Builds a rotation about the y axis alone, so any pitch or roll on the transform is replaced.
    // Sine and cosine of the same angle already give unit length.
    GetGameObject().GetTransformPtr()->SetRotationUnnormalized(
        Quaternionf(0.0f, std::sin(m_Yaw * 0.5f), 0.0f, std::cos(m_Yaw * 0.5f)));
}

void NavMeshAgent::SetRadius(float value)
{
    m_Radius = KeepAboveMinimum(value);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetHeight(float value)
{
    m_Height = KeepAboveMinimum(value);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    // The offset is no crowd parameter. The slot stays where it is and the transform is moved to
    // fit the new offset, with the message muted so the move does not feed back.
    if (InCrowd() && GetUpdatePosition())
    {
        MessageHandler& handler = GetMessageHandler();
        handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, false);
        PlaceTransform(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->npos));
        handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, true);
    }
}

void NavMeshAgent::SetSpeed(float value)
{
    m_Speed = ClampSpeed(value);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAngularSpeed(float value)
{
    // Stored as given; the consistency check in the next call turns a negative or NaN value into
    // 0.
    m_AngularSpeed = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAcceleration(float value)
{
    m_Acceleration = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAvoidancePriority(int value)
{
    // Values outside 0 to 99 are clamped by the next call, so 150 ends up as 99.
    m_AvoidancePriority = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int value)
{
    m_ObstacleAvoidanceType = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetWalkableMask(UInt32 mask)
{
    if (mask == m_WalkableMask)
        return;
    m_WalkableMask = mask;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool value)
{
    m_AutoTraverseOffMeshLink = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAutoBraking(bool value)
{
    m_AutoBraking = value;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetUpdatePosition(bool value)
{
    if (value)
        m_State |= kUpdatePosition;
    else
        m_State &= static_cast<UInt8>(~kUpdatePosition);
    // While updates were off, the slot and the transform may have drifted apart. The slot is moved
    // to the transform, so the object does not jump when updates return.
    if (value && InCrowd())
    {
        const Vector3f position = GetGroundPosition();
        GetCrowd()->SetAgentPosition(m_CrowdHandle, &position.x);
    }
}

void NavMeshAgent::SetUpdateRotation(bool value)
{
    if (value)
        m_State |= kUpdateRotation;
    else
        m_State &= static_cast<UInt8>(~kUpdateRotation);
    // Starts turning from the way the object faces now, not from a yaw cached before rotation
    // updates were switched off.
    if (value && GetGameObjectPtr() != nullptr)
        m_Yaw = TransformYaw();
}

// A target polygon alone is not enough, since a freshly added agent has one too; there must also
// be a corner to steer to or more than one polygon in the corridor.
bool NavMeshAgent::HasPath() const
{
    if (!InCrowd() || m_TargetPoly == 0)
        return false;
    const NavCrowdAgent* agent = GetCrowd()->GetAgent(m_CrowdHandle);
    return agent->cornerCount > 0 || agent->corridor.GetPathCount() > 1;
}

bool NavMeshAgent::IsPathValid() const
{
    return InCrowd() && GetCrowd()->GetAgent(m_CrowdHandle)->corridor.IsValid();
}

bool NavMeshAgent::IsPathPartial() const
{
    return InCrowd() && GetCrowd()->GetAgent(m_CrowdHandle)->corridor.IsPartial();
}

bool NavMeshAgent::IsPathStale() const
{
    if (!InCrowd())
        return false;
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    const TiledNavMesh* mesh = manager->GetCrowdMesh();
    const uint32_t stamp = GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetStamp();
    // A stamp of 0 counts as stale, and so does any difference from the mesh's present change
    // stamp.
    return stamp == 0 || mesh == nullptr || stamp != mesh->GetChangeStamp();
}

bool NavMeshAgent::PathPending() const
{
    return InCrowd() && (GetCrowd()->GetAgent(m_CrowdHandle)->requestPending & 1) != 0;
}

int NavMeshAgent::GetPathStatus() const
{
    if (!InCrowd() || !IsPathValid())
        return kPathInvalid;
    return IsPathPartial() ? kPathPartial : kPathComplete;
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    return InCrowd() && GetCrowd()->GetAgent(m_CrowdHandle)->state == kNavAgentOffMesh;
}

// Snaps the target to the mesh and hands it to the crowd. m_TargetPoly and m_Destination change
// only after the crowd accepts, so a refused call keeps the old destination. Success also lifts an
// earlier Stop.
bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!CheckInCrowd("SetDestination"))
        return false;
    NavCrowd* crowd = GetCrowd();
    NavPolyRef ref = 0;
    Vector3f snapped;
    if (NavStatusFailed(crowd->GetNavMeshQuery()->FindNearestPoly(&target.x, crowd->GetQueryExtents(), GetFilter(), &ref, &snapped.x)))
        return false;
    // A new polygon needs a new path request; a target that moves within the same polygon only
    // shifts the end of the present path.
    if (m_TargetPoly == 0 || ref != m_TargetPoly)
    {
        if (!crowd->RequestMoveTarget(m_CrowdHandle, ref, &snapped.x))
            return false;
        m_TargetPoly = ref;
    }
    else if (!crowd->AdjustMoveTarget(m_CrowdHandle, ref, &snapped.x))
    {
        return false;
    }
    m_Destination = snapped;
    m_State &= static_cast<UInt8>(~kStopped);
    return true;
}

Vector3f NavMeshAgent::GetDestination() const
{
    // While a request is pending, the corridor may still lead to the previous target, so the
    // stored destination is returned instead.
    if (InCrowd() && HasPath() && !PathPending())
        return ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetTarget());
    return m_Destination;
}

Vector3f NavMeshAgent::GetPathEndPosition() const
{
    // Outside the crowd: the stored destination, without reading a slot.
    if (!InCrowd())
        return m_Destination;
    return ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetTarget());
}

void NavMeshAgent::ResetPath()
{
    if (!CheckInCrowd("ResetPath"))
        return;
    GetCrowd()->ResetMoveTarget(m_CrowdHandle);
    m_State &= static_cast<UInt8>(~(kBraking | kStopped));
    m_TargetPoly = 0;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path)
{
    if (!CheckInCrowd("SetPath"))
        return false;
    // The old path is dropped before the new one is examined, so a rejected path leaves the agent
    // with none.
    ResetPath();
    if (path.m_Status == kPathInvalid || path.m_PolygonCount <= 0)
        return false;
    const int count = std::min(path.m_PolygonCount, NavMeshPath::kMaxPathPolygons);
    NavCrowd* crowd = GetCrowd();
    crowd->SetAgentPath(m_CrowdHandle, &path.m_SourcePosition.x, &path.m_TargetPosition.x, path.m_Polygons, count,
                        path.m_Status == kPathPartial);
    const NavPolyRef last = crowd->GetAgent(m_CrowdHandle)->corridor.GetLastPoly();
    // The path counts as accepted only if the corridor now ends in its last polygon. Otherwise
    // m_TargetPoly stays 0 and HasPath reports false.
    if (last != path.m_Polygons[count - 1])
        return false;
    m_TargetPoly = last;
    return true;
}

void NavMeshAgent::CopyPath(NavMeshPath& path) const
{
    if (!InCrowd())
    {
        path.m_PolygonCount = 0;
        path.m_Status = kPathInvalid;
        return;
    }
    const NavPathCorridor& corridor = GetCrowd()->GetAgent(m_CrowdHandle)->corridor;
    // Longer corridors are cut to what NavMeshPath can hold; the target position is still the
    // corridor's own.
    const int count = std::min(corridor.GetPathCount(), NavMeshPath::kMaxPathPolygons);
    std::copy(corridor.GetPath(), corridor.GetPath() + count, path.m_Polygons);
    path.m_PolygonCount = count;
    path.m_TargetPosition = ToVector(corridor.GetTarget());
    path.m_SourcePosition = ToVector(corridor.GetPos());
    path.m_Status = GetPathStatus();
}

void NavMeshAgent::Move(const Vector3f& offset)
{
    if (!CheckInCrowd("Move"))
        return;
    NavCrowd* crowd = GetCrowd();
    const Vector3f target = ToVector(crowd->GetAgent(m_CrowdHandle)->npos) + offset;
    crowd->MoveAgentPosition(m_CrowdHandle, &target.x);
    if (GetUpdatePosition())
    {
        MessageHandler& handler = GetMessageHandler();
        handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, false);
        // Uses the slot's position after the move and not the requested target, because the crowd
        // decides where the agent ends up.
        PlaceTransform(ToVector(crowd->GetAgent(m_CrowdHandle)->npos));
        handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, true);
    }
}

void NavMeshAgent::Stop(bool stopUpdates)
{
    if (!CheckInCrowd("Stop"))
        return;
    // Only sets the flag; the crowd is told to halt in the next UpdateState. With stopUpdates the
    // velocity is zeroed at once, and both position and rotation of the transform are left alone.
    m_State |= kStopped;
    if (stopUpdates)
    {
        SetVelocity(Vector3f(0, 0, 0));
        SetUpdatePosition(false);
        m_State |= kFrozen;
    }
}

void NavMeshAgent::Resume()
{
    if (!CheckInCrowd("Resume"))
        return;
    m_State &= static_cast<UInt8>(~kStopped);
    // Undoes the position part of Stop(true). Switching it on also moves the slot to wherever the
    // transform is now.
    if (!GetUpdatePosition())
        SetUpdatePosition(true);
}

// Gives the agent a new slot at the new place, so its path is dropped and its layer costs are
// taken from the layers again. Leaving the crowd first also means the transform change is ignored
// by OnTransformChanged. If no mesh is near enough, the object still moves and the result is
// false.
bool NavMeshAgent::Warp(const Vector3f& position)
{
    RemoveFromCrowd();
    GetGameObject().GetTransformPtr()->SetPosition(position);
    AddToCrowd();
    return InCrowd();
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (!CheckInCrowd("CompleteOffMeshLink"))
        return;
    GetCrowd()->CompleteOffMeshLink(m_CrowdHandle);
}

Vector3f NavMeshAgent::GetVelocity() const
{
    if (!InCrowd())
        return Vector3f(0, 0, 0);
    return ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->avel);
}

void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    if (InCrowd())
        GetCrowd()->SetAgentVelocity(m_CrowdHandle, &velocity.x);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    if (!InCrowd())
        return Vector3f(0, 0, 0);
    return ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->dvel);
}

// Where the transform would stand if it followed the slot; useful while position updates are off.
Vector3f NavMeshAgent::GetNextPosition() const
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    if (!InCrowd())
        return transform.GetPosition();
    return transform.CalculatePositionForLocalOffset(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->npos),
                                                     Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

Vector3f NavMeshAgent::GetSteeringTarget() const
{
    if (!InCrowd())
        return GetGameObject().GetTransformPtr()->GetPosition();
    NavCrowd* crowd = GetCrowd();
    Vector3f target;
    crowd->GetSteeringTarget(&target.x, crowd->GetAgent(m_CrowdHandle));
    return target;
}

void NavMeshAgent::SetLayerCost(unsigned int layer, float cost)
{
    // The index is unsigned, so a negative number passed by a caller arrives as a large one and is
    // refused here as well.
    if (layer >= static_cast<unsigned int>(NavMeshLayers::kLayerCount))
    {
        ErrorString("Index out of bounds");
        return;
    }
    if (!CheckInCrowd("SetLayerCost"))
        return;
    GetCrowd()->SetAgentAreaCost(m_CrowdHandle, static_cast<int>(layer), cost);
}

float NavMeshAgent::GetLayerCost(unsigned int layer) const
{
    if (layer >= static_cast<unsigned int>(NavMeshLayers::kLayerCount))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    if (!CheckInCrowd("GetLayerCost"))
        return 0.0f;
    return GetFilter()->GetAreaCost(static_cast<int>(layer));
}

bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit& hit)
{
    if (!CheckInCrowd("Raycast"))
        return false;
    NavMeshSettings* settings = GetNavMeshSettingsIfExists();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    if (navMesh == nullptr)
        return false;
    return navMesh->Raycast(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetPos()), target, hit, *GetFilter());
}

bool NavMeshAgent::DistanceToEdge(NavMeshHit& hit)
{
    if (!CheckInCrowd("DistanceToEdge"))
        return false;
    NavMeshSettings* settings = GetNavMeshSettingsIfExists();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    if (navMesh == nullptr)
        return false;
    return navMesh->FindClosestEdge(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetPos()), hit, *GetFilter());
}

namespace
{
NavMesh* SceneNavMesh()
{
    NavMeshSettings* settings = GetNavMeshSettingsIfExists();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}
}  // namespace

int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPath& path)
{
    if (!CheckInCrowd("CalculatePolygonPath"))
        return 0;
    NavMesh* navMesh = SceneNavMesh();
    if (navMesh == nullptr)
        return 0;
    const NavQueryFilter filter = *GetFilter();
    return navMesh->CalculatePolygonPath(ToVector(GetCrowd()->GetAgent(m_CrowdHandle)->corridor.GetPos()), target, filter, path);
}

// Reads the slot without a check, so callers must make sure the agent is in the crowd.
int NavMeshAgent::GetCurrentPolygonMask() const
{
    NavCrowd* crowd = GetCrowd();
    const NavPolyRef ref = crowd->GetAgent(m_CrowdHandle)->corridor.GetFirstPoly();
    return static_cast<int>(crowd->GetNavMeshQuery()->GetPolyFlags(ref));
}

// Walks the known corners up to maxDistance and reports where that ends. True means something
// blocks the way, including a start polygon the mask forbids; false means the walk was not blocked
// or could not begin.
bool NavMeshAgent::SamplePathPosition(int passableMask, float maxDistance, NavMeshHit& hit)
{
    if (!CheckInCrowd("SamplePathPosition"))
        return false;
    NavCrowd* crowd = GetCrowd();
    const NavCrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
    NavQueryFilter filter = *GetFilter();
    // The mask can only narrow what the agent may cross: flags 7 with mask 5 leave 5.
    filter.SetIncludeFlags(filter.GetIncludeFlags() & static_cast<uint32_t>(passableMask));
    Vector3f p = ToVector(agent->corridor.GetPos());
    float travelled = 0.0f;
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // distances.
    if (agent->cornerCount == 0 || !(maxDistance > 0.0f))
    {
        hit = {ToVector(agent->npos), Vector3f(0, 0, 0), 0.0f, GetCurrentPolygonMask(), 0};
        return false;
    }
    if (!crowd->GetNavMeshQuery()->IsPolyPassable(agent->corridor.GetFirstPoly(), &filter))
    {
        hit = {p, Vector3f(0, 0, 0), 0.0f, GetCurrentPolygonMask(), 1};
        return true;
    }
    NavMesh* navMesh = SceneNavMesh();
    for (int i = 0; i < agent->cornerCount; ++i)
    {
        const Vector3f corner = ToVector(&agent->cornerVerts[i * 3]);
        if (navMesh != nullptr && navMesh->Raycast(p, corner, hit, filter) && travelled + hit.distance <= maxDistance)
        {
            // The raycast measures from the current corner, so the length of the earlier segments
            // is added.
            hit.distance += travelled;
            return true;
        }
        const float s = Magnitude(corner - p);
        if (travelled + s > maxDistance)
        {
            // With segments of 3 and 4 and a limit of 5, the second gives t = (5 - 3) / 4 = 0.5,
            // its midpoint. travelled never exceeds the limit on entry, so s is above 0 whenever
            // this line is reached.
            const float t = (maxDistance - travelled) / s;
            hit = {corner * t + p * (1.0f - t), Vector3f(0, 0, 0), maxDistance,
                   static_cast<int>(crowd->GetNavMeshQuery()->GetPolyFlags(agent->cornerPolys[i])), 0};
            return false;
        }
        p = corner;
        travelled += s;
    }
    return false;
}

void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    if (!InCrowd())
        return;
    // The inverse of GetNextPosition: takes a position for the transform and derives the ground
    // point the slot needs, hence the opposite sign of the offset.
    const Vector3f target =
        GetGameObject().GetTransformPtr()->CalculatePositionForLocalOffset(position, Vector3f(0.0f, m_BaseOffset, 0.0f));
    GetCrowd()->MoveAgentPosition(m_CrowdHandle, &target.x);
}

void NavMeshAgent::FillOffMeshLinkData(const TiledNavMesh& mesh, NavPolyRef ref, OffMeshLinkData& data) const
{
    uint16_t flags = 0, linkType = 0;
    uint32_t userId = 0;
    mesh.GetOffMeshConnectionFlags(ref, &flags);
    // Flag 4 marks a connection that belongs to an OffMeshLink component, whose instance ID is
    // stored as the user ID. Other connections report ID 0.
    if (flags & 4)
        mesh.GetOffMeshConnectionUserId(ref, &userId);
    mesh.GetOffMeshConnectionLinkType(ref, &linkType);
    data.instanceID = static_cast<int>(userId);
    data.activated = flags & 1;
    data.linkType = linkType;
    data.valid = 1;
}

void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated)
{
    if (!IsOnOffMeshLink())
        return;
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    const TiledNavMesh* mesh = manager->GetCrowdMesh();
    const NavOffMeshTraversal* traversal = GetCrowd()->GetOffMeshTraversal(m_CrowdHandle);
    if (mesh == nullptr || traversal == nullptr)
        return;
    uint16_t flags = 0;
    mesh->GetOffMeshConnectionFlags(traversal->polyRef, &flags);
    // A link owned by a component is switched through that component, if it still exists. Other
    // links have no object to ask and are switched through the scene's settings.
    if (flags & 4)
    {
        uint32_t userId = 0;
        mesh->GetOffMeshConnectionUserId(traversal->polyRef, &userId);
        PPtr<OffMeshLink> owner;
        owner.SetInstanceID(static_cast<int>(userId));
        if (OffMeshLink* link = owner.Get())
            link->SetActivated(activated);
        return;
    }
    if (NavMeshSettings* settings = GetNavMeshSettingsIfExists())
        settings->SetOffMeshLinkActivated(traversal->polyRef, activated);
}

bool NavMeshAgent::GetCurrentOffMeshLinkData(OffMeshLinkData& data) const
{
    // Cleared first, so a false result leaves no data from an earlier call.
    data = {};
    if (!IsOnOffMeshLink())
        return false;
    NavMesh* navMesh = SceneNavMesh();
    const NavOffMeshTraversal* traversal = GetCrowd()->GetOffMeshTraversal(m_CrowdHandle);
    if (navMesh == nullptr || navMesh->GetNavMesh() == nullptr || traversal == nullptr)
        return false;
    data.startPosition = ToVector(traversal->startPos);
    data.endPosition = ToVector(traversal->endPos);
    FillOffMeshLinkData(*navMesh->GetNavMesh(), traversal->polyRef, data);
    return true;
}

bool NavMeshAgent::GetNextOffMeshLinkData(OffMeshLinkData& data) const
{
    data = {};
    if (!InCrowd())
        return false;
    NavMesh* navMesh = SceneNavMesh();
    if (navMesh == nullptr || navMesh->GetNavMesh() == nullptr)
        return false;
    const TiledNavMesh& mesh = *navMesh->GetNavMesh();
    const NavPathCorridor& corridor = GetCrowd()->GetAgent(m_CrowdHandle)->corridor;
    const NavPolyRef* polys = corridor.GetPath();
    // Looks for the first off-mesh connection after the agent's present polygon. The polygon
    // before it is needed to tell from which side it is entered: in the corridor A, B, L, C the
    // link L is found at i = 1 with B as its predecessor.
    for (int i = 0; i + 1 < corridor.GetPathCount(); ++i)
    {
        const NavTile* tile = nullptr;
        const NavPoly* poly = nullptr;
        if (NavStatusFailed(mesh.GetTileAndPolyByRef(polys[i + 1], &tile, &poly)) || !poly->IsOffMeshConnection())
            continue;
        if (NavStatusFailed(mesh.GetOffMeshConnectionEndPoints(polys[i], polys[i + 1], &data.startPosition.x, &data.endPosition.x)))
            break;
        FillOffMeshLinkData(mesh, polys[i + 1], data);
        return true;
    }
    // Reached also when reading the end points failed, so anything partly written is wiped.
    data = {};
    return false;
}
