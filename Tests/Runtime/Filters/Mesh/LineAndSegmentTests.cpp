/*
 * Checks the ribbon that BuildCameraFacingStrip makes from a line of points, and the box tests
 * done on ray segments. The first test reads the vertices and bounds written through pointers in
 * the parameters, first with two end colours and then with a gradient. The second covers empty,
 * NaN and touching input, then the registering of a raycast interface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Filters/Mesh/LineBuilder.h"
#include "Runtime/Filters/Mesh/SegmentBounds.h"

namespace
{
// The strip builder writes into an array of these through parameters.vertices, so the field order
// here must match what it writes.
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
}

TEST(CameraFacingStrip, TwoPointsMakeARibbonAcrossTheDirection)
{
    // Camera at the origin looking down +z (identity view): a line along x at depth 5.
    LineParameters parameters;
    parameters.worldToCamera.SetIdentity();
    parameters.startWidth = 2;
    parameters.endWidth = 0;
    parameters.m_StartColor = ColorRGBA32(255, 0, 0, 255);
    parameters.m_EndColor = ColorRGBA32(0, 0, 255, 55);
    // Two vertices per point, one on either side of the line.
    StripVertex vertices[6];
    MinMaxAABB bounds;
    parameters.vertices = vertices;
    parameters.bounds = &bounds;
    const Vector3f points[3] = {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}};
    BuildCameraFacingStrip(parameters, points, 3);
    // D = (-1, 0, 0); side = (c.y*D.z - c.z*D.y, c.z*D.x - c.x*D.z) = (0, -5): offset along -y.
    EXPECT_EQ(vertices[0].position, Vector3f(0, 1, 5));
    EXPECT_EQ(vertices[1].position, Vector3f(0, -1, 5));
    // Halfway along, the width is 1, so the edge lies 0.5 from the line.
    EXPECT_EQ(vertices[2].position, Vector3f(1, 0.5f, 5));
    EXPECT_EQ(vertices[4].position, Vector3f(2, 0, 5)) << "width 0 at the end";
    const float uv[6][2] = {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(vertices[i].u, uv[i][0]) << i;
        EXPECT_EQ(vertices[i].v, uv[i][1]) << i;
    }
    EXPECT_EQ(vertices[0].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(vertices[5].color, ColorRGBA32(0, 0, 255, 55));
    // 0.5 * 255 + 0.5 -> 128; alpha (1 + 55/255) / 2 * 255 + 0.5 -> 155.
    EXPECT_EQ(vertices[2].color, ColorRGBA32(128, 0, 128, 155));
    // The bounds enclose the points, not the ribbon: y stays 0 though the vertices reach 1 and -1.
    EXPECT_EQ(bounds.m_Min, Vector3f(0, 0, 5));
    EXPECT_EQ(bounds.m_Max, Vector3f(2, 0, 5));

    // A gradient: key 0 exactly at the start, 255/256 of the way to key 4 at the end.
    const ColorRGBA32 keys[5] = {{0, 0, 0, 0}, {64, 64, 64, 64}, {128, 128, 128, 128}, {192, 192, 192, 192}, {255, 0, 0, 255}};
    // Once set, the gradient takes the place of the start and end colours. At the end red is 192 +
    // 63 * 255 / 256 = 254.75, stored as 254.
    parameters.gradient = keys;
    BuildCameraFacingStrip(parameters, points, 3);
    EXPECT_EQ(vertices[0].color, ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(vertices[2].color, ColorRGBA32(127, 127, 127, 127)) << "t 0.5: key 1 + 255/256 of the way to key 2";
    EXPECT_EQ(vertices[4].color, ColorRGBA32(254, 0, 0, 254));
}

TEST(SegmentBounds, BatchBoundsAndOverlap)
{
    DynamicArray<RaycastSegment> segments;
    // No segments give an inside-out box, the neutral start for a union by minimum and maximum.
    MinMaxAABB empty = ComputeSegmentBatchBounds(segments);
    EXPECT_EQ(empty.m_Min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.m_Max.y, -std::numeric_limits<float>::infinity());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    segments.push_back({0, {1, 5, -2}, {-3, 0, 4}});
    segments.push_back({0, {nan, 0, 0}, {0, 0, 0}});
    const MinMaxAABB box = ComputeSegmentBatchBounds(segments);
    EXPECT_EQ(box.m_Min, Vector3f(-3, 0, -2));
    EXPECT_EQ(box.m_Max, Vector3f(1, 5, 4));

    // Given as centre and half size, the boxes span 9 to 11 and -1 to 1, so the last case below
    // meets the first box at its corner.
    const AABB boxes[2] = {AABB(Vector3f(10, 10, 10), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))};
    struct Case
    {
        RaycastSegment segment;
        bool overlaps;
    };
    const Case cases[] = {
        {{0, {1, 1, 1}, {1, 1, 1}}, true},      // a point on a box's corner
        {{0, {2, 0, 0}, {3, 0, 0}}, false},
        {{0, {3, 0, 0}, {2, 0, 0}}, false},
        {{0, {1, 0, 0}, {3, 0, 0}}, true},      // touching along a face
        {{0, {nan, 0, 0}, {0, 0, 0}}, false},
        {{0, {9, 9, 9}, {8, 8, 8}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentBoundsOverlapAny(c.segment, boxes, 2), c.overlaps) << c.segment.start.x;
    EXPECT_FALSE(SegmentBoundsOverlapAny(cases[0].segment, boxes, 0));

    EXPECT_EQ(GetRaycastInterface(), nullptr);
    struct NoHits : IRaycast
    {
        void RaycastBatch(const RaycastSegment*, int, UInt32, std::vector<RaycastBatchHit>&) override {}
    } raycast;
    SetRaycastInterface(&raycast);
    EXPECT_EQ(GetRaycastInterface(), &raycast);
    // The interface is a raw pointer to a local object, so it must be cleared before that object
    // goes out of scope.
    SetRaycastInterface(nullptr);
    EXPECT_EQ(GetRaycastInterface(), nullptr);
}
