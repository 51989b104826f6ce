// Internal calls of KorvaEngine.NavMeshAgent, NavMesh, NavMeshPath, OffMeshLink, OffMeshLinkData
// and NavMeshObstacle.
#include <mono/metadata/object.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Marks "nothing found" in NoMeshHit: a script that tests the distance against a finite limit
// rejects it without looking at the hit flag.
const float kInfinity = std::numeric_limits<float>::infinity();

// Every agent call below starts here. A raise does not return, so the reference is valid whenever
// the caller goes on, and no setter runs for an unusable object.
NavMeshAgent& Agent(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<NavMeshAgent>(self);
}

OffMeshLink& Link(MonoObject* self)
{
    // Same contract as Agent: the raise happens before the link is touched.
    return *ManagedWrapperToNativeOrThrow<OffMeshLink>(self);
}

NavMeshObstacle& Obstacle(MonoObject* self)
{
    // Same contract as Agent, for obstacles.
    return *ManagedWrapperToNativeOrThrow<NavMeshObstacle>(self);
}

// The record of a managed NavMeshPath; null for a null object.
NavMeshPath* PathRecord(MonoObject* path)
{
    return GetWrappedNativeValue<NavMeshPath>(path);
}

NavMeshPath& PathRecordOrThrow(MonoObject* path)
{
    NavMeshPath* record = PathRecord(path);
    // Used where a path is required. Callers that can answer "no path" instead, such as the two
    // CalculatePathInternal calls, use PathRecord and test for null themselves.
    if (record == nullptr)
        RaiseNullReferenceException("(null)");
    return *record;
}

NavMesh* SceneNavMesh()
{
    // Two cases end in null: a scene without navigation settings, and settings that hold no mesh.
    // Each caller has its own answer for that, so the result must be tested before use. The
    // pointer is asked for anew on each call and is not kept between calls.
    NavMeshSettings* settings = GetNavMeshSettingsIfExists();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

NavQueryFilter ScriptFilter(int walkableMask)
{
    NavQueryFilter filter;
    // Each layer gets cost 1, so this filter does not carry the costs set through
    // NavMesh_SetLayerCost. Only the mask tells layers apart in the static queries.
    for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
        filter.SetAreaCost(layer, 1.0f);
    // Bit n of the mask admits layer n. A mask of 5 is binary 101 and lets in layers 0 and 2; a
    // script's -1 becomes 0xFFFFFFFF and lets in all 32 bits.
    filter.SetIncludeFlags(static_cast<uint32_t>(walkableMask));
    return filter;
}

MonoClass* Vector3Class()
{
    // Vector3f data is copied straight into arrays of this class, so the native and managed
    // vectors must have the same size and field order.
    return GetScriptingManager().GetCommonClasses().vector3;
}

// NavMeshAgent: stored fields.
float get_stoppingDistance(MonoObject* self) { return Agent(self).GetStoppingDistance(); }
void set_stoppingDistance(MonoObject* self, float value) { Agent(self).SetStoppingDistance(value); }
float get_baseOffset(MonoObject* self) { return Agent(self).GetBaseOffset(); }
void set_baseOffset(MonoObject* self, float value) { Agent(self).SetBaseOffset(value); }
mono_bool get_autoTraverseOffMeshLink(MonoObject* self) { return Agent(self).GetAutoTraverseOffMeshLink(); }
// A mono_bool is an integer, so the setters compare with 0 rather than cast; the getters rely on
// bool converting to 0 or 1.
void set_autoTraverseOffMeshLink(MonoObject* self, mono_bool value) { Agent(self).SetAutoTraverseOffMeshLink(value != 0); }
mono_bool get_autoBraking(MonoObject* self) { return Agent(self).GetAutoBraking(); }
void set_autoBraking(MonoObject* self, mono_bool value) { Agent(self).SetAutoBraking(value != 0); }
mono_bool get_autoRepath(MonoObject* self) { return Agent(self).GetAutoRepath(); }
void set_autoRepath(MonoObject* self, mono_bool value) { Agent(self).SetAutoRepath(value != 0); }
// The mask is an int in scripts and unsigned in the engine. The casts here and in the setter keep
// the bit pattern, so -1 written by a script is stored as 0xFFFFFFFF and reads back as -1.
int get_walkableMask(MonoObject* self) { return static_cast<int>(Agent(self).GetWalkableMask()); }
void set_walkableMask(MonoObject* self, int value) { Agent(self).SetWalkableMask(static_cast<UInt32>(value)); }
float get_speed(MonoObject* self) { return Agent(self).GetSpeed(); }
void set_speed(MonoObject* self, float value) { Agent(self).SetSpeed(value); }
float get_angularSpeed(MonoObject* self) { return Agent(self).GetAngularSpeed(); }
void set_angularSpeed(MonoObject* self, float value) { Agent(self).SetAngularSpeed(value); }
float get_acceleration(MonoObject* self) { return Agent(self).GetAcceleration(); }
void set_acceleration(MonoObject* self, float value) { Agent(self).SetAcceleration(value); }
mono_bool get_updatePosition(MonoObject* self) { return Agent(self).GetUpdatePosition(); }
void set_updatePosition(MonoObject* self, mono_bool value) { Agent(self).SetUpdatePosition(value != 0); }
mono_bool get_updateRotation(MonoObject* self) { return Agent(self).GetUpdateRotation(); }
void set_updateRotation(MonoObject* self, mono_bool value) { Agent(self).SetUpdateRotation(value != 0); }
float get_radius(MonoObject* self) { return Agent(self).GetRadius(); }
void set_radius(MonoObject* self, float value) { Agent(self).SetRadius(value); }
float get_height(MonoObject* self) { return Agent(self).GetHeight(); }
void set_height(MonoObject* self, float value) { Agent(self).SetHeight(value); }
// The avoidance type crosses as a plain int in both directions, with no range test at this level.
int get_obstacleAvoidanceType(MonoObject* self) { return Agent(self).GetObstacleAvoidanceType(); }
void set_obstacleAvoidanceType(MonoObject* self, int value) { Agent(self).SetObstacleAvoidanceType(value); }
int get_avoidancePriority(MonoObject* self) { return Agent(self).GetAvoidancePriority(); }
void set_avoidancePriority(MonoObject* self, int value) { Agent(self).SetAvoidancePriority(value); }

// NavMeshAgent: operations.
mono_bool Agent_INTERNAL_CALL_SetDestination(MonoObject* self, const Vector3f* target) { return Agent(self).SetDestination(*target); }
// Vectors cross the boundary by address. If Agent raises, the assignment never happens and the
// script's variable keeps what it had.
void INTERNAL_get_destination(MonoObject* self, Vector3f* value) { *value = Agent(self).GetDestination(); }
void INTERNAL_set_destination(MonoObject* self, const Vector3f* value) { Agent(self).SetDestination(*value); }
void INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = Agent(self).GetVelocity(); }
void INTERNAL_set_velocity(MonoObject* self, const Vector3f* value) { Agent(self).SetVelocity(*value); }
void INTERNAL_get_nextPosition(MonoObject* self, Vector3f* value) { *value = Agent(self).GetNextPosition(); }
void INTERNAL_set_nextPosition(MonoObject* self, const Vector3f* value) { Agent(self).SetNextPosition(*value); }
void INTERNAL_get_steeringTarget(MonoObject* self, Vector3f* value) { *value = Agent(self).GetSteeringTarget(); }
void INTERNAL_get_desiredVelocity(MonoObject* self, Vector3f* value) { *value = Agent(self).GetDesiredVelocity(); }
void INTERNAL_get_pathEndPosition(MonoObject* self, Vector3f* value) { *value = Agent(self).GetPathEndPosition(); }
float get_remainingDistance(MonoObject* self) { return Agent(self).GetRemainingDistance(); }
mono_bool get_isOnOffMeshLink(MonoObject* self) { return Agent(self).IsOnOffMeshLink(); }
void ActivateCurrentOffMeshLink(MonoObject* self, mono_bool activated) { Agent(self).ActivateCurrentOffMeshLink(activated != 0); }
// The structure is returned by value, so its native layout has to stay in step with the managed
// OffMeshLinkData.
OffMeshLinkData GetCurrentOffMeshLinkDataInternal(MonoObject* self)
{
    // The braces zero the record first. If the agent leaves it alone because there is no current
    // link, the script gets zeros and not stack contents.
    OffMeshLinkData data{};
    Agent(self).GetCurrentOffMeshLinkData(data);
    return data;
}
OffMeshLinkData GetNextOffMeshLinkDataInternal(MonoObject* self)
{
    // Zeroed for the same reason as in the call for the current link.
    OffMeshLinkData data{};
    Agent(self).GetNextOffMeshLinkData(data);
    return data;
}
void CompleteOffMeshLink(MonoObject* self) { Agent(self).CompleteOffMeshLink(); }
mono_bool get_hasPath(MonoObject* self) { return Agent(self).HasPath(); }
mono_bool get_pathPending(MonoObject* self) { return Agent(self).PathPending(); }
mono_bool get_isPathStale(MonoObject* self) { return Agent(self).IsPathStale(); }
int get_pathStatus(MonoObject* self) { return Agent(self).GetPathStatus(); }
mono_bool INTERNAL_CALL_Warp(MonoObject* self, const Vector3f* position) { return Agent(self).Warp(*position); }
void INTERNAL_CALL_Move(MonoObject* self, const Vector3f* offset) { Agent(self).Move(*offset); }
void Stop(MonoObject* self, mono_bool stopUpdates) { Agent(self).Stop(stopUpdates != 0); }
void Resume(MonoObject* self) { Agent(self).Resume(); }
void ResetPath(MonoObject* self) { Agent(self).ResetPath(); }
mono_bool SetPath(MonoObject* self, MonoObject* path)
{
    // The agent is resolved first, so an unusable agent is reported ahead of a null path.
    NavMeshAgent& agent = Agent(self);
    return agent.SetPath(PathRecordOrThrow(path));
}
void CopyPathTo(MonoObject* self, MonoObject* path)
{
    NavMeshAgent& agent = Agent(self);
    // The path is the destination here: the agent fills the caller's existing record, so the
    // script has to construct the NavMeshPath beforehand.
    agent.CopyPath(PathRecordOrThrow(path));
}
// A reference to the script's own hit structure goes to the agent, so the result is written in
// place and no copy is made here.
mono_bool Agent_FindClosestEdge(MonoObject* self, NavMeshHit* hit) { return Agent(self).DistanceToEdge(*hit); }
mono_bool Agent_INTERNAL_CALL_Raycast(MonoObject* self, const Vector3f* target, NavMeshHit* hit) { return Agent(self).Raycast(*target, *hit); }
mono_bool Agent_INTERNAL_CALL_CalculatePathInternal(MonoObject* self, const Vector3f* target, MonoObject* path)
{
    NavMeshAgent& agent = Agent(self);
    NavMeshPath* record = PathRecord(path);
    // A null path gives false here, where SetPath and CopyPathTo raise. An unusable agent still
    // raises, since it was resolved above.
    if (record == nullptr)
        return false;
    // The call reports a number of polygons, and success means at least one: 3 gives true, while 0
    // or a negative number gives false.
    return agent.CalculatePolygonPath(*target, *record) > 0;
}
mono_bool SamplePathPosition(MonoObject* self, int walkableMask, float maxDistance, NavMeshHit* hit)
{
    return Agent(self).SamplePathPosition(walkableMask, maxDistance, *hit);
}
// The cast turns a negative layer into a very large one, -1 into 4294967295, so it can never look
// like a small valid index.
void Agent_SetLayerCost(MonoObject* self, int layer, float cost) { Agent(self).SetLayerCost(static_cast<unsigned int>(layer), cost); }
float Agent_GetLayerCost(MonoObject* self, int layer) { return Agent(self).GetLayerCost(static_cast<unsigned int>(layer)); }

// NavMesh: static queries over the scene's mesh.
mono_bool NavMesh_INTERNAL_CALL_Raycast(const Vector3f* source, const Vector3f* target, NavMeshHit* hit, int walkableMask)
{
    // The declaration inside the condition limits navMesh to the branch where it is not null; what
    // follows is the answer for a scene without a mesh.
    if (NavMesh* navMesh = SceneNavMesh())
        return navMesh->Raycast(*source, *target, *hit, ScriptFilter(walkableMask));
    // Without a mesh the ray counts as unobstructed: it ends at the target and false means nothing
    // was hit. From (0,0,0) to (3,0,4) the distance is 5, the full length of the ray. This differs
    // from NoMeshHit, which reports infinity.
    hit->position = *target;
    hit->normal = Vector3f(0, 0, 0);
    hit->distance = Magnitude(*target - *source);
    hit->hit = 0;
    return false;
}

mono_bool NavMesh_INTERNAL_CALL_CalculatePathInternal(const Vector3f* source, const Vector3f* target, int walkableMask, MonoObject* path)
{
    NavMesh* navMesh = SceneNavMesh();
    NavMeshPath* record = PathRecord(path);
    // Either a missing mesh or a null path means no path was found. The record is left untouched
    // in that case, so it may still hold an earlier result.
    if (navMesh == nullptr || record == nullptr)
        return false;
    // As with the agent's version, the polygon count is reduced to success or failure; the path
    // itself is delivered through the record.
    return navMesh->CalculatePolygonPath(*source, *target, ScriptFilter(walkableMask), *record) > 0;
}

// Shared by the closest-edge and sample queries when there is no mesh. The hit is an out value for
// the script, so it is filled even on failure; zeros would read as a hit at the origin with
// distance 0.
void NoMeshHit(NavMeshHit* hit)
{
    hit->position = Vector3f(kInfinity, kInfinity, kInfinity);
    hit->normal = Vector3f(0, 0, 0);
    hit->distance = kInfinity;
    hit->hit = 0;
}

mono_bool NavMesh_INTERNAL_CALL_FindClosestEdge(const Vector3f* source, NavMeshHit* hit, int walkableMask)
{
    // With a mesh, filling the hit is left to the query, on a miss as well; NoMeshHit serves only
    // the scene that has none.
    if (NavMesh* navMesh = SceneNavMesh())
        return navMesh->FindClosestEdge(*source, *hit, ScriptFilter(walkableMask));
    NoMeshHit(hit);
    return false;
}

mono_bool NavMesh_INTERNAL_CALL_SamplePosition(const Vector3f* source, NavMeshHit* hit, float maxDistance, int walkableMask)
{
    // The filter comes before the distance in the native call, the reverse of the managed order,
    // so the two must not be swapped when editing.
    if (NavMesh* navMesh = SceneNavMesh())
        return navMesh->SamplePosition(*source, *hit, ScriptFilter(walkableMask), maxDistance);
    NoMeshHit(hit);
    return false;
}

void NavMesh_SetLayerCost(int layer, float cost)
{
    // Without a layer table the new cost is dropped silently; nothing remembers it for later.
    if (NavMeshLayers* layers = GetNavMeshLayersIfExists())
        layers->SetLayerCost(static_cast<unsigned int>(layer), cost);
}

float NavMesh_GetLayerCost(int layer)
{
    NavMeshLayers* layers = GetNavMeshLayersIfExists();
    // With no table the cost reads as 0. As in the setter, a negative layer turns into a large
    // unsigned number.
    return layers != nullptr ? layers->GetLayerCost(static_cast<unsigned int>(layer)) : 0.0f;
}

int NavMesh_GetNavMeshLayerFromName(MonoString* name)
{
    NavMeshLayers* layers = GetNavMeshLayersIfExists();
    // -1 stands for "no layer" when there is no table. A script that builds a mask by shifting has
    // to test for it first, as 1 << -1 selects no meaningful bit.
    return layers != nullptr ? layers->GetNavMeshLayerFromName(ManagedStringArgToStdString(name)) : -1;
}

// This call and the next are listed in the table, so scripts that use them still bind; they change
// nothing in the scene.
void NavMesh_AddOffMeshLinks() {}
void NavMesh_RestoreNavMesh() {}

void NavMesh_Triangulate(MonoArray** vertices, MonoArray** indices)
{
    // Both vectors start empty and stay so without a mesh, so the script then receives arrays of
    // length 0 and not null.
    std::vector<Vector3f> meshVertices;
    std::vector<int> meshIndices;
    if (NavMesh* navMesh = SceneNavMesh())
        navMesh->Triangulate(meshVertices, meshIndices);
    // Each output is optional on its own: a null address skips that array but not the other. The
    // vectors are copied, so the managed arrays do not depend on them after the return.
    if (vertices != nullptr)
        *vertices = NewManagedArrayCopy(Vector3Class(), meshVertices.data(), meshVertices.size());
    // Indices are native ints copied as 32-bit managed ints, which fits as int has 32 bits on this
    // platform.
    if (indices != nullptr)
        *indices = NewManagedArrayCopy(mono_get_int32_class(), meshIndices.data(), meshIndices.size());
}

// NavMeshPath.
void NavMeshPath_ctor(MonoObject* self)
{
    // The nothrow form yields null when memory runs out, so no C++ exception travels through
    // managed frames. The wrapper owns the record from here on, and DestroyNavMeshPath is the call
    // that gives it back.
    reinterpret_cast<ManagedValueWrapper<NavMeshPath>*>(self)->m_Ptr = AdoptManagedOwnedValue(new (std::nothrow) NavMeshPath());
}

// Runs on the finalizer thread; nothing else reaches the record then.
void NavMeshPath_DestroyNavMeshPath(MonoObject* self)
{
    // Pairs with the adoption in the constructor; it must go through this helper and not a plain
    // delete, so that both ends of the ownership match.
    ReleaseWrappedNativeValue<NavMeshPath>(self);
}

int NavMeshPath_get_status(MonoObject* self)
{
    // Reads the status kept in the record; nothing is recalculated, and a script may ask without a
    // mesh in the scene.
    return PathRecordOrThrow(self).m_Status;
}

MonoArray* NavMeshPath_CalculateCornersInternal(MonoObject* self)
{
    NavMeshPath& record = PathRecordOrThrow(self);
    NavMesh* navMesh = SceneNavMesh();
    // Checked before the buffer is sized. No mesh, or a path that was never filled or has been
    // cleared, gives an empty array, so scripts can loop over the result without a null test.
    if (navMesh == nullptr || record.m_PolygonCount <= 0)
        return NewManagedArray(Vector3Class(), 0);
    // Room for two more corners than there are polygons, so that the start and the end fit beside
    // the turns: a path over 5 polygons gets 7 slots.
    std::vector<Vector3f> corners(static_cast<size_t>(record.m_PolygonCount) + 2);
    // The buffer size goes along as the limit. The count returned, not the size of the buffer,
    // says how many corners are real.
    const int count = navMesh->CalculatePathCorners(record, corners.data(), static_cast<int>(corners.size()));
    // A negative count must become 0 before the cast, since -1 as size_t would ask for an enormous
    // array. With 7 slots and a count of 3, only the first 3 are copied.
    return NewManagedArrayCopy(Vector3Class(), corners.data(), static_cast<size_t>(std::max(count, 0)));
}

void NavMeshPath_ClearCornersInternal(MonoObject* self)
{
    // Setting the count to 0 is enough to clear: CalculateCornersInternal then returns early. The
    // status is not changed, so get_status goes on reporting the earlier one.
    PathRecordOrThrow(self).m_PolygonCount = 0;
}

// OffMeshLinkData.
MonoObject* OffMeshLinkData_GetOffMeshLinkInternal(void* /*self*/, int instanceID)
{
    // The managed data holds an instance id and not a pointer, so the link is looked up on each
    // call and may have gone since the data was read.
    PPtr<OffMeshLink> link;
    link.SetInstanceID(instanceID);
    // An id of 0 means no link and skips the lookup. The zeroed data from the agent calls above
    // ends here if no link was filled in.
    OffMeshLink* native = instanceID != 0 ? link.Get() : nullptr;
    return native != nullptr ? GetManagedWrapper(native) : nullptr;
}

// OffMeshLink.
mono_bool Link_get_activated(MonoObject* self) { return Link(self).GetActivated(); }
// The Link_ prefix, like Obstacle_ below, keeps these functions apart from the agent's own, such
// as get_height, which take the same parameters and would clash.
void Link_set_activated(MonoObject* self, mono_bool value) { Link(self).SetActivated(value != 0); }
mono_bool Link_get_occupied(MonoObject* self) { return Link(self).GetOccupied(); }
float Link_get_costOverride(MonoObject* self) { return Link(self).GetCostOverride(); }
void Link_set_costOverride(MonoObject* self, float value) { Link(self).SetCostOverride(value); }

// NavMeshObstacle.
float Obstacle_get_height(MonoObject* self) { return Obstacle(self).GetHeight(); }
void Obstacle_set_height(MonoObject* self, float value) { Obstacle(self).SetHeight(value); }
float Obstacle_get_radius(MonoObject* self) { return Obstacle(self).GetRadius(); }
void Obstacle_set_radius(MonoObject* self, float value) { Obstacle(self).SetRadius(value); }
void Obstacle_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = Obstacle(self).GetVelocity(); }
void Obstacle_INTERNAL_set_velocity(MonoObject* self, const Vector3f* value) { Obstacle(self).SetVelocity(*value); }

// Uses one token twice, as text and as function: AGENT_CALL(get_speed) pairs
// "KorvaEngine.NavMeshAgent::get_speed" with get_speed. Renaming such a function therefore also
// changes the name scripts bind to.
#define AGENT_CALL(name) KORVA_ICALL("KorvaEngine.NavMeshAgent::" #name, name)
// For agent functions whose C++ name differs from the managed one, because the plain name is
// shared with another class.
#define AGENT_NAMED(name, function) KORVA_ICALL("KorvaEngine.NavMeshAgent::" #name, function)
// Pastes the prefix on: MESH_CALL(Triangulate) binds "KorvaEngine.NavMesh::Triangulate" to
// NavMesh_Triangulate. The path, link and obstacle macros work the same way with their own
// prefixes.
#define MESH_CALL(name) KORVA_ICALL("KorvaEngine.NavMesh::" #name, NavMesh_##name)
#define PATH_CALL(name) KORVA_ICALL("KorvaEngine.NavMeshPath::" #name, NavMeshPath_##name)
#define LINK_CALL(name) KORVA_ICALL("KorvaEngine.OffMeshLink::" #name, Link_##name)
#define OBSTACLE_CALL(name) KORVA_ICALL("KorvaEngine.NavMeshObstacle::" #name, Obstacle_##name)
// Managed name and native function meet only here, and the compiler does not compare their
// parameters. A changed signature has to be changed on the managed side as well.
const InternalCall kNavMeshCalls[] = {
    AGENT_NAMED(INTERNAL_CALL_SetDestination, Agent_INTERNAL_CALL_SetDestination),
    AGENT_CALL(INTERNAL_get_destination),
    AGENT_CALL(INTERNAL_set_destination),
    AGENT_CALL(get_stoppingDistance),
    AGENT_CALL(set_stoppingDistance),
    AGENT_CALL(INTERNAL_get_velocity),
    AGENT_CALL(INTERNAL_set_velocity),
    AGENT_CALL(INTERNAL_get_nextPosition),
    AGENT_CALL(INTERNAL_set_nextPosition),
    AGENT_CALL(INTERNAL_get_steeringTarget),
    AGENT_CALL(INTERNAL_get_desiredVelocity),
    AGENT_CALL(get_remainingDistance),
    AGENT_CALL(get_baseOffset),
    AGENT_CALL(set_baseOffset),
    AGENT_CALL(get_isOnOffMeshLink),
    AGENT_CALL(ActivateCurrentOffMeshLink),
    AGENT_CALL(GetCurrentOffMeshLinkDataInternal),
    AGENT_CALL(GetNextOffMeshLinkDataInternal),
    AGENT_CALL(CompleteOffMeshLink),
    AGENT_CALL(get_autoTraverseOffMeshLink),
    AGENT_CALL(set_autoTraverseOffMeshLink),
    AGENT_CALL(get_autoBraking),
    AGENT_CALL(set_autoBraking),
    AGENT_CALL(get_autoRepath),
    AGENT_CALL(set_autoRepath),
    AGENT_CALL(get_hasPath),
    AGENT_CALL(get_pathPending),
    AGENT_CALL(get_isPathStale),
    AGENT_CALL(get_pathStatus),
    AGENT_CALL(INTERNAL_get_pathEndPosition),
    AGENT_CALL(INTERNAL_CALL_Warp),
    AGENT_CALL(INTERNAL_CALL_Move),
    AGENT_CALL(Stop),
    AGENT_CALL(Resume),
    AGENT_CALL(ResetPath),
    AGENT_CALL(SetPath),
    AGENT_CALL(CopyPathTo),
    AGENT_NAMED(FindClosestEdge, Agent_FindClosestEdge),
    AGENT_NAMED(INTERNAL_CALL_Raycast, Agent_INTERNAL_CALL_Raycast),
    AGENT_NAMED(INTERNAL_CALL_CalculatePathInternal, Agent_INTERNAL_CALL_CalculatePathInternal),
    AGENT_CALL(SamplePathPosition),
    AGENT_NAMED(SetLayerCost, Agent_SetLayerCost),
    AGENT_NAMED(GetLayerCost, Agent_GetLayerCost),
    AGENT_CALL(get_walkableMask),
    AGENT_CALL(set_walkableMask),
    AGENT_CALL(get_speed),
    AGENT_CALL(set_speed),
    AGENT_CALL(get_angularSpeed),
    AGENT_CALL(set_angularSpeed),
    AGENT_CALL(get_acceleration),
    AGENT_CALL(set_acceleration),
    AGENT_CALL(get_updatePosition),
    AGENT_CALL(set_updatePosition),
    AGENT_CALL(get_updateRotation),
    AGENT_CALL(set_updateRotation),
    AGENT_CALL(get_radius),
    AGENT_CALL(set_radius),
    AGENT_CALL(get_height),
    AGENT_CALL(set_height),
    AGENT_CALL(get_obstacleAvoidanceType),
    AGENT_CALL(set_obstacleAvoidanceType),
    AGENT_CALL(get_avoidancePriority),
    AGENT_CALL(set_avoidancePriority),
    MESH_CALL(INTERNAL_CALL_Raycast),
    MESH_CALL(INTERNAL_CALL_CalculatePathInternal),
    MESH_CALL(INTERNAL_CALL_FindClosestEdge),
    MESH_CALL(INTERNAL_CALL_SamplePosition),
    MESH_CALL(SetLayerCost),
    MESH_CALL(GetLayerCost),
    MESH_CALL(GetNavMeshLayerFromName),
    MESH_CALL(AddOffMeshLinks),
    MESH_CALL(RestoreNavMesh),
    MESH_CALL(Triangulate),
    KORVA_ICALL("KorvaEngine.OffMeshLinkData::GetOffMeshLinkInternal", OffMeshLinkData_GetOffMeshLinkInternal),
    LINK_CALL(get_activated),
    LINK_CALL(set_activated),
    LINK_CALL(get_occupied),
    LINK_CALL(get_costOverride),
    LINK_CALL(set_costOverride),
    KORVA_ICALL("KorvaEngine.NavMeshPath::.ctor", NavMeshPath_ctor),
    PATH_CALL(DestroyNavMeshPath),
    PATH_CALL(get_status),
    PATH_CALL(CalculateCornersInternal),
    PATH_CALL(ClearCornersInternal),
    OBSTACLE_CALL(get_height),
    OBSTACLE_CALL(set_height),
    OBSTACLE_CALL(get_radius),
    OBSTACLE_CALL(set_radius),
    OBSTACLE_CALL(INTERNAL_get_velocity),
    OBSTACLE_CALL(INTERNAL_set_velocity),
};
#undef AGENT_CALL
#undef AGENT_NAMED
#undef MESH_CALL
#undef PATH_CALL
#undef LINK_CALL
#undef OBSTACLE_CALL
// Stops the build when an entry is added or dropped without changing the number here. It counts
// entries only; one name listed twice in place of another would pass.
static_assert(sizeof(kNavMeshCalls) / sizeof(kNavMeshCalls[0]) == 90, "the navigation API has 90 internal calls");
}  // namespace

void RegisterNavMeshInternalCalls()
{
    // The table has static lifetime, unlike the local one used for MonoBehaviour, so its entries
    // remain valid after registration.
    RegisterInternalCalls(kNavMeshCalls);
}
