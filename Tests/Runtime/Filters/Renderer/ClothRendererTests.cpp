// The cloth renderer on the OpenGL ES 2.0 device over Mesa: what a simulated cloth draws (pixels
// read back), the channels its buffer holds, its bounds and the simulation pause while unseen.
#include <cmath>
#include <optional>
#include <vector>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/ClothRenderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Filters/Renderer/ClothTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
// Used for the expected fall alone; the simulation takes its gravity from the physics manager.
constexpr float kGravity = 9.81f;

// The optional channels that Square adds. An empty initialiser means neither, and colour counts
// just when colours is true.
struct MeshChannels
{
    bool colours = false;
    ColorRGBA32 colour;
    bool uv = false;
};

class ClothRendererTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // The device becomes the global one before the scene is made, and TearDown resets the
        // pointer before the base class lets the device go.
        SetGfxDevice(m_Device.get());
        m_Scene.emplace(kSize, kSize);
        m_Time = &m_Scene->GetTime();
        m_Physics = &m_Scene->GetPhysics();
    }
    void TearDown() override
    {
        // Game objects first, as their cloths still refer to the meshes; then the meshes, the
        // scene and the device.
        for (GameObject* object : m_Objects)
            DestroyObjectImmediate(object);
        for (Mesh* mesh : m_Meshes)
            DestroyObjectImmediate(mesh);
        m_Scene.reset();
        SetGfxDevice(nullptr);
        GLES20DeviceTest::TearDown();
    }

    // The square (-0.5, -0.5) .. (0.5, 0.5) in the z = 0 plane, facing +z, as two triangles.
    Mesh& Square(const MeshChannels& channels)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        const std::vector<Vector3f> positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
        // Both triangles wind towards the normals: for 0, 1, 2 the edges (1, 0, 0) and (0, 1, 0)
        // have the cross product (0, 0, 1).
        const std::vector<UInt32> triangles = {0, 1, 2, 1, 3, 2};
        mesh->SetVertices(positions.data(), 4);
        mesh->SetNormals(normals.data(), 4);
        if (channels.colours)
        {
            const std::vector<ColorRGBA32> colours(4, channels.colour);
            mesh->SetColors32(colours.data(), 4);
        }
        if (channels.uv)
        {
            const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            mesh->SetUV(0, uv.data(), 4);
        }
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles, 0);
        // Awakes once the vertices, the optional channels and the triangles are all set.
        mesh->AwakeFromLoad(0);
        // Kept until TearDown, because a test may build several cloths, each with a mesh of its
        // own.
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    // A game object with a cloth renderer (which brings its interactive cloth).
    GameObject& MakeRendererObject(const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject& object = CreateGameObject("Cloth", {"Transform"});
        object.GetTransformPtr()->SetPosition(position);
        AddComponentsByName(object, {"ClothRenderer"});
        m_Objects.push_back(&object);
        return object;
    }
    // A cloth of the square built at rest (no gravity unless asked), and its renderer.
    ClothRenderer& MakeClothRenderer(const MeshChannels& channels, bool gravity = false)
    {
        GameObject& object = MakeRendererObject();
        InteractiveCloth& cloth = *object.QueryComponent<InteractiveCloth>();
        // Set before SetMesh, which builds the cloth.
        cloth.SetUseGravity(gravity);
        cloth.SetMesh(&Square(channels));
        // EXPECT and not ASSERT, since ASSERT returns without a value and would not compile in a
        // function that returns a reference.
        EXPECT_NE(cloth.GetKitCloth(), nullptr);
        return *object.QueryComponent<ClothRenderer>();
    }
    static InteractiveCloth& ClothOf(ClothRenderer& renderer)
    {
        return *renderer.GetGameObject().QueryComponent<InteractiveCloth>();
    }
    // Draws without a camera. The target spans -1 to 1 on both axes, so the cloth's x and y are
    // the coordinates that ReadAt probes.
    void DrawFrame(ClothRenderer& renderer, const ChannelAssigns& channels)
    {
        ClearTo(0, 0, 0, 1);
        renderer.Render(0, channels);
    }
    // Tests compare two readings, so just the difference matters and not the count itself.
    int VertexUploads() { return m_Device->GetFrameStats().counters.vertexBufferUploads; }

    std::optional<ScopedClothScene> m_Scene;
    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Mesh*> m_Meshes;
};

// Black is the colour DrawFrame clears to, so it marks places where nothing was drawn.
const Pixel kBlack = {0, 0, 0, 255};
const Pixel kWhite = {255, 255, 255, 255};

// Compares centre and extent axis by axis, so that a failure names the box and the axis that is
// off.
void ExpectBox(const AABB& box, const Vector3f& centre, const Vector3f& extent, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.m_Center[axis], centre[axis], 1e-5f) << what << " centre " << axis;
        EXPECT_NEAR(box.m_Extent[axis], extent[axis], 1e-5f) << what << " extent " << axis;
    }
}
}

// Draws the same square with and without mesh colours. Two points inside and two outside show both
// the colour and the size.
TEST_F(ClothRendererTest, VertexColoursOrOpaqueWhite)
{
    struct Case
    {
        const char* name;
        MeshChannels channels;
        Pixel inside;
    };
    const Case cases[] = {
        {"no colours", {}, kWhite},
        {"blue vertices", {true, ColorRGBA32(0, 0, 255, 255), false}, Pixel{0, 0, 255, 255}},
        {"green vertices", {true, ColorRGBA32(0, 255, 0, 255), false}, Pixel{0, 255, 0, 255}},
    };
    for (const Case& c : cases)
    {
        ClothRenderer& renderer = MakeClothRenderer(c.channels);
        DrawFrame(renderer, MakePositionColorChannels());
        EXPECT_EQ(ReadAt(0.0f, 0.0f), c.inside) << c.name;
        // Like the centre, this point lies on x + y = 0, the edge the two triangles share, close
        // to the square's corner at (0.5, -0.5).
        EXPECT_EQ(ReadAt(0.4f, -0.4f), c.inside) << c.name;
        EXPECT_EQ(ReadAt(0.7f, 0.0f), kBlack) << c.name << ": outside the square";
        EXPECT_EQ(ReadAt(0.0f, -0.7f), kBlack) << c.name << ": outside the square";
        // The colour channel is held even when the mesh has no colours: opaque white fills it, so
        // it does not count as missing.
        EXPECT_EQ(renderer.GetHeldChannels(), UInt32(kShaderChannelsVertex | kShaderChannelsColor)) << c.name;
        EXPECT_EQ(renderer.GetMissingChannels(), 0u) << c.name;
        DestroyObjectImmediate(&renderer.GetGameObject());
        // The object is already destroyed, so its pointer must leave the list, or TearDown would
        // destroy it a second time.
        m_Objects.clear();
    }
}

TEST_F(ClothRendererTest, ChannelsTheClothLacksAreRecordedAndAskedForAgain)
{
    // Texture coordinates but no colours and no tangents.
    ClothRenderer& renderer = MakeClothRenderer({false, ColorRGBA32(), true});
    ChannelAssigns channels = MakePositionColorChannels();
    channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
    // Tangents go to the input after the first texture coordinate. The cloth has none to give,
    // which makes this the one channel to be reported as missing.
    channels.Bind(kShaderChannelTangent, kVertexInputTexCoord0 + 1);

    int uploads = VertexUploads();
    DrawFrame(renderer, channels);
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kWhite);
    EXPECT_EQ(renderer.GetHeldChannels(), UInt32(kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0));
    EXPECT_EQ(renderer.GetMissingChannels(), UInt32(kShaderChannelsTangent));
    EXPECT_GT(VertexUploads(), uploads);
    // The request is never wholly held: every draw fills the buffer again, and still draws.
    uploads = VertexUploads();
    DrawFrame(renderer, channels);
    EXPECT_GT(VertexUploads(), uploads);
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kWhite);

    // A request the buffer holds, with nothing new simulated, draws without filling it.
    const ChannelAssigns held = MakePositionColorChannels();
    // Drawn once before counting, so that anything this smaller request still has to upload is
    // done. The second draw then has to leave the count unchanged.
    DrawFrame(renderer, held);
    uploads = VertexUploads();
    DrawFrame(renderer, held);
    EXPECT_EQ(VertexUploads(), uploads);
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kWhite);
}

TEST_F(ClothRendererTest, SimulatedVerticesAreDrawnWhereTheyFell)
{
    ClothRenderer& renderer = MakeClothRenderer({}, true);
    DrawFrame(renderer, MakePositionColorChannels());
    // The probes start on opposite sides of the edges: 0.35 is inside the square and -0.8 below
    // it. After the fall they must have changed places.
    EXPECT_EQ(ReadAt(0.0f, 0.35f), kWhite);
    EXPECT_EQ(ReadAt(0.0f, -0.8f), kBlack);

    // Velocity first, then position: n steps fall g dt^2 n(n+1)/2 (0.534 for 16 steps of 0.02 s).
    const int steps = 16;
    for (int i = 0; i < steps; ++i)
        m_Physics->FixedStep();
    const float dt = m_Time->GetFixedDeltaTime();
    const float fall = kGravity * dt * dt * float(steps * (steps + 1)) / 2.0f;
    // 9.81 * 0.0004 * 136 = 0.534, where 136 is 16 * 17 / 2. Checked first because the probes
    // depend on it: the square then reaches from about -1.034 to -0.034, so it covers -0.8 and has
    // left 0.35.
    ASSERT_NEAR(fall, 0.534f, 0.01f);
    DrawFrame(renderer, MakePositionColorChannels());
    EXPECT_EQ(ReadAt(0.0f, 0.35f), kBlack) << "the top edge is now at " << 0.5f - fall;
    EXPECT_EQ(ReadAt(0.0f, -0.8f), kWhite) << "the bottom edge is now at " << -0.5f - fall;
    // The cloth falls as a flat sheet, so the centre alone moves and the extent stays that of the
    // square.
    ExpectBox(renderer.GetClothBounds(), Vector3f(0, -fall, 0), Vector3f(0.5f, 0.5f, 0), "after the fall");
    // The count of waiting vertices returns to zero when the renderer takes them, so anything else
    // would mean that the draw used older data.
    EXPECT_EQ(ClothOf(renderer).GetKitVertexCount(), 0u) << "the renderer took the new data";
}

TEST_F(ClothRendererTest, NothingIsDrawnBeforeTheClothIsBuilt)
{
    GameObject& object = MakeRendererObject();
    ClothRenderer& renderer = *object.QueryComponent<ClothRenderer>();
    // The buffer object exists from the start, so the empty picture below is due to the missing
    // cloth and not to a missing buffer.
    ASSERT_NE(renderer.GetVBO(), nullptr);
    ASSERT_EQ(ClothOf(renderer).GetKitCloth(), nullptr);
    const int uploads = VertexUploads();
    DrawFrame(renderer, MakePositionColorChannels());
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kBlack);
    EXPECT_EQ(VertexUploads(), uploads);
    // Nothing was filled, so not even the position channel is held.
    EXPECT_EQ(renderer.GetHeldChannels(), 0u);
}

TEST_F(ClothRendererTest, WorldMatrixIsIdentityAndLocalBoundsFollowTheTransform)
{
    // Scaled 2, turned 90 degrees about y, at (2, 1, 0): the square's corners (x, y, 0) go to
    // (2, 1 + 2y, -2x), so the cloth's box is centred on (2, 1, 0) with extent (0, 1, 1). In the
    // transform's space without its scale the same box is centred on the origin, extent (1, 1, 0).
    GameObject& object = MakeRendererObject(Vector3f(2, 1, 0));
    Transform& transform = *object.GetTransformPtr();
    // A quarter turn about y: the y and w parts are the sine and cosine of 45 degrees, both the
    // square root of 0.5.
    transform.SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    InteractiveCloth& cloth = *object.QueryComponent<InteractiveCloth>();
    cloth.SetUseGravity(false);
    ClothRenderer& renderer = *object.QueryComponent<ClothRenderer>();
    // Bounds taken before the cloth exists are empty.
    ExpectBox(renderer.GetWorldAABB(), Vector3f(0, 0, 0), Vector3f(0, 0, 0), "before the build");

    // Built after the transform is set, so that the vertices start out moved, turned and scaled.
    cloth.SetMesh(&Square({}));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The cloth is looked at again before the next culling, without being drawn.
    renderer.UpdateRenderer();
    const TransformInfo& info = renderer.GetTransformInfo();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The cloth's vertices are already in world space, so the matrix must leave them alone; the
    // object's own matrix would apply the transform twice.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(info.worldMatrix.GetPtr()[i], identity.GetPtr()[i]) << i;
    EXPECT_EQ(info.transformType, 0);
    // The scale of 2 is already in the vertices, so the renderer reports none.
    EXPECT_EQ(info.invScale, 1.0f);
    // The turn carries the square's x range of -0.5 to 0.5 into z from 1 to -1, which leaves the
    // box flat along x.
    ExpectBox(info.worldAABB, Vector3f(2, 1, 0), Vector3f(0, 1, 1), "world");
    ExpectBox(info.localAABB, Vector3f(0, 0, 0), Vector3f(1, 1, 0), "local");
}

// Takes each case through seen, unseen and seen again, and checks the pause both by its count and
// by whether the cloth still falls.
TEST_F(ClothRendererTest, InvisibleRendererPausesTheClothUntilSeenAgain)
{
    struct Case
    {
        const char* name;
        bool pauseWhenNotVisible;
        bool turnOffWhilePaused;
        int countWhileInvisible;
    };
    const Case cases[] = {
        {"pausing", true, false, 1},
        {"not pausing", false, false, 0},
        {"turned off while paused", true, true, 1},
    };
    for (const Case& c : cases)
    {
        ClothRenderer& renderer = MakeClothRenderer({}, true);
        InteractiveCloth& cloth = ClothOf(renderer);
        kit::KitCloth& kitCloth = *cloth.GetKitCloth();
        renderer.SetPauseWhenNotVisible(c.pauseWhenNotVisible);
        // Made visible first, so that going unseen is a real change of state.
        renderer.RendererBecameVisible();
        EXPECT_EQ(cloth.GetRendererPauseCount(), 0) << c.name;
        renderer.RendererBecameInvisible();
        EXPECT_EQ(cloth.GetRendererPauseCount(), c.countWhileInvisible) << c.name;
        EXPECT_EQ(kitCloth.isSleeping(), c.countWhileInvisible != 0) << c.name;
        EXPECT_EQ(renderer.IsPausedWhileInvisible(), c.countWhileInvisible != 0) << c.name;
        if (c.turnOffWhilePaused)
        {
            // Clearing the flag does not lift a pause already in force; that waits until the
            // renderer is seen again.
            renderer.SetPauseWhenNotVisible(false);
            EXPECT_EQ(cloth.GetRendererPauseCount(), 1) << c.name;
        }
        // A paused cloth does not fall.
        DrawFrame(renderer, MakePositionColorChannels());
        const float before = renderer.GetClothBounds().m_Center.y;
        for (int i = 0; i < 5; ++i)
            m_Physics->FixedStep();
        DrawFrame(renderer, MakePositionColorChannels());
        const float after = renderer.GetClothBounds().m_Center.y;
        if (c.countWhileInvisible != 0)
            EXPECT_NEAR(after, before, 1e-6f) << c.name;
        else
            EXPECT_LT(after, before - 0.01f) << c.name;

        renderer.RendererBecameVisible();
        EXPECT_EQ(cloth.GetRendererPauseCount(), 0) << c.name;
        // Being seen wakes the cloth in all three cases, including the one whose flag was cleared
        // during the pause.
        EXPECT_FALSE(kitCloth.isSleeping()) << c.name;
        DestroyObjectImmediate(&renderer.GetGameObject());
        m_Objects.clear();
    }
}

// The renderer's pause is counted on the cloth, which outlives it here, so the renderer has to
// give the pause back when it is destroyed.
TEST_F(ClothRendererTest, RemovingThePausingRendererReleasesTheCloth)
{
    ClothRenderer& renderer = MakeClothRenderer({}, true);
    InteractiveCloth& cloth = ClothOf(renderer);
    renderer.RendererBecameVisible();
    renderer.RendererBecameInvisible();
    ASSERT_EQ(cloth.GetRendererPauseCount(), 1);
    // Twice unseen without being seen between still counts once.
    renderer.RendererBecameInvisible();
    EXPECT_EQ(cloth.GetRendererPauseCount(), 1);
    // Destroys the renderer component alone. The game object and its cloth stay, and TearDown
    // removes them.
    ASSERT_TRUE(DestroyObjectImmediate(&renderer));
    EXPECT_EQ(cloth.GetRendererPauseCount(), 0);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // With no renderer left to be seen again, a pause left behind would keep the cloth asleep.
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
}

// Needs no device or scene, so it stands outside the fixture and creates and deletes its renderer
// itself.
TEST(ClothRendererSerializedForm, ReadsAndWritesBackItsBytes)
{
    // The renderer's fields, then the flag and its alignment, packed by Python's struct.
    const char* script =
        "import struct,sys\n"
        "ref = struct.pack('<ii', 0, 0)\n"
        "out = ref + struct.pack('<???B', True, True, False, 255)\n"
        "out += struct.pack('<4f', 1, 1, 0, 0)\n"
        "out += struct.pack('<i', 1) + ref\n"
        "out += struct.pack('<i', 0)\n"
        "out += ref + struct.pack('<?3x', False) + ref\n"
        "out += struct.pack('<?3x', False)\n"
        "sys.stdout.write(out.hex())\n";
    // The script contains single quotes only, so it fits between the double quotes. It prints
    // hexadecimal text, which passes through captured output unchanged: 68 bytes become 136
    // digits.
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 -c \"") + script + "\"");
    ASSERT_EQ(run.status, 0) << run.output;
    DynamicArray<UInt8> bytes(kMemDefault);
    // Two digits make one byte, for example "ff" gives 255. The bound i + 1 leaves out a single
    // character at the end.
    for (size_t i = 0; i + 1 < run.output.size(); i += 2)
        bytes.push_back(UInt8(std::stoi(run.output.substr(i, 2), nullptr, 16)));

    ClothRenderer* renderer =
        static_cast<ClothRenderer*>(Object::CreateInstanceOfClass(ClothRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(renderer, nullptr);
    renderer->ResetToDefaults();
    // The default is true and the bytes hold false, so the later check can pass just if the flag
    // was really read.
    EXPECT_TRUE(renderer->GetPauseWhenNotVisible()) << "the default";
    ReadObjectFromVector(*renderer, bytes, 0);
    EXPECT_FALSE(renderer->GetPauseWhenNotVisible());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*renderer, written, 0);
    // Comparing all the bytes also covers their number, the order of the fields and the alignment
    // padding, which must be written as zeros.
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), std::vector<UInt8>(bytes.begin(), bytes.end()));
    DeleteObject(renderer);
}

