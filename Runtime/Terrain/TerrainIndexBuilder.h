#pragma once
// Index lists of a terrain patch mesh: 17 × 17 vertices, vertex (x, z) at 17 · x + z, one list
// per 4-bit edge mask (bit 0: -x, 1: +x, 2: +z, 3: -z). A set bit draws that edge at full
// resolution; a clear bit stitches it to a neighbour one level coarser, so that only its even
// outer vertices are used. Every triangle winds the same way. Each list is one triangle strip of
// 16-bit indices, built on first request and shared by every patch until the program ends.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

class TerrainIndexBuilder
{
public:
    struct IndexList
    {
        const UInt16* indices = nullptr;
        int count = 0;
    };

    // Only the mask's low 4 bits count. The list stays valid until the program ends.
    static IndexList GetPatchIndexList(int edgeMask);
    // The triangle list the strip is made from, three indices a triangle: stitched edges (-x, +x,
    // +z, -z), then corner pieces, then the main grid.
    static std::vector<UInt32> BuildTriangleList(int edgeMask);
};
