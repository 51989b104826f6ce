// Terrain patch meshes: the index list of every edge mask checked by an independent Python walk
// over its strip (triangle counts, one winding, the patch covered once, coarse edges stitched to
// their even vertices), and patch vertices with normals read across neighbouring terrains
// against a numpy port.
#include <cmath>
#include <sstream>
#include <string>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Terrain/TerrainIndexBuilder.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// For each mask: the strip's drawn triangles (GL strip order, joins skipped) against the list
// they were made from, then what they cover. Prints: mask, triangle count, same triangles as the
// list, one winding, area, every inner edge shared by two opposite triangles, outline on the
// patch border, used vertices per border -x, +x, +z, -z.
const char* const kIndexCheck = R"(
from collections import Counter
def tris_of_strip(s):
    out = []
    for k in range(len(s) - 2):
        a, b, c = s[k], s[k + 1], s[k + 2]
        if a == b or b == c or a == c:
            continue
        out.append((a, b, c) if k % 2 == 0 else (b, a, c))
    return out
def canon(t):
    r = min(range(3), key=lambda i: t[i])
    return t[r:] + t[:r]
def xz(v):
    return divmod(v, 17)
for mask, strip, lst in cases:
    tris = tris_of_strip(strip)
    listed = [tuple(lst[i:i + 3]) for i in range(0, len(lst), 3)]
    same = Counter(map(canon, tris)) == Counter(map(canon, listed))
    areas = []
    for a, b, c in tris:
        (ax, az), (bx, bz), (cx, cz) = xz(a), xz(b), xz(c)
        areas.append(((bx - ax) * (cz - az) - (bz - az) * (cx - ax)) / 2.0)
    one_winding = all(x < 0 for x in areas)
    edges = Counter()
    for a, b, c in tris:
        for e in ((a, b), (b, c), (c, a)):
            edges[e] += 1
    manifold = all(n == 1 for n in edges.values())
    outline = [e for e in edges if (e[1], e[0]) not in edges]
    def on_border(v):
        x, z = xz(v)
        return x in (0, 16) or z in (0, 16)
    border = all(on_border(a) and on_border(b) and (xz(a)[0] == xz(b)[0] in (0, 16) or xz(a)[1] == xz(b)[1] in (0, 16)) for a, b in outline)
    used = set(v for t in tris for v in t)
    sides = [sorted(xz(v)[1] for v in used if xz(v)[0] == 0), sorted(xz(v)[1] for v in used if xz(v)[0] == 16),
             sorted(xz(v)[0] for v in used if xz(v)[1] == 16), sorted(xz(v)[0] for v in used if xz(v)[1] == 0)]
    print(mask, len(tris), int(same), int(one_winding), -sum(areas), int(manifold), int(border), *[len(s) for s in sides],
          *[int(all(p % 2 == 0 for p in s)) for s in sides])
)";

std::string PythonList(const std::vector<UInt32>& values)
{
    std::string text = "[";
    for (UInt32 value : values)
        text += std::to_string(value) + ",";
    return text + "]";
}

// Four terrains: A (33 x 33, size 32 x 8 x 48) in the middle, B (65 x 65) to its left, C to its
// right, D below it, none above. Prints the heights (x-major), then for the patches of A the
// vertices (position, normal, uv) in vertex order.
const char* const kPatchReference = R"(
rng = np.random.default_rng(4646)
maps = {'A': (33, (1.0, 8.0, 1.5)), 'B': (65, (0.5, 6.0, 0.75)), 'C': (33, (1.0, 12.0, 1.5)), 'D': (33, (1.0, 4.0, 1.5))}
h = {}
for name, (W, scale) in maps.items():
    v = rng.random((W, W), dtype=np.float32)
    h[name] = np.clip(np.floor(v * np.float32(32766) + np.float32(0.5)), 0, 32766).astype(np.int64)
    print(' '.join('%.9g' % x for x in v.flatten()))
def H(name, x, z):
    W, (sx, sy, sz) = maps[name]
    return sy / 32766.0 * h[name][min(max(x, 0), W - 1), min(max(z, 0), W - 1)]
W = 33
def Hn(x, z):
    if x < 0:
        return H('B', x + 64, z)
    if x >= W:
        return H('C', x + 1 - W, z)
    if z < 0:
        return H('D', x, z + 32)
    return H('A', x, z)
sx, sy, sz = maps['A'][1]
def normal(x, z):
    gx = (Hn(x+1, z-1) + 2 * Hn(x+1, z) + Hn(x+1, z+1) - Hn(x-1, z-1) - 2 * Hn(x-1, z) - Hn(x-1, z+1)) / sx
    gz = (Hn(x-1, z+1) + 2 * Hn(x, z+1) + Hn(x+1, z+1) - Hn(x-1, z-1) - 2 * Hn(x, z-1) - Hn(x+1, z-1)) / sz
    n = np.array([-gx, 5.0, -gz])
    return n / np.linalg.norm(n)
for px, pz, L in patches:
    for i in range(17):
        for j in range(17):
            x, z = (px * 16 + i) * 2 ** L, (pz * 16 + j) * 2 ** L
            print(x * sx, H('A', x, z), z * sz, *normal(x, z), x / (W - 1), z / (W - 1))
)";

class TerrainPatchTest : public TerrainDataTest
{
protected:
    void TearDown() override
    {
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        meshes.clear();
        TerrainDataTest::TearDown();
    }
    Mesh& NewPatchMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeFromLoad(0);
        meshes.push_back(mesh);
        return *mesh;
    }
    std::vector<Mesh*> meshes;
};

int FullEdges(int mask)
{
    return (mask & 1) + (mask >> 1 & 1) + (mask >> 2 & 1) + (mask >> 3 & 1);
}
}

TEST_F(TerrainPatchTest, IndexListsCoverThePatchOnceAndStitchCoarseEdges)
{
    std::string cases = "cases = [";
    for (int mask = 0; mask < 16; ++mask)
    {
        const TerrainIndexBuilder::IndexList list = TerrainIndexBuilder::GetPatchIndexList(mask);
        ASSERT_GT(list.count, 0) << mask;
        // Built once: the same list for a mask with higher bits.
        EXPECT_EQ(TerrainIndexBuilder::GetPatchIndexList(mask | 0x30).indices, list.indices);
        cases += '(';
        cases += std::to_string(mask) + "," + PythonList(std::vector<UInt32>(list.indices, list.indices + list.count)) + "," +
                 PythonList(TerrainIndexBuilder::BuildTriangleList(mask)) + "),";
    }
    std::istringstream printed(RunPython(cases + "]\n" + kIndexCheck));
    int seen = 0;
    for (std::string line; std::getline(printed, line); ++seen)
    {
        std::istringstream words(line);
        int mask, triangles, same, winding, manifold, border;
        double area;
        int used[4], even[4];
        words >> mask >> triangles >> same >> winding >> area >> manifold >> border;
        for (int& count : used)
            words >> count;
        for (int& flag : even)
            words >> flag;
        ASSERT_TRUE(bool(words)) << line;
        SCOPED_TRACE(mask);
        // 512 for the plain grid, 480 all stitched, 8 more for each full edge.
        EXPECT_EQ(triangles, 480 + 8 * FullEdges(mask));
        EXPECT_EQ(same, 1);
        EXPECT_EQ(winding, 1);
        EXPECT_DOUBLE_EQ(area, 256.0);
        EXPECT_EQ(manifold, 1);
        EXPECT_EQ(border, 1);
        for (int edge = 0; edge < 4; ++edge)
        {
            const bool full = (mask & (1 << edge)) != 0;
            EXPECT_EQ(used[edge], full ? 17 : 9) << "edge " << edge;
            EXPECT_EQ(even[edge], full ? 0 : 1) << "edge " << edge;
        }
    }
    EXPECT_EQ(seen, 16);
}

// The list's order with every edge stitched: the four edges' 72 triangles (the -x edge's first
// span first), the four corners' 16 (corner 0's first), then the main grid from quad (1, 1) to
// quad (14, 14). Vertex (x, z) is 17 x + z.
TEST(TerrainIndexList, StitchedEdgesComeFirstThenCornersThenTheGrid)
{
    const std::vector<UInt32> list = TerrainIndexBuilder::BuildTriangleList(0);
    ASSERT_EQ(list.size(), 3u * 480u);
    auto triangle = [&](size_t k) { return std::vector<UInt32>(list.begin() + std::ptrdiff_t(3 * k), list.begin() + std::ptrdiff_t(3 * k + 3)); };
    EXPECT_EQ(triangle(0), (std::vector<UInt32>{17 + 2, 2, 17 + 3}));        // inner 2, outer 2, inner 3 of -x
    EXPECT_EQ(triangle(72), (std::vector<UInt32>{14, 17 + 15, 17 + 14}));    // (0, 14) (1, 15) (1, 14)
    EXPECT_EQ(triangle(88), (std::vector<UInt32>{18, 19, 36}));              // quad (1, 1)
    EXPECT_EQ(triangle(479), (std::vector<UInt32>{252, 270, 269}));          // quad (14, 14), second half
}

TEST_F(TerrainPatchTest, PatchVerticesMatchTheNumpyPortAcrossNeighbours)
{
    const int patches[][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    std::string list = "patches = [";
    for (const auto& p : patches)
    {
        list += '(';
        list += std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "),";
    }
    const std::vector<double> numbers = RunNumpy(list + "]\n" + kPatchReference);
    const int widths[] = {33, 65, 33, 33};
    const Vector3f sizes[] = {Vector3f(32, 8, 48), Vector3f(32, 6, 48), Vector3f(32, 12, 48), Vector3f(32, 4, 48)};
    size_t expected = 4 * 289 * 8;
    for (int w : widths)
        expected += size_t(w) * w;
    ASSERT_EQ(numbers.size(), expected);
    TerrainData* terrains[4];
    size_t at = 0;
    for (int t = 0; t < 4; ++t)
    {
        const int w = widths[t];
        Heightmap& map = Data().GetHeightmap();
        terrains[t] = datas.back();
        map.SetResolution(w);
        map.SetSize(sizes[t]);
        std::vector<float> values(size_t(w) * w);
        for (int x = 0; x < w; ++x)
            for (int z = 0; z < w; ++z)
                values[size_t(x) + size_t(w) * z] = float(numbers[at + size_t(x) * w + z]);
        at += values.size();
        ASSERT_TRUE(map.SetHeights(0, 0, w, w, values.data(), values.size(), false));
    }
    TerrainNeighbors neighbors;
    neighbors.left = terrains[1];
    neighbors.right = terrains[2];
    neighbors.bottom = terrains[3];
    const Heightmap& map = terrains[0]->GetHeightmap();
    for (const auto& p : patches)
    {
        SCOPED_TRACE(::testing::Message() << "patch " << p[0] << " " << p[1] << " level " << p[2]);
        Mesh& mesh = NewPatchMesh();
        map.FillPatchVertices(mesh, p[0], p[1], p[2], neighbors);
        ASSERT_EQ(mesh.GetVertexCount(), 289);
        std::vector<Vector3f> positions(289), normals(289);
        std::vector<Vector2f> uvs(289);
        mesh.ExtractVertexArray(positions.data());
        mesh.ExtractNormalArray(normals.data());
        mesh.ExtractUvArray(0, uvs.data());
        for (int v = 0; v < 289; ++v, at += 8)
        {
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(positions[v][k], numbers[at + k], 1e-4 * (1 + std::fabs(numbers[at + k]))) << v;
                EXPECT_NEAR(normals[v][k], numbers[at + 3 + k], 1e-5) << v;
            }
            EXPECT_NEAR(uvs[v].x, numbers[at + 6], 1e-6) << v;
            EXPECT_NEAR(uvs[v].y, numbers[at + 7], 1e-6) << v;
        }
        Vector3f center, extents;
        map.GetPatchBounds(p[0], p[1], p[2], center, extents);
        EXPECT_EQ(mesh.GetBounds().GetCenter(), center);
        EXPECT_EQ(mesh.GetBounds().GetExtent(), extents);

        // The triangles follow the mask's strip, and the bounds stay the patch's.
        map.FillPatchIndices(mesh, 5);
        ASSERT_EQ(mesh.GetSubMeshCount(), 1);
        EXPECT_EQ(mesh.GetSubMesh(0).topology, kPrimitiveTriangleStrip);
        std::vector<UInt32> indices;
        mesh.GetIndices(0, indices);
        const TerrainIndexBuilder::IndexList list = TerrainIndexBuilder::GetPatchIndexList(5);
        EXPECT_EQ(indices, std::vector<UInt32>(list.indices, list.indices + list.count));
        EXPECT_EQ(mesh.GetBounds().GetCenter(), center);
    }
}

TEST_F(TerrainPatchTest, PatchesOutsideTheMapAreRefused)
{
    const Heightmap& map = Data().GetHeightmap();
    const int cases[][3] = {{2, 0, 0}, {0, -1, 0}, {0, 0, 2}, {1, 0, 1}, {0, 0, -1}};
    for (const auto& c : cases)
    {
        Mesh& mesh = NewPatchMesh();
        TestLogCapture log;
        map.FillPatchVertices(mesh, c[0], c[1], c[2], TerrainNeighbors());
        EXPECT_TRUE(log.Contains("There is no terrain patch")) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(mesh.GetVertexCount(), 0);
    }
}
