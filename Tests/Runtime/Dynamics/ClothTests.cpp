// The interactive cloth: its parameter setters and what reaches the kit cloth, the mesh data
// prepared for simulation and drawing, the random acceleration's generator, and a free cloth
// falling as the semi-implicit Euler steps of gravity say until it lies on a floor.
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>

#include <BulletSoftBody/btSoftBody.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitClothMesh.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Expected falls are worked out from this number, and the free-fall test allows an error of 1e-4 a
// step, so it has to agree with the gravity of the scene the fixture sets up.
constexpr float kGravity = 9.81f;
// Five vertices a side give 25 vertices, 16 quads and 32 triangles, with neighbours 0.25 apart and
// triangles of area 1 / 32. Several tests have those numbers written into their expectations, so a
// change here means reworking them: the force falloff, the particle mass, the hanging heights and
// the attachment tear distance.
constexpr int kSide = 5;  // vertices along each edge of the square cloth
// A comparison with NaN is false, so a clamp written as "if below the minimum" would let it
// through. The NaN rows in the setter tables exist to catch that.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

// Fixture for the cloth tests. It builds meshes and cloths, steps them, and owns the meshes it
// made until TearDown, so a Mesh reference returned by a helper stays good for the whole test
// body.
class ClothTest : public PhysicsTest
{
protected:
    // The base tears down first, while the meshes still exist, so a cloth that refers to one does
    // not lose it early. The meshes need destroying by hand because they are created directly and
    // not through Make.
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        meshes.clear();
    }
    // Input for MakeMesh. An empty uv, colors or tangents leaves that channel out of the mesh; a
    // filled one must be as long as positions, because MakeMesh passes the position count for it.
    // Field order matters too, since one test fills the struct with a brace list.
    struct MeshSpec
    {
        std::vector<Vector3f> positions;
        std::vector<UInt32> triangles;
        std::vector<Vector2f> uv;
        std::vector<ColorRGBA32> colors;
        std::vector<Vector4f> tangents;
    };
    // Builds a mesh from a spec and records it for TearDown. The triangle indices go in as a
    // single submesh, and the awake call comes last, when the channels are all in place.
    Mesh& MakeMesh(const MeshSpec& spec)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        const int count = int(spec.positions.size());
        mesh->SetVertices(spec.positions.data(), count);
        // The normals point straight up whatever the shape is, even for the octahedra. They are
        // there because a cloth mesh without normals logs a warning, which would disturb tests
        // that count messages.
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
                // x runs fastest, so vertex (i, j) has index j * kSide + i. For example i = 2, j =
                // 1 is vertex 7 at (0.5, 0, 0.25). Tests depend on this: 0 is the corner at the
                // origin, kSide - 1 the corner at x = 1, and the last kSide vertices form the edge
                // at z = 1.
                positions.push_back(Vector3f(float(i) / (kSide - 1), 0, float(j) / (kSide - 1)));
                normals.push_back(Vector3f(0, 1, 0));
            }
        for (int j = 0; j + 1 < kSide; ++j)
            for (int i = 0; i + 1 < kSide; ++i)
            {
                // a is the quad's low corner, b its neighbour in x, c its neighbour in z. The
                // first quad gives 0, 5, 1 and 1, 5, 6. Going a, c, b makes the face point to +y,
                // in agreement with the normals, and leaves vertex 0 in a single triangle, which
                // the particle mass check relies on.
                const UInt32 a = UInt32(j * kSide + i), b = a + 1, c = a + kSide, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        mesh->SetVertices(positions.data(), int(positions.size()));
        // Leaving the normals out is how the warning about missing normals is provoked.
        if (withNormals)
            mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles, 0);
        mesh->AwakeFromLoad(0);
        meshes.push_back(mesh);
        return *mesh;
    }
    // A square grid of side 1 with n vertices along each edge; with a seam, the triangles right of
    // column n / 2 use copies of that column's vertices whose u differs.
    Mesh& Grid(int n, bool seam)
    {
        MeshSpec spec;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                spec.positions.push_back(Vector3f(float(i) / float(n - 1), 0, float(j) / float(n - 1)));
                spec.uv.push_back(Vector2f(float(i) / float(n - 1), float(j) / float(n - 1)));
            }
        const int column = n / 2;
        // The copies are appended behind the n * n grid vertices, so their indices start here: 25
        // for n = 5, with the copy for row j at 25 + j.
        const UInt32 copies = UInt32(spec.positions.size());
        if (seam)
            for (int j = 0; j < n; ++j)
            {
                spec.positions.push_back(spec.positions[size_t(j * n + column)]);
                // The column's own u is 0.5 for n = 5, so 0.9 makes the copies differ in looks
                // while their positions are equal. They therefore weld for simulation but stay
                // apart for drawing.
                spec.uv.push_back(Vector2f(0.9f, spec.uv[size_t(j * n + column)].y));
            }
        // Maps a grid place to the vertex used right of the seam. With n = 5 and a seam at column
        // 2, (2, 3) becomes copy 28, while (4, 3) stays 19.
        const auto vertex = [&](int i, int j) {
            return seam && i == column ? copies + UInt32(j) : UInt32(j * n + i);
        };
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
            {
                // Quads left of the seam column keep the original vertices.
                const bool right = i >= column;
                // Only a and c can need a copy. b and d lie one column further on: in a left quad
                // they may be on the seam column but must be originals, and in a right quad they
                // are already past it.
                const UInt32 a = right ? vertex(i, j) : UInt32(j * n + i), b = UInt32(j * n + i + 1);
                const UInt32 c = right ? vertex(i, j + 1) : UInt32((j + 1) * n + i), d = UInt32((j + 1) * n + i + 1);
                spec.triangles.insert(spec.triangles.end(), {a, c, b, b, c, d});
            }
        return MakeMesh(spec);
    }
    // A static box of side 0.1 around a point, for attaching.
    BoxCollider& Anchor(const Vector3f& position)
    {
        GameObject& anchor = Make("Anchor", {"BoxCollider"}, position);
        // Half a side is 0.05, well under the 0.25 between vertices of the square, so a box
        // centred on a corner holds that corner and leaves its neighbours free.
        Get<BoxCollider>(anchor).SetSize(Vector3f(0.1f, 0.1f, 0.1f));
        return Get<BoxCollider>(anchor);
    }
    // Physics steps with the cloth's own fixed update before each, as the player loop runs them.
    void StepCloth(Cloth& cloth, int count)
    {
        // Steps alone moves the bodies but does not run the cloth's FixedUpdate, which is what
        // hands the external and random accelerations to the kit. Tests that use those
        // accelerations must step this way or call FixedUpdate themselves.
        for (int i = 0; i < count; ++i)
        {
            cloth.FixedUpdate();
            Steps(1);
        }
    }
    // Makes a cloth with default parameters, built as soon as the mesh is set. The position is
    // where vertex 0 lies, not the centre: the square reaches from there to +1 in x and z. Tests
    // that need values in place at creation make the object themselves and set the mesh last.
    InteractiveCloth& MakeCloth(const Vector3f& position)
    {
        GameObject& object = Make("Cloth", {"InteractiveCloth"}, position);
        InteractiveCloth& cloth = Get<InteractiveCloth>(object);
        cloth.SetMesh(&Square());
        return cloth;
    }
    // Mean height of the simulated vertices. The count comes from the cloth and not from the size
    // of the array, because a tearable cloth returns an array with spare room that would spoil the
    // mean. The cloth must be built: with no vertices the division gives NaN.
    static float CentroidY(const Cloth& cloth)
    {
        const std::vector<Vector3f> vertices = cloth.GetVertices();
        const size_t count = cloth.GetSimulatedVertexCount();
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i)
            sum += vertices[i].y;
        return float(sum / double(count));
    }
    // Meshes made by the helpers, owned here and destroyed in TearDown.
    std::vector<Mesh*> meshes;
};

TEST_F(ClothTest, SettersClampWithTheirMessages)
{
    // One setter call: the value given, the message expected and what the getter must return
    // afterwards. Member function pointers let one loop serve the four parameters.
    struct Case
    {
        const char* name;
        void (Cloth::*set)(float);
        float (Cloth::*get)() const;
        float value;
        const char* message;  // null: stored as given
        float stored;
    };
    // Thickness and stretching have an open lower bound, bending and damping a closed one. So 0 is
    // reported for the first two, although 0 is also what gets stored, while bending 0 passes
    // without a word.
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
        // A value that is not a number takes the lower bound rather than reaching the kit.
        {"thickness NaN", &Cloth::SetThickness, &Cloth::GetThickness, kNaN, "value must be greater than 0", 0.0f},
        {"bending NaN", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, kNaN, "value must be greater than or equal to 0", 0.0f},
        {"stretching NaN", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, kNaN, "value must be greater than 0", 0.0f},
        {"damping NaN", &Cloth::SetDamping, &Cloth::GetDamping, kNaN, "value must be greater than or equal to 0", 0.0f},
    };
    // No mesh is set, so no kit cloth exists and the cases exercise the component's fields alone.
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetVertices().empty()) << "a cloth never built has no vertices";
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier case's message out of this one's count.
        TestLogCapture log;
        (cloth.*c.set)(c.value);
        // Exact equality is right here, since the stored value is either the bound itself or the
        // float that was passed in.
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.name;
        if (c.message != nullptr)
            EXPECT_EQ(log.Count(c.message), 1) << c.name;
        else
            EXPECT_EQ(log.ErrorCount(), 0) << c.name;
    }
    // Both calls share one capture. Friction 1.5 breaks the upper bound and density -2 the lower
    // one, so the two messages must appear once each.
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
    // The reference is taken once and used after all the setters below, which holds only as long
    // as none of them rebuilds the kit cloth.
    kit::KitCloth& kitCloth = *cloth.GetKitCloth();
    EXPECT_FLOAT_EQ(kitCloth.getThickness(), 0.2f);
    // Bending and damping start switched off and gravity on. The flags are checked before any
    // setter runs, so the changes found afterwards are due to the setters.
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
    // Masking with all three flags but expecting two proves in one comparison that bending and
    // damping came on and gravity went off.
    EXPECT_EQ(kitCloth.getFlags() & (kit::kClothBending | kit::kClothDamping | kit::kClothGravity),
              unsigned(kit::kClothBending | kit::kClothDamping));
    EXPECT_TRUE(cloth.IsDirty());
    // A stiffness of 0 must clear the kit's bending flag and not merely send a coefficient of 0.
    cloth.SetBendingStiffness(0.0f);
    EXPECT_EQ(kitCloth.getFlags() & kit::kClothBending, 0u);

    // Without gravity a cloth at rest stays where it is.
    cloth.SetDamping(0.0f);
    // Under gravity 20 steps would lower the cloth by 210 g dt^2, the n(n+1)/2 sum for n = 20, so
    // a gravity flag that had no effect would show here.
    Steps(20);
    EXPECT_NEAR(CentroidY(cloth), 5.0f, 1e-4f);
    EXPECT_EQ(cloth.GetVertices().size(), size_t(kSide * kSide));
}

TEST_F(ClothTest, MeshWithoutNormalsWarns)
{
    GameObject& object = Make("Cloth", {"InteractiveCloth"});
    InteractiveCloth& cloth = Get<InteractiveCloth>(object);
    // The capture has to be open before SetMesh, because the warning is logged while the cloth is
    // being built. The missing normals cause only a warning: the kit cloth is still made.
    TestLogCapture log;
    cloth.SetMesh(&Square(false));
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 1);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
}

TEST_F(ClothTest, FreeClothFallsByTheStepsOfGravityUntilTheFloor)
{
    const float y0 = 3.0f;
    // The offset of -0.5 puts the middle of the square over the origin, and so over the middle of
    // the floor added later.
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
    // The speed gathered in the 20 steps above. The second phase starts from it, so its
    // expectation has a part linear in k besides the quadratic one.
    const float v20 = kGravity * dt * 20.0f;
    cloth.SetExternalAcceleration(Vector3f(0, 4.0f, 0));
    for (int k = 1; k <= 5; ++k)
    {
        cloth.FixedUpdate();
        Steps(1);
        // Gravity pulls down and the external acceleration up, which leaves 5.81 downwards. The
        // cloth goes on falling, only gaining speed more slowly.
        const float a = kGravity - 4.0f;
        const float expected = y20 - v20 * dt * float(k) - a * dt * dt * float(k * (k + 1)) / 2.0f;
        ASSERT_NEAR(CentroidY(cloth), expected, 1e-4f) << "step " << k;
    }
    cloth.SetExternalAcceleration(Vector3f(0, 0, 0));
    // Setting the acceleration to zero changes the component. This call passes the zero on to the
    // kit, since the plain Steps below run no fixed update.
    cloth.FixedUpdate();

    // A floor whose top is at y = 0 stops it; it lies on it, a thickness (0.2) above, and stays.
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    // A box 1 high centred at y = -0.5 has its top at y = 0. At 20 wide it leaves the unit cloth
    // far from any edge, even if it slides while settling.
    Get<BoxCollider>(floor).SetSize(Vector3f(20, 1, 20));
    Steps(300);
    const float rest = CentroidY(cloth);
    EXPECT_NEAR(rest, cloth.GetThickness(), 0.05f);
    // The second reading separates lying still from passing through the right height: a cloth
    // sinking slowly through the floor could meet the first check and would fail this one.
    Steps(50);
    EXPECT_NEAR(CentroidY(cloth), rest, 0.02f);
}

TEST_F(ClothTest, DisablingPutsTheClothToSleepAndDeactivatingReleasesIt)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 2, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Disabling keeps the kit cloth and only puts it to sleep, so the pointer and the vertices
    // remain usable below.
    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.IsPaused());
    ASSERT_TRUE(cloth.GetKitCloth()->isSleeping());
    const float before = CentroidY(cloth);
    Steps(10);
    // Exact equality, because a sleeping cloth is not integrated at all and its vertices must keep
    // the same bits.
    EXPECT_EQ(CentroidY(cloth), before) << "a sleeping cloth does not fall";
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    Steps(2);
    EXPECT_LT(CentroidY(cloth), before);

    // Deactivating the object goes further than disabling the component: the kit cloth is released
    // and the vertex array emptied with it.
    cloth.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetVertices().empty());
}

// Disabling makes the cloth static and without collision whether or not it was awake; enabling
// clears both, but wakes the cloth only when disabling was what put it to sleep.
TEST_F(ClothTest, EnablingWakesOnlyAClothThatDisablingPutToSleep)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 2, 0));
    // The pointer is kept through both rounds. Disabling and enabling must not replace the kit
    // cloth.
    kit::KitCloth* kitCloth = cloth.GetKitCloth();
    ASSERT_NE(kitCloth, nullptr);
    const unsigned staticAndInert = kit::kClothStatic | kit::kClothDisableCollision;

    for (const bool asleepBefore : {true, false})
    {
        SCOPED_TRACE(asleepBefore ? "asleep before it was disabled" : "awake when disabled");
        // Sleep is set directly on the kit cloth, so the component did not ask for it. The first
        // round ends with the cloth still asleep, which is why the second one has to wake it
        // explicitly.
        if (asleepBefore)
            kitCloth->putToSleep();
        else
            kitCloth->wakeUp();
        cloth.SetEnabled(false);
        // A cloth that was already asleep does not count as paused by the disabling. That is what
        // lets enabling tell the two cases apart.
        EXPECT_EQ(cloth.IsPaused(), !asleepBefore);
        EXPECT_EQ(kitCloth->getFlags() & staticAndInert, staticAndInert);
        cloth.SetEnabled(true);
        EXPECT_EQ(kitCloth->getFlags() & staticAndInert, 0u);
        EXPECT_EQ(kitCloth->isSleeping(), asleepBefore);
    }
}

namespace
{
// Two unit quads side by side in the xz plane; the second one's left edge repeats the first one's
// right edge (vertices 6 and 7 at the positions of 1 and 4), as a texture seam does.
std::vector<Vector3f> SeamPositions()
{
    // Vertices 0 to 5 form a 3 by 2 grid, x running fastest; 6 and 7 are the repeats. Welding by
    // position therefore leaves six.
    return {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {1, 0, 0}, {1, 0, 1}};
}
// The first two triangles make the left quad from the original vertices. The other two make the
// right quad and reach the shared edge through 6 and 7.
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
        // u follows from x, so vertices 1 and 6 both get 0.5, as do 4 and 7. The seam has equal
        // looks until the next statement changes vertex 6.
        for (const Vector3f& p : spec.positions)
            spec.uv.push_back(Vector2f(p.x / 2, p.z));
        spec.uv[6].x = c.seamU;
        if (c.colors)
            spec.colors.assign(8, ColorRGBA32(10, 20, 30, 255));
        InteractiveCloth& cloth = Get<InteractiveCloth>(Make(c.name, {"InteractiveCloth"}));
        cloth.SetMesh(&MakeMesh(spec));
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        // The counts, indices and weld map checked below describe the drawn cloth, which this call
        // prepares from the simulated one.
        cloth.ProcessMeshForRenderer();
        EXPECT_EQ(cloth.GetSimulatedVertexCount(), 6u) << c.name;
        EXPECT_EQ(cloth.IsSplit(), c.split) << c.name;
        EXPECT_EQ(cloth.GetRenderIndexCount(), 12) << c.name;
        if (!c.split)
        {
            // Without a split the simulated vertices are drawn directly, so there are six, no weld
            // map is needed, and the drawn positions equal the simulated ones.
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
            // One differing vertex is enough to split the whole cloth: vertex 7 looks just like 4
            // and still keeps a drawn vertex of its own.
            EXPECT_EQ(cloth.GetRenderVertexCount(), 8) << c.name;
            // The map leads from a drawn vertex to the simulated one that moves it. Drawn vertices
            // 6 and 7 follow simulated 1 and 4, which keeps the seam closed.
            EXPECT_EQ(cloth.GetWeldMap(), (std::vector<UInt16>{0, 1, 2, 3, 4, 5, 1, 4})) << c.name;
            EXPECT_EQ(std::vector<UInt16>(cloth.GetCurrentIndices(), cloth.GetCurrentIndices() + 12),
                      std::vector<UInt16>(kSeamTriangles.begin(), kSeamTriangles.end())) << c.name;
        }
        // Every drawn vertex carries the position and uv of a mesh vertex.
        std::set<std::tuple<float, float, float, float, float>> meshPairs;
        // A set drops repeats, so equal seams give six entries and the differing uv seven. The
        // count asked for below is 1 in either case, and a drawn vertex paired with another
        // vertex's uv gives 0.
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
    // Vertices 0 and 1 weld, so the mesh's 0, 1, 2, 3 become simulated 0, 0, 1, 2. From the second
    // vertex on, simulated and mesh numbers no longer agree.
    spec.triangles = {0, 3, 2, 1, 3, 2};
    spec.uv = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    cloth.SetMesh(&MakeMesh(spec));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.ProcessMeshForRenderer();
    // The two welded vertices have the same uv, so the split is not caused by differing looks. It
    // comes from the shifted numbering alone.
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
    // The second tangent has length 2 and is expected back with length 1, so the result is
    // normalised. The third has no direction, and normalising it carelessly would give NaN.
    spec.tangents = {{1, 0, 0, -1}, {0, 0, 2, 1}, {0, 0, 0, 1}};
    GameObject& object = Make("Cloth", {"InteractiveCloth"}, Vector3f(3, 0, 0));
    // The angle is in radians: half of pi, a quarter turn.
    object.GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    object.GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    InteractiveCloth& cloth = Get<InteractiveCloth>(object);
    cloth.SetMesh(&MakeMesh(spec));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ASSERT_GE(cloth.GetTangents().size(), 3u);
    // Under the turn x goes to -z and z goes to x. The w values, -1, 1 and 1, come through
    // untouched, and so are compared exactly below.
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
        // Python's integers do not wrap, so the mask M cuts the shifted terms to 32 bits as
        // unsigned arithmetic does in C++. Without it x << 11 would keep its high bits and the
        // sequences would part.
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
        // Two lines come back: the draws from the seeds, then the accelerations. Python's repr
        // writes enough digits to read the same double back, so the comparisons can be exact.
        return RunPython(script.str());
    };

    InteractiveCloth& unbuilt = Get<InteractiveCloth>(Make("Unbuilt", {"InteractiveCloth"}));
    // A copy of the generator's state. The generator is reached without a cloth and is shared, so
    // a draw made for any cloth would show in it.
    const Cloth::Random before = Cloth::GetRandom();
    unbuilt.SetRandomAcceleration(Vector3f(2, 2, 2));
    unbuilt.FixedUpdate();
    EXPECT_EQ(Cloth::GetRandom().w, before.w) << "no draws without a kit cloth";

    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetExternalAcceleration(Vector3f(0.5f, 0.5f, 0.5f));
    cloth.SetRandomAcceleration(Vector3f(2, 2, 2));
    const int steps = 4;
    // The state must be taken before the fixed updates below, as each of them advances the
    // generator by three draws. A draw in between would shift the expected values against the real
    // ones.
    std::istringstream lines(port(Cloth::GetRandom(), steps));
    std::string seedLine, stepLine;
    ASSERT_TRUE(std::getline(lines, seedLine) && std::getline(lines, stepLine)) << "python3 did not run";

    // A freshly constructed generator holds the seeds, so its first six draws must match the first
    // line whatever the shared one has done.
    Cloth::Random fresh;
    std::istringstream seeds(seedLine);
    for (double r; seeds >> r;)
        EXPECT_EQ(double(fresh.Draw()), r);
    std::istringstream expected(stepLine);
    for (int step = 0; step < steps; ++step)
    {
        cloth.FixedUpdate();
        // A draw r gives 0.5 + 2 (1 - 2r): r = 0 gives 2.5, r = 0.5 gives 0.5, and r just below 1
        // comes close to -1.5. The draws are used in the order x, y, z, which is also the order of
        // the numbers on the line.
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
    // Two reasons to sleep now overlap. Lifting the renderer's pause while the component is
    // disabled must not wake the cloth; it wakes when the last reason goes.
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
    // Resetting the count marks the data as taken. It stays 0 until the next step writes 25 again,
    // which is how the renderer can tell new data from old.
    cloth.ResetKitVertexCount();
    EXPECT_EQ(cloth.GetKitVertexCount(), 0u);
    EXPECT_EQ(cloth.GetRenderVertexCount(), kSide * kSide);
    Steps(1);
    EXPECT_EQ(cloth.GetKitVertexCount(), unsigned(kSide * kSide));
}

TEST_F(ClothTest, InteractiveSettersClampWithTheirMessages)
{
    // The same pattern as in the base setters' test, but with pointers to InteractiveCloth
    // members, since these parameters belong to the derived class.
    struct Case
    {
        const char* name;
        void (InteractiveCloth::*set)(float);
        float (InteractiveCloth::*get)() const;
        float value;
        const char* message;
        float stored;
    };
    const char* const negative = "value must be greater than or equal to 0";
    const char* const aboveOne = "value must be smaller than or equal to 1";
    // Friction and attachment response are held between 0 and 1. Pressure and collision response
    // have no upper limit, so 3 and 2 are stored silently. Density alone has an open lower bound
    // here and so its own message.
    const Case cases[] = {
        {"friction -0.5", &InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, -0.5f, negative, 0.0f},
        {"friction 1.5", &InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, 1.5f, aboveOne, 1.0f},
        {"density 0", &InteractiveCloth::SetDensity, &InteractiveCloth::GetDensity, 0.0f, "value must be greater than 0", 0.0f},
        {"pressure -1", &InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, -1.0f, negative, 0.0f},
        {"pressure 3", &InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, 3.0f, nullptr, 3.0f},
        {"collision response -1", &InteractiveCloth::SetCollisionResponse, &InteractiveCloth::GetCollisionResponse, -1.0f, negative, 0.0f},
        {"collision response 2", &InteractiveCloth::SetCollisionResponse, &InteractiveCloth::GetCollisionResponse, 2.0f, nullptr, 2.0f},
        {"tear factor -1", &InteractiveCloth::SetTearFactor, &InteractiveCloth::GetTearFactor, -1.0f, negative, 0.0f},
        {"attachment tear factor -1", &InteractiveCloth::SetAttachmentTearFactor, &InteractiveCloth::GetAttachmentTearFactor, -1.0f,
         negative, 0.0f},
        {"attachment response 1.5", &InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, 1.5f, aboveOne,
         1.0f},
        {"attachment response -1", &InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, -1.0f, negative,
         0.0f},
        {"friction NaN", &InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, kNaN, negative, 0.0f},
        {"density NaN", &InteractiveCloth::SetDensity, &InteractiveCloth::GetDensity, kNaN, "value must be greater than 0", 0.0f},
        {"pressure NaN", &InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, kNaN, negative, 0.0f},
        {"collision response NaN", &InteractiveCloth::SetCollisionResponse, &InteractiveCloth::GetCollisionResponse, kNaN, negative,
         0.0f},
        {"tear factor NaN", &InteractiveCloth::SetTearFactor, &InteractiveCloth::GetTearFactor, kNaN, negative, 0.0f},
        {"attachment tear factor NaN", &InteractiveCloth::SetAttachmentTearFactor, &InteractiveCloth::GetAttachmentTearFactor, kNaN,
         negative, 0.0f},
        {"attachment response NaN", &InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, kNaN, negative,
         0.0f},
    };
    // The cloth has no mesh on purpose. On a built cloth a density of 0 would also throw away the
    // kit cloth and log a second message.
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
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
}

TEST_F(ClothTest, TearFactorRebuildsBetweenZeroAndPositiveAndElseSendsValuePlusOne)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // A mark on the kit cloth tells whether the same one is still there.
    const auto mark = [&] { cloth.GetKitCloth()->setExternalAcceleration(kit::Vec3{7, 7, 7}); };
    const auto marked = [&] { return cloth.GetKitCloth()->getExternalAcceleration().x == 7.0f; };
    const size_t welded = kSide * kSide;
    EXPECT_EQ(cloth.GetVertices().size(), welded);
    struct Row
    {
        float value;
        bool rebuilt;
        bool tearable;
        float kitFactor;  // checked when tearable
    };
    // The order of the rows matters, because a rebuild depends on the value before: 0 to 0.5
    // rebuilds, 0.5 to 0.8 does not, 0.25 to 0 rebuilds, 0 to 0 does not. The kit's factor is the
    // stretched length relative to the rest length, hence the added 1.
    const Row rows[] = {
        {0.5f, true, true, 1.5f},
        {0.8f, false, true, 1.8f},
        {0.25f, false, true, 1.25f},
        {0.0f, true, false, 0.0f},
        {0.0f, false, false, 0.0f},
        {2.0f, true, true, 3.0f},
    };
    for (const Row& row : rows)
    {
        mark();
        cloth.SetTearFactor(row.value);
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << row.value;
        EXPECT_EQ(!marked(), row.rebuilt) << row.value;
        EXPECT_EQ((cloth.GetKitCloth()->getFlags() & kit::kClothTearable) != 0, row.tearable) << row.value;
        // A tearable cloth has room for as many vertices again.
        EXPECT_EQ(cloth.GetVertices().size(), row.tearable ? 2 * welded : welded) << row.value;
        // The parent array exists for tearable cloths alone and has the size of the vertex array,
        // 50 entries for the 25 welded vertices.
        EXPECT_EQ(cloth.GetParentIndices().size(), row.tearable ? 2 * welded : 0u) << row.value;
        if (row.tearable)
        {
            EXPECT_FLOAT_EQ(cloth.GetKitCloth()->getTearFactor(), row.kitFactor) << row.value;
        }
    }
}

TEST_F(ClothTest, ParametersReachTheKitClothAtCreationAndAfter)
{
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
    // These are set while there is no kit cloth, so they can reach it only through its creation in
    // SetMesh further down.
    cloth.SetPressure(0.5f);
    cloth.SetCollisionResponse(0.3f);
    cloth.SetAttachmentTearFactor(0.25f);
    cloth.SetAttachmentResponse(0.6f);
    cloth.SetMesh(&Square());
    kit::KitCloth* kitCloth = cloth.GetKitCloth();
    ASSERT_NE(kitCloth, nullptr);
    // The tearable flag is in the mask but not in the expectation: the tear factor is still 0, and
    // an attachment tear factor must not make the cloth itself tearable.
    EXPECT_EQ(kitCloth->getFlags() & (kit::kClothPressure | kit::kClothTwoWay | kit::kClothTearable),
              unsigned(kit::kClothPressure | kit::kClothTwoWay));
    EXPECT_FLOAT_EQ(kitCloth->getPressure(), 0.5f);
    EXPECT_FLOAT_EQ(kitCloth->getCollisionResponseCoefficient(), 0.3f);
    EXPECT_FLOAT_EQ(kitCloth->getAttachmentTearFactor(), 1.25f);
    EXPECT_FLOAT_EQ(kitCloth->getAttachmentResponseCoefficient(), 0.6f);

    // Zero switches the feature's flag off, and a positive value switches it on again on the same
    // kit cloth. Both directions are checked.
    cloth.SetPressure(0.0f);
    cloth.SetCollisionResponse(0.0f);
    EXPECT_EQ(kitCloth->getFlags() & (kit::kClothPressure | kit::kClothTwoWay), 0u);
    cloth.SetPressure(2.0f);
    cloth.SetCollisionResponse(1.5f);
    cloth.SetAttachmentTearFactor(0.0f);  // 0 leaves the kit's value
    cloth.SetAttachmentResponse(0.1f);
    EXPECT_EQ(kitCloth->getFlags() & (kit::kClothPressure | kit::kClothTwoWay), unsigned(kit::kClothPressure | kit::kClothTwoWay));
    EXPECT_FLOAT_EQ(kitCloth->getPressure(), 2.0f);
    EXPECT_FLOAT_EQ(kitCloth->getCollisionResponseCoefficient(), 1.5f);
    // Still 1.25, from the 0.25 set before creation: the 0 given above was not passed on as 0 + 1.
    EXPECT_FLOAT_EQ(kitCloth->getAttachmentTearFactor(), 1.25f);
    EXPECT_FLOAT_EQ(kitCloth->getAttachmentResponseCoefficient(), 0.1f);
    EXPECT_EQ(cloth.GetKitCloth(), kitCloth) << "none of these rebuilds";
}

TEST_F(ClothTest, TheSameMeshAgainDoesNotRebuild)
{
    Mesh& square = Square();
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    cloth.SetMesh(&square);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The same marking as in the tear factor test: the value is lost if the kit cloth is made
    // anew.
    cloth.GetKitCloth()->setExternalAcceleration(kit::Vec3{7, 7, 7});
    cloth.SetMesh(&square);
    EXPECT_EQ(cloth.GetKitCloth()->getExternalAcceleration().x, 7.0f);
    cloth.SetMesh(&Square());
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getExternalAcceleration().x, 0.0f) << "another mesh rebuilds";
    // An empty mesh reference is a valid way to drop the kit cloth and keep the component.
    cloth.SetMesh(PPtr<Mesh>());
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
}

// A density that gives no mass leaves no kit cloth (once it gave every particle the largest float
// as its mass), and the failure names its own cause, not the triangles.
TEST_F(ClothTest, ADensityWithoutMassMakesNoClothAndSaysWhy)
{
    // One way to end up without mass: by the density, or by a mesh without area. Each has its own
    // message, and the other one must stay silent.
    struct Case
    {
        const char* name;
        float density;
        bool flat;  // every triangle of the mesh has no area
        const char* message;
    };
    const char* const massless = "Could not create cloth: its density must be greater than 0 and finite";
    const char* const flat = "Could not create cloth: the mesh has no triangles of any area";
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"density 0", 0.0f, false, massless},
        {"density -2", -2.0f, false, massless},
        {"density NaN", kNaN, false, massless},
        {"density infinite", infinity, false, massless},
        {"flat mesh", 1.0f, true, flat},
    };
    for (const Case& c : cases)
    {
        // Every case starts from a built cloth, so it also shows that a failed rebuild removes the
        // old kit cloth and does not leave it running with the old values.
        InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        // Opened after the cloth was built, so it holds only what the failing call logs.
        TestLogCapture log;
        if (c.flat)
            cloth.SetMesh(&MakeMesh({{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, {0, 1, 2}, {}, {}, {}}));
        else
            cloth.SetDensity(c.density);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr) << c.name;
        EXPECT_EQ(log.Count(c.message), 1) << c.name;
        EXPECT_EQ(log.Count(c.flat ? massless : flat), 0) << c.name;
        // Nothing of the cloth that was not made is drawn or read back.
        EXPECT_TRUE(cloth.GetVertices().empty()) << c.name;
        EXPECT_EQ(cloth.GetRenderVertexCount(), 0) << c.name;
        EXPECT_EQ(cloth.GetRenderIndexCount(), 0) << c.name;
    }
    // A sound density gives each particle a third of its triangles' area times the density.
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
    // Density is set before the mesh, so the masses are right from the first build.
    cloth.SetDensity(3.0f);
    cloth.SetMesh(&Square());
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The corner at the origin lies in one triangle of area 1 / 32.
    const btSoftBody& body = cloth.GetKitCloth()->getBody();
    // Bullet stores the inverse mass of a node. The triangle has legs of 0.25, so its area is 1 /
    // 32; times density 3, shared by three corners, that is 1 / 32 for this particle.
    EXPECT_FLOAT_EQ(1.0f / body.m_nodes[0].m_im, 3.0f / 32.0f / 3.0f);
}

TEST_F(ClothTest, CookedClothMeshHasTheKitsFormat)
{
    // The stream as Python packs it: "KCLM", version 1, tearable 1, 3 vertices, 1 triangle, the
    // points as floats, the indices as 16-bit words, "KEND".
    const std::vector<UInt8> expected = HexBytes(RunPython(
        "import struct\n"
        "pts=[(0,0,0),(1,0,0),(0,0,1)]\n"
        "b=b'KCLM'+struct.pack('<IIII',1,1,3,1)+b''.join(struct.pack('<3f',*p) for p in pts)+struct.pack('<3H',0,2,1)+b'KEND'\n"
        "print(b.hex())\n"));
    ASSERT_FALSE(expected.empty()) << "python3 did not run";
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const UInt16 triangle[] = {0, 2, 1};
    // The description only points at the arrays above, so they have to stay alive until the
    // cooking is done.
    kit::KitClothMeshDesc desc;
    desc.numVertices = 3;
    desc.numTriangles = 1;
    desc.points = points;
    desc.triangles = triangle;
    desc.flags = kit::kClothMesh16BitIndices | kit::kClothMeshTearable;
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(kit::KitCookClothMesh(desc, stream));
    // The comparison ends at the write position, because the buffer behind a memory stream may be
    // larger than what was written.
    EXPECT_EQ(std::vector<UInt8>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition()), expected);

    kit::KitSDK& sdk = *GetPhysicsSDK();
    MemoryStream whole(expected.data(), UInt32(expected.size()));
    kit::KitClothMesh* mesh = sdk.createClothMesh(whole);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->isTearable());
    EXPECT_EQ(mesh->getIndices(), (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(mesh->getVertices()[2].z, 1.0f);
    // The mesh belongs to the SDK and is handed back here, so that the count at the end of the
    // test can be 0.
    sdk.releaseClothMesh(*mesh);

    // Short, out-of-range or non-finite streams make no mesh.
    std::vector<std::vector<UInt8>> bad = {std::vector<UInt8>(expected.begin(), expected.end() - 5), expected, expected};
    // The header takes 20 bytes and the three points 36, so the indices start at byte 56. Byte 60
    // is the low half of the third one, which turns from 1 into 7. The short stream above loses
    // the end mark and the last byte of that same index.
    bad[1][24 + 36] = 7;  // index 7 of 3 vertices
    // Bytes 24 to 27 are the y of the first point. Stored low byte first they read 0x7FC0FFFF,
    // whose exponent bits are all set with a fraction that is not zero: a NaN.
    bad[2][24] = 0xFF, bad[2][25] = 0xFF, bad[2][26] = 0xC0, bad[2][27] = 0x7F;  // a NaN
    for (const std::vector<UInt8>& bytes : bad)
    {
        TestLogCapture log;
        MemoryStream broken(bytes.data(), UInt32(bytes.size()));
        EXPECT_EQ(sdk.createClothMesh(broken), nullptr);
    }
    // Streams that were refused must not leave a half-made mesh registered with the SDK.
    EXPECT_EQ(sdk.getNbClothMeshes(), 0);
}

TEST_F(ClothTest, CookingFailsForAMeshThatMakesNoClothMesh)
{
    kit::KitSDK& sdk = *GetPhysicsSDK();
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 1, 0));
    // The count is the SDK's own, so it shows whether the cooked mesh is released together with
    // the cloth or left behind.
    EXPECT_EQ(sdk.getNbClothMeshes(), 1);
    cloth.Cleanup();
    EXPECT_EQ(sdk.getNbClothMeshes(), 0) << "the cloth's mesh goes with it";

    MeshSpec spec;
    // A single NaN coordinate has to be enough to make the cooking fail.
    spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, std::nanf("")}};
    spec.triangles = {0, 2, 1};
    InteractiveCloth& broken = Get<InteractiveCloth>(Make("Broken", {"InteractiveCloth"}));
    TestLogCapture log;
    broken.SetMesh(&MakeMesh(spec));
    EXPECT_EQ(log.Count("Failed cooking cloth"), 1);
    EXPECT_EQ(broken.GetKitCloth(), nullptr);
    EXPECT_EQ(sdk.getNbClothMeshes(), 0);
    EXPECT_TRUE(broken.GetVertices().empty());
    EXPECT_EQ(broken.GetRenderVertexCount(), 0);
    EXPECT_EQ(broken.GetRenderIndexCount(), 0);
}

TEST_F(ClothTest, HungByTwoCornersItSagsAndStays)
{
    // The square at y = 5 spans x and z from 0 to 1; boxes hold the corners (0, 5, 0) and (1, 5, 0).
    BoxCollider& left = Anchor(Vector3f(0, 5, 0));
    BoxCollider& right = Anchor(Vector3f(1, 5, 0));
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
    // Attachments listed before the mesh is set are made when the cloth is built. The two flags
    // are two-way interaction and tearable, in that order; both are off here, so the corners are
    // held without pushing back and without letting go.
    cloth.GetAttachedColliders().push_back(ClothAttachment{&left, false, false});
    cloth.GetAttachedColliders().push_back(ClothAttachment{&right, false, false});
    // Damping takes the swing out, so that the cloth is at rest after the 400 steps below.
    cloth.SetDamping(0.2f);
    cloth.SetMesh(&Square());
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachments(), 2);

    StepCloth(cloth, 400);
    const std::vector<Vector3f> sagged = cloth.GetVertices();
    const Vector3f corners[] = {{0, 5, 0}, {1, 5, 0}};
    // A held corner stays inside its box, whose half side is 0.05.
    for (int k = 0; k < 2; ++k)
        EXPECT_LT(Magnitude(sagged[size_t(k * (kSide - 1))] - corners[k]), 0.05f) << "corner " << k;
    // The far edge hangs below the held one, no further than the cloth is long.
    for (int i = 0; i < kSide; ++i)
    {
        // The last row of the grid, vertices 20 to 24, is the edge opposite the held one. It
        // starts 1 away, so hanging straight it would be near y = 4; the limit of 3.8 leaves some
        // room for stretch.
        const float y = sagged[size_t((kSide - 1) * kSide + i)].y;
        EXPECT_LT(y, 4.5f) << i;
        EXPECT_GT(y, 3.8f) << i;
    }
    // A further hundred steps tell a cloth at rest from one caught in the middle of a swing.
    StepCloth(cloth, 100);
    const std::vector<Vector3f> later = cloth.GetVertices();
    for (size_t i = 0; i < size_t(kSide * kSide); ++i)
        EXPECT_LT(Magnitude(later[i] - sagged[i]), 0.01f) << "vertex " << i;

    // Detached it falls.
    cloth.DetachFromCollider(&left);
    cloth.DetachFromCollider(&right);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachments(), 0);
    StepCloth(cloth, 20);
    EXPECT_LT(cloth.GetVertices()[0].y, 4.9f);
}

TEST_F(ClothTest, TearingAddsVerticesSetsTheFlagAndKeepsPressureOff)
{
    BoxCollider& left = Anchor(Vector3f(0, 5, 0));
    BoxCollider& right = Anchor(Vector3f(1, 5, 0));
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
    // A factor of 0.05 lets a link tear at 1.05 times its length. It is set before the mesh, so
    // the first build is already tearable.
    cloth.SetTearFactor(0.05f);
    cloth.SetPressure(0.5f);
    // The seam adds five copies: 30 mesh vertices for drawing and 25 welded ones for simulation.
    // Tearing therefore has to keep two differently numbered vertex sets in step.
    cloth.SetMesh(&Grid(kSide, true));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ASSERT_TRUE(cloth.IsSplit());
    // Attaching a built cloth goes straight to the kit. Unlike the recorded attachments it leaves
    // the component's list empty.
    cloth.AttachToCollider(&left, false, false);
    cloth.AttachToCollider(&right, false, false);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachments(), 2) << "attached by hand, not recorded";
    EXPECT_TRUE(cloth.GetAttachedColliders().empty());
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & kit::kClothPressure, 0u);
    const unsigned welded = cloth.GetSimulatedVertexCount();
    const int meshVertices = cloth.GetRenderVertexCount();
    ASSERT_EQ(welded, unsigned(kSide * kSide));
    ASSERT_EQ(meshVertices, kSide * kSide + kSide);

    // Pulled hard from below, the held corners' links stretch past 1.05 of their length.
    cloth.SetExternalAcceleration(Vector3f(0, -400, 0));
    // Stops at the first step that tears, with 60 steps as the limit so that a cloth that fails to
    // tear ends in the assertion and not in an endless loop.
    for (int i = 0; i < 60 && !cloth.GetIsTeared(); ++i)
        StepCloth(cloth, 1);
    ASSERT_TRUE(cloth.GetIsTeared());
    cloth.ProcessMeshForRenderer();
    const unsigned torn = cloth.GetSimulatedVertexCount();
    EXPECT_GT(torn, welded);
    // The room reserved at creation is twice the welded count, so 50 vertices are the ceiling
    // however much tears.
    EXPECT_LE(torn, 2 * welded);
    // A torn simulated vertex brings one new drawn vertex with it. Were 27 simulated after the
    // tear, 32 would be drawn.
    EXPECT_EQ(cloth.GetRenderVertexCount(), meshVertices + int(torn - welded));
    EXPECT_EQ(cloth.GetWeldMap().size(), size_t(cloth.GetRenderVertexCount()));
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & kit::kClothPressure, 0u) << "a torn cloth keeps no pressure";
    // Pressure set after the tear is ignored by the kit as well, so the open cloth does not start
    // to inflate again.
    cloth.SetPressure(1.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & kit::kClothPressure, 0u);

    // Every torn vertex came from a vertex that existed before it.
    for (unsigned v = welded; v < torn; ++v)
        EXPECT_LT(cloth.GetParentIndices()[v], v) << v;
    // Every kit triangle is drawn, through the weld map, at its simulated corners.
    StepCloth(cloth, 5);
    // The five steps may have torn more, so the drawn data is prepared once more before it is
    // compared with the simulation.
    cloth.ProcessMeshForRenderer();
    const unsigned kitIndices = cloth.GetKitIndexCount();
    // The untorn grid has 2 * 3 * 4 * 4 = 96 indices. More than that means that tearing added
    // triangles too, not only vertices.
    EXPECT_GT(kitIndices, unsigned(2 * 3 * (kSide - 1) * (kSide - 1)));
    ASSERT_EQ(cloth.GetRenderIndexCount(), int(kitIndices));
    const std::vector<Vector3f> simulated = cloth.GetVertices();
    for (unsigned i = 0; i < kitIndices; ++i)
    {
        const UInt16 render = cloth.GetCurrentIndices()[i];
        ASSERT_LT(render, cloth.GetRenderVertexCount()) << i;
        // The drawn and the simulated index lists run in parallel. At place i the drawn vertex
        // must map to the very simulated vertex the kit uses there, and the position is compared
        // on top of that.
        EXPECT_EQ(cloth.GetWeldMap()[render], cloth.GetIndices()[i]) << i;
        EXPECT_EQ(cloth.GetCurrentPositions()[render], simulated[cloth.GetIndices()[i]]) << i;
    }
}

TEST_F(ClothTest, ForceAtAPositionMovesTheVerticesWithinItsRadius)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    // Without gravity the displacements below come from the push alone.
    cloth.SetUseGravity(false);
    // A velocity change of 1 up at the corner (0, 5, 0) with radius 0.5: the corner takes all of
    // it, its neighbours 0.25 away 1 - 0.25^2 / 0.5^2 = 0.75, vertices 0.5 or more away none.
    cloth.AddForceAtPosition(Vector3f(0, 1, 0), Vector3f(0, 5, 0), 0.5f, 2);
    const float dt = time->GetFixedDeltaTime();
    Steps(1);
    const std::vector<Vector3f> v = cloth.GetVertices();
    // After one step the displacement is the velocity gained times dt. The tolerance of a tenth of
    // dt leaves room for the links beginning to pull.
    EXPECT_NEAR(v[0].y - 5.0f, dt, 0.1f * dt);
    EXPECT_NEAR(v[1].y - 5.0f, 0.75f * dt, 0.1f * dt);
    // Vertex kSide is the neighbour in z, as vertex 1 is the one in x. Equal values show that the
    // falloff depends on distance and not on direction.
    EXPECT_NEAR(v[kSide].y - 5.0f, 0.75f * dt, 0.1f * dt);
    // Vertex 2 lies exactly 0.5 away, where the falloff reaches 0. Its tolerance is wider than the
    // far corner's because its neighbour may drag it a little.
    EXPECT_NEAR(v[2].y - 5.0f, 0.0f, 0.05f * dt);
    EXPECT_NEAR(v[size_t(kSide * kSide - 1)].y - 5.0f, 0.0f, 1e-6f);

    // A cloth without a kit cloth takes none of the interactive calls.
    InteractiveCloth& unbuilt = Get<InteractiveCloth>(Make("Unbuilt", {"InteractiveCloth"}));
    BoxCollider& box = Anchor(Vector3f(0, 0, 0));
    TestLogCapture log;
    unbuilt.AddForceAtPosition(Vector3f(0, 1, 0), Vector3f(0, 0, 0), 1.0f, 0);
    unbuilt.AttachToCollider(&box, true, true);
    unbuilt.DetachFromCollider(&box);
    // The other side of the same rule: a built cloth given no collider must also do nothing and
    // log nothing.
    cloth.AttachToCollider(nullptr, false, false);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(unbuilt.GetKitCloth(), nullptr);
}

TEST_F(ClothTest, CollisionsPushBodiesOnlyWhenTwoWay)
{
    // A cloth falls onto a free box without gravity; the box moves only with a collision response.
    for (const float response : {0.0f, 1.0f})
    {
        GameObject& boxObject = Make("Box", {"Rigidbody", "BoxCollider"}, Vector3f(0.5f, 4, 0.5f));
        // With gravity off the contact with the cloth is the only thing that could move the box,
        // so a speed of exactly 0 can be demanded when the response is 0.
        Get<Rigidbody>(boxObject).SetUseGravity(false);
        InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
        cloth.SetCollisionResponse(response);
        cloth.SetMesh(&Square());
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        StepCloth(cloth, 40);
        const float boxSpeed = Magnitude(Get<Rigidbody>(boxObject).GetVelocity());
        // Shows that the cloth fell at all. Otherwise the box at rest in the one-way round would
        // prove nothing.
        EXPECT_LT(CentroidY(cloth), 4.9f) << response;
        if (response > 0.0f)
        {
            EXPECT_GT(boxSpeed, 0.01f);
        }
        else
        {
            EXPECT_EQ(boxSpeed, 0.0f);
        }
        // Both rounds use the same place, so the first pair has to go before the second is made.
        // Its two entries are then taken off the end of the fixture's list, which would otherwise
        // hold pointers to destroyed objects at teardown.
        DestroyObjectImmediate(&cloth.GetGameObject());
        DestroyObjectImmediate(&boxObject);
        objects.erase(objects.end() - 2, objects.end());
    }
}

namespace
{
// The cloth's fields after the behaviour's (m_GameObject reference, m_Enabled and alignment), then
// the interactive cloth's with two attachments of a reference and two bytes each.
const char* const kClothFixture = R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
data = ref(0) + struct.pack('<B3x', 1) + struct.pack('<4fBB2x3f3f', 0.25, 0.75, 0.1, 0.05, 0, 1, 0, -1, 2, 0.5, 0, 0.5)
data += ref(14) + struct.pack('<7f', 0.3, 2, 0.5, 0.25, 0.75, 0.4, 1.5) + struct.pack('<i', 2)
data += ref(20) + struct.pack('<BB', 1, 0) + ref(21) + struct.pack('<BB', 0, 1)
print(data.hex())
)";
}

TEST_F(ClothTest, SerializedFormReadsAndRewritesByteIdentical)
{
    Object* object = ReadAndRewrite("InteractiveCloth", HexBytes(RunPython(kClothFixture)));
    ASSERT_NE(object, nullptr);
    InteractiveCloth& cloth = *static_cast<InteractiveCloth*>(object);
    // Neighbouring floats in the fixture differ, so two fields read in the wrong order show up
    // here. Damping is not asked for, but the byte comparison of the rewritten data covers it.
    EXPECT_FLOAT_EQ(cloth.GetBendingStiffness(), 0.25f);
    EXPECT_FLOAT_EQ(cloth.GetStretchingStiffness(), 0.75f);
    EXPECT_FLOAT_EQ(cloth.GetThickness(), 0.05f);
    EXPECT_FALSE(cloth.GetUseGravity());
    EXPECT_TRUE(cloth.GetSelfCollision());
    EXPECT_EQ(cloth.GetExternalAcceleration(), Vector3f(0, -1, 2));
    EXPECT_EQ(cloth.GetRandomAcceleration(), Vector3f(0.5f, 0, 0.5f));
    // References are compared by instance ID, so no mesh or collider with those IDs has to exist.
    EXPECT_EQ(cloth.GetMesh().GetInstanceID(), 14);
    EXPECT_FLOAT_EQ(cloth.GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(cloth.GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(cloth.GetPressure(), 0.5f);
    EXPECT_FLOAT_EQ(cloth.GetCollisionResponse(), 0.25f);
    EXPECT_FLOAT_EQ(cloth.GetAttachmentTearFactor(), 0.75f);
    EXPECT_FLOAT_EQ(cloth.GetAttachmentResponse(), 0.4f);
    EXPECT_FLOAT_EQ(cloth.GetTearFactor(), 1.5f);
    ASSERT_EQ(cloth.GetAttachedColliders().size(), 2u);
    EXPECT_EQ(cloth.GetAttachedColliders()[0].m_Collider.GetInstanceID(), 20);
    EXPECT_TRUE(cloth.GetAttachedColliders()[0].m_TwoWayInteraction);
    EXPECT_FALSE(cloth.GetAttachedColliders()[0].m_Tearable);
    EXPECT_TRUE(cloth.GetAttachedColliders()[1].m_Tearable);
    // The object came from the reader and not from Make, so the test deletes it itself.
    DeleteObject(object);
}

TEST_F(ClothTest, PressureInflatesAClosedClothOnly)
{
    // An octahedron of radius 0.5 (closed) and the open square, both without gravity.
    MeshSpec spec;
    spec.positions = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    // Eight faces with each edge shared by two of them: a closed surface, which is what gives the
    // pressure a volume to act on.
    spec.triangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    Mesh& octahedron = MakeMesh(spec);
    // Averages over the whole array. That is right here because this cloth is not tearable and so
    // has no spare entries.
    const auto meanRadius = [](const Cloth& cloth, const Vector3f& centre) {
        const std::vector<Vector3f> v = cloth.GetVertices();
        float sum = 0.0f;
        for (const Vector3f& p : v)
            sum += Magnitude(p - centre);
        return sum / float(v.size());
    };
    const Vector3f centre(0, 5, 0);
    float radius[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
    {
        // The second balloon stands 3 to the side of the first, several times their diameter, so
        // the two cannot touch.
        InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Balloon", {"InteractiveCloth"}, centre + Vector3f(float(k) * 3, 0, 0)));
        cloth.SetUseGravity(false);
        // Soft links let the gas stretch the cloth visibly within 30 steps.
        cloth.SetStretchingStiffness(0.05f);
        cloth.SetPressure(k == 0 ? 0.0f : 50.0f);
        cloth.SetMesh(&octahedron);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        StepCloth(cloth, 30);
        radius[k] = meanRadius(cloth, centre + Vector3f(float(k) * 3, 0, 0));
    }
    EXPECT_NEAR(radius[0], 0.5f, 1e-4f);
    EXPECT_GT(radius[1], 0.52f) << "the gas stretches the soft links";

    InteractiveCloth& open = MakeCloth(Vector3f(0, 8, 0));
    open.SetUseGravity(false);
    // Given after the build, unlike the balloons' pressure. The centre must stay at 8, so no push
    // along the normals may remain on a cloth that encloses nothing.
    open.SetPressure(5.0f);
    StepCloth(open, 10);
    EXPECT_NEAR(CentroidY(open), 8.0f, 1e-4f) << "an open cloth holds no gas";
}

TEST_F(ClothTest, TearableAttachmentsLetGoWhenPulled)
{
    BoxCollider& left = Anchor(Vector3f(0, 5, 0));
    BoxCollider& right = Anchor(Vector3f(1, 5, 0));
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 5, 0)));
    cloth.GetAttachedColliders().push_back(ClothAttachment{&left, false, true});
    cloth.GetAttachedColliders().push_back(ClothAttachment{&right, false, false});
    // Pulled 0.1 of its links' rest length (0.25) from its anchor, a tearable attachment lets go.
    cloth.SetAttachmentTearFactor(0.1f);
    cloth.SetMesh(&Square());
    ASSERT_EQ(cloth.GetKitCloth()->getNbAttachments(), 2);
    cloth.SetExternalAcceleration(Vector3f(0, -20, 0));
    StepCloth(cloth, 100);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachments(), 1) << "the tearable one tore, the other holds";
    // The corner at x = 1 hangs on the attachment that cannot tear and must be close to its
    // anchor, while vertex 0 has dropped by more than 0.5.
    EXPECT_LT(Magnitude(cloth.GetVertices()[kSide - 1] - Vector3f(1, 5, 0)), 0.1f);
    EXPECT_LT(cloth.GetVertices()[0].y, 4.5f);
}

TEST_F(ClothTest, AwakeningABuiltClothReappliesItsValuesWithoutRebuilding)
{
    InteractiveCloth& cloth = MakeCloth(Vector3f(0, 5, 0));
    cloth.SetFriction(0.3f);
    cloth.SetThickness(0.1f);
    kit::KitCloth* kitCloth = cloth.GetKitCloth();
    ASSERT_NE(kitCloth, nullptr);
    // Values changed behind the component's back come back from its fields.
    kitCloth->setFriction(0.9f);
    kitCloth->setThickness(0.5f);
    kitCloth->setFlags(kitCloth->getFlags() & ~unsigned(kit::kClothGravity));
    // This mark is not a value to be restored. It is there to show whether the kit cloth was
    // replaced.
    kitCloth->setExternalAcceleration(kit::Vec3{7, 7, 7});
    cloth.AwakeFromLoad(0);
    // A fatal check, since the lines below use the old pointer and must not run if the kit cloth
    // has been replaced.
    ASSERT_EQ(cloth.GetKitCloth(), kitCloth);
    EXPECT_EQ(kitCloth->getExternalAcceleration().x, 7.0f) << "the same mesh and density: no rebuild";
    EXPECT_FLOAT_EQ(kitCloth->getFriction(), 0.3f);
    EXPECT_FLOAT_EQ(kitCloth->getThickness(), 0.1f);
    EXPECT_NE(kitCloth->getFlags() & kit::kClothGravity, 0u);
    // The reapplied values count as a change, so the cloth must report itself dirty after
    // awakening.
    EXPECT_TRUE(cloth.IsDirty());
}

TEST_F(ClothTest, ATearableClothPastSixteenBitIndicesIsRefused)
{
    // 182 x 182 vertices: 33124 fit 16-bit indices, but a tearable cloth needs room for twice as
    // many, whose indices would wrap onto other vertices.
    const int n = 182;
    MeshSpec spec;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            spec.positions.push_back(Vector3f(float(i), 0, float(j)));
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const UInt32 a = UInt32(j * n + i), b = a + 1, c = a + UInt32(n), d = c + 1;
            spec.triangles.insert(spec.triangles.end(), {a, c, b, b, c, d});
        }
    InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Cloth", {"InteractiveCloth"}));
    // Set before the mesh. Without a tear factor this many vertices would be within the limit, and
    // the refusal would not be tested.
    cloth.SetTearFactor(0.5f);
    TestLogCapture log;
    cloth.SetMesh(&MakeMesh(spec));
    EXPECT_EQ(log.Count("Cloth mesh has too many vertices: at most 65535 can be simulated"), 1);
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetVertices().empty());
}

// A script's acceleration or force that is not finite made every particle NaN at the next step;
// the accelerations are refused with an error and kept, the kit refuses the force, and the cloth
// falls on as before.
TEST_F(ClothTest, AccelerationsAndForcesThatAreNotFiniteAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // One entry point with a function that puts the bad number into it. Lambdas without captures
    // convert to plain function pointers, which keeps the table simple.
    struct Case
    {
        const char* name;
        const char* message;  // empty: the kit's
        void (*set)(InteractiveCloth&, float bad);
    };
    const Case cases[] = {
        {"externalAcceleration", "Cloth.externalAcceleration", [](InteractiveCloth& c, float bad) { c.SetExternalAcceleration(Vector3f(0, bad, 0)); }},
        {"randomAcceleration", "Cloth.randomAcceleration", [](InteractiveCloth& c, float bad) { c.SetRandomAcceleration(Vector3f(bad, 0, 0)); }},
        {"AddForceAtPosition", "", [](InteractiveCloth& c, float bad) { c.AddForceAtPosition(Vector3f(0, bad, 0), Vector3f(0, 5, 0), 1.0f, 0); }},
    };
    // Moved on by 5 for each cloth, since the earlier ones stay in the scene and must not touch
    // the new one.
    float x = 0.0f;
    for (const Case& c : cases)
        for (float bad : {nan, infinity, -infinity})
        {
            const std::string name = std::string(c.name) + " " + std::to_string(bad);
            InteractiveCloth& cloth = MakeCloth(Vector3f(x += 5.0f, 5, 0));
            cloth.SetUseGravity(false);
            // A finite value set beforehand: it shows that the bad one does not replace it, and it
            // gives the cloth a motion to be checked at the end.
            cloth.SetExternalAcceleration(Vector3f(0, 1, 0));
            TestLogCapture log;
            c.set(cloth, bad);
            // The component names the property in its message for the two accelerations. A force
            // is passed on, so there the kit's own wording is expected.
            if (*c.message != '\0')
                EXPECT_EQ(log.Count(std::string("Attempt to set ") + c.message + " to " + (std::isnan(bad) ? "NaN" : "infinite") +
                                    " value ignored!"),
                          1)
                    << name;
            else
                EXPECT_TRUE(log.Contains("Cloth::addDirectedForceAtPos: force is not finite!")) << name;
            EXPECT_EQ(cloth.GetExternalAcceleration(), Vector3f(0, 1, 0)) << name;
            EXPECT_EQ(cloth.GetRandomAcceleration(), Vector3f(0, 0, 0)) << name;
            // Sends the kept acceleration to the kit. If a bad value had been stored, the step
            // that follows would spread it to the vertices.
            cloth.FixedUpdate();
            Steps(1);
            for (const Vector3f& v : cloth.GetVertices())
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << name;
            EXPECT_GT(CentroidY(cloth), 5.0f) << name << ": the finite acceleration still lifts it";
        }
}

// A script's infinite pressure made a closed cloth's particles NaN: it is refused and the cloth
// keeps its own.
TEST_F(ClothTest, AnInfinitePressureIsRefusedAndTheClothStays)
{
    MeshSpec spec;
    spec.positions = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    spec.triangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    Mesh& octahedron = MakeMesh(spec);
    const float infinity = std::numeric_limits<float>::infinity();
    // Pairs a setter with a check that the earlier value is still there, so that another property
    // can be added as one row.
    struct Case
    {
        const char* property;
        void (*set)(InteractiveCloth&, float bad);
        bool (*kept)(const InteractiveCloth&);
    };
    const Case cases[] = {
        {"pressure", [](InteractiveCloth& c, float bad) { c.SetPressure(bad); }, [](const InteractiveCloth& c) { return c.GetPressure() == 2.0f; }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
        for (float bad : {infinity, -infinity})
        {
            const std::string name = std::string(c.property) + " " + std::to_string(bad);
            InteractiveCloth& cloth = Get<InteractiveCloth>(Make("Balloon", {"InteractiveCloth"}, Vector3f(x += 3.0f, 5, 0)));
            cloth.SetUseGravity(false);
            cloth.SetPressure(2.0f);
            cloth.SetMesh(&octahedron);
            ASSERT_NE(cloth.GetKitCloth(), nullptr) << name;
            TestLogCapture log;
            c.set(cloth, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set InteractiveCloth.") + c.property + " to infinite value ignored!"), 1) << name;
            EXPECT_TRUE(c.kept(cloth)) << name;
            ASSERT_NE(cloth.GetKitCloth(), nullptr) << name;
            // Thirty steps on a closed cloth, because only there does the pressure act on the
            // particles and turn a bad value into bad positions.
            StepCloth(cloth, 30);
            for (const Vector3f& v : cloth.GetVertices())
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << name;
        }
}

// A balloon read from a damaged file with an infinite pressure: the load's check goes through the
// pressure setter, which refuses the infinity and so kept it, and the closed cloth's particles went
// NaN once it had a mesh. The stored cloth is packed by Python's struct from the field order.
TEST_F(ClothTest, AStoredInfinitePressureIsNoneOnceLoaded)
{
    const char* const script = R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
# game object; enabled; bending, stretching, damping, thickness, gravity, self collision, external
# and random accelerations; mesh; friction, density, pressure, collision response, attachment
# tear factor, attachment response, tear factor; no attachments
data = ref(0) + struct.pack('<B3x', 1) + struct.pack('<4fBB2x3f3f', 1, 1, 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0) \
    + ref(0) + struct.pack('<7f', 0.5, 1, float('inf'), 0, 0.5, 0.2, 0) + struct.pack('<i', 0)
print(data.hex())
)";
    const std::string hex = RunPython(script);
    ASSERT_FALSE(hex.empty()) << "python3 did not run";
    // Python's print ends with a newline. The text is cut after its last character that is neither
    // a space nor a newline, so only hex digits reach the conversion.
    Object* read = ReadAndRewrite("InteractiveCloth", HexBytes(hex.substr(0, hex.find_last_not_of(" \n") + 1)));
    ASSERT_NE(read, nullptr);
    InteractiveCloth& cloth = *static_cast<InteractiveCloth*>(read);
    // Reading alone stores the infinity unchanged. This has to hold first, or the 0 found after
    // awakening would say nothing about the load's check.
    ASSERT_EQ(cloth.GetPressure(), std::numeric_limits<float>::infinity()) << "the fixture stores an infinite pressure";
    GameObject& balloon = Make("Balloon", {}, Vector3f(0, 5, 0));
    // Added without awakening, so the stored values are first looked at when the queue below
    // awakens the cloth as it does for a load from disk.
    balloon.AppendComponentNoAwake(&cloth);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(cloth);
    queue.AwakeAll(kDidLoadFromDisk);
    // The result must be 0, that is no pressure, and not the value that was stored: at load there
    // is no earlier good value to fall back on.
    EXPECT_EQ(cloth.GetPressure(), 0.0f);

    MeshSpec spec;
    spec.positions = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    spec.triangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    // The stored mesh reference is empty, so the cloth is built only now, with the pressure
    // already put right.
    cloth.SetMesh(&MakeMesh(spec));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    StepCloth(cloth, 30);
    for (const Vector3f& v : cloth.GetVertices())
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}
