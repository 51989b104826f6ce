// The interactive cloth: its parameter setters and what reaches the kit cloth, the mesh data
// prepared for simulation and drawing, the random acceleration's generator, and a free cloth
// falling as the semi-implicit Euler steps of gravity say until it lies on a floor.
#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kGravity = 9.81f;
constexpr int kSide = 5;  // vertices along each edge of the square cloth
}

class ClothTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        meshes.clear();
    }
    struct MeshSpec
    {
        std::vector<Vector3f> positions;
        std::vector<UInt32> triangles;
        std::vector<Vector2f> uv;
        std::vector<ColorRGBA32> colors;
        std::vector<Vector4f> tangents;
    };
    Mesh& MakeMesh(const MeshSpec& spec)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        const int count = int(spec.positions.size());
        mesh->SetVertices(spec.positions.data(), count);
        const std::vector<Vector3f> normals(spec.positions.size(), Vector3f(0, 1, 0));
        mesh->SetNormals(normals.data(), count);
        if (!spec.uv.empty())
            mesh->SetUV(0, spec.uv.data(), count);
        if (!spec.colors.empty())
            mesh->SetColors32(spec.colors.data(), count);
        if (!spec.tangents.empty())
            mesh->SetTangents(spec.tangents.data(), count);
        mesh->SetTriangles(spec.triangles.data(), int(spec.triangles.size()), 0, kPrimitiveTriangles, 0);
        mesh->AwakeFromLoad(0);
        meshes.push_back(mesh);
        return *mesh;
    }
    // A flat square of side 1 in the local xz plane, normals up.
    Mesh& Square(bool withNormals = true)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        std::vector<Vector3f> positions, normals;
        std::vector<UInt32> triangles;
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
            {
                positions.push_back(Vector3f(float(i) / (kSide - 1), 0, float(j) / (kSide - 1)));
                normals.push_back(Vector3f(0, 1, 0));
            }
        for (int j = 0; j + 1 < kSide; ++j)
            for (int i = 0; i + 1 < kSide; ++i)
            {
                const UInt32 a = UInt32(j * kSide + i), b = a + 1, c = a + kSide, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        mesh->SetVertices(positions.data(), int(positions.size()));
        if (withNormals)
            mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles, 0);
        mesh->AwakeFromLoad(0);
        meshes.push_back(mesh);
        return *mesh;
    }
    InteractiveCloth& MakeCloth(const Vector3f& position)
    {
        GameObject& object = Make("Cloth", {"InteractiveCloth"}, position);
        InteractiveCloth& cloth = Get<InteractiveCloth>(object);
        cloth.SetMesh(&Square());
        return cloth;
    }
    static float CentroidY(const Cloth& cloth)
    {
        const std::vector<Vector3f> vertices = cloth.GetVertices();
        const size_t count = cloth.GetSimulatedVertexCount();
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i)
            sum += vertices[i].y;
        return float(sum / double(count));
    }
    std::vector<Mesh*> meshes;
};

TEST_F(ClothTest, SettersClampWithTheirMessages)
{
    struct Case
    {
        const char* name;
        void (Cloth::*set)(float);
        float (Cloth::*get)() const;
        float value;
        const char* message;  // null: stored as given
        float stored;
    };
    const Case cases[] = {
        {"thickness -1", &Cloth::SetThickness, &Cloth::GetThickness, -1.0f, "value must be greater than 0", 0.0f},
        {"thickness 0", &Cloth::SetThickness, &Cloth::GetThickness, 0.0f, "value must be greater than 0", 0.0f},
        {"thickness 0.3", &Cloth::SetThickness, &Cloth::GetThickness, 0.3f, nullptr, 0.3f},
        {"bending 1.5", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 1.5f, "value must be smaller than or equal to 1", 1.0f},
        {"bending -0.5", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, -0.5f, "value must be greater than or equal to 0", 0.0f},
        {"bending 0", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 0.0f, nullptr, 0.0f},
        {"stretching 0", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 0.0f, "value must be greater than 0", 0.0f},
        {"stretching 2", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 2.0f, "value must be smaller than or equal to 1", 1.0f},
        {"damping 2", &Cloth::SetDamping, &Cloth::GetDamping, 2.0f, "value must be smaller than or equal to 1", 1.0f},
        {"damping -1", &Cloth::SetDamping, &Cloth::GetDamping, -1.0f, "value must be greater than or equal to 0", 0.0f},
    };
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetVertices().empty()) << "a cloth never built has no vertices";
    for (const Case& c : cases)
    {
        TestLogCapture log;
        (cloth.*c.set)(c.value);
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.name;
        if (c.message != nullptr)
            EXPECT_EQ(log.Count(c.message), 1) << c.name;
        else
            EXPECT_EQ(log.ErrorCount(), 0) << c.name;
    }
    TestLogCapture log;
    cloth.SetFriction(1.5f);
    EXPECT_EQ(cloth.GetFriction(), 1.0f);
    cloth.SetDensity(-2.0f);
    EXPECT_EQ(cloth.GetDensity(), 0.0f);
    EXPECT_EQ(log.Count("value must be smaller than or equal to 1"), 1);
    EXPECT_EQ(log.Count("value must be greater than 0"), 1);
}

TEST_F(ClothTest, SettersReachTheKitCloth)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    kit::KitCloth& kitCloth = *cloth.GetKitCloth();
    EXPECT_FLOAT_EQ(kitCloth.getThickness(), 0.2f);
    EXPECT_EQ(kitCloth.getFlags() & (kit::kClothBending | kit::kClothDamping), 0u);
    EXPECT_NE(kitCloth.getFlags() & kit::kClothGravity, 0u);
    cloth.SetThickness(0.05f);
    cloth.SetBendingStiffness(0.5f);
    cloth.SetDamping(0.25f);
    cloth.SetStretchingStiffness(0.75f);
    cloth.SetFriction(0.1f);
    cloth.SetUseGravity(false);
    EXPECT_FLOAT_EQ(kitCloth.getThickness(), 0.05f);
    EXPECT_FLOAT_EQ(kitCloth.getBendingStiffness(), 0.5f);
    EXPECT_FLOAT_EQ(kitCloth.getDampingCoefficient(), 0.25f);
    EXPECT_FLOAT_EQ(kitCloth.getStretchingStiffness(), 0.75f);
    EXPECT_FLOAT_EQ(kitCloth.getFriction(), 0.1f);
    EXPECT_EQ(kitCloth.getFlags() & (kit::kClothBending | kit::kClothDamping | kit::kClothGravity),
              unsigned(kit::kClothBending | kit::kClothDamping));
    EXPECT_TRUE(cloth.IsDirty());
    cloth.SetBendingStiffness(0.0f);
    EXPECT_EQ(kitCloth.getFlags() & kit::kClothBending, 0u);

    // Without gravity a cloth at rest stays where it is.
    cloth.SetDamping(0.0f);
    Steps(20);
    EXPECT_NEAR(CentroidY(cloth), 5.0f, 1e-4f);
    EXPECT_EQ(cloth.GetVertices().size(), size_t(kSide * kSide));
}

TEST_F(ClothTest, MeshWithoutNormalsWarns)
{
    GameObject& object = Make("Cloth", {"InteractiveCloth"});
    InteractiveCloth& cloth = Get<InteractiveCloth>(object);
    TestLogCapture log;
    cloth.SetMesh(&Square(false));
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 1);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
}

TEST_F(ClothTest, FreeClothFallsByTheStepsOfGravityUntilTheFloor)
{
    const float y0 = 3.0f;
    InteractiveCloth& cloth = MakeCloth(Vector3f(-0.5f, y0, -0.5f));
    const float dt = time->GetFixedDeltaTime();
    ASSERT_GT(dt, 0.0f);
    // Velocity first, then position: after n steps the fall is g dt^2 n(n+1)/2.
    for (int n = 1; n <= 20; ++n)
    {
        Steps(1);
        const float expected = y0 - kGravity * dt * dt * float(n * (n + 1)) / 2.0f;
        ASSERT_NEAR(CentroidY(cloth), expected, 1e-4f) << "step " << n;
    }

    // An external acceleration is applied by the fixed update each step, beside gravity.
    const float y20 = CentroidY(cloth);
    const float v20 = kGravity * dt * 20.0f;
    cloth.SetExternalAcceleration(Vector3f(0, 4.0f, 0));
    for (int k = 1; k <= 5; ++k)
    {
        cloth.FixedUpdate();
        Steps(1);
        const float a = kGravity - 4.0f;
        const float expected = y20 - v20 * dt * float(k) - a * dt * dt * float(k * (k + 1)) / 2.0f;
        ASSERT_NEAR(CentroidY(cloth), expected, 1e-4f) << "step " << k;
    }
    cloth.SetExternalAcceleration(Vector3f(0, 0, 0));
    cloth.FixedUpdate();

    // A floor whose top is at y = 0 stops it; it lies on it, a thickness (0.2) above, and stays.
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(20, 1, 20));
    Steps(300);
    const float rest = CentroidY(cloth);
    EXPECT_NEAR(rest, cloth.GetThickness(), 0.05f);
    Steps(50);
    EXPECT_NEAR(CentroidY(cloth), rest, 0.02f);
}

TEST_F(ClothTest, DisablingPutsTheClothToSleepAndDeactivatingReleasesIt)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 2, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.IsPaused());
    ASSERT_TRUE(cloth.GetKitCloth()->isSleeping());
    const float before = CentroidY(cloth);
    Steps(10);
    EXPECT_EQ(CentroidY(cloth), before) << "a sleeping cloth does not fall";
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    Steps(2);
    EXPECT_LT(CentroidY(cloth), before);

    cloth.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetVertices().empty());
}

namespace
{
// Two unit quads side by side in the xz plane; the second one's left edge repeats the first one's
// right edge (vertices 6 and 7 at the positions of 1 and 4), as a texture seam does.
std::vector<Vector3f> SeamPositions()
{
    return {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {1, 0, 0}, {1, 0, 1}};
}
const std::vector<UInt32> kSeamTriangles = {0, 3, 1, 1, 3, 4, 6, 7, 2, 2, 7, 5};
}

TEST_F(ClothTest, SeamsWithEqualLooksWeldAndADifferingUvSplits)
{
    struct Case
    {
        const char* name;
        float seamU;       // u of vertex 6; vertex 1 has 0.5
        bool colors;
        bool split;
    };
    const Case cases[] = {
        {"equal uv", 0.5f, false, false},
        {"equal uv and colours", 0.5f, true, false},
        {"differing uv", 0.75f, false, true},
    };
    for (const Case& c : cases)
    {
        MeshSpec spec;
        spec.positions = SeamPositions();
        spec.triangles = kSeamTriangles;
        for (const Vector3f& p : spec.positions)
            spec.uv.push_back(Vector2f(p.x / 2, p.z));
        spec.uv[6].x = c.seamU;
        if (c.colors)
            spec.colors.assign(8, ColorRGBA32(10, 20, 30, 255));
        InteractiveCloth& cloth = Get<InteractiveCloth>(Make(c.name, {"InteractiveCloth"}));
        cloth.SetMesh(&MakeMesh(spec));
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        cloth.ProcessMeshForRenderer();
        EXPECT_EQ(cloth.GetSimulatedVertexCount(), 6u) << c.name;
        EXPECT_EQ(cloth.IsSplit(), c.split) << c.name;
        EXPECT_EQ(cloth.GetRenderIndexCount(), 12) << c.name;
        if (!c.split)
        {
            EXPECT_EQ(cloth.GetRenderVertexCount(), 6) << c.name;
            EXPECT_TRUE(cloth.GetWeldMap().empty()) << c.name;
            const std::vector<Vector3f> simulated = cloth.GetVertices();
            EXPECT_EQ(std::vector<Vector3f>(cloth.GetCurrentPositions(), cloth.GetCurrentPositions() + 6),
                      std::vector<Vector3f>(simulated.begin(), simulated.begin() + 6)) << c.name;
            // The welded triangles: vertices 6 and 7 became 1 and 4.
            const std::vector<UInt16> welded = {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5};
            EXPECT_EQ(std::vector<UInt16>(cloth.GetCurrentIndices(), cloth.GetCurrentIndices() + 12), welded) << c.name;
        }
        else
        {
            EXPECT_EQ(cloth.GetRenderVertexCount(), 8) << c.name;
            EXPECT_EQ(cloth.GetWeldMap(), (std::vector<UInt16>{0, 1, 2, 3, 4, 5, 1, 4})) << c.name;
            EXPECT_EQ(std::vector<UInt16>(cloth.GetCurrentIndices(), cloth.GetCurrentIndices() + 12),
                      std::vector<UInt16>(kSeamTriangles.begin(), kSeamTriangles.end())) << c.name;
        }
        // Every drawn vertex carries the position and uv of a mesh vertex.
        std::set<std::tuple<float, float, float, float, float>> meshPairs;
        for (size_t i = 0; i < spec.positions.size(); ++i)
            meshPairs.insert({spec.positions[i].x, spec.positions[i].y, spec.positions[i].z, spec.uv[i].x, spec.uv[i].y});
        ASSERT_GE(cloth.GetUV().size(), size_t(cloth.GetRenderVertexCount())) << c.name;
        for (int r = 0; r < cloth.GetRenderVertexCount(); ++r)
        {
            const Vector3f p = cloth.GetCurrentPositions()[r];
            const Vector2f uv = cloth.GetUV()[size_t(r)];
            EXPECT_EQ(meshPairs.count({p.x, p.y, p.z, uv.x, uv.y}), 1u) << c.name << " render vertex " << r;
        }
        EXPECT_EQ(cloth.GetColors().empty(), !c.colors) << c.name;
        EXPECT_TRUE(cloth.GetUV2().empty() && cloth.GetTangents().empty()) << c.name;
    }
}

TEST_F(ClothTest, WeldedVerticesNotLeadingTheMeshAreDrawnFromSplitCopies)
{
    // Vertex 1 repeats vertex 0, so the welded vertex 1 is the mesh's vertex 2; drawing the welded
    // arrays with the first mesh vertices' uv would give the point (1, 0, 0) the uv of the origin.
    MeshSpec spec;
    spec.positions = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    spec.triangles = {0, 3, 2, 1, 3, 2};
    spec.uv = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    cloth.SetMesh(&MakeMesh(spec));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.ProcessMeshForRenderer();
    EXPECT_TRUE(cloth.IsSplit());
    ASSERT_EQ(cloth.GetRenderVertexCount(), 4);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ(cloth.GetCurrentPositions()[r], spec.positions[size_t(r)]) << r;
        EXPECT_EQ(cloth.GetUV()[size_t(r)], spec.uv[size_t(r)]) << r;
    }
}

TEST_F(ClothTest, TangentsTurnWithTheClothIntoTheWorld)
{
    // A quarter turn about y takes x to -z; a scale changes no direction; a zero tangent stays
    // zero; w is kept.
    MeshSpec spec;
    spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    spec.triangles = {0, 2, 1};
    spec.tangents = {{1, 0, 0, -1}, {0, 0, 2, 1}, {0, 0, 0, 1}};
    GameObject& object = Make("Cloth", {"InteractiveCloth"}, Vector3f(3, 0, 0));
    object.GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    object.GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    InteractiveCloth& cloth = Get<InteractiveCloth>(object);
    cloth.SetMesh(&MakeMesh(spec));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ASSERT_GE(cloth.GetTangents().size(), 3u);
    const Vector4f expected[] = {{0, 0, -1, -1}, {1, 0, 0, 1}, {0, 0, 0, 1}};
    for (int i = 0; i < 3; ++i)
    {
        const Vector4f t = cloth.GetTangents()[size_t(i)];
        EXPECT_NEAR(t.x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(t.y, expected[i].y, 1e-6f) << i;
        EXPECT_NEAR(t.z, expected[i].z, 1e-6f) << i;
        EXPECT_EQ(t.w, expected[i].w) << i;
    }
    // The positions went through the whole matrix: (1, 0, 0) scaled by 2, turned to -z, moved by 3.
    EXPECT_NEAR(cloth.GetVertices()[1].x, 3.0f, 1e-5f);
    EXPECT_NEAR(cloth.GetVertices()[1].z, -2.0f, 1e-5f);
}

TEST_F(ClothTest, RandomAccelerationFollowsTheXorshiftDraws)
{
    // A port of the generator: seeds 1, 0x6C078966, 0x714ACB3F, 0xDBFFE6DC; per draw
    //   t = x ^ (x << 11); x, y, z = y, z, w; w = w ^ (w >> 19) ^ t ^ (t >> 8); r = (w & 0x7FFFFF) / 2**23
    // It prints the first six draws from the seeds, then the accelerations 0.5 + 2 (1 - 2r) of
    // four steps of three draws from the state given (every value is exact in single precision).
    const auto port = [](const Cloth::Random& state, int steps) {
        std::ostringstream script;
        script << "M=0xFFFFFFFF\n"
                  "def run(s, n):\n"
                  "  x,y,z,w=s\n"
                  "  out=[]\n"
                  "  for _ in range(n):\n"
                  "    t=(x^(x<<11))&M\n"
                  "    x,y,z=y,z,w\n"
                  "    w=(w^(w>>19)^t^(t>>8))&M\n"
                  "    out.append((w&0x7FFFFF)/2**23)\n"
                  "  return out\n"
                  "print(' '.join(repr(v) for v in run((1,0x6C078966,0x714ACB3F,0xDBFFE6DC),6)))\n"
                  "print(' '.join(repr(0.5+2*(1-2*r)) for r in run(("
               << state.x << "," << state.y << "," << state.z << "," << state.w << ")," << 3 * steps << ")))\n";
        return RunPython(script.str());
    };

    InteractiveCloth& unbuilt = Get<InteractiveCloth>(Make("Unbuilt", {"InteractiveCloth"}));
    const Cloth::Random before = Cloth::GetRandom();
    unbuilt.SetRandomAcceleration(Vector3f(2, 2, 2));
    unbuilt.FixedUpdate();
    EXPECT_EQ(Cloth::GetRandom().w, before.w) << "no draws without a kit cloth";

    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetExternalAcceleration(Vector3f(0.5f, 0.5f, 0.5f));
    cloth.SetRandomAcceleration(Vector3f(2, 2, 2));
    const int steps = 4;
    std::istringstream lines(port(Cloth::GetRandom(), steps));
    std::string seedLine, stepLine;
    ASSERT_TRUE(std::getline(lines, seedLine) && std::getline(lines, stepLine)) << "python3 did not run";

    Cloth::Random fresh;
    std::istringstream seeds(seedLine);
    for (double r; seeds >> r;)
        EXPECT_EQ(double(fresh.Draw()), r);
    std::istringstream expected(stepLine);
    for (int step = 0; step < steps; ++step)
    {
        cloth.FixedUpdate();
        const kit::Vec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        double ex = 0, ey = 0, ez = 0;
        ASSERT_TRUE(expected >> ex >> ey >> ez);
        EXPECT_EQ(double(a.x), ex) << "step " << step;
        EXPECT_EQ(double(a.y), ey) << "step " << step;
        EXPECT_EQ(double(a.z), ez) << "step " << step;
    }
}

TEST_F(ClothTest, TheRendererPausesBesideTheSuspendCount)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 2, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetPausedByRenderer(true);
    EXPECT_TRUE(cloth.IsPaused());
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetEnabled(false);
    cloth.SetPausedByRenderer(false);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping()) << "still disabled";
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());

    // The kit's vertex count tells the renderer of new data, until it takes it.
    Steps(1);
    EXPECT_EQ(cloth.GetKitVertexCount(), unsigned(kSide * kSide));
    cloth.ProcessMeshForRenderer();
    cloth.ResetKitVertexCount();
    EXPECT_EQ(cloth.GetKitVertexCount(), 0u);
    EXPECT_EQ(cloth.GetRenderVertexCount(), kSide * kSide);
    Steps(1);
    EXPECT_EQ(cloth.GetKitVertexCount(), unsigned(kSide * kSide));
}
