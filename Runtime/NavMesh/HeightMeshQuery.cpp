/*
 * Answers height requests for a navigation polygon by combining two sources. getHeight raises the
 * requested point to a probe, asks GetMeshHeight and GetTerrainHeight for a candidate each, and
 * picks between them. Both helpers report through a bool and leave their output alone when they
 * find nothing, so either source may be absent. Init stores bare pointers, so the query and the
 * terrain list must outlive their use here.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/ITerrainManager.h"
#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMeshCore/NavGeometry.h"

void HeightMeshQuery::Init(const NavMeshQuery* query, const DynamicArray<HeightmapData>* heightmaps, float climb)
{
    m_Query = query;
    m_Heightmaps = heightmaps;
    m_VerticalRange = 1.05f * climb;
}

bool HeightMeshQuery::GetMeshHeight(NavPolyRef ref, const float* probe, float& height) const
{
    if (m_Query == nullptr)
        return false;
    const TiledNavMesh* mesh = m_Query->GetAttachedNavMesh();
    const NavTile* tile;
    const NavPoly* poly;
    if (mesh == nullptr || NavStatusFailed(mesh->GetTileAndPolyByRef(ref, &tile, &poly)))
        return false;
    if (poly->IsOffMeshConnection())
    {
        const float* b = &tile->verts[poly->verts[0] * 3];
        const float* a = &tile->verts[poly->verts[1] * 3];
        const float da = NavVdist(probe, a);
        const float db = NavVdist(probe, b);
        // Weights the two ends by distance: with b at height 1, a at height 3, db 1 and da 3, the
        // result is 1 + 2 * 1 / 4 = 1.5. When both distances are 0 the division is skipped and b's
        // height is used.
        height = da + db > 0 ? b[1] + (a[1] - b[1]) * db / (da + db) : b[1];
        return true;
    }
    const NavPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int j = 0; j < detail.triCount; ++j)
    {
        const uint16_t* tri = reinterpret_cast<const uint16_t*>(tile->detailTris + (detail.triBase + j) * 8);
        const float* v[3];
        // Indexes below vertCount name the polygon's own corners, and the rest continue into the
        // detail vertices. With 4 corners, index 5 reads detail vertex vertBase + 1.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount ? &tile->verts[poly->verts[tri[k]] * 3]
                                             : &tile->detailVerts[(detail.vertBase + tri[k] - poly->vertCount) * 3];
        float h;
        if (TriangleHeightAt(probe, v[0], v[1], v[2], h) && std::fabs(probe[1] - h) < best)
        {
            best = std::fabs(probe[1] - h);
            height = h;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* probe, float& height) const
{
    ITerrainManager* terrains = GetTerrainManagerSlot();
    if (m_Heightmaps == nullptr || terrains == nullptr || m_Heightmaps->empty())
        return false;
    const Vector3f point(probe[0], probe[1], probe[2]);
    float best = -std::numeric_limits<float>::infinity();
    bool found = false;
    for (const HeightmapData& heightmap : *m_Heightmaps)
    {
        float h = 0;
        Object* terrainData = heightmap.terrainData;
        // Only samples strictly below the probe count, and the highest of them wins, so a terrain
        // overhead is ignored.
        if (terrainData != nullptr && terrains->SampleHeight(terrainData, heightmap.position, point, h) && h < probe[1] && h > best)
        {
            best = h;
            found = true;
        }
    }
    if (found)
        height = best;
    return found;
}

NavStatus HeightMeshQuery::getHeight(NavPolyRef ref, const float* pos, float* height) const
{
    // With a climb of 0.4 the probe sits 0.42 above pos. A mesh height 0.42 below it then loses to
    // a terrain 0.22 below it; a tie goes to the terrain.
    const float probe[3] = {pos[0], pos[1] + m_VerticalRange, pos[2]};
    float meshHeight = 0, terrainHeight = 0;
    const bool onMesh = GetMeshHeight(ref, probe, meshHeight);
    const bool onTerrain = GetTerrainHeight(probe, terrainHeight);
    if (onMesh && onTerrain)
        *height = std::fabs(probe[1] - meshHeight) < std::fabs(probe[1] - terrainHeight) ? meshHeight : terrainHeight;
    else if (onMesh)
        *height = meshHeight;
    else if (onTerrain)
        *height = terrainHeight;
    else
    {
        *height = pos[1];
        return kNavFailure;
    }
    return kNavSuccess;
}
