#pragma once
// Refines the height of a point on a ground polygon from the polygon's detail triangles and the
// terrains listed in the scene's NavMesh, keeping the answer nearer to the probe. Terrains are
// sampled through the terrain manager's slot; while no terrain module fills it, there is no
// terrain answer.
#include "Runtime/NavMeshCore/NavMeshQuery.h"

struct HeightmapData;
template <typename T>
class DynamicArray;

class HeightMeshQuery : public NavHeightQuery
{
public:
    void Init(const NavMeshQuery* query, const DynamicArray<HeightmapData>* heightmaps, float climb);
    NavStatus getHeight(NavPolyRef ref, const float* pos, float* height) const override;

private:
    bool GetMeshHeight(NavPolyRef ref, const float* probe, float& height) const;
    bool GetTerrainHeight(const float* probe, float& height) const;

    const NavMeshQuery* m_Query = nullptr;
    const DynamicArray<HeightmapData>* m_Heightmaps = nullptr;
    float m_VerticalRange = 0;
};
