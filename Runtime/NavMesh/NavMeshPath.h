#pragma once
// The result of a path query of the NavMesh asset, owned by a scripting NavMeshPath.
#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMeshCore/NavTypes.h"

enum NavMeshPathStatus
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2,
};

struct NavMeshPath
{
    static constexpr int kMaxPathPolygons = 256;

    UInt32 m_TimeStamp = 0;  // the mesh's change stamp when the path was computed
    int m_Status = kPathInvalid;
    NavPolyRef m_Polygons[kMaxPathPolygons];
    int m_PolygonCount = 0;
    Vector3f m_SourcePosition = Vector3f(0, 0, 0);
    Vector3f m_TargetPosition = Vector3f(0, 0, 0);
};

// Result of a point or ray query; the same layout as the scripting NavMeshHit.
struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    int mask;
    int hit;
};
