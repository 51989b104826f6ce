// Light probes on a tetrahedral partition that scipy's Delaunay makes of random probes, with
// outer cells over its hull faces; blends and weights against numpy's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Prints the fixture as numbers: probe count, cell count, then per probe its position, hull ray
// and 27 coefficients; per cell 4 indices, 4 neighbours and the 3 x 4 matrix row by row; then
// the query results (see the tests).
const char* const kFixture = R"(
from scipy.spatial import Delaunay
rng = np.random.default_rng(11)
pts = rng.uniform(-2, 2, (9, 3))
pts[0] = 0.0  # inside the hull
sh = rng.uniform(0, 1, (9, 27))
tri = Delaunay(pts)
cells = []
outer_of = {}
faces = []
for s, simplex in enumerate(tri.simplices):
    for i in range(4):
        if tri.neighbors[s][i] == -1:
            f = [int(simplex[j]) for j in range(4) if j != i]
            c0, c1, c2 = pts[f]
            if np.dot(np.cross(c2 - c0, c1 - c0), c0 - pts[simplex[i]]) < 0:
                f = [f[0], f[2], f[1]]
            outer_of[(s, i)] = len(tri.simplices) + len(faces)
            faces.append((f, s))
normals = {}
rays = np.zeros((9, 3))
for f, s in faces:
    c0, c1, c2 = pts[f]
    n = np.cross(c2 - c0, c1 - c0); n /= np.linalg.norm(n)
    for v in f: rays[v] += n
for v in range(9):
    if np.linalg.norm(rays[v]) > 0: rays[v] /= np.linalg.norm(rays[v])
for s, simplex in enumerate(tri.simplices):
    p = pts[simplex]
    M = np.zeros((3, 4))
    M[:, :3] = np.linalg.inv(np.column_stack([p[0] - p[3], p[1] - p[3], p[2] - p[3]]))
    nb = [int(tri.neighbors[s][i]) if tri.neighbors[s][i] != -1 else outer_of[(s, i)] for i in range(4)]
    cells.append((list(map(int, simplex)), nb, M))
def edge_key(a, b): return (min(a, b), max(a, b))
edges = {}
for k, (f, s) in enumerate(faces):
    for i in range(3):
        edges.setdefault(edge_key(f[(i + 1) % 3], f[(i + 2) % 3]), []).append(k)
def poly(f, P):
    c0, c1, c2 = pts[f]; d0, d1, d2 = rays[f]
    E1, E2, D1, D2 = c1 - c0, c2 - c0, d1 - d0, d2 - d0
    X0 = np.cross(E1, E2); X1 = np.cross(E1, D2) + np.cross(D1, E2); X2 = np.cross(D1, D2)
    return X0, X1, X2, c0, d0
for k, (f, s) in enumerate(faces):
    X0, X1, X2, c0, d0 = poly(f, None)
    k3 = -np.dot(X2, d0)
    M = np.zeros((3, 4))
    M[0, :3] = X2 / k3; M[0, 3] = (-np.dot(X2, c0) - np.dot(X1, d0)) / k3
    M[1, :3] = X1 / k3; M[1, 3] = (-np.dot(X1, c0) - np.dot(X0, d0)) / k3
    M[2, :3] = X0 / k3; M[2, 3] = -np.dot(X0, c0) / k3
    nb = []
    for i in range(3):
        pair = edges[edge_key(f[(i + 1) % 3], f[(i + 2) % 3])]
        nb.append([o for o in pair if o != k][0] + len(tri.simplices))
    nb.append(s)
    cells.append((f + [-1], nb, M))
out = [9, len(cells)]
for v in range(9): out += list(pts[v]) + list(rays[v]) + list(sh[v])
for idx, nb, M in cells: out += idx + nb + list(M.flatten())
)";

struct Fixture
{
    std::vector<Vector3f> positions;
    std::vector<ProbeCoefficients> coefficients;
    std::vector<Tetrahedron> tetrahedra;
    std::vector<Vector3f> rays;
    std::vector<double> rest;  // what the query script printed after the fixture
};

bool ReadFixture(const std::string& queries, Fixture& fixture)
{
    const std::vector<double> numbers = RunNumpy(std::string(kFixture) + queries + "print(*out)\n");
    if (numbers.size() < 2)
        return false;
    size_t at = 0;
    const int probes = int(numbers[at++]);
    const int cells = int(numbers[at++]);
    for (int v = 0; v < probes; ++v)
    {
        fixture.positions.push_back(Vector3f(float(numbers[at]), float(numbers[at + 1]), float(numbers[at + 2])));
        fixture.rays.push_back(Vector3f(float(numbers[at + 3]), float(numbers[at + 4]), float(numbers[at + 5])));
        at += 6;
        ProbeCoefficients sh;
        for (float& value : sh.sh)
            value = float(numbers[at++]);
        fixture.coefficients.push_back(sh);
    }
    for (int c = 0; c < cells; ++c)
    {
        Tetrahedron tetrahedron;
        for (int& index : tetrahedron.indices)
            index = int(numbers[at++]);
        for (int& neighbor : tetrahedron.neighbors)
            neighbor = int(numbers[at++]);
        // Rows as stored files give them, into the column-by-column layout.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                tetrahedron.matrix.Get(row, column) = float(numbers[at++]);
        fixture.tetrahedra.push_back(tetrahedron);
    }
    fixture.rest.assign(numbers.begin() + std::ptrdiff_t(at), numbers.end());
    return true;
}

class LightProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRenderingRuntime();
        m_Probes = static_cast<LightProbes*>(
            Object::CreateInstanceOfClass(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Probes, nullptr);
    }
    void TearDown() override { DeleteObject(m_Probes); }
    void Load(Fixture& fixture)
    {
        m_Probes->SetData(fixture.positions, fixture.coefficients, fixture.tetrahedra, fixture.rays);
        ASSERT_TRUE(m_Probes->IsConsistent());
    }

    LightProbes* m_Probes = nullptr;
};
}

// Positions inside the hull blend the corner probes with numpy's barycentric weights; the inner
// probe's own position gives its coefficients.
TEST_F(LightProbeTest, InsideTheHullBlendsTheCornersByBarycentricWeights)
{
    Fixture fixture;
    ASSERT_TRUE(ReadFixture(
        "queries = [pts[0]] + [pts[tri.simplices[s]].mean(0) * 0.7 + pts[tri.simplices[s]][0] * 0.3 for s in range(len(tri.simplices))]\n"
        "out += [len(queries)]\n"
        "for q in queries:\n"
        "    s = int(tri.find_simplex(q))\n"
        "    T = tri.transform[s]; b = T[:3] @ (q - T[3]); w = np.append(b, 1 - b.sum())\n"
        "    out += list(q) + list(w @ sh[tri.simplices[s]])\n",
        fixture))
        << "python3 with numpy and scipy is needed for the fixture";
    Load(fixture);
    const int count = int(fixture.rest[0]);
    for (int k = 0; k < count; ++k)
    {
        const double* row = &fixture.rest[1 + size_t(k) * 30];
        const Vector3f position{float(row[0]), float(row[1]), float(row[2])};
        float sh[kSHCoefficientCount];
        int tetrahedron = -1;
        Vector4f weights;
        float t = 0.0f;
        m_Probes->GetInterpolatedLightProbe(position, nullptr, sh, tetrahedron, weights, t);
        ASSERT_GE(tetrahedron, 0) << "query " << k;
        for (int j = 0; j < kSHCoefficientCount; ++j)
            EXPECT_NEAR(sh[j], row[3 + j], 1e-4) << "query " << k << " coefficient " << j;
    }
}

// Beyond the hull a position lands in the outer cell of the face it lies over: w3 = 0 and the
// weights place it in the face's triangle extruded along the hull rays (numpy finds the
// extrusion's root and the weights itself). Just inside a face the outer cell answers (0, 0, 0, -1).
TEST_F(LightProbeTest, OutsideTheHullUsesTheOuterCell)
{
    Fixture fixture;
    ASSERT_TRUE(ReadFixture(
        "queries = []\n"
        "for k, (f, s) in enumerate(faces):\n"
        "    c = pts[f].mean(0); n = np.cross(pts[f[2]] - pts[f[0]], pts[f[1]] - pts[f[0]]); n /= np.linalg.norm(n)\n"
        "    queries.append((k, c + n * 0.5 + (pts[f[0]] - c) * 0.2))\n"
        "out += [len(queries)]\n"
        "for k, q in queries:\n"
        "    f = faces[k][0]\n"
        "    X0, X1, X2, c0, d0 = poly(f, q); F = q - c0\n"
        "    coeffs = [-np.dot(X2, d0), np.dot(X2, F) - np.dot(X1, d0), np.dot(X1, F) - np.dot(X0, d0), np.dot(X0, F)]\n"
        "    best = None\n"
        "    for t in np.roots(coeffs):\n"
        "        if abs(t.imag) > 1e-7: continue\n"
        "        t = t.real; V = pts[f] + t * rays[f]\n"
        "        w, *_ = np.linalg.lstsq(np.vstack([V.T, np.ones(3)]), np.append(q, 1.0), rcond=None)\n"
        "        if w.min() >= -1e-6 and (best is None or t < best[0]): best = (t, w)\n"
        "    out += [len(tri.simplices) + k] + list(q) + list(best[1])\n"
        "c = pts[faces[0][0]].mean(0); n = np.cross(pts[faces[0][0][2]] - pts[faces[0][0][0]], pts[faces[0][0][1]] - pts[faces[0][0][0]])\n"
        "out += list(c - n / np.linalg.norm(n) * 1e-3)\n",
        fixture))
        << "python3 with numpy and scipy is needed for the fixture";
    Load(fixture);
    const int count = int(fixture.rest[0]);
    ASSERT_GT(count, 3);
    for (int k = 0; k < count; ++k)
    {
        const double* row = &fixture.rest[1 + size_t(k) * 7];
        const Vector3f position{float(row[1]), float(row[2]), float(row[3])};
        int cell = 0;
        Vector4f weights;
        float t = 0.0f;
        m_Probes->FindTetrahedron(position, cell, weights, t);
        EXPECT_EQ(cell, int(row[0])) << "query " << k;
        EXPECT_NEAR(weights.x, row[4], 1e-3) << "query " << k;
        EXPECT_NEAR(weights.y, row[5], 1e-3) << "query " << k;
        EXPECT_NEAR(weights.z, row[6], 1e-3) << "query " << k;
        EXPECT_EQ(weights.w, 0.0f) << "query " << k;
    }
    const double* inside = &fixture.rest[1 + size_t(count) * 7];
    Vector4f weights;
    float t = 0.0f;
    m_Probes->GetBarycentricCoordinates(Vector3f(float(inside[0]), float(inside[1]), float(inside[2])),
                                        m_Probes->GetCellCount() - count, weights, t);
    EXPECT_EQ(weights.x, 0.0f);
    EXPECT_EQ(weights.y, 0.0f);
    EXPECT_EQ(weights.z, 0.0f);
    EXPECT_EQ(weights.w, -1.0f);
    EXPECT_LT(t, 0.0f);
}

TEST_F(LightProbeTest, CoefficientsAndLoadedTablesAreChecked)
{
    ProbeCoefficients one;
    one.sh[0] = 0.5f;
    m_Probes->SetData({Vector3f(0, 0, 0)}, {one}, {}, {Vector3f(0, 0, 0)});
    float values[27] = {};
    {
        TestLogCapture log;
        m_Probes->SetCoefficients(values, 26);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (0) has to be equal to current light probe count (1)."));
    }
    EXPECT_EQ(m_Probes->GetCoefficients()[0].sh[0], 0.5f) << "nothing changed";
    values[0] = 2.0f;
    m_Probes->SetCoefficients(values, 27);
    EXPECT_EQ(m_Probes->GetCoefficients()[0].sh[0], 2.0f);

    // No cells: zero coefficients and no cell.
    float sh[kSHCoefficientCount];
    int cell = 5;
    Vector4f weights(1, 1, 1, 1);
    float t = 0.0f;
    m_Probes->GetInterpolatedLightProbe(Vector3f(1, 2, 3), nullptr, sh, cell, weights, t);
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(sh[0], 0.0f);
    EXPECT_EQ(weights.x, 0.0f);

    // A loaded table whose corner names a probe that does not exist is refused.
    Tetrahedron broken;
    broken.indices[0] = 0;
    broken.indices[1] = 0;
    broken.indices[2] = 0;
    broken.indices[3] = 4;
    m_Probes->SetData({Vector3f(0, 0, 0)}, {one}, {broken}, {Vector3f(0, 0, 0)});
    EXPECT_FALSE(m_Probes->IsConsistent());
    {
        TestLogCapture log;
        m_Probes->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_EQ(m_Probes->GetCellCount(), 0);
    m_Probes->SetData({Vector3f(0, 0, 0)}, {}, {}, {});
    EXPECT_FALSE(m_Probes->IsConsistent()) << "a coefficient set per probe";
}

// A walk that runs out of steps (cells that send it round in a circle) answers the last cell it
// evaluated with that cell's own weights.
TEST_F(LightProbeTest, AWalkOutOfStepsKeepsItsLastCellsWeights)
{
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Tetrahedron a;
    for (int i = 0; i < 4; ++i)
        a.indices[i] = i;
    // w = P - p3 through the identity: weights (x, y, z - 1, ...) for p3 = (0, 0, 1).
    a.matrix.Get(0, 0) = a.matrix.Get(1, 1) = a.matrix.Get(2, 2) = 1.0f;
    Tetrahedron b = a;
    b.matrix.Get(0, 0) = 2.0f;
    for (int i = 0; i < 4; ++i)
    {
        a.neighbors[i] = 1;
        b.neighbors[i] = 0;
    }
    m_Probes->SetData(positions, std::vector<ProbeCoefficients>(4), {a, b}, std::vector<Vector3f>(4));
    int cell = 0;
    Vector4f weights;
    float t = 0.0f;
    const Vector3f outside(-1, 0.25f, 1.25f);
    m_Probes->FindTetrahedron(outside, cell, weights, t);
    // Two steps: cell 0, then cell 1 is the last evaluated.
    EXPECT_EQ(cell, 1);
    EXPECT_FLOAT_EQ(weights.x, -2.0f) << "cell 1's own first weight";
}

// A mesh renderer that uses light probes gets the probes' blend at its bounds' centre added to
// its harmonics: one tetrahedron over the unit corners, the centre at (0.1, 0.2, 0.3), so the
// corner probes (1, 0, 0), (0, 1, 0), (0, 0, 1) and the origin weigh 0.1, 0.2, 0.3 and 0.4.
TEST_F(LightProbeTest, ForwardLightsAddTheProbesAtTheRenderersCentre)
{
    ProbeCoefficients corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i].sh[0] = float(i + 1);  // 1, 2, 3, 4
    Tetrahedron cell;
    for (int i = 0; i < 4; ++i)
    {
        cell.indices[i] = i;
        cell.neighbors[i] = -1;
    }
    // w_i = (P - origin) . axis i for the corners on the axes; the origin is the fourth corner.
    cell.matrix.Get(0, 0) = cell.matrix.Get(1, 1) = cell.matrix.Get(2, 2) = 1.0f;
    m_Probes->SetData({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {corners[0], corners[1], corners[2], corners[3]},
                      {cell}, std::vector<Vector3f>(4));
    Object* savedSettings = GetManagerByIndexOrNull(kLightmapSettingsSlot);
    LightmapSettings* settings = static_cast<LightmapSettings*>(
        Object::CreateInstanceOfClass(LightmapSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    settings->SetLightmapsMode(kSingleLightmapsMode);
    settings->SetLightProbesID(m_Probes->GetInstanceID());
    SetManagerByIndex(kLightmapSettingsSlot, settings);

    GameObject* object = NewGameObject("probed", {MeshRenderer::kClassID});
    MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
    VisibleNode node;
    node.renderer = &renderer;
    node.worldAABB = AABB(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.05f, 0.05f, 0.05f));
    auto firstCoefficient = [&](bool vertexLitOnly) {
        std::vector<UInt8> blocks;
        std::vector<ObjectLight> temp;
        GetLightManager().FindForwardLights(node, false, false, vertexLitOnly, 4, false, ColorRGBAf(0, 0, 0, 0), blocks, temp);
        return reinterpret_cast<const ForwardLightsBlock*>(blocks.data())->sh[0];
    };
    EXPECT_FLOAT_EQ(firstCoefficient(false), 0.0f) << "the renderer does not use probes";
    renderer.SetUseLightProbes(true);
    EXPECT_FLOAT_EQ(firstCoefficient(false), 0.1f * 1 + 0.2f * 2 + 0.3f * 3 + 0.4f * 4);
    EXPECT_EQ(renderer.GetLastLightProbeTetrahedron(), 0) << "the cell found is remembered";
    EXPECT_FLOAT_EQ(firstCoefficient(true), 0.0f) << "vertex-lit only: no probes";

    DestroyGameObject(object);
    SetManagerByIndex(kLightmapSettingsSlot, savedSettings);
    DeleteObject(settings);
}
