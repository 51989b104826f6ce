// The interactive cloth: its parameter setters and what reaches the kit cloth, and a free cloth
// falling as the semi-implicit Euler steps of gravity say until it lies on a floor.
#include <cmath>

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
        double sum = 0.0;
        for (const Vector3f& v : vertices)
            sum += v.y;
        return float(sum / double(vertices.size()));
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
