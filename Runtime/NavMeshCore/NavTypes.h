/*
 * Gives the navigation code its shared status bits with their tests, and the fixed-size records a
 * tile blob is made of. A tile is a header followed by arrays whose lengths come from the header's
 * counts. Records refer to each other by index, not by pointer: a polygon's links start at
 * firstLink and follow next until kNavNullLink. The asserts after the records stop the build when
 * an edit would shift a size the loader relies on.
 */
#pragma once
// The records of a baked navigation tile and of the set file, the polygon reference and the
// status word shared by the whole navigation core. Tile records are used in place in the loaded
// bytes, so their layouts are exact.

#include <cstddef>
#include <cstdint>

using NavPolyRef = uint32_t;
using NavStatus = uint32_t;

// The top bits hold the outcome and the low 24 bits the details, combined with OR: a bad magic
// number is 0x80000000 | 0x1 = 0x80000001.
inline constexpr NavStatus kNavFailure = 0x80000000u;
inline constexpr NavStatus kNavSuccess = 0x40000000u;
inline constexpr NavStatus kNavInProgress = 0x20000000u;
inline constexpr NavStatus kNavStatusDetailMask = 0x00FFFFFFu;
inline constexpr NavStatus kNavWrongMagic = 0x1u;
inline constexpr NavStatus kNavWrongVersion = 0x2u;
inline constexpr NavStatus kNavOutOfMemory = 0x4u;
inline constexpr NavStatus kNavInvalidParam = 0x8u;
inline constexpr NavStatus kNavBufferTooSmall = 0x10u;
inline constexpr NavStatus kNavOutOfNodes = 0x20u;
inline constexpr NavStatus kNavPartialResult = 0x40u;
inline constexpr NavStatus kNavNoUserId = 0x80u;

inline bool NavStatusFailed(NavStatus status) { return (status & kNavFailure) != 0; }
inline bool NavStatusSucceeded(NavStatus status) { return (status & kNavSuccess) != 0; }
inline bool NavStatusInProgress(NavStatus status) { return (status & kNavInProgress) != 0; }
// True when at least one of the bits in detail is set, so a mask of several details asks for any
// of them.
inline bool NavStatusDetail(NavStatus status, NavStatus detail) { return (status & detail) != 0; }

inline constexpr uint32_t kNavTileMagic = 0x444E4156;  // 'DNAV'
inline constexpr int kNavTileVersion = 13;
inline constexpr uint32_t kNavSetMagic = 0x4D534554;  // 'MSET'
inline constexpr int kNavSetVersion = 1;
inline constexpr int kNavMaxVertsPerPoly = 6;
// Ends a link list and marks an empty free list; 0 cannot do this because it is a valid link
// index.
inline constexpr uint32_t kNavNullLink = 0xFFFFFFFFu;
// Set in NavPoly::neis when the edge lies on the tile border; the low byte is then the side, 0 to
// 7. Without this bit the value is a polygon index plus one, and 0 means no neighbour: 3 names
// polygon 2, 0x8004 is a border on side 4.
inline constexpr uint16_t kNavExternalLink = 0x8000;
inline constexpr float kNavLargestFloat = 3.40282347e+38f;  // 0x7F7FFFFF

enum NavPolyType : uint8_t
{
    kNavPolyTypeGround = 0,
    kNavPolyTypeOffMeshConnection = 1,
};

enum : uint16_t
{
    kNavOffMeshActive = 1,
    kNavOffMeshOccupied = 2,
    kNavOffMeshHasUserId = 4,
    kNavOffMeshHasCostOverride = 8,
};

enum : uint32_t
{
    kNavTileHasHeightMesh = 1,
};

enum : int
{
    kNavTileFreeData = 1,  // the mesh owns the blob and frees it
};

struct NavTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

struct NavPoly
{
    uint32_t firstLink;
    // Slots 4 and 5 of an off-mesh connection polygon hold its flags and its link type.
    uint16_t verts[kNavMaxVertsPerPoly];
    uint16_t neis[kNavMaxVertsPerPoly];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t GetArea() const { return areaAndType & 0x3F; }
    // The type is the top two bits; values 2 and 3 are read as ground, so the result is one of the
    // two enumerators.
    uint8_t GetType() const { return (areaAndType >> 6) == kNavPolyTypeOffMeshConnection ? kNavPolyTypeOffMeshConnection : kNavPolyTypeGround; }
    bool IsOffMeshConnection() const { return GetType() == kNavPolyTypeOffMeshConnection; }
    uint16_t& OffMeshFlags() { return verts[4]; }
    uint16_t OffMeshFlags() const { return verts[4]; }
    uint16_t& OffMeshLinkType() { return verts[5]; }
    uint16_t OffMeshLinkType() const { return verts[5]; }
};

// One way out of a polygon. The edge is 0xFF on a link from a ground polygon to an off-mesh
// connection, and bmin to bmax is the open part of a border edge in 1/255 steps.
struct NavPolyLink
{
    NavPolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct NavPolyDetail
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct NavBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    // A value of 0 or more is the polygon index of a leaf; a negative one is the distance to the
    // node that follows the subtree.
    int32_t i;
};

struct NavOffMeshConnection
{
    float pos[6];
    float rad;
    float costOverride;
    uint16_t poly;
    uint8_t flags;  // bit 0: bidirectional
    uint8_t side;
    uint32_t userId;
};

struct TiledNavMeshParams
{
    float orig[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct NavMeshSetHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    TiledNavMeshParams params;
};

struct NavMeshSetTileEntry
{
    uint32_t tileRef;
    int32_t dataSize;
};

static_assert(sizeof(NavTileHeader) == 104);
static_assert(sizeof(NavPoly) == 36);
static_assert(sizeof(NavPolyLink) == 12);
static_assert(sizeof(NavPolyDetail) == 12);
static_assert(sizeof(NavBVNode) == 16);
static_assert(sizeof(NavOffMeshConnection) == 40);
static_assert(sizeof(NavMeshSetHeader) == 40);
static_assert(sizeof(NavMeshSetTileEntry) == 8);
static_assert(offsetof(NavPoly, flags) == 28 && offsetof(NavPoly, vertCount) == 32);
static_assert(offsetof(NavOffMeshConnection, poly) == 32 && offsetof(NavOffMeshConnection, userId) == 36);

// Navigation-core memory: two replaceable hooks, accounted to the "Navigation" label by default.
using NavAllocFunction = void* (*)(size_t size);
using NavFreeFunction = void (*)(void* pointer);
void* NavAlloc(size_t size);
void NavFree(void* pointer);
void SetNavAllocator(NavAllocFunction allocate, NavFreeFunction release);
