#pragma once
// The walkable surface as a grid of baked tiles whose polygons are linked inside each tile,
// across tile borders and along off-mesh connections.

#include "Runtime/NavMeshCore/NavTypes.h"

struct NavTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    NavTileHeader* header;
    NavPoly* polys;
    float* verts;
    NavPolyLink* links;
    NavPolyDetail* detailMeshes;
    float* detailVerts;
    uint8_t* detailTris;
    NavBVNode* bvTree;
    NavOffMeshConnection* offMeshCons;
    uint8_t* data;
    int dataSize;
    int flags;
    NavTile* next;
};

class TiledNavMesh
{
public:
    static TiledNavMesh* Create();
    static void Destroy(TiledNavMesh* mesh);
    ~TiledNavMesh();

    NavStatus Init(const TiledNavMeshParams& params, int maxTiles);
    NavStatus InitFromSetData(const uint8_t* bytes, size_t size);
    // The blob must stay valid while the tile is in use; with kNavTileFreeData the mesh frees it.
    NavStatus AddTile(uint8_t* data, int dataSize, int flags, NavPolyRef lastRef, NavPolyRef* result);

    NavTile* GetTile(int i) { return &m_Tiles[i]; }
    const NavTile* GetTile(int i) const { return &m_Tiles[i]; }
    int GetTileCount() const { return m_TileCount; }
    // The cells holding tiles: false while there is none.
    bool GetTileCellBounds(int* minX, int* minY, int* maxX, int* maxY) const;
    int GetMaxTiles() const { return m_MaxTiles; }
    const float* GetOrigin() const { return m_Orig; }
    float GetTileWidth() const { return m_TileWidth; }
    float GetTileHeight() const { return m_TileHeight; }

    const NavTile* GetTileAt(int x, int y, int layer) const;
    int GetTilesAt(int x, int y, const NavTile** tiles, int maxTiles) const;
    int GetNeighbourTilesAt(int x, int y, int side, const NavTile** tiles, int maxTiles) const;
    void CalcTileLoc(const float* pos, int* x, int* y) const;

    NavPolyRef GetPolyRefBase(const NavTile* tile) const;
    NavPolyRef EncodePolyId(uint32_t salt, uint32_t tile, uint32_t poly) const
    {
        return (salt << (m_PolyBits + m_TileBits)) | (tile << m_PolyBits) | poly;
    }
    void DecodePolyId(NavPolyRef ref, uint32_t& salt, uint32_t& tile, uint32_t& poly) const;
    uint32_t DecodePolyIdPoly(NavPolyRef ref) const { return ref & ((1u << m_PolyBits) - 1); }

    NavStatus GetTileAndPolyByRef(NavPolyRef ref, const NavTile** tile, const NavPoly** poly) const;
    // For references already validated.
    void GetTileAndPolyByRefUnsafe(NavPolyRef ref, const NavTile** tile, const NavPoly** poly) const;
    bool IsValidPolyRef(NavPolyRef ref) const;

    NavStatus GetOffMeshConnectionEndPoints(NavPolyRef prevRef, NavPolyRef polyRef, float* startPos, float* endPos) const;
    const NavOffMeshConnection* GetOffMeshConnectionByRef(NavPolyRef ref, const NavPoly** poly = nullptr) const;
    NavStatus SetOffMeshConnectionUserId(NavPolyRef ref, uint32_t userId);
    NavStatus GetOffMeshConnectionUserId(NavPolyRef ref, uint32_t* userId) const;
    NavStatus SetOffMeshConnectionCostOverride(NavPolyRef ref, float cost);
    NavStatus GetOffMeshConnectionFlags(NavPolyRef ref, uint16_t* flags) const;
    NavStatus GetOffMeshConnectionLinkType(NavPolyRef ref, uint16_t* linkType) const;
    NavStatus SetOffMeshConnectionActive(NavPolyRef ref, bool active);
    bool IsOffMeshConnectionUsable(NavPolyRef ref) const;
    NavStatus SetOffMeshConnectionOccupied(NavPolyRef ref, bool occupied);
    void ResetOffMeshConnections();
    // Counts off-mesh activation and cost changes; never 0.
    uint32_t GetChangeStamp() const { return m_ChangeStamp; }

    // Calls visit(polygon index) for every leaf of the tile's tree whose quantised box overlaps
    // the query box (clamped to the tile bounds). The tile must have a tree.
    template <class Visit>
    static void VisitTreeLeaves(const NavTile* tile, const float* qmin, const float* qmax, Visit visit);
    int QueryPolygonsInTile(const NavTile* tile, const float* qmin, const float* qmax, NavPolyRef* polys, int maxPolys) const;
    NavPolyRef FindNearestPolyInTile(const NavTile* tile, const float* center, const float* extents, float* nearestPt) const;
    void ClosestPointOnPolyInTile(const NavTile* tile, int polyIndex, const float* pos, float* closest) const;

private:
    TiledNavMesh() = default;

    // Checks every count, size, index and tree skip of a blob against the blob itself.
    static bool ValidateTileData(const uint8_t* data, int dataSize);
    NavPoly* GetOffMeshPoly(NavPolyRef ref, NavTile** tile, NavOffMeshConnection** connection);
    const NavPoly* GetOffMeshPoly(NavPolyRef ref, const NavTile** tile, const NavOffMeshConnection** connection) const;
    void BumpChangeStamp();

    void ConnectInternalLinks(NavTile* tile);
    void ConnectOwnOffMeshLinks(NavTile* tile);
    void ConnectExternalLinks(NavTile* tile, NavTile* target, int side);
    void ConnectExternalOffMeshLinks(NavTile* tile, NavTile* target, int side);
    int FindConnectingPolys(const float* va, const float* vb, const NavTile* tile, int side, NavPolyRef* con, float* conarea,
                            int maxcon) const;
    int GetTilesAtMutable(int x, int y, NavTile** tiles, int maxTiles);
    uint32_t AllocLink(NavTile* tile);

    float m_Orig[3] = {0, 0, 0};
    float m_TileWidth = 0;
    float m_TileHeight = 0;
    int m_MaxTiles = 0;
    int m_TileLutSize = 0;
    int m_TileLutMask = 0;
    int m_TileCount = 0;
    int m_CellMin[2] = {0, 0};
    int m_CellMax[2] = {-1, -1};
    NavTile** m_PosLookup = nullptr;
    NavTile* m_NextFree = nullptr;
    NavTile* m_Tiles = nullptr;
    uint32_t m_SaltBits = 0;
    uint32_t m_TileBits = 0;
    uint32_t m_PolyBits = 0;
    uint32_t m_ChangeStamp = 1;
};

template <class Visit>
void TiledNavMesh::VisitTreeLeaves(const NavTile* tile, const float* qmin, const float* qmax, Visit visit)
{
    const NavTileHeader* header = tile->header;
    const float qfac = header->bvQuantFactor;
    unsigned short bmin[3], bmax[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const float lo = header->bmin[axis], hi = header->bmax[axis];
        const float minv = (qmin[axis] < lo ? lo : (qmin[axis] > hi ? hi : qmin[axis])) - lo;
        const float maxv = (qmax[axis] < lo ? lo : (qmax[axis] > hi ? hi : qmax[axis])) - lo;
        bmin[axis] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * minv) & 0xFFFE);
        bmax[axis] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * maxv + 1) | 1);
    }
    const NavBVNode* node = &tile->bvTree[0];
    const NavBVNode* end = &tile->bvTree[header->bvNodeCount];
    while (node < end)
    {
        const bool overlap = !(bmin[0] > node->bmax[0] || bmax[0] < node->bmin[0] || bmin[1] > node->bmax[1] ||
                               bmax[1] < node->bmin[1] || bmin[2] > node->bmax[2] || bmax[2] < node->bmin[2]);
        const bool isLeaf = node->i >= 0;
        if (isLeaf && overlap)
            visit(node->i);
        if (overlap || isLeaf)
            ++node;
        else
            node += -node->i;
    }
}
