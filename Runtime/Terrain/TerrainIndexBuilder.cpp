/*
 * Triangulates a terrain patch for each combination of full and stitched edges. Stitched borders
 * come first, then the corner pieces, then a regular grid over the cells that are left, so the
 * three must agree on who covers which cell. The result is turned into one strip per mask and kept
 * in a static cache.
 */
#include "Runtime/Terrain/TerrainIndexBuilder.h"

#include <array>

#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kSide = 16;  // quads along a patch side

struct GridPoint
{
    int x;
    int z;
};

// Edges and corners are written once, for -x and for the (-x, +z) corner, and mirrored onto the
// others; a mirror that turns the plane over reverses each triangle to keep the winding.
class TriangleSink
{
public:
    explicit TriangleSink(std::vector<UInt32>& out) : m_Out(out) {}
    void Add(GridPoint a, GridPoint b, GridPoint c, bool reverse)
    {
        m_Out.push_back(Index(a));
        m_Out.push_back(Index(reverse ? c : b));
        m_Out.push_back(Index(reverse ? b : c));
    }

private:
    static UInt32 Index(GridPoint p) { return UInt32(17 * p.x + p.z); }
    std::vector<UInt32>& m_Out;
};

// Point `inward` steps in from edge `edge`, `along` steps along it.
GridPoint EdgePoint(int edge, int inward, int along)
{
    // The default case is edge 3. One step in and five along is (1, 5) on edge 0, (15, 5) on edge
    // 1, (5, 15) on edge 2 and (5, 1) on edge 3.
    switch (edge)
    {
        case 0: return {inward, along};
        case 1: return {kSide - inward, along};
        case 2: return {along, kSide - inward};
        default: return {along, inward};
    }
}

// Edge 1 mirrors x and edge 3 swaps x and z, which both flip the winding; edge 2 is a quarter turn
// and keeps it.
bool EdgeTurnsPlaneOver(int edge)
{
    return edge == 1 || edge == 3;
}

// Covers the one-cell border with three triangles per two steps, skipping the odd outer points.
// For p = 2 on edge 0 the outer points are z = 2 and 4; using z = 3 could open a crack against the
// coarser neighbour.
void AddStitchedEdge(TriangleSink& sink, int edge)
{
    const bool reverse = EdgeTurnsPlaneOver(edge);
    const auto outer = [&](int p) { return EdgePoint(edge, 0, p); };
    const auto inner = [&](int p) { return EdgePoint(edge, 1, p); };
    // The first and last two steps belong to the corner pieces.
    for (int p = 2; p <= kSide - 4; p += 2)
    {
        sink.Add(inner(p), outer(p), inner(p + 1), reverse);
        sink.Add(outer(p), outer(p + 2), inner(p + 1), reverse);
        sink.Add(outer(p + 2), inner(p + 2), inner(p + 1), reverse);
    }
}

// Corner 0 joins -x and +z, 1 +x and +z, 2 -x and -z, 3 +x and -z.
void AddCorner(TriangleSink& sink, int corner, int edgeMask)
{
    const bool mirrorX = corner == 1 || corner == 3;
    const bool mirrorZ = corner == 2 || corner == 3;
    const bool xStitched = (edgeMask & (1 << (mirrorX ? 1 : 0))) == 0;
    const bool zStitched = (edgeMask & (1 << (mirrorZ ? 3 : 2))) == 0;
    if (!xStitched && !zStitched)
        return;
    // Two mirrors together are a half turn, so corner 3 keeps the winding while corners 1 and 2
    // reverse it.
    const bool reverse = mirrorX != mirrorZ;
    const auto add = [&](GridPoint a, GridPoint b, GridPoint c) {
        const auto map = [&](GridPoint p) { return GridPoint{mirrorX ? kSide - p.x : p.x, mirrorZ ? kSide - p.z : p.z}; };
        sink.Add(map(a), map(b), map(c), reverse);
    };
    if (xStitched && zStitched)
    {
        // Three cells in an L, without (0, 15) and (1, 16), the odd points of the two outer edges.
        add({0, 14}, {1, 15}, {1, 14});
        add({1, 15}, {2, 16}, {2, 15});
        add({0, 16}, {1, 15}, {0, 14});
        add({2, 16}, {1, 15}, {0, 16});
    }
    else if (zStitched)
    {
        add({0, 16}, {1, 15}, {0, 15});
        add({1, 15}, {2, 16}, {2, 15});
        add({2, 16}, {1, 15}, {0, 16});
    }
    else
    {
        add({1, 15}, {1, 14}, {0, 14});
        add({0, 16}, {1, 15}, {0, 14});
        add({1, 15}, {0, 16}, {1, 16});
    }
}
}

std::vector<UInt32> TerrainIndexBuilder::BuildTriangleList(int edgeMask)
{
    edgeMask &= 15;
    std::vector<UInt32> triangles;
    TriangleSink sink(triangles);
    for (int edge = 0; edge < 4; ++edge)
        if ((edgeMask & (1 << edge)) == 0)
            AddStitchedEdge(sink, edge);
    for (int corner = 0; corner < 4; ++corner)
        AddCorner(sink, corner, edgeMask);
    // A stitched side loses its outermost row of cells to the edge and corner pieces. Mask 14
    // stitches -x alone: x runs from 1 to 15, z from 0 to 15.
    const int xBegin = (edgeMask & 1) ? 0 : 1, xEnd = (edgeMask & 2) ? kSide : kSide - 1;
    const int zBegin = (edgeMask & 8) ? 0 : 1, zEnd = (edgeMask & 4) ? kSide : kSide - 1;
    for (int x = xBegin; x < xEnd; ++x)
        for (int z = zBegin; z < zEnd; ++z)
        {
            const UInt32 v = UInt32(17 * x + z);
            triangles.insert(triangles.end(), {v, v + 1, v + 18, v, v + 18, v + 17});
        }
    return triangles;
}

TerrainIndexBuilder::IndexList TerrainIndexBuilder::GetPatchIndexList(int edgeMask)
{
    static std::array<std::vector<UInt16>, 16> cache;
    std::vector<UInt16>& list = cache[size_t(edgeMask & 15)];
    // A failed build leaves the entry empty, so the next request tries again.
    if (list.empty())
    {
        const std::vector<UInt32> triangles = BuildTriangleList(edgeMask);
        std::vector<UInt32> strip;
        if (!BuildTriangleStrip(triangles.data(), int(triangles.size()), strip))
        {
            ErrorString("The terrain patch triangles could not be made into one strip.");
            return {};
        }
        // The largest index is 17 · 16 + 16 = 288, so narrowing to 16 bits loses nothing.
        list.assign(strip.begin(), strip.end());
    }
    return {list.data(), int(list.size())};
}
