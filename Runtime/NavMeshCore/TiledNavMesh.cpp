/*
 * Holds the tiles of a navigation mesh in a fixed array of slots and links their polygons into one
 * graph. AddTile checks a blob, takes a slot from the free list, enters it in a hash table keyed
 * by cell, points into the blob and then builds the links within the tile and to its neighbours. A
 * polygon reference packs the slot's salt, the slot index and the polygon index, and the lookups
 * by reference decode it and compare the salt. Off-mesh connection state lives in the tile data
 * itself, so the setters write into the blob.
 */
#include "Runtime/NavMeshCore/TiledNavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/NavMeshCore/NavGeometry.h"

namespace
{
void* DefaultNavAlloc(size_t size)
{
    return MallocWithLabel(size, 4, kMemNavigation, kAllocateOptionNone, "", 64);
}

void DefaultNavFree(void* pointer)
{
    FreeWithLabel(pointer, kMemNavigation);
}

// Shared by all meshes of the process. Memory is released through the hook installed at that
// moment, so the pair has to be set before anything is allocated.
NavAllocFunction s_NavAlloc = &DefaultNavAlloc;
NavFreeFunction s_NavFree = &DefaultNavFree;


// Rounds down: 128 gives 7, and both 0 and 1 give 0. Applied to a power of two it is the number of
// bits needed for indices below that value.
unsigned int Ilog2(unsigned int v)
{
    unsigned int r = 0;
    while (v > 1)
    {
        v >>= 1;
        ++r;
    }
    return r;
}

// The arithmetic is unsigned so that negative cells and large products wrap instead of
// overflowing. The mask must be a power of two minus one; the result is then a valid index into
// m_PosLookup.
int ComputeTileHash(int x, int y, int mask)
{
    const uint32_t h1 = 0x8DA6B343u;
    const uint32_t h2 = 0xD8163841u;
    const uint32_t n = h1 * static_cast<uint32_t>(x) + h2 * static_cast<uint32_t>(y);
    return static_cast<int>(n & static_cast<uint32_t>(mask));
}

// Sides go round in eighths of a turn: 0 is +x, 2 is +y (the world's z), 4 is -x, 6 is -y, and the
// odd ones are the diagonals between them.
void NeighbourCell(int x, int y, int side, int& nx, int& ny)
{
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Cells come from the file: at the ends of the int range the neighbour wraps around.
    nx = static_cast<int>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dx[side & 7]));
    ny = static_cast<int>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dy[side & 7]));
}

// Half a turn round the eight sides: 0 becomes 4, and 6 becomes (6 + 4) & 7 = 2.
int OppositeSide(int side) { return (side + 4) & 7; }

// The coordinate across the border: x for the sides facing along x, z for those facing along z.
// Two border edges can only touch when these values agree, which FindConnectingPolys tests.
// Diagonal sides have no such axis and give 0.
float SlabCoord(const float* v, int side)
{
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0;
}

// The array sizes of a blob in their order; false when a count is negative.
struct TileLayout
{
    size_t headerSize, vertsSize, polysSize, linksSize, detailMeshesSize, detailVertsSize, detailTrisSize, bvTreeSize, offMeshSize;
    size_t Total() const
    {
        return headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvTreeSize + offMeshSize;
    }
};

bool ComputeTileLayout(const NavTileHeader& header, TileLayout& layout)
{
    // The counts are checked before any of them is cast to size_t, where a negative number would
    // turn into a huge size.
    const int32_t counts[] = {header.vertCount, header.polyCount, header.maxLinkCount, header.detailMeshCount, header.detailVertCount,
                              header.detailTriCount, header.bvNodeCount, header.offMeshConCount};
    for (int32_t count : counts)
    {
        if (count < 0)
            return false;
    }
    layout.headerSize = sizeof(NavTileHeader);
    layout.vertsSize = sizeof(float) * 3 * static_cast<size_t>(header.vertCount);
    layout.polysSize = sizeof(NavPoly) * static_cast<size_t>(header.polyCount);
    layout.linksSize = sizeof(NavPolyLink) * static_cast<size_t>(header.maxLinkCount);
    layout.detailMeshesSize = sizeof(NavPolyDetail) * static_cast<size_t>(header.detailMeshCount);
    layout.detailVertsSize = sizeof(float) * 3 * static_cast<size_t>(header.detailVertCount);
    // A triangle takes four 16-bit values, 8 bytes; ValidateTileData steps through the array with
    // the same stride.
    layout.detailTrisSize = 4 * 2 * static_cast<size_t>(header.detailTriCount);
    layout.bvTreeSize = sizeof(NavBVNode) * static_cast<size_t>(header.bvNodeCount);
    layout.offMeshSize = sizeof(NavOffMeshConnection) * static_cast<size_t>(header.offMeshConCount);
    return true;
}
}

void* NavAlloc(size_t size)
{
    return s_NavAlloc(size);
}

// Null is dropped here, so a replacement hook is not called with it.
void NavFree(void* pointer)
{
    if (pointer != nullptr)
        s_NavFree(pointer);
}

// Each hook falls back to its default on its own when null is passed, so SetNavAllocator(nullptr,
// nullptr) restores both.
void SetNavAllocator(NavAllocFunction allocate, NavFreeFunction release)
{
    s_NavAlloc = allocate != nullptr ? allocate : &DefaultNavAlloc;
    s_NavFree = release != nullptr ? release : &DefaultNavFree;
}

// Returns null when the hook has no memory. The object is built in place in NavAlloc memory, so it
// has to be released with Destroy and not with delete.
TiledNavMesh* TiledNavMesh::Create()
{
    void* memory = NavAlloc(sizeof(TiledNavMesh));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(TiledNavMesh));
    return new (memory) TiledNavMesh();
}

void TiledNavMesh::Destroy(TiledNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    mesh->~TiledNavMesh();
    NavFree(mesh);
}

TiledNavMesh::~TiledNavMesh()
{
    for (int i = 0; i < m_MaxTiles; ++i)
    {
        // Blobs added without this flag still belong to the caller, who must keep them alive as
        // long as the mesh. The blobs go first because their pointers are stored in m_Tiles, which
        // is freed below.
        if (m_Tiles[i].flags & kNavTileFreeData)
        {
            NavFree(m_Tiles[i].data);
            m_Tiles[i].data = nullptr;
            m_Tiles[i].dataSize = 0;
        }
    }
    NavFree(m_PosLookup);
    NavFree(m_Tiles);
    m_PosLookup = nullptr;
    m_Tiles = nullptr;
}

// Two limits are at work: the maxTiles argument sizes the slot array, while params.maxTiles and
// params.maxPolys decide how the 32 bits of a reference are divided.
NavStatus TiledNavMesh::Init(const TiledNavMeshParams& params, int maxTiles)
{
    if (maxTiles <= 0 || params.maxTiles < 0 || params.maxPolys < 0)
        return kNavFailure | kNavInvalidParam;
    NavVcopy(m_Orig, params.orig);
    m_TileWidth = params.tileWidth;
    m_TileHeight = params.tileHeight;
    m_MaxTiles = maxTiles;

    // About a quarter as many hash chains as slots, rounded to a power of two so that a mask can
    // pick the chain. 100 slots give 100 / 4 = 25, then 32 chains and the mask 31. With fewer than
    // four slots the division gives 0, and the lower bound keeps one chain.
    int lutSize = static_cast<int>(NextPowerOfTwo(static_cast<unsigned int>(maxTiles / 4)));
    if (lutSize < 1)
        lutSize = 1;
    m_TileLutSize = lutSize;
    m_TileLutMask = lutSize - 1;

    m_Tiles = static_cast<NavTile*>(NavAlloc(sizeof(NavTile) * static_cast<size_t>(m_MaxTiles)));
    if (m_Tiles == nullptr)
    {
        // The destructor and the reference lookups use m_MaxTiles as the bound of m_Tiles, so it
        // must be 0 while there is no array.
        m_MaxTiles = 0;
        return kNavFailure | kNavOutOfMemory;
    }
    m_PosLookup = static_cast<NavTile**>(NavAlloc(sizeof(NavTile*) * static_cast<size_t>(m_TileLutSize)));
    if (m_PosLookup == nullptr)
    {
        NavFree(m_Tiles);
        m_Tiles = nullptr;
        m_MaxTiles = 0;
        return kNavFailure | kNavOutOfMemory;
    }
    std::memset(m_Tiles, 0, sizeof(NavTile) * static_cast<size_t>(m_MaxTiles));
    std::memset(m_PosLookup, 0, sizeof(NavTile*) * static_cast<size_t>(m_TileLutSize));
    m_NextFree = nullptr;
    // Walking backwards leaves slot 0 at the head, so slots are handed out in rising order. The
    // salt starts at 1 because salt 0, slot 0 and polygon 0 would encode to 0, the reference that
    // means none.
    for (int i = m_MaxTiles - 1; i >= 0; --i)
    {
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }

    // For example 100 tiles round up to 128 and need 7 bits, 1000 polygons round up to 1024 and
    // need 10, and 32 - 17 = 15 bits are left for the salt.
    m_TileBits = Ilog2(NextPowerOfTwo(static_cast<unsigned int>(params.maxTiles)));
    m_PolyBits = Ilog2(NextPowerOfTwo(static_cast<unsigned int>(params.maxPolys)));
    const unsigned int used = m_TileBits + m_PolyBits;
    // The cap of 31 matters when both counts need no bits: DecodePolyId builds its mask with 1u <<
    // m_SaltBits, and a shift by 32 is undefined. The first test keeps 32 - used from wrapping
    // below zero. Fewer than 10 salt bits are refused.
    m_SaltBits = used >= 32 ? 0 : (32 - used < 31 ? 32 - used : 31);
    if (m_SaltBits < 10)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// Reads a set header followed by pairs of an entry and its tile blob, and adds each tile under the
// reference it was saved with. The input is copied, so the caller may release it afterwards. When
// an entry fails the loading stops there, and tiles already added stay in the mesh until it is
// destroyed.
NavStatus TiledNavMesh::InitFromSetData(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < sizeof(NavMeshSetHeader))
        return kNavFailure | kNavInvalidParam;
    // Copied out because the input has no alignment requirement; the entries below are read the
    // same way.
    NavMeshSetHeader header;
    std::memcpy(&header, bytes, sizeof(header));
    if (header.magic != kNavSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (header.version != kNavSetVersion)
        return kNavFailure | kNavWrongVersion;
    if (header.tileCount < 0)
        return kNavFailure | kNavInvalidParam;
    if (header.tileCount == 0)
    {
        // An empty set succeeds without Init, so a new mesh has no slots after it and AddTile
        // refuses further tiles.
        m_TileCount = 0;
        return kNavSuccess;
    }
    // Every entry takes at least its own 8 bytes: a count the file cannot hold is refused before
    // it sizes the slot array.
    if (static_cast<size_t>(header.tileCount) > (size - sizeof(NavMeshSetHeader)) / sizeof(NavMeshSetTileEntry))
        return kNavFailure | kNavInvalidParam;

    NavStatus status = Init(header.params, header.tileCount);
    if (NavStatusFailed(status))
        return status;

    size_t offset = sizeof(NavMeshSetHeader);
    for (int i = 0; i < header.tileCount; ++i)
    {
        // The offset never passes size, so the subtraction cannot wrap. Comparing what is left,
        // rather than offset plus a length, also rules out overflow in the sum.
        if (size - offset < sizeof(NavMeshSetTileEntry))
            return kNavFailure | kNavInvalidParam;
        NavMeshSetTileEntry entry;
        std::memcpy(&entry, bytes + offset, sizeof(entry));
        offset += sizeof(entry);
        // The sign is tested first; a negative size cast to size_t would be a huge number.
        if (entry.dataSize < 0 || static_cast<size_t>(entry.dataSize) > size - offset)
            return kNavFailure | kNavInvalidParam;
        // An entry without a reference or without data is an empty place: nothing is added, but
        // the offset still moves past its bytes below.
        if (entry.tileRef != 0 && entry.dataSize != 0)
        {
            uint8_t* data = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(entry.dataSize)));
            if (data == nullptr)
                return kNavFailure | kNavOutOfMemory;
            // The mesh needs its own writable copy: linking changes vertices and links inside the
            // blob, and AddTile demands 4-byte alignment, which a position in the file does not
            // promise.
            std::memcpy(data, bytes + offset, static_cast<size_t>(entry.dataSize));
            status = AddTile(data, entry.dataSize, kNavTileFreeData, entry.tileRef, nullptr);
            if (NavStatusFailed(status))
            {
                // AddTile takes over the blob only when it succeeds. All its refusals come before
                // the slot stores the pointer, so freeing here cannot be repeated by the
                // destructor.
                NavFree(data);
                return status;
            }
        }
        offset += static_cast<size_t>(entry.dataSize);
    }
    return kNavSuccess;
}

// Checks the indices that linking and the queries later follow without tests of their own. The
// caller must already have made sure that the data is aligned and holds a whole header. The order
// matters: the layout has to fit dataSize before any array is read.
bool TiledNavMesh::ValidateTileData(const uint8_t* data, int dataSize)
{
    const NavTileHeader* header = reinterpret_cast<const NavTileHeader*>(data);
    TileLayout layout;
    if (!ComputeTileLayout(*header, layout) || layout.Total() > static_cast<size_t>(dataSize))
        return false;
    // At least one link is required because AddTile ends the free list by writing
    // links[maxLinkCount - 1]. The other two limits match the 16-bit polygon and vertex indices of
    // the records.
    if (header->maxLinkCount < 1 || header->polyCount > 0xFFFF || header->vertCount > 0xFFFF)
        return false;
    // Written as a subtraction so that a large base plus a large count cannot overflow: the second
    // test has already shown that polyCount - offMeshBase is not negative.
    if (header->offMeshBase < 0 || header->offMeshBase > header->polyCount || header->offMeshConCount > header->polyCount - header->offMeshBase)
        return false;

    const uint8_t* cursor = data + layout.headerSize;
    const float* verts = reinterpret_cast<const float*>(cursor);
    cursor += layout.vertsSize;
    const NavPoly* polys = reinterpret_cast<const NavPoly*>(cursor);
    // The link array is stepped over unchecked, since AddTile rebuilds its free list and the
    // linking functions fill in the entries from scratch.
    cursor += layout.polysSize + layout.linksSize;
    const NavPolyDetail* detailMeshes = reinterpret_cast<const NavPolyDetail*>(cursor);
    cursor += layout.detailMeshesSize + layout.detailVertsSize;
    const uint8_t* detailTris = cursor;
    cursor += layout.detailTrisSize;
    const NavBVNode* bvTree = reinterpret_cast<const NavBVNode*>(cursor);
    cursor += layout.bvTreeSize;
    const NavOffMeshConnection* offMeshCons = reinterpret_cast<const NavOffMeshConnection*>(cursor);

    for (int i = 0; i < header->vertCount * 3; ++i)
    {
        if (!std::isfinite(verts[i]))
            return false;
    }
    // Plain neighbours are stored plus one, so polyCount itself is allowed: with 10 polygons, 10
    // names polygon 9 and 11 is refused. For a border edge the low byte must be one of the eight
    // sides: 0x8007 passes and 0x8008 does not.
    const auto neighbourFits = [header](uint16_t nei) {
        return (nei & kNavExternalLink) != 0 ? (nei & 0xFF) <= 7 : nei <= header->polyCount;
    };
    for (int i = 0; i < header->polyCount; ++i)
    {
        const NavPoly& poly = polys[i];
        if (poly.IsOffMeshConnection())
        {
            // Its two edges are walked as a polygon's by the surface queries.
            if (poly.vertCount != 2 || poly.verts[0] >= header->vertCount || poly.verts[1] >= header->vertCount ||
                !neighbourFits(poly.neis[0]) || !neighbourFits(poly.neis[1]))
                return false;
            continue;
        }
        // Polygon i uses detail mesh i, so each ground polygon needs an entry at its own index.
        // Connections have left the loop by now and need none.
        if (poly.vertCount < 1 || poly.vertCount > kNavMaxVertsPerPoly || i >= header->detailMeshCount)
            return false;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t nei = poly.neis[j];
            if (poly.verts[j] >= header->vertCount || !neighbourFits(nei))
                return false;
            // A connection is reached through its links only: named as a plain neighbour, the walk
            // along the surface would step over it as if it were ground.
            if (nei != 0 && (nei & kNavExternalLink) == 0 && polys[nei - 1].IsOffMeshConnection())
                return false;
        }
        const NavPolyDetail& detail = detailMeshes[i];
        // The base is tested first, so the unsigned subtraction that follows cannot wrap.
        if (detail.triBase > static_cast<uint32_t>(header->detailTriCount) ||
            detail.triCount > static_cast<uint32_t>(header->detailTriCount) - detail.triBase)
            return false;
        for (uint32_t t = 0; t < detail.triCount; ++t)
        {
            const uint16_t* tri = reinterpret_cast<const uint16_t*>(detailTris + (detail.triBase + t) * 8);
            for (int k = 0; k < 3; ++k)
            {
                // Values below vertCount name the polygon's own corners, the rest count on into
                // the detail vertices. With 5 corners and vertBase 20, corner 7 is detail vertex
                // 20 + 7 - 5 = 22.
                if (tri[k] < poly.vertCount)
                    continue;
                // Computed in 64 bits because vertBase comes from the file and could wrap a 32-bit
                // sum back into range.
                const uint64_t detailIndex = static_cast<uint64_t>(detail.vertBase) + tri[k] - poly.vertCount;
                if (detailIndex >= static_cast<uint64_t>(header->detailVertCount))
                    return false;
            }
        }
    }
    for (int i = 0; i < header->bvNodeCount; ++i)
    {
        const int32_t index = bvTree[i].i;
        // A leaf must name an existing polygon. For an inner node, i - index is where a walk goes
        // on when it skips the subtree: node 3 holding -4 leads to node 7. Landing exactly on
        // bvNodeCount is allowed, as that ends the walk. The 64-bit subtraction copes with the
        // most negative index.
        if (index >= 0 ? index >= header->polyCount : static_cast<int64_t>(i) - index > header->bvNodeCount)
            return false;
    }
    for (int i = 0; i < header->offMeshConCount; ++i)
    {
        const NavOffMeshConnection& con = offMeshCons[i];
        // A side of 0xFF means that both ends are looked up in this tile; 0 to 7 names the
        // neighbour in which the far end lies.
        if (con.poly >= header->polyCount || !polys[con.poly].IsOffMeshConnection() || (con.side != 0xFF && con.side > 7))
            return false;
        for (float value : con.pos)
        {
            if (!std::isfinite(value))
                return false;
        }
        if (!std::isfinite(con.rad))
            return false;
    }
    return true;
}

// The blob is used in place and modified, so it must stay writable and alive while the tile is in
// the mesh. With lastRef 0 any free slot will do; otherwise the tile goes back to the slot and
// salt of that reference. On failure nothing has been linked and the data remains the caller's.
NavStatus TiledNavMesh::AddTile(uint8_t* data, int dataSize, int flags, NavPolyRef lastRef, NavPolyRef* result)
{
    if (data == nullptr || dataSize < static_cast<int>(sizeof(NavTileHeader)) || (reinterpret_cast<uintptr_t>(data) & 3) != 0 ||
        m_Tiles == nullptr)
        return kNavFailure | kNavInvalidParam;
    NavTileHeader* header = reinterpret_cast<NavTileHeader*>(data);
    if (header->magic != kNavTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (header->version != kNavTileVersion)
        return kNavFailure | kNavWrongVersion;
    // A polygon index that needs more than m_PolyBits bits would spill into the slot index of its
    // reference.
    if (!ValidateTileData(data, dataSize) || static_cast<uint64_t>(header->polyCount) > (uint64_t{1} << m_PolyBits))
        return kNavFailure | kNavInvalidParam;
    // A cell can hold several tiles, but just one for each layer.
    if (GetTileAt(header->x, header->y, header->layer) != nullptr)
        return kNavFailure;

    NavTile* tile = nullptr;
    if (lastRef == 0)
    {
        if (m_NextFree == nullptr)
            return kNavFailure | kNavOutOfMemory;
        tile = m_NextFree;
        m_NextFree = tile->next;
        tile->next = nullptr;
    }
    else
    {
        uint32_t salt, tileIndex, polyIndex;
        // The polygon part of lastRef is ignored; the slot and the salt alone identify the tile.
        DecodePolyId(lastRef, salt, tileIndex, polyIndex);
        if (tileIndex >= static_cast<uint32_t>(m_MaxTiles))
            return kNavFailure | kNavOutOfMemory;
        NavTile* target = &m_Tiles[tileIndex];
        NavTile* previous = nullptr;
        tile = m_NextFree;
        // The free list is singly linked, so the walk remembers the previous slot to be able to
        // unlink the target. Reaching the end means that the slot is in use, and tile is then
        // null.
        while (tile != nullptr && tile != target)
        {
            previous = tile;
            tile = tile->next;
        }
        if (tile != target)
            return kNavFailure | kNavOutOfMemory;
        if (previous == nullptr)
            m_NextFree = tile->next;
        else
            previous->next = tile->next;
        // With the old salt back in place, polygon references saved earlier decode to the same
        // polygons again.
        tile->salt = salt;
    }
    // A slot whose salt is 0 would give reference 0 to its first polygon.
    if (tile->salt == 0)
        tile->salt = 1;

    const int h = ComputeTileHash(header->x, header->y, m_TileLutMask);
    // The next field serves two lists: the free list while the slot is unused, and the hash chain
    // from here on. That is why the slot had to be unlinked first.
    tile->next = m_PosLookup[h];
    m_PosLookup[h] = tile;

    // Validated above: the counts cannot be negative here.
    TileLayout layout{};
    ComputeTileLayout(*header, layout);
    uint8_t* cursor = data + layout.headerSize;
    tile->verts = reinterpret_cast<float*>(cursor);
    cursor += layout.vertsSize;
    tile->polys = reinterpret_cast<NavPoly*>(cursor);
    cursor += layout.polysSize;
    tile->links = reinterpret_cast<NavPolyLink*>(cursor);
    cursor += layout.linksSize;
    tile->detailMeshes = reinterpret_cast<NavPolyDetail*>(cursor);
    cursor += layout.detailMeshesSize;
    tile->detailVerts = reinterpret_cast<float*>(cursor);
    cursor += layout.detailVertsSize;
    tile->detailTris = cursor;
    cursor += layout.detailTrisSize;
    // Null here, rather than a pointer to an empty array, is what sends QueryPolygonsInTile to its
    // linear scan.
    tile->bvTree = header->bvNodeCount > 0 ? reinterpret_cast<NavBVNode*>(cursor) : nullptr;
    cursor += layout.bvTreeSize;
    tile->offMeshCons = reinterpret_cast<NavOffMeshConnection*>(cursor);

    // Chains all links into one free list, 0 to 1 to 2 and so on. The last one is ended outside
    // the loop, which does not run at all when there is a single link.
    tile->linksFreeList = 0;
    tile->links[header->maxLinkCount - 1].next = kNavNullLink;
    for (int i = 0; i < header->maxLinkCount - 1; ++i)
        tile->links[i].next = static_cast<uint32_t>(i + 1);

    tile->header = header;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    // This has to come first: it resets firstLink of each polygon in the tile, which would drop
    // links made by the steps below. It also needs the header and array pointers stored just
    // above.
    ConnectInternalLinks(tile);
    ConnectOwnOffMeshLinks(tile);

    const int maxNeighbours = 32;
    NavTile* neighbours[maxNeighbours];
    int count = GetTilesAtMutable(header->x, header->y, neighbours, maxNeighbours);
    for (int j = 0; j < count; ++j)
    {
        // The tile is already in the lookup table, so a search of its own cell finds it as well.
        if (neighbours[j] == tile)
            continue;
        // Each call links one way, from its first argument to its second, so both orders are
        // needed. Here -1 accepts border edges of any side, as tiles of one cell have no direction
        // between them.
        ConnectExternalLinks(tile, neighbours[j], -1);
        ConnectExternalLinks(neighbours[j], tile, -1);
        ConnectExternalOffMeshLinks(tile, neighbours[j], -1);
        ConnectExternalOffMeshLinks(neighbours[j], tile, -1);
    }
    for (int side = 0; side < 8; ++side)
    {
        int nx, ny;
        NeighbourCell(header->x, header->y, side, nx, ny);
        count = GetTilesAtMutable(nx, ny, neighbours, maxNeighbours);
        for (int j = 0; j < count; ++j)
        {
            // The new tile sees the neighbour on this side, while the neighbour sees the new tile
            // on the opposite one.
            ConnectExternalLinks(tile, neighbours[j], side);
            ConnectExternalLinks(neighbours[j], tile, OppositeSide(side));
            ConnectExternalOffMeshLinks(tile, neighbours[j], side);
            ConnectExternalOffMeshLinks(neighbours[j], tile, OppositeSide(side));
        }
    }

    if (result != nullptr)
        *result = GetPolyRefBase(tile);
    // The first tile sets both corners. Without this the bounds would also take in the initial
    // values, whatever cell those stand for.
    if (m_TileCount == 0)
    {
        m_CellMin[0] = m_CellMax[0] = header->x;
        m_CellMin[1] = m_CellMax[1] = header->y;
    }
    m_CellMin[0] = std::min(m_CellMin[0], header->x);
    m_CellMin[1] = std::min(m_CellMin[1], header->y);
    m_CellMax[0] = std::max(m_CellMax[0], header->x);
    m_CellMax[1] = std::max(m_CellMax[1], header->y);
    ++m_TileCount;
    return kNavSuccess;
}

// Different cells can share a hash chain, so the coordinates are compared in full along it.
const NavTile* TiledNavMesh::GetTileAt(int x, int y, int layer) const
{
    if (m_PosLookup == nullptr)
        return nullptr;
    const NavTile* tile = m_PosLookup[ComputeTileHash(x, y, m_TileLutMask)];
    while (tile != nullptr)
    {
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
        tile = tile->next;
    }
    return nullptr;
}

int TiledNavMesh::GetTilesAt(int x, int y, const NavTile** tiles, int maxTiles) const
{
    if (m_PosLookup == nullptr)
        return 0;
    int n = 0;
    const NavTile* tile = m_PosLookup[ComputeTileHash(x, y, m_TileLutMask)];
    while (tile != nullptr)
    {
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y)
        {
            // Matches beyond maxTiles are dropped silently, and the returned count is that of the
            // stored tiles.
            if (n < maxTiles)
                tiles[n++] = tile;
        }
        tile = tile->next;
    }
    return n;
}

int TiledNavMesh::GetTilesAtMutable(int x, int y, NavTile** tiles, int maxTiles)
{
    // The slots belong to this mesh, which is not const here, so writing through the returned
    // pointers is allowed.
    return GetTilesAt(x, y, const_cast<const NavTile**>(tiles), maxTiles);
}

int TiledNavMesh::GetNeighbourTilesAt(int x, int y, int side, const NavTile** tiles, int maxTiles) const
{
    int nx, ny;
    NeighbourCell(x, y, side, nx, ny);
    return GetTilesAt(nx, ny, tiles, maxTiles);
}

namespace
{
// floor(value) as an int, kept within half the int range (NaN gives 0) so that far points
// neither overflow the conversion nor the neighbour arithmetic.
int CellCoordinate(double value)
{
    const double limit = static_cast<double>(std::numeric_limits<int>::max() / 2);
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(std::floor(value), -limit, limit));
}
}  // namespace

void TiledNavMesh::CalcTileLoc(const float* pos, int* x, int* y) const
{
    *x = CellCoordinate((static_cast<double>(pos[0]) - m_Orig[0]) / m_TileWidth);
    *y = CellCoordinate((static_cast<double>(pos[2]) - m_Orig[2]) / m_TileHeight);
}

// The box only grows as tiles are added. It is false for an empty mesh, and the outputs are then
// left untouched.
bool TiledNavMesh::GetTileCellBounds(int* minX, int* minY, int* maxX, int* maxY) const
{
    if (m_TileCount == 0)
        return false;
    *minX = m_CellMin[0];
    *minY = m_CellMin[1];
    *maxX = m_CellMax[0];
    *maxY = m_CellMax[1];
    return true;
}

// The reference of the tile's polygon 0. Its low m_PolyBits bits are zero, so callers get the
// other polygons by OR-ing in an index.
NavPolyRef TiledNavMesh::GetPolyRefBase(const NavTile* tile) const
{
    if (tile == nullptr)
        return 0;
    const uint32_t index = static_cast<uint32_t>(tile - m_Tiles);
    return EncodePolyId(tile->salt, index, 0);
}

// From the top down, a reference holds salt, slot and polygon. With 7 tile bits and 10 polygon
// bits, 134149 is 131072 + 3072 + 5: salt 1, slot 3, polygon 5.
void TiledNavMesh::DecodePolyId(NavPolyRef ref, uint32_t& salt, uint32_t& tile, uint32_t& poly) const
{
    const uint32_t saltMask = (1u << m_SaltBits) - 1;
    const uint32_t tileMask = (1u << m_TileBits) - 1;
    const uint32_t polyMask = (1u << m_PolyBits) - 1;
    salt = (ref >> (m_PolyBits + m_TileBits)) & saltMask;
    tile = (ref >> m_PolyBits) & tileMask;
    poly = ref & polyMask;
}

NavStatus TiledNavMesh::GetTileAndPolyByRef(NavPolyRef ref, const NavTile** tile, const NavPoly** poly) const
{
    if (ref == 0)
        return kNavFailure;
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    // The tile bits are rounded up to a power of two, so a reference can name a slot past the end
    // of the array; this is tested before the slot is read.
    if (tileIndex >= static_cast<uint32_t>(m_MaxTiles))
        return kNavFailure | kNavInvalidParam;
    const NavTile& slot = m_Tiles[tileIndex];
    // A different salt means that the reference was made for another use of the slot, and a null
    // header that the slot is empty. The outputs are written only after all tests have passed.
    if (slot.salt != salt || slot.header == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (polyIndex >= static_cast<uint32_t>(slot.header->polyCount))
        return kNavFailure | kNavInvalidParam;
    *tile = &slot;
    *poly = &slot.polys[polyIndex];
    return kNavSuccess;
}

// Does no checking at all: the reference must be known to be valid, otherwise this reads outside
// the arrays.
void TiledNavMesh::GetTileAndPolyByRefUnsafe(NavPolyRef ref, const NavTile** tile, const NavPoly** poly) const
{
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    *tile = &m_Tiles[tileIndex];
    *poly = &m_Tiles[tileIndex].polys[polyIndex];
}

bool TiledNavMesh::IsValidPolyRef(NavPolyRef ref) const
{
    const NavTile* tile;
    const NavPoly* poly;
    return ref != 0 && !NavStatusFailed(GetTileAndPolyByRef(ref, &tile, &poly));
}

// ---- Off-mesh connection state ----

const NavPoly* TiledNavMesh::GetOffMeshPoly(NavPolyRef ref, const NavTile** tile, const NavOffMeshConnection** connection) const
{
    const NavPoly* poly;
    if (NavStatusFailed(GetTileAndPolyByRef(ref, tile, &poly)) || !poly->IsOffMeshConnection())
        return nullptr;
    if (connection != nullptr)
    {
        // Connection polygons start at offMeshBase and follow the order of offMeshCons: with base
        // 40, polygon 42 belongs to connection 2. The range test catches a connection polygon that
        // lies outside that block.
        const int index = static_cast<int>(poly - (*tile)->polys) - (*tile)->header->offMeshBase;
        if (index < 0 || index >= (*tile)->header->offMeshConCount)
            return nullptr;
        *connection = &(*tile)->offMeshCons[index];
    }
    return poly;
}

NavPoly* TiledNavMesh::GetOffMeshPoly(NavPolyRef ref, NavTile** tile, NavOffMeshConnection** connection)
{
    const NavTile* constTile = nullptr;
    const NavOffMeshConnection* constConnection = nullptr;
    const NavPoly* poly = static_cast<const TiledNavMesh*>(this)->GetOffMeshPoly(ref, &constTile, connection != nullptr ? &constConnection : nullptr);
    *tile = const_cast<NavTile*>(constTile);
    if (connection != nullptr)
        *connection = const_cast<NavOffMeshConnection*>(constConnection);
    return const_cast<NavPoly*>(poly);
}

// Skips 0 when the counter wraps, so a stamp just bumped is never 0.
void TiledNavMesh::BumpChangeStamp()
{
    if (++m_ChangeStamp == 0)
        m_ChangeStamp = 1;
}

// Gives the ends in the direction of travel, judged by the polygon the path comes from. The
// positions are the polygon's vertices, which linking has moved onto the surface, and not those
// stored in the connection record.
NavStatus TiledNavMesh::GetOffMeshConnectionEndPoints(NavPolyRef prevRef, NavPolyRef polyRef, float* startPos, float* endPos) const
{
    const NavTile* tile;
    const NavPoly* poly = GetOffMeshPoly(polyRef, &tile, nullptr);
    if (poly == nullptr)
        return kNavFailure;
    int start = 0, end = 1;
    for (uint32_t i = poly->firstLink; i != kNavNullLink; i = tile->links[i].next)
    {
        // The link on edge 0 leads to the polygon at the start. If that is not prevRef, the
        // connection is being entered from its far end and the two points swap. Without such a
        // link the stored order stands.
        if (tile->links[i].edge == 0)
        {
            if (tile->links[i].ref != prevRef)
            {
                start = 1;
                end = 0;
            }
            break;
        }
    }
    NavVcopy(startPos, &tile->verts[poly->verts[start] * 3]);
    NavVcopy(endPos, &tile->verts[poly->verts[end] * 3]);
    return kNavSuccess;
}

const NavOffMeshConnection* TiledNavMesh::GetOffMeshConnectionByRef(NavPolyRef ref, const NavPoly** poly) const
{
    const NavTile* tile;
    const NavOffMeshConnection* connection = nullptr;
    const NavPoly* found = GetOffMeshPoly(ref, &tile, &connection);
    if (found == nullptr)
        return nullptr;
    if (poly != nullptr)
        *poly = found;
    return connection;
}

NavStatus TiledNavMesh::SetOffMeshConnectionUserId(NavPolyRef ref, uint32_t userId)
{
    NavTile* tile;
    NavOffMeshConnection* connection;
    NavPoly* poly = GetOffMeshPoly(ref, &tile, &connection);
    if (poly == nullptr)
        return kNavFailure;
    // The flag tells an id that was set from whatever the field held before, so 0 can be used as
    // an id. The change stamp is left alone.
    poly->OffMeshFlags() |= kNavOffMeshHasUserId;
    connection->userId = userId;
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshConnectionUserId(NavPolyRef ref, uint32_t* userId) const
{
    const NavTile* tile;
    const NavOffMeshConnection* connection;
    const NavPoly* poly = GetOffMeshPoly(ref, &tile, &connection);
    if (poly == nullptr)
        return kNavFailure;
    // The extra detail bit lets the caller tell a connection without an id from an invalid
    // reference, which fails with no detail.
    if ((poly->OffMeshFlags() & kNavOffMeshHasUserId) == 0)
        return kNavFailure | kNavNoUserId;
    *userId = connection->userId;
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetOffMeshConnectionCostOverride(NavPolyRef ref, float cost)
{
    NavTile* tile;
    NavOffMeshConnection* connection;
    NavPoly* poly = GetOffMeshPoly(ref, &tile, &connection);
    if (poly == nullptr)
        return kNavFailure;
    // Zero is a valid override; a negative cost removes it. NaN also fails this comparison and so
    // removes the override.
    if (cost >= 0)
    {
        poly->OffMeshFlags() |= kNavOffMeshHasCostOverride;
        connection->costOverride = cost;
    }
    else
    {
        poly->OffMeshFlags() &= static_cast<uint16_t>(~kNavOffMeshHasCostOverride);
        connection->costOverride = -1.0f;
    }
    BumpChangeStamp();
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshConnectionFlags(NavPolyRef ref, uint16_t* flags) const
{
    const NavTile* tile;
    const NavPoly* poly = GetOffMeshPoly(ref, &tile, nullptr);
    if (poly == nullptr)
        return kNavFailure;
    *flags = poly->OffMeshFlags();
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshConnectionLinkType(NavPolyRef ref, uint16_t* linkType) const
{
    const NavTile* tile;
    const NavPoly* poly = GetOffMeshPoly(ref, &tile, nullptr);
    if (poly == nullptr)
        return kNavFailure;
    *linkType = poly->OffMeshLinkType();
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetOffMeshConnectionActive(NavPolyRef ref, bool active)
{
    NavTile* tile;
    NavPoly* poly = GetOffMeshPoly(ref, &tile, nullptr);
    if (poly == nullptr)
        return kNavFailure;
    const bool isActive = (poly->OffMeshFlags() & kNavOffMeshActive) != 0;
    // Asking for the state the connection already has counts as failure, just like a bad
    // reference. The change stamp therefore moves only when the flag really changes.
    if (isActive == active)
        return kNavFailure;
    if (active)
        poly->OffMeshFlags() |= kNavOffMeshActive;
    else
        poly->OffMeshFlags() &= static_cast<uint16_t>(~kNavOffMeshActive);
    BumpChangeStamp();
    return kNavSuccess;
}

bool TiledNavMesh::IsOffMeshConnectionUsable(NavPolyRef ref) const
{
    const NavTile* tile;
    const NavPoly* poly = GetOffMeshPoly(ref, &tile, nullptr);
    // One comparison tests that the active bit is set and the occupied bit is not: flags 1 and 5
    // pass, while 0 and 3 do not.
    return poly != nullptr && (poly->OffMeshFlags() & (kNavOffMeshActive | kNavOffMeshOccupied)) == kNavOffMeshActive;
}

// Unlike the active flag, setting the same state twice succeeds, and the change stamp does not
// move.
NavStatus TiledNavMesh::SetOffMeshConnectionOccupied(NavPolyRef ref, bool occupied)
{
    NavTile* tile;
    NavPoly* poly = GetOffMeshPoly(ref, &tile, nullptr);
    if (poly == nullptr)
        return kNavFailure;
    if (occupied)
        poly->OffMeshFlags() |= kNavOffMeshOccupied;
    else
        poly->OffMeshFlags() &= static_cast<uint16_t>(~kNavOffMeshOccupied);
    return kNavSuccess;
}

// Assigns the whole flag word, so the occupied mark and the flags for a user id and a cost
// override go too. The id and cost values stay in the record but no longer count as set.
void TiledNavMesh::ResetOffMeshConnections()
{
    for (int i = 0; i < m_MaxTiles; ++i)
    {
        NavTile& tile = m_Tiles[i];
        if (tile.header == nullptr)
            continue;
        for (int j = 0; j < tile.header->offMeshConCount; ++j)
        {
            NavPoly& poly = tile.polys[tile.header->offMeshBase + j];
            if (poly.IsOffMeshConnection())
                poly.OffMeshFlags() = kNavOffMeshActive;
        }
    }
}

// ---- Linking ----

uint32_t TiledNavMesh::AllocLink(NavTile* tile)
{
    // Links come from a fixed pool of maxLinkCount entries. When it runs out the callers leave the
    // link out and carry on, so the tile is still added but lacks that passage.
    if (tile->linksFreeList == kNavNullLink)
        return kNavNullLink;
    const uint32_t link = tile->linksFreeList;
    tile->linksFreeList = tile->links[link].next;
    return link;
}

void TiledNavMesh::ConnectInternalLinks(NavTile* tile)
{
    const NavTileHeader* header = tile->header;
    const NavPolyRef base = GetPolyRefBase(tile);
    for (int i = 0; i < header->polyCount; ++i)
    {
        NavPoly& poly = tile->polys[i];
        poly.firstLink = kNavNullLink;
        if (poly.IsOffMeshConnection())
            continue;
        // Links are pushed at the front of the list, so going through the edges backwards leaves
        // them in rising edge order.
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            const uint16_t nei = poly.neis[j];
            if (nei == 0 || (nei & kNavExternalLink) != 0)
                continue;
            const uint32_t index = AllocLink(tile);
            if (index == kNavNullLink)
                continue;
            NavPolyLink& link = tile->links[index];
            // The neighbour is stored plus one, and the subtraction gives its index within this
            // tile.
            link.ref = base | static_cast<NavPolyRef>(nei - 1);
            link.edge = static_cast<uint8_t>(j);
            link.side = 0xFF;
            link.bmin = 0;
            link.bmax = 0;
            link.next = poly.firstLink;
            poly.firstLink = index;
        }
    }
}

// Ties the ends of the tile's own connections to the ground. The start is looked up here in all
// cases, the far end only when side is 0xFF; a far end in another tile is left to
// ConnectExternalOffMeshLinks.
void TiledNavMesh::ConnectOwnOffMeshLinks(NavTile* tile)
{
    const NavTileHeader* header = tile->header;
    const NavPolyRef base = GetPolyRefBase(tile);
    for (int i = 0; i < header->offMeshConCount; ++i)
    {
        NavOffMeshConnection& con = tile->offMeshCons[i];
        NavPoly& poly = tile->polys[con.poly];
        const float extents[3] = {con.rad, header->walkableClimb, con.rad};
        const int ends = con.side == 0xFF ? 2 : 1;
        for (int end = 0; end < ends; ++end)
        {
            const float* p = &con.pos[end * 3];
            float nearestPt[3];
            const NavPolyRef ref = FindNearestPolyInTile(tile, p, extents, nearestPt);
            if (ref == 0)
                continue;
            // The search used a box, whose corners reach farther than the radius. With a radius of
            // 1, a point 0.9 away on both axes has a squared distance of 1.62 and is refused.
            // Height is left out of this test.
            if ((nearestPt[0] - p[0]) * (nearestPt[0] - p[0]) + (nearestPt[2] - p[2]) * (nearestPt[2] - p[2]) > con.rad * con.rad)
                continue;
            // Moves the connection polygon's vertex onto the surface that was found, so that a
            // path over it begins and ends on the ground.
            NavVcopy(&tile->verts[poly.verts[end] * 3], nearestPt);

            uint32_t index = AllocLink(tile);
            if (index != kNavNullLink)
            {
                NavPolyLink& link = tile->links[index];
                link.ref = ref;
                link.edge = static_cast<uint8_t>(end);
                link.side = 0xFF;
                link.bmin = link.bmax = 0;
                link.next = poly.firstLink;
                poly.firstLink = index;
            }
            // The link above leads from the connection to the ground; this one leads from the
            // ground onto the connection. The start always gets it, the far end only when the
            // connection works both ways, so a one-way connection cannot be entered from its end.
            if (end == 0 || (con.flags & 1) != 0)
            {
                index = AllocLink(tile);
                if (index != kNavNullLink)
                {
                    NavPoly& landing = tile->polys[DecodePolyIdPoly(ref)];
                    NavPolyLink& link = tile->links[index];
                    link.ref = base | static_cast<NavPolyRef>(con.poly);
                    // 0xFF marks a link that does not pass through any edge of the landing
                    // polygon.
                    link.edge = 0xFF;
                    link.side = 0xFF;
                    link.bmin = link.bmax = 0;
                    link.next = landing.firstLink;
                    landing.firstLink = index;
                }
            }
        }
    }
}

// Links border edges of tile to the polygons of target that touch them, in that direction only.
// The links come from the pool of tile, whose polygons hold the lists.
void TiledNavMesh::ConnectExternalLinks(NavTile* tile, NavTile* target, int side)
{
    const NavTileHeader* header = tile->header;
    for (int i = 0; i < header->polyCount; ++i)
    {
        NavPoly& poly = tile->polys[i];
        if (poly.IsOffMeshConnection())
            continue;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if ((poly.neis[j] & kNavExternalLink) == 0)
                continue;
            const int dir = poly.neis[j] & 0xFF;
            if (side != -1 && dir != side)
                continue;
            const float* va = &tile->verts[poly.verts[j] * 3];
            const float* vb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            NavPolyRef nei[4];
            float neia[4 * 2];
            // The edge faces dir, so matching edges in the target must face the opposite way. At
            // most four polygons are taken for one edge.
            const int count = FindConnectingPolys(va, vb, target, OppositeSide(dir), nei, neia, 4);
            for (int k = 0; k < count; ++k)
            {
                const uint32_t index = AllocLink(tile);
                if (index == kNavNullLink)
                    continue;
                NavPolyLink& link = tile->links[index];
                link.ref = nei[k];
                link.edge = static_cast<uint8_t>(j);
                link.side = static_cast<uint8_t>(dir);
                link.next = poly.firstLink;
                poly.firstLink = index;
                float tmin = 0, tmax = 0;
                // Turns the shared stretch into fractions of the edge. On an edge from z = 10 to z
                // = 20 that is shared from 12.5 to 15, they are 0.25 and 0.5, stored as 63 and
                // 127.
                if (dir == 0 || dir == 4)
                {
                    tmin = (neia[k * 2 + 0] - va[2]) / (vb[2] - va[2]);
                    tmax = (neia[k * 2 + 1] - va[2]) / (vb[2] - va[2]);
                }
                else if (dir == 2 || dir == 6)
                {
                    tmin = (neia[k * 2 + 0] - va[0]) / (vb[0] - va[0]);
                    tmax = (neia[k * 2 + 1] - va[0]) / (vb[0] - va[0]);
                }
                // An edge that runs towards smaller coordinates gives the fractions in reverse:
                // from 20 to 10, the same stretch yields 0.75 and 0.5.
                if (tmin > tmax)
                {
                    const float swap = tmin;
                    tmin = tmax;
                    tmax = swap;
                }
                auto quantise = [](float t) -> uint8_t {
                    if (t < 0)
                        return 0;
                    // Clamped before the conversion, since a fraction beyond 1 would not fit the
                    // byte; values between are truncated, not rounded.
                    if (t > 1)
                        return 255;
                    return static_cast<uint8_t>(static_cast<int>(t * 255.0f));
                };
                link.bmin = quantise(tmin);
                link.bmax = quantise(tmax);
            }
        }
    }
}

// Handles connections owned by target whose far end lands in tile, so the roles are the reverse of
// ConnectExternalLinks. AddTile calls it both ways round, because either tile may be the one added
// later.
void TiledNavMesh::ConnectExternalOffMeshLinks(NavTile* tile, NavTile* target, int side)
{
    const uint8_t oppositeSide = static_cast<uint8_t>(OppositeSide(side));
    for (int i = 0; i < target->header->offMeshConCount; ++i)
    {
        NavOffMeshConnection& con = target->offMeshCons[i];
        // The stored side is seen from the connection's own tile. When target lies on side 0 of
        // tile, its connections must point to side 4 to land here.
        if (con.side != oppositeSide)
            continue;
        NavPoly& targetPoly = target->polys[con.poly];
        const float extents[3] = {con.rad, target->header->walkableClimb, con.rad};
        const float* p = &con.pos[3];
        float nearestPt[3];
        const NavPolyRef ref = FindNearestPolyInTile(tile, p, extents, nearestPt);
        if (ref == 0)
            continue;
        if ((nearestPt[0] - p[0]) * (nearestPt[0] - p[0]) + (nearestPt[2] - p[2]) * (nearestPt[2] - p[2]) > con.rad * con.rad)
            continue;
        NavVcopy(&target->verts[targetPoly.verts[1] * 3], nearestPt);

        // A link has to come from the pool of the tile whose polygon lists it: this one from
        // target, the way back below from tile.
        uint32_t index = AllocLink(target);
        if (index != kNavNullLink)
        {
            NavPolyLink& link = target->links[index];
            link.ref = ref;
            link.edge = 1;
            link.side = oppositeSide;
            link.bmin = link.bmax = 0;
            link.next = targetPoly.firstLink;
            targetPoly.firstLink = index;
        }
        if ((con.flags & 1) != 0)
        {
            index = AllocLink(tile);
            if (index != kNavNullLink)
            {
                NavPoly& landing = tile->polys[DecodePolyIdPoly(ref)];
                NavPolyLink& link = tile->links[index];
                link.ref = GetPolyRefBase(target) | static_cast<NavPolyRef>(con.poly);
                link.edge = 0xFF;
                link.side = static_cast<uint8_t>(side);
                link.bmin = link.bmax = 0;
                link.next = landing.firstLink;
                landing.firstLink = index;
            }
        }
    }
}

namespace
{
// The edge's two vertices as (u, height), u along the border (z for sides 0 and 4, x for 2 and
// 6), ordered by u; both (0, 0) for the diagonal sides.
void CalcSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side)
{
    bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0;
    int axis;
    if (side == 0 || side == 4)
        axis = 2;
    else if (side == 2 || side == 6)
        axis = 0;
    else
        return;
    const float* lo = va[axis] < vb[axis] ? va : vb;
    const float* hi = va[axis] < vb[axis] ? vb : va;
    bmin[0] = lo[axis];
    bmin[1] = lo[1];
    bmax[0] = hi[axis];
    bmax[1] = hi[1];
}

// Tells whether two border edges, given as (u, height) pairs, share a stretch along the border at
// heights close enough to step across.
bool OverlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py)
{
    // Both stretches are shortened by px at each end, so edges that merely meet at a point do not
    // count: 0 to 5 and 5 to 10 give 5.01 > 4.99. Diagonal sides, whose points are all zero, are
    // refused in the same way.
    const float minx = std::max(amin[0] + px, bmin[0] + px);
    const float maxx = std::min(amax[0] - px, bmax[0] - px);
    if (minx > maxx)
        return false;
    // Each edge becomes a line, height = d * u + k, so that both heights can be compared at the
    // two ends of the shared stretch.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float aminy = ad * minx + ak;
    const float amaxy = ad * maxx + ak;
    const float bminy = bd * minx + bk;
    const float bmaxy = bd * maxx + bk;
    const float dmin = bminy - aminy;
    const float dmax = bmaxy - amaxy;
    // Differences of opposite sign mean that the lines cross somewhere between, so the gap is zero
    // there.
    if (dmin * dmax < 0)
        return true;
    // Otherwise a gap of at most 2 * py at either end is enough. With py 0.4 that allows 0.8;
    // squares are compared, which saves taking absolute values.
    const float thr = (py * 2) * (py * 2);
    return dmin * dmin <= thr || dmax * dmax <= thr;
}
}

int TiledNavMesh::FindConnectingPolys(const float* va, const float* vb, const NavTile* tile, int side, NavPolyRef* con, float* conarea,
                                      int maxcon) const
{
    float amin[2], amax[2];
    CalcSlabEndPoints(va, vb, amin, amax, side);
    const float apos = SlabCoord(va, side);
    // The whole neighbour value is compared, so this finds border edges of exactly this side.
    const uint16_t wanted = static_cast<uint16_t>(kNavExternalLink | side);
    const NavPolyRef base = GetPolyRefBase(tile);
    int n = 0;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const NavPoly& poly = tile->polys[i];
        if (poly.IsOffMeshConnection())
            continue;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if (poly.neis[j] != wanted)
                continue;
            const float* vc = &tile->verts[poly.verts[j] * 3];
            const float* vd = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            const float bpos = SlabCoord(vc, side);
            // The two edges must lie in the same border plane, within 0.01 units, before their
            // extents are worth comparing.
            if (std::fabs(apos - bpos) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            CalcSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!OverlapSlabs(amin, amax, bmin, bmax, 0.01f, tile->header->walkableClimb))
                continue;
            if (n < maxcon)
            {
                // Reports the shared stretch in world units along the border, without the
                // shortening used by the overlap test. ConnectExternalLinks turns it into
                // fractions of its edge.
                conarea[n * 2 + 0] = std::max(amin[0], bmin[0]);
                conarea[n * 2 + 1] = std::min(amax[0], bmax[0]);
                con[n] = base | static_cast<NavPolyRef>(i);
                ++n;
            }
            // A polygon is reported once at most, even if another of its edges matches as well.
            break;
        }
    }
    return n;
}

// ---- Tile-local polygon queries ----

int TiledNavMesh::QueryPolygonsInTile(const NavTile* tile, const float* qmin, const float* qmax, NavPolyRef* polys, int maxPolys) const
{
    const NavPolyRef base = GetPolyRefBase(tile);
    int n = 0;
    if (tile->bvTree != nullptr)
    {
        // The walk goes on after the buffer is full, but further matches are dropped.
        VisitTreeLeaves(tile, qmin, qmax, [&](int index) {
            if (n < maxPolys)
                polys[n++] = base | static_cast<NavPolyRef>(index);
        });
        return n;
    }
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const NavPoly& poly = tile->polys[i];
        if (poly.IsOffMeshConnection())
            continue;
        float bmin[3], bmax[3];
        // The box starts as the first vertex alone and grows with the others, so it needs no
        // artificial starting limits.
        NavVcopy(bmin, &tile->verts[poly.verts[0] * 3]);
        NavVcopy(bmax, bmin);
        for (int j = 1; j < poly.vertCount; ++j)
        {
            const float* v = &tile->verts[poly.verts[j] * 3];
            for (int axis = 0; axis < 3; ++axis)
            {
                bmin[axis] = std::min(bmin[axis], v[axis]);
                bmax[axis] = std::max(bmax[axis], v[axis]);
            }
        }
        if (NavOverlapBounds(qmin, qmax, bmin, bmax) && n < maxPolys)
            polys[n++] = base | static_cast<NavPolyRef>(i);
    }
    return n;
}

// Collects up to 128 polygons near the box around center and keeps the one whose surface is
// closest. Returns 0 and leaves nearestPt unwritten when there is none.
NavPolyRef TiledNavMesh::FindNearestPolyInTile(const NavTile* tile, const float* center, const float* extents, float* nearestPt) const
{
    float bmin[3], bmax[3];
    NavVsub(bmin, center, extents);
    NavVadd(bmax, center, extents);
    NavPolyRef polys[128];
    const int count = QueryPolygonsInTile(tile, bmin, bmax, polys, 128);
    NavPolyRef nearest = 0;
    float nearestDistanceSqr = kNavLargestFloat;
    for (int i = 0; i < count; ++i)
    {
        float closest[3];
        ClosestPointOnPolyInTile(tile, static_cast<int>(DecodePolyIdPoly(polys[i])), center, closest);
        const float d = NavVdistSqr(center, closest);
        // The strict comparison keeps the first of several equally near polygons.
        if (d < nearestDistanceSqr)
        {
            if (nearestPt != nullptr)
                NavVcopy(nearestPt, closest);
            nearestDistanceSqr = d;
            nearest = polys[i];
        }
    }
    return nearest;
}

void TiledNavMesh::ClosestPointOnPolyInTile(const NavTile* tile, int polyIndex, const float* pos, float* closest) const
{
    const NavPoly& poly = tile->polys[polyIndex];
    float closestDistanceSqr = kNavLargestFloat;
    NavVset(closest, kNavLargestFloat, kNavLargestFloat, kNavLargestFloat);
    // Splits the polygon into a fan round vertex 0: five vertices give 0-1-2, 0-2-3 and 0-3-4.
    // With fewer than three the loop does not run and closest stays at the largest float; the
    // squared distance to it overflows to infinity, so FindNearestPolyInTile does not pick that
    // polygon.
    for (int i = 1; i + 1 < poly.vertCount; ++i)
    {
        float pt[3];
        ClosestPointOnTriangle(pt, pos, &tile->verts[poly.verts[0] * 3], &tile->verts[poly.verts[i] * 3], &tile->verts[poly.verts[i + 1] * 3]);
        const float d = NavVdistSqr(pos, pt);
        if (d < closestDistanceSqr)
        {
            NavVcopy(closest, pt);
            closestDistanceSqr = d;
        }
    }
}
