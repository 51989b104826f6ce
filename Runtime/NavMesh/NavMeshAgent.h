/*
 * Ties one scene object to two places in the navigation system: an entry in the manager's agent
 * list and a slot in the crowd, each recorded as an index that is -1 while unset. The manager's
 * Initialize calls AddToCrowd on the registered agents, its Update steps the crowd and then calls
 * UpdateState on agents holding a slot, and its mesh cleanup calls RemoveFromCrowd before the
 * crowd is purged. Settings are serialised through Transfer, while the handles, the destination
 * and the state bits exist only at run time.
 */
#pragma once
// Makes a game object walk on the navigation mesh: while enabled and active it joins the
// navigation manager and owns one crowd slot, mirrors its settings into the slot's parameters
// and the slot's motion back onto its Transform (position, and yaw turned towards the velocity).
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/NavMeshCore/NavTypes.h"
#include "Runtime/Scene/Behaviour.h"

class NavCrowd;
class TiledNavMesh;

// An off-mesh link on the agent's way; the same layout as the scripting OffMeshLinkData.
struct OffMeshLinkData
{
    // Both flags are ints rather than bools, so the four leading fields fill 16 bytes before
    // startPosition. Changing a width or the order here breaks the match with the scripting
    // struct.
    int valid;
    int activated;
    int instanceID;
    int linkType;
    Vector3f startPosition;
    Vector3f endPosition;
};
// A declaration is enough for GetCrowdAgentParams to return this by value, but code that calls it
// needs the full definition.
struct NavCrowdAgentParams;
class NavQueryFilter;

class NavMeshAgent : public Behaviour
{
    REGISTER_DERIVED_CLASS(NavMeshAgent, Behaviour, 195)
    DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshAgent(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetFromOwner() override;
    void JoinManager() override;
    void LeaveManager() override;

    // Crowd membership (the manager's mesh cleanup and re-initialisation use these too).
    void AddToCrowd();
    // The mesh cleanup calls this on every registered agent, with or without a slot, so it has to
    // cope with a handle of -1.
    void RemoveFromCrowd();
    // The manager tests this before UpdateState, so a registered agent without a slot gets no
    // per-frame step.
    bool InCrowd() const { return m_CrowdHandle != -1; }
    // Called when the manager fills a gap in its list with this agent. If the index were not
    // updated, a later unregistration would take out another agent's entry.
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    void OnTransformChanged(int changeMask);
    // The per-frame step after the crowd's.
    void UpdateState(float dt);
    void UpdateActiveAgentParameters();
    NavCrowdAgentParams GetCrowdAgentParams() const;

    // Properties.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float value);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float value);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float value);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int value);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int value);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    // Stores the value as given, with no range check and no push to the crowd slot.
    void SetStoppingDistance(float value) { m_StoppingDistance = value; }
    UInt32 GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(UInt32 mask);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool value);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }
    // Tests one bit of m_State: with the initial value 3, 3 & 1 is non-zero, so position updates
    // start switched on.
    bool GetUpdatePosition() const { return (m_State & kUpdatePosition) != 0; }
    void SetUpdatePosition(bool value);
    bool GetUpdateRotation() const { return (m_State & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool value);

    // Path state.
    bool HasPath() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;
    bool PathPending() const;
    int GetPathStatus() const;
    bool IsOnOffMeshLink() const;
    // +inf with an error outside the crowd.
    float GetRemainingDistance();

    // Operations; those needing the crowd log "\"Name\" can only be called on an active agent that
    // has been placed on a NavMesh." outside it.
    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    Vector3f GetPathEndPosition() const;
    void ResetPath();
    bool SetPath(const NavMeshPath& path);
    void CopyPath(NavMeshPath& path) const;
    void Move(const Vector3f& offset);
    void Stop(bool stopUpdates);
    void Resume();
    bool Warp(const Vector3f& position);
    void CompleteOffMeshLink();
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetNextPosition() const;
    Vector3f GetSteeringTarget() const;
    void SetLayerCost(unsigned int layer, float cost);
    float GetLayerCost(unsigned int layer) const;
    bool Raycast(const Vector3f& target, NavMeshHit& hit);
    int CalculatePolygonPath(const Vector3f& target, NavMeshPath& path);
    bool SamplePathPosition(int passableMask, float maxDistance, NavMeshHit& hit);
    void SetNextPosition(const Vector3f& position);
    void ActivateCurrentOffMeshLink(bool activated);
    bool GetCurrentOffMeshLinkData(OffMeshLinkData& data) const;
    bool GetNextOffMeshLinkData(OffMeshLinkData& data) const;
    bool DistanceToEdge(NavMeshHit& hit);

private:
    // Each value is a separate power of two, so the states combine freely in the single byte
    // m_State. A new one has to take an unused bit, the next being 32.
    enum StateBits : UInt8
    {
        kUpdatePosition = 1,
        kUpdateRotation = 2,
        kBraking = 4,
        kStopped = 8,
        kFrozen = 16,
    };

    NavCrowd* GetCrowd() const;
    const NavQueryFilter* GetFilter() const;
    bool CheckInCrowd(const char* operation) const;
    Vector3f GetGroundPosition() const;  // the Transform's local point (0, -base offset, 0) in the world
    void PlaceTransform(const Vector3f& slotPosition);
    void UpdateTransform(float dt);
    void UpdateRotation(float dt);
    float TransformYaw() const;
    int GetCurrentPolygonMask() const;
    void FillOffMeshLinkData(const TiledNavMesh& mesh, NavPolyRef ref, OffMeshLinkData& data) const;

    Vector3f m_Destination;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    // Neither initialised here nor serialised, so it must be assigned before it is first read.
    float m_Yaw;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    // Has meaning only for the crowd that issued it, which is why it is not serialised and why
    // agents are taken out before a purge.
    int m_CrowdHandle = -1;
    // Position in the manager's list, which the manager writes by reference. At -1 UnregisterAgent
    // returns at once, so unregistering twice does no harm.
    int m_ManagerIndex = -1;
    NavPolyRef m_TargetPoly = 0;
    int m_ObstacleAvoidanceType = 4;
    // All 32 bits start set, as many as there are navigation layers.
    UInt32 m_WalkableMask = 0xFFFFFFFFu;
    int m_AvoidancePriority = 50;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    // Starts as 1 | 2 = 3: the agent drives both position and rotation and is not braking, stopped
    // or frozen.
    UInt8 m_State = kUpdatePosition | kUpdateRotation;
};

// The name strings and their order form the saved layout, so renaming or moving an entry affects
// data already written. A run-time field added to the class stays out of saved data unless it is
// listed here.
template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    // The saved name has no m_ prefix, unlike the others, and must stay that way to match existing
    // data.
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The three bools before this take one byte each, so the stream is padded here before the
    // four-byte m_Height. Another bool belongs above this call.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    // Passes the type name explicitly, together with the field name.
    transfer.TransferWithTypeString(m_WalkableMask, "m_WalkableMask", "UInt32");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}
