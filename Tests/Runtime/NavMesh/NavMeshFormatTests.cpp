/*
 * Checks which mesh data the loader accepts or refuses, and how a loaded mesh numbers and links
 * its polygons. JSON descriptions are baked into bytes, loaded through LoadedMesh, and the
 * resulting status is compared exactly, detail bits included. The refusal tests spoil one part of
 * an otherwise plain mesh, so a failure can be traced to that part. The linking tests then walk a
 * polygon's links: firstLink is an index into the link array shared by the whole tile, next leads
 * on, and kNavNullLink ends the walk. The limits on reference bits need no tile data, so they are
 * tested by calling Init directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

using namespace navtest;

namespace
{
// The inside of a tile object without its braces, so that further fields can be added after it.
// Its one polygon is a 2 by 2 square with vertices 0 to 3 and polygon index 0, which is what the
// out-of-range numbers below are measured against.
const char* kSquareTile = R"("verts": [[0,0,0], [0,0,2], [2,0,2], [2,0,0]], "polys": [{"verts": [0,1,2,3]}])";

// tileExtra lands inside the tile object and meshExtra beside "tiles" at the top level. Both are
// pasted in as they are, so a non-empty one must begin with a comma or the JSON breaks.
std::string OneTileMesh(const std::string& tileExtra, const std::string& meshExtra = "")
{
    return std::string(R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10)") + meshExtra + R"(, "tiles": [{)" + kSquareTile +
           tileExtra + "}]}";
}
}

TEST(NavMeshFormat, SetWithNoTilesLoadsAndNoReferenceIsValid)
{
    LoadedMesh loaded(BakeMeshJson(R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": []})"));
    EXPECT_EQ(loaded.status, kNavSuccess);
    EXPECT_EQ(loaded.mesh->GetMaxTiles(), 0);
    for (NavPolyRef ref : {0u, 1u, 0x10000u, 0xFFFFFFFFu})
        EXPECT_FALSE(loaded.mesh->IsValidPolyRef(ref)) << ref;
}

TEST(NavMeshFormat, WrongVersionsAndMagicAreRefused)
{
    struct Case
    {
        const char* name;
        std::string json;
        NavStatus expected;
    };
    // Versions 12 and 14 sit on either side of the accepted 13, so both older and newer data are
    // covered. The last case changes nothing and must load, which shows that the other failures
    // come from the changed field.
    const Case cases[] = {
        {"tile version 12", OneTileMesh(R"(, "raw": {"version": 12})"), kNavFailure | kNavWrongVersion},
        {"tile version 14", OneTileMesh(R"(, "raw": {"version": 14})"), kNavFailure | kNavWrongVersion},
        {"set version 2", OneTileMesh("", R"(, "setVersion": 2)"), kNavFailure | kNavWrongVersion},
        {"tile magic", OneTileMesh(R"(, "raw": {"magic": 1})"), kNavFailure | kNavWrongMagic},
        {"version 13", OneTileMesh(""), kNavSuccess},
    };
    for (const Case& c : cases)
    {
        LoadedMesh loaded(BakeMeshJson(c.json));
        EXPECT_EQ(loaded.status, c.expected) << c.name;
    }
    std::vector<uint8_t> bytes = BakeMeshJson(OneTileMesh(""));
    // Spoils the first byte of the finished blob, which belongs to the magic of the set; the "tile
    // magic" case above changes the one in the tile.
    bytes[0] = 'X';
    LoadedMesh wrongSetMagic(bytes);
    EXPECT_EQ(wrongSetMagic.status, kNavFailure | kNavWrongMagic);
}

// Counts, sizes, indices and tree skips come from the file: each broken one is refused as an
// invalid parameter instead of being read past the blob.
TEST(NavMeshFormat, InconsistentTileDataIsRefused)
{
    struct Case
    {
        const char* name;
        std::string json;
    };
    // The tile has one polygon, so a tree leaf naming polygon 3 or a base of 7 points past the
    // end, and a skip of -5 leaves a tree of one node. Neighbour entries count from 1, with 0 for
    // none: 5 would be polygon 4, while 2 in the last case is polygon 1, the off-mesh connection
    // stored after the ground polygon. With four corners and no detail vertices, a detail triangle
    // may use 0 to 3, so 7 is out of range.
    const Case cases[] = {
        {"polygon count beyond the blob", OneTileMesh(R"(, "raw": {"polyCount": 100000})")},
        {"negative vertex count", OneTileMesh(R"(, "raw": {"vertCount": -1})")},
        {"vertex count beyond the blob", OneTileMesh(R"(, "raw": {"vertCount": 1000000000})")},
        {"no link capacity", OneTileMesh(R"(, "linkCapacity": 0)")},
        {"off-mesh base past the polygons", OneTileMesh(R"(, "raw": {"offMeshBase": 7})")},
        {"tree skip past the end", OneTileMesh(R"(, "bvNodes": [[0,0,0, 500,500,500, -5]])")},
        {"tree leaf beyond the polygons", OneTileMesh(R"(, "bvNodes": [[0,0,0, 500,500,500, 3]])")},
        {"vertex index out of range",
         R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{"verts": [[0,0,0], [0,0,2], [2,0,2]], "polys": [{"verts": [0,1,2,9]}]}]})"},
        {"detail triangle vertex out of range",
         R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{"verts": [[0,0,0], [0,0,2], [2,0,2], [2,0,0]], "polys": [{"verts": [0,1,2,3], "detailTris": [[0, 1, 7]]}]}]})"},
        {"neighbour beyond the polygons",
         R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{"verts": [[0,0,0], [0,0,2], [2,0,2], [2,0,0]], "polys": [{"verts": [0,1,2,3], "neis": [5,0,0,0]}]}]})"},
        // The walk along the surface stepped from such a connection into whatever lay past them.
        {"off-mesh connection's neighbour beyond the polygons",
         OneTileMesh(R"(, "offMeshLinks": [{"start": [1,0,1], "end": [1.5,0,1.5], "neis": [0,52,0,0,0,0]}])")},
        // The walk along the surface stepped onto such a connection as onto ground.
        {"off-mesh connection named as a ground polygon's neighbour",
         R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{"verts": [[0,0,0], [0,0,2], [2,0,2], [2,0,0]], "polys": [{"verts": [0,1,2,3], "neis": [0,0,2,0]}], "offMeshLinks": [{"start": [1,0,1], "end": [1.5,0,1.5]}]}]})"},
    };
    for (const Case& c : cases)
    {
        LoadedMesh loaded(BakeMeshJson(c.json));
        EXPECT_EQ(loaded.status, kNavFailure | kNavInvalidParam) << c.name;
    }

    // A set whose tile count the file cannot hold.
    std::vector<uint8_t> bytes = BakeMeshJson(OneTileMesh(""));
    // The largest positive int32, so the count must be refused for its size and not for its sign.
    // It is copied over the four bytes at offset 8, where the set keeps its tile count.
    const int32_t hugeCount = 0x7FFFFFFF;
    std::memcpy(&bytes[8], &hugeCount, 4);
    LoadedMesh tooManyTiles(bytes);
    EXPECT_EQ(tooManyTiles.status, kNavFailure | kNavInvalidParam);
}

TEST(NavMeshFormat, SameCellAndLayerTwiceFailsAnotherLayerIsAdded)
{
    const std::string twoLayers = R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{)" + std::string(kSquareTile) +
                                  R"(}, {"layer": 1, )" + kSquareTile + "}]}";
    LoadedMesh layered(BakeMeshJson(twoLayers));
    ASSERT_EQ(layered.status, kNavSuccess);
    EXPECT_EQ(layered.mesh->GetTileCount(), 2);
    // Room for four although two are expected, so the returned 2 is the number of tiles found and
    // not the size of the buffer.
    const NavTile* tiles[4];
    EXPECT_EQ(layered.mesh->GetTilesAt(0, 0, tiles, 4), 2);
    EXPECT_NE(layered.mesh->GetTileAt(0, 0, 1), nullptr);

    // Neither tile names a layer, so both claim the same cell and layer. The second makes the
    // whole load fail, with the bare failure bit and no detail bit.
    const std::string sameLayer = R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{)" + std::string(kSquareTile) +
                                  R"(}, {)" + kSquareTile + "}]}";
    LoadedMesh twice(BakeMeshJson(sameLayer));
    EXPECT_EQ(twice.status, kNavFailure);
}

TEST(NavMeshFormat, TooFewSaltBitsIsAnInvalidParameter)
{
    TiledNavMesh* mesh = TiledNavMesh::Create();
    // 1024 tiles take 10 bits and 65536 polygons take 16, which leaves only 6 of the 32 bits of a
    // reference for the salt.
    const TiledNavMeshParams params = {{0, 0, 0}, 10, 10, 1024, 65536};
    EXPECT_EQ(mesh->Init(params, 1024), kNavFailure | kNavInvalidParam);
    TiledNavMesh::Destroy(mesh);

    mesh = TiledNavMesh::Create();
    const TiledNavMeshParams fits = {{0, 0, 0}, 10, 10, 1024, 4096};  // 10 + 12 bits leave 10
    EXPECT_EQ(mesh->Init(fits, 4), kNavSuccess);
    TiledNavMesh::Destroy(mesh);
}

TEST(NavMeshFormat, ReferencesEncodeSaltTileAndPolygon)
{
    LoadedMesh loaded(BakeMeshFile("u_bend_tiles.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    // 4 tiles and 2 polygons per tile: 2 tile bits and 1 polygon bit, salt 1 above them.
    const NavTile* tile = loaded.mesh->GetTileAt(1, 0, 0);
    ASSERT_NE(tile, nullptr);
    // Tile index 1 is shifted past the polygon bit and salt 1 past all three lower bits: 8 + 2 =
    // 10. The polygon bit stays 0, so OR-ing in a polygon index gives that polygon's reference,
    // here 11.
    EXPECT_EQ(loaded.mesh->GetPolyRefBase(tile), (1u << 3) | (1u << 1));
    const NavPolyRef second = loaded.mesh->GetPolyRefBase(tile) | 1;
    EXPECT_TRUE(loaded.mesh->IsValidPolyRef(second));
    const NavTile* found;
    const NavPoly* poly;
    // The first XOR clears salt 1 and the second sets salt 2, turning 11 into 19. Tile and polygon
    // are still the same, so the salt alone makes the reference invalid. The null reference below
    // fails without the invalid-parameter bit.
    EXPECT_EQ(loaded.mesh->GetTileAndPolyByRef(second ^ (1u << 3) ^ (2u << 3), &found, &poly), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(loaded.mesh->GetTileAndPolyByRef(0, &found, &poly), kNavFailure);
}

TEST(NavMeshFormat, BorderPortalOverTheMiddleThirdOfAnEdge)
{
    LoadedMesh loaded(BakeMeshFile("portal_third.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    const NavTile* tile = loaded.mesh->GetTileAt(0, 0, 0);
    const NavPoly& poly = tile->polys[0];
    int external = 0;
    for (uint32_t i = poly.firstLink; i != kNavNullLink; i = tile->links[i].next)
    {
        const NavPolyLink& link = tile->links[i];
        // 0xFF marks a link inside the tile, which has no border range to check.
        if (link.side == 0xFF)
            continue;
        ++external;
        EXPECT_EQ(link.side, 0);
        // The shared range is stored in a byte as a fraction of the edge: 255 / 3 = 85 and 255 * 2
        // / 3 = 170.
        EXPECT_EQ(link.bmin, 85);
        EXPECT_EQ(link.bmax, 170);
    }
    // Without this count the test would also pass if the loop had met no border link at all.
    EXPECT_EQ(external, 1);
}

TEST(NavMeshFormat, OffMeshConnectionState)
{
    LoadedMesh loaded(BakeMeshFile("jump.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    TiledNavMesh& mesh = *loaded.mesh;
    // Polygons 0 and 1 are ground, so index 2 is the connection. The checks below rely on this
    // order when they subtract from the reference.
    const NavPolyRef link = mesh.GetPolyRefBase(mesh.GetTileAt(0, 0, 0)) | 2;
    uint32_t userId = 0;
    EXPECT_EQ(mesh.GetOffMeshConnectionUserId(link, &userId), 0x80000080u);
    EXPECT_EQ(mesh.SetOffMeshConnectionUserId(link, 77), kNavSuccess);
    EXPECT_EQ(mesh.GetOffMeshConnectionUserId(link, &userId), kNavSuccess);
    EXPECT_EQ(userId, 77u);

    // The stamp moves only when the state does: activating a connection that is already active
    // fails and leaves it alone, while deactivating adds exactly one.
    const uint32_t stamp = mesh.GetChangeStamp();
    EXPECT_EQ(mesh.SetOffMeshConnectionActive(link, true), kNavFailure);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp);
    EXPECT_EQ(mesh.SetOffMeshConnectionActive(link, false), kNavSuccess);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    EXPECT_FALSE(mesh.IsOffMeshConnectionUsable(link));
    mesh.ResetOffMeshConnections();
    EXPECT_TRUE(mesh.IsOffMeshConnectionUsable(link));
    // Being occupied blocks a connection that is active again after the reset, so a usable
    // connection must be both active and free.
    EXPECT_EQ(mesh.SetOffMeshConnectionOccupied(link, true), kNavSuccess);
    EXPECT_FALSE(mesh.IsOffMeshConnectionUsable(link));

    uint16_t linkType = 0;
    EXPECT_EQ(mesh.GetOffMeshConnectionLinkType(link, &linkType), kNavSuccess);
    EXPECT_EQ(linkType, 2);
    // Ground polygons are not connections.
    EXPECT_EQ(mesh.GetOffMeshConnectionLinkType(link - 2, &linkType), kNavFailure);

    // One-way: the start's landing polygon links back to the connection, the end's does not.
    const NavTile* tile = mesh.GetTileAt(0, 0, 0);
    auto linksTo = [&](int polyIndex, NavPolyRef target) {
        for (uint32_t i = tile->polys[polyIndex].firstLink; i != kNavNullLink; i = tile->links[i].next)
        {
            if (tile->links[i].ref == target)
                return true;
        }
        return false;
    };
    // Together these allow only the way from polygon 0 over the connection to polygon 1. The
    // connection itself does link to its landing polygon, link - 1, but that polygon offers no way
    // back onto it.
    EXPECT_TRUE(linksTo(0, link));
    EXPECT_FALSE(linksTo(1, link));
    EXPECT_TRUE(linksTo(2, link - 1));
}

namespace
{
// The links of a polygon of the tile at (x, 0) whose side is a border side (not 0xFF).
int BorderLinks(const TiledNavMesh& mesh, int x, int polyIndex)
{
    const NavTile* tile = mesh.GetTileAt(x, 0, 0);
    int count = 0;
    for (uint32_t i = tile->polys[polyIndex].firstLink; i != kNavNullLink; i = tile->links[i].next)
        count += tile->links[i].side != 0xFF ? 1 : 0;
    return count;
}

// Counts links within the tile as well as border links, so a test can prove that a polygon has no
// link beyond those it expects.
int AllLinks(const NavTile& tile, int polyIndex)
{
    int count = 0;
    for (uint32_t i = tile.polys[polyIndex].firstLink; i != kNavNullLink; i = tile.links[i].next)
        ++count;
    return count;
}
}

// Border edges that meet only at a shared corner (0.01 along the border) are not joined; a
// border shared over 5 units is.
TEST(NavMeshFormat, TilesTouchingAtACornerAreNotLinked)
{
    // The first tile's edge at x = 10 runs from z = 0 to 10. The second starts at 9.99 here, an
    // overlap of 0.01, and at 5 in the other mesh, an overlap of 5. A tile height of 30 keeps
    // polygons reaching z = 20 inside row 0.
    const char* corner = R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 30, "tiles": [
        {"x": 0, "y": 0, "verts": [[0,0,0], [0,0,10], [10,0,10], [10,0,0]], "polys": [{"verts": [0,1,2,3]}]},
        {"x": 1, "y": 0, "verts": [[10,0,9.99], [10,0,20], [20,0,20], [20,0,9.99]], "polys": [{"verts": [0,1,2,3]}]}]})";
    const char* shared = R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 30, "tiles": [
        {"x": 0, "y": 0, "verts": [[0,0,0], [0,0,10], [10,0,10], [10,0,0]], "polys": [{"verts": [0,1,2,3]}]},
        {"x": 1, "y": 0, "verts": [[10,0,5], [10,0,20], [20,0,20], [20,0,5]], "polys": [{"verts": [0,1,2,3]}]}]})";
    LoadedMesh touching(BakeMeshJson(corner));
    ASSERT_EQ(touching.status, kNavSuccess);
    EXPECT_EQ(BorderLinks(*touching.mesh, 0, 0), 0);
    EXPECT_EQ(BorderLinks(*touching.mesh, 1, 0), 0);
    LoadedMesh joined(BakeMeshJson(shared));
    ASSERT_EQ(joined.status, kNavSuccess);
    EXPECT_EQ(BorderLinks(*joined.mesh, 0, 0), 1);
    EXPECT_EQ(BorderLinks(*joined.mesh, 1, 0), 1);
}

// An off-mesh connection whose end lies farther than its radius from every polygon gets no link
// there, and its end vertex keeps the baked position; its start is snapped and linked both ways.
TEST(NavMeshFormat, AConnectionEndOutOfReachIsNotLinked)
{
    // The start lies inside the square. The end is nearest to the corner (2, 2), about 4.24 away,
    // far more than the radius of 0.5.
    LoadedMesh loaded(BakeMeshJson(OneTileMesh(R"(, "offMeshLinks": [{"start": [1.2,0,1], "end": [5,0,5], "radius": 0.5}])")));
    ASSERT_EQ(loaded.status, kNavSuccess);
    const NavTile* tile = loaded.mesh->GetTileAt(0, 0, 0);
    const NavPolyRef base = loaded.mesh->GetPolyRefBase(tile);
    const NavPoly& connection = tile->polys[1];
    // The connection is polygon 1, after the single ground polygon. Its only link must be the one
    // at the start, which edge 0 below confirms.
    ASSERT_EQ(AllLinks(*tile, 1), 1);
    const NavPolyLink& link = tile->links[connection.firstLink];
    EXPECT_EQ(link.edge, 0);
    EXPECT_EQ(link.ref, base | 0);
    EXPECT_EQ(AllLinks(*tile, 0), 1) << "the ground links back to the connection";
    // A polygon stores vertex indices, and each vertex takes three floats. Entry 1 is the
    // connection's end; it was never moved, so exact comparison holds.
    const float* end = &tile->verts[connection.verts[1] * 3];
    EXPECT_EQ(end[0], 5.0f);
    EXPECT_EQ(end[2], 5.0f);
}

// A tile whose link pool is used up by its own polygons keeps those links; the neighbour added
// later is not linked from it, while the neighbour, with room, links back.
TEST(NavMeshFormat, AFullLinkPoolKeepsTheLinksMadeSoFar)
{
    // Polygons 0 and 1 share the edge between vertices 2 and 3 and link to each other, which uses
    // both places. Polygon 1 also touches the next tile along x = 10, but no place is left for
    // that link.
    const char* json = R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [
        {"x": 0, "y": 0, "linkCapacity": 2, "verts": [[0,0,0], [0,0,10], [5,0,10], [5,0,0], [10,0,10], [10,0,0]],
         "polys": [{"verts": [0,1,2,3]}, {"verts": [3,2,4,5]}]},
        {"x": 1, "y": 0, "verts": [[10,0,0], [10,0,10], [20,0,10], [20,0,0]], "polys": [{"verts": [0,1,2,3]}]}]})";
    LoadedMesh loaded(BakeMeshJson(json));
    // Running out of links does not make the load fail; it shows only in the link missing below.
    ASSERT_EQ(loaded.status, kNavSuccess);
    const NavTile* first = loaded.mesh->GetTileAt(0, 0, 0);
    EXPECT_EQ(AllLinks(*first, 0), 1);
    EXPECT_EQ(AllLinks(*first, 1), 1);
    EXPECT_EQ(BorderLinks(*loaded.mesh, 0, 1), 0);
    EXPECT_EQ(BorderLinks(*loaded.mesh, 1, 0), 1);
}
