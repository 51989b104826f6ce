/*
 * Computes the box around a batch of segments, tests one segment's box against a list of boxes,
 * and holds a global pointer to the raycast implementation. The box test compares centre distances
 * with summed half-sizes on each axis.
 */
#include "Runtime/Filters/Mesh/SegmentBounds.h"

#include <cmath>

namespace
{
IRaycast* gRaycastInterface = nullptr;

void Grow(MinMaxAABB& box, const Vector3f& p)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float value = (&p.x)[axis];
        if (value < (&box.m_Min.x)[axis])
            (&box.m_Min.x)[axis] = value;
        // Not an else of the test above: in the empty box the minimum exceeds the maximum, so the
        // first point has to set both.
        if (value > (&box.m_Max.x)[axis])
            (&box.m_Max.x)[axis] = value;
    }
}

bool BoxesOverlap(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float distance = std::fabs((&b.m_Center.x)[axis] - (&a.m_Center.x)[axis]);
        // The negated test also fails for NaN.
        if (!(distance <= (&a.m_Extent.x)[axis] + (&b.m_Extent.x)[axis]))
            return false;
    }
    return true;
}
}

MinMaxAABB ComputeSegmentBatchBounds(const DynamicArray<RaycastSegment>& segments)
{
    MinMaxAABB box;
    for (const RaycastSegment& segment : segments)
    {
        Grow(box, segment.start);
        Grow(box, segment.end);
    }
    return box;
}

bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, UInt32 boxCount)
{
    const Vector3f half = (segment.end - segment.start) * 0.5f;
    // Extents must not be negative whichever way the segment runs: from x = 4 to 0, half is -2,
    // the centre 2 and the extent 2.
    const AABB segmentBox(segment.start + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (UInt32 i = 0; i < boxCount; ++i)
        if (BoxesOverlap(segmentBox, boxes[i]))
            return true;
    return false;
}

IRaycast* GetRaycastInterface()
{
    return gRaycastInterface;
}

void SetRaycastInterface(IRaycast* raycast)
{
    gRaycastInterface = raycast;
}
