#pragma once
// Bounds of ray-segment batches and the overlap of a segment's box with a set of boxes, for the
// physics batch raycast; and the process-wide slot of the raycast interface.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Memory/DynamicArray.h"

struct RaycastSegment
{
    UInt32 userData;
    Vector3f start;
    Vector3f end;
};

// A batch hit: the segment it belongs to (its userData), where, the collider's instance ID and
// that of the component whose game object is told about it (the collider's rigid body, else the
// collider).
struct RaycastBatchHit
{
    UInt32 segment = 0;
    Vector3f point;
    Vector3f normal;
    int colliderInstanceID = 0;
    int receiverInstanceID = 0;
};

// The physics raycast interface; its batch raycast belongs to the physics area.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // The closest hit of every segment (start to end; shorter than 0.000001 none) against the
    // layers of mask, appended to hits; safe to call from several threads (the casts take turns).
    virtual void RaycastBatch(const RaycastSegment* segments, int count, UInt32 mask, std::vector<RaycastBatchHit>& hits) = 0;
};

// Starts from the empty box; a NaN coordinate never replaces a bound.
MinMaxAABB ComputeSegmentBatchBounds(const DynamicArray<RaycastSegment>& segments);
// True at the first box that overlaps the box spanned by the segment (touching counts).
bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, UInt32 boxCount);

// Not owned: the physics shutdown destroys it before clearing the slot.
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
