#pragma once
// Bounds of ray-segment batches and the overlap of a segment's box with a set of boxes, for the
// physics batch raycast; and the process-wide slot of the raycast interface.
#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Memory/DynamicArray.h"

struct RaycastSegment
{
    UInt32 userData;
    Vector3f start;
    Vector3f end;
};

// The physics raycast interface; its batch raycast belongs to the physics area.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
};

// Starts from the empty box; a NaN coordinate never replaces a bound.
MinMaxAABB ComputeSegmentBatchBounds(const DynamicArray<RaycastSegment>& segments);
// True at the first box that overlaps the box spanned by the segment (touching counts).
bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, UInt32 boxCount);

// Not owned: the physics shutdown destroys it before clearing the slot.
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
