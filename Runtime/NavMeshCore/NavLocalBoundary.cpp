/*
 * Collects the walls around an agent, sorted by distance, in a fixed array. Update gathers the
 * polygons near the position, asks each for its edge segments, drops those the filter lets an
 * agent cross and hands the rest to AddSegment.
 */
#include "Runtime/NavMeshCore/NavLocalBoundary.h"

#include <cstring>

#include "Runtime/NavMeshCore/NavGeometry.h"

void NavLocalBoundary::Reset()
{
    // No real position is near this centre, so it cannot pass for one that was sampled.
    NavVset(m_Center, kNavLargestFloat, kNavLargestFloat, kNavLargestFloat);
    m_SegmentCount = 0;
}

void NavLocalBoundary::AddSegment(float distanceSqr, const float* segment)
{
    Segment* slot = nullptr;
    if (m_SegmentCount == 0)
    {
        slot = &m_Segments[0];
    }
    else if (distanceSqr >= m_Segments[m_SegmentCount - 1].d)
    {
        // The array is full and this one is no nearer than the farthest kept.
        if (m_SegmentCount >= kMaxSegments)
            return;
        slot = &m_Segments[m_SegmentCount];
    }
    else
    {
        int i = 0;
        while (i < m_SegmentCount && distanceSqr > m_Segments[i].d)
            ++i;
        // When full, the last entry falls off: with 8 kept and i = 2, entries 2 to 6 move, five in
        // all.
        const int moved = (m_SegmentCount < kMaxSegments ? m_SegmentCount : kMaxSegments - 1) - i;
        if (moved > 0)
            std::memmove(&m_Segments[i + 1], &m_Segments[i], sizeof(Segment) * static_cast<size_t>(moved));
        slot = &m_Segments[i];
    }
    slot->d = distanceSqr;
    std::memcpy(slot->s, segment, sizeof(float) * 6);
    if (m_SegmentCount < kMaxSegments)
        ++m_SegmentCount;
}

void NavLocalBoundary::Update(NavPolyRef ref, const float* pos, float collisionQueryRange, const NavMeshQuery* query,
                              const NavQueryFilter* filter)
{
    if (ref == 0)
    {
        Reset();
        return;
    }
    NavVcopy(m_Center, pos);
    const int maxPolys = 16;
    NavPolyRef polys[maxPolys];
    int polyCount = 0;
    // A failed search leaves polyCount at 0, and the boundary then ends up empty.
    query->FindLocalNeighbourhood(ref, pos, collisionQueryRange, filter, polys, nullptr, &polyCount, maxPolys);
    m_SegmentCount = 0;
    const int maxSegments = 18;
    float segments[maxSegments * 6];
    NavPolyRef neighbours[maxSegments];
    const float rangeSqr = collisionQueryRange * collisionQueryRange;
    const TiledNavMesh* mesh = query->GetAttachedNavMesh();
    for (int j = 0; j < polyCount; ++j)
    {
        int segmentCount = 0;
        query->GetPolyWallSegments(polys[j], filter, segments, neighbours, &segmentCount, maxSegments);
        for (int k = 0; k < segmentCount; ++k)
        {
            // Inner edges are reported with their neighbour whether or not the filter accepts it,
            // so passability is decided here; a refused neighbour makes the edge a wall.
            if (neighbours[k] != 0)
            {
                const NavTile* tile;
                const NavPoly* poly;
                mesh->GetTileAndPolyByRefUnsafe(neighbours[k], &tile, &poly);
                if (filter->PassFilter(poly))
                    continue;
            }
            const float* s = &segments[k * 6];
            const float distanceSqr = SegmentDistanceSqr2D(pos, s, s + 3);
            if (distanceSqr > rangeSqr)
                continue;
            AddSegment(distanceSqr, s);
        }
    }
}
