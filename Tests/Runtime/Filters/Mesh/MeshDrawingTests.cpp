/*
 * Draws meshes through the engine's device into a 64 x 64 headless surface and reads pixels back.
 * The fixture sets up context, device, program and job scheduler in that order; the tests then
 * make meshes and game objects, render, and compare colours at chosen points. They cover
 * submeshes, batching, meshes whose data lives only in their buffers, mesh ownership in filters,
 * skinning per frame and a cube under a perspective camera. Objects are destroyed before the
 * meshes they use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace
{
constexpr int kSize = 64;

// The engine's device on a headless Mesa context with an identity camera (positions are clip
// coordinates).
class MeshDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The GL context comes first, then the describeContext hook, then the device that is
        // started on top of them. A failed ASSERT leaves SetUp at once, but TearDown still runs.
        ASSERT_TRUE(m_Context.Create(kSize, kSize)) << "no headless EGL context";
        GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = kSize;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
        m_Program = CreateColorProgram();
        static_cast<GfxDeviceGLES20&>(GetGfxDevice()).UseGLProgram(m_Program);
        GetGfxDevice().SetViewport(0, 0, kSize, kSize);
        // Identity camera: the program generated for draws without one passes positions through.
        Matrix4x4f identity;
        // With identity matrices a vertex at x = -0.5 lands halfway between the left edge and the
        // centre, so tests can name pixels by vertex position.
        identity.SetIdentity();
        GetGfxDevice().SetProjectionMatrix(identity);
        GetGfxDevice().SetViewMatrix(identity.GetPtr());
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
        CreateJobScheduler(); // skinning jobs
    }
    void TearDown() override
    {
        // Undoes SetUp from the top down. The program is deleted while the context is still alive,
        // because glDeleteProgram needs one, and m_Program is still 0 if SetUp stopped early.
        DestroyJobScheduler();
        DestroyGfxDevice();
        // The hook outlives this fixture, so it is cleared to keep it away from later tests.
        GetGfxDevicePlatform().describeContext = nullptr;
        if (m_Program)
            glDeleteProgram(m_Program);
        m_Context.Destroy();
    }
    static Pixel ReadAt(float x, float y)
    {
        uint8_t rgba[4] = {};
        // Maps -1..1 to pixels with y upwards: (-0.5, 0) reads pixel (16, 32). A coordinate of
        // exactly 1 would give 64, one past the last pixel, so callers stay below it.
        glReadPixels(int((x + 1) * 0.5f * kSize), int((y + 1) * 0.5f * kSize), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    EGLTestContext m_Context;
    GLuint m_Program = 0;
};
}

TEST_F(MeshDrawingTest, MeshRendererDrawsItsSubmeshes)
{
    // Two squares: the left one red (submesh 0), the right one green (submesh 1).
    Mesh* mesh = NewMesh({{-0.75f, -0.5f, 0}, {-0.25f, -0.5f, 0}, {-0.25f, 0.5f, 0}, {-0.75f, 0.5f, 0},
                          {0.25f, -0.5f, 0}, {0.75f, -0.5f, 0}, {0.75f, 0.5f, 0}, {0.25f, 0.5f, 0}},
                         {0, 1, 2, 0, 2, 3});
    const ColorRGBA32 red(255, 0, 0, 255), green(0, 255, 0, 255);
    const ColorRGBA32 colors[8] = {red, red, red, red, green, green, green, green};
    mesh->SetColors32(colors, 8);
    mesh->SetSubMeshCount(2);
    // The second square is given as one quad, so both triangle and quad submeshes are drawn.
    const UInt32 quad[4] = {4, 5, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kPrimitiveQuads, 0));

    GameObject* object = NewGameObject("drawn", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
    const ChannelAssigns channels = MakePositionColorChannels();
    renderer->Render(0, channels);
    // Nothing is cleared between the two Render calls, so the green square has to come from the
    // second one.
    EXPECT_EQ(ReadAt(-0.5f, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(ReadAt(0.5f, 0), (Pixel{0, 0, 0, 255})) << "submesh 1 is not drawn yet";
    renderer->Render(1, channels);
    EXPECT_EQ(ReadAt(0.5f, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadAt(-0.5f, 0.75f), (Pixel{0, 0, 0, 255}));
    // The buffer holds the two channels that the draws asked for and no more.
    EXPECT_EQ(mesh->GetChannelsInVBO(), uint32_t(kShaderChannelsVertex | kShaderChannelsColor));
    DestroyGameObject(object);
    DestroyMesh(mesh);
}

namespace
{
// A 0.4-wide square of one colour around the origin, with normals and UVs. Vertices past the
// first four are referenced only by a degenerate triangle, so the submesh spans all of them.
Mesh* NewSquareMesh(int vertexCount, ColorRGBA32 color)
{
    // Every vertex starts at corner 2, (0.2, 0.2), which is why positions[2] is not set below and
    // the extra vertices add no visible shape.
    std::vector<Vector3f> positions(size_t(vertexCount), Vector3f(0.2f, 0.2f, 0));
    positions[0] = Vector3f(-0.2f, -0.2f, 0);
    positions[1] = Vector3f(0.2f, -0.2f, 0);
    positions[3] = Vector3f(-0.2f, 0.2f, 0);
    std::vector<UInt32> indices = {0, 1, 2, 0, 2, 3};
    // For 300 vertices this adds {0, 0, 299}, which covers no pixels but stretches the index range
    // from 0 to 299.
    if (vertexCount > 4)
        indices.insert(indices.end(), {0, 0, UInt32(vertexCount - 1)});
    Mesh* mesh = NewMesh(positions, indices);
    const std::vector<ColorRGBA32> colors(size_t(vertexCount), color);
    mesh->SetColors32(colors.data(), vertexCount);
    const std::vector<Vector3f> normals(size_t(vertexCount), Vector3f(0, 0, -1));
    mesh->SetNormals(normals.data(), vertexCount);
    const std::vector<Vector2f> uvs(size_t(vertexCount), Vector2f(0.5f, 0.5f));
    mesh->SetUV(0, uvs.data(), vertexCount);
    return mesh;
}
}

TEST_F(MeshDrawingTest, SmallMeshesAreTransformedIntoOneBatch)
{
    struct Case
    {
        int vertexCount;
        int channelCount; // position and colour, then UV0, then the normal
        bool enabled;     // the build setting
        int batches;
        int drawCalls;
    };
    // Both limits are met exactly and then passed: 300 vertices and 900 products still batch,
    // while 301 vertices or 1200 products fall back to one draw per mesh. The last case would fit,
    // but the setting turns batching off.
    const Case cases[] = {
        {4, 2, true, 1, 1},
        {300, 3, true, 1, 1},   // 300 x 3 = 900 channel products: still batched
        {300, 4, true, 0, 2},   // 1200
        {301, 2, true, 0, 2},   // over 300 vertices
        {4, 2, false, 0, 2},
    };
    EnsureMeshRuntime();
    BuildSettings* settings = static_cast<BuildSettings*>(
        Object::CreateInstanceOfClass(BuildSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    // Puts the settings in the manager slot for the whole loop, so changing enableDynamicBatching
    // per case takes effect without registering again.
    SetManagerByIndex(kBuildSettingsSlot, settings);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertexCount << " vertices, " << c.channelCount << " channels, "
                                        << (c.enabled ? "enabled" : "disabled"));
        settings->enableDynamicBatching = c.enabled;
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
        Mesh* red = NewSquareMesh(c.vertexCount, ColorRGBA32(255, 0, 0, 255));
        Mesh* green = NewSquareMesh(c.vertexCount, ColorRGBA32(0, 255, 0, 255));
        GameObject* left = NewGameObject("left", {MeshFilter::kClassID, MeshRenderer::kClassID});
        GameObject* right = NewGameObject("right", {MeshFilter::kClassID, MeshRenderer::kClassID});
        left->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(red));
        right->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(green));
        BatchInstance entries[2];
        // The placement comes from the batch entries; the objects' own transforms are never moved.
        entries[0].xform.SetTranslate(Vector3f(-0.5f, 0, 0));
        entries[1].xform.SetTranslate(Vector3f(0.5f, 0.25f, 0));
        entries[0].renderer = left->QueryComponent<MeshRenderer>();
        entries[1].renderer = right->QueryComponent<MeshRenderer>();
        entries[0].subsetIndex = entries[1].subsetIndex = 0;
        entries[0].xformType = entries[1].xformType = 0;
        ChannelAssigns channels = MakePositionColorChannels();
        // The bindings add up: a count of 4 binds both UV0 and the normal.
        if (c.channelCount >= 3)
            channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
        if (c.channelCount >= 4)
            channels.Bind(kShaderChannelNormal, kVertexInputNormal);

        // Reset right before the draw, so the clear and the setup above do not enter the counts.
        GetGfxDevice().ResetFrameStats();
        // Called on the first renderer, but it draws both entries.
        entries[0].renderer->RenderMultiple(entries, 2, channels);
        const GfxDeviceStats::Counters& stats = GetGfxDevice().GetFrameStats().counters;
        EXPECT_EQ(stats.batches, c.batches);
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        // Counts the draws that were merged, not the batches: two for one batch, none without
        // batching.
        EXPECT_EQ(stats.batchedDrawCalls, c.batches * 2);
        // Batched or not, each square lands where its own matrix puts it.
        EXPECT_EQ(ReadAt(-0.5f, 0), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(ReadAt(0.5f, 0.25f), (Pixel{0, 255, 0, 255}));
        // The green square spans y from 0.05 to 0.45, so this point stays black only if the
        // matrix's y offset was applied too.
        EXPECT_EQ(ReadAt(0.5f, -0.1f), (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 0, 255}));
        DestroyGameObject(left);
        DestroyGameObject(right);
        DestroyMesh(red);
        DestroyMesh(green);
    }
    // The slot is emptied before the object is deleted, or the manager table would keep a dangling
    // pointer.
    SetManagerByIndex(kBuildSettingsSlot, nullptr);
    DeleteObject(settings);
}

TEST_F(MeshDrawingTest, MeshesThatDropTheirDataAfterLoadStillDraw)
{
    // A mesh that is not readable frees what it need not keep once its buffer holds it: the
    // buffer then has the only copy, which drawing must keep using.
    struct Case
    {
        bool keepVertices, keepIndices;
    };
    // Vertices and indices are dropped together and one at a time, so neither path can lean on the
    // other's data being there.
    const Case cases[] = {{false, false}, {true, false}, {false, true}};
    EnsureMeshRuntime();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "keep vertices " << c.keepVertices << ", keep indices " << c.keepIndices);
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
        Mesh* red = NewSquareMesh(4, ColorRGBA32(255, 0, 0, 255));
        Mesh* green = NewSquareMesh(4, ColorRGBA32(0, 255, 0, 255));
        for (Mesh* mesh : {red, green})
        {
            // The flags must be set before AwakeFromLoad, which is the step that drops the data.
            mesh->SetIsReadable(false);
            mesh->SetKeepVertices(c.keepVertices);
            mesh->SetKeepIndices(c.keepIndices);
            mesh->AwakeFromLoad(kDidLoadFromDisk);
            // Makes sure the data is really gone; otherwise the draws below would prove nothing.
            EXPECT_EQ(mesh->HasVertexData(), c.keepVertices);
            EXPECT_EQ(mesh->GetIndexBuffer().empty(), !c.keepIndices);
        }
        GameObject* left = NewGameObject("left", {MeshFilter::kClassID, MeshRenderer::kClassID});
        GameObject* right = NewGameObject("right", {MeshFilter::kClassID, MeshRenderer::kClassID});
        left->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(red));
        right->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(green));
        BatchInstance entries[2];
        entries[0].xform.SetTranslate(Vector3f(-0.5f, 0, 0));
        entries[1].xform.SetTranslate(Vector3f(0.5f, 0, 0));
        entries[0].renderer = left->QueryComponent<MeshRenderer>();
        entries[1].renderer = right->QueryComponent<MeshRenderer>();
        entries[0].subsetIndex = entries[1].subsetIndex = 0;
        entries[0].xformType = entries[1].xformType = 0;
        // Small enough to batch on the CPU, which reads vertex bytes these meshes may not have.
        entries[0].renderer->RenderMultiple(entries, 2, MakePositionColorChannels());
        EXPECT_EQ(ReadAt(-0.5f, 0), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(ReadAt(0.5f, 0), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 0, 255}));
        // A wider channel request later must not lose the buffer either.
        ChannelAssigns withNormals = MakePositionColorChannels();
        // Normals were not part of the draw above. In the cases without vertex data the buffer
        // cannot be rebuilt from memory, so the existing one must still be returned.
        withNormals.Bind(kShaderChannelNormal, kVertexInputNormal);
        EXPECT_NE(red->GetSharedVBO(withNormals.GetSourceMap()), nullptr);
        DestroyGameObject(left);
        DestroyGameObject(right);
        DestroyMesh(red);
        DestroyMesh(green);
    }
}

TEST_F(MeshDrawingTest, AFiltersOwnMeshIsACopyAndNeverWipesASharedOne)
{
    EnsureMeshRuntime();
    Mesh* shared = NewSquareMesh(4, ColorRGBA32(255, 0, 0, 255));
    shared->SetName("square");
    GameObject* object = NewGameObject("filter", {MeshFilter::kClassID, MeshRenderer::kClassID});
    MeshFilter* filter = object->QueryComponent<MeshFilter>();
    filter->SetSharedMesh(PPtr<Mesh>(shared));

    // A readable mesh: the filter gets a copy of its own, and keeps it.
    Mesh* own = filter->GetInstantiatedMesh();
    ASSERT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "square Instance");
    EXPECT_EQ(own->GetVertexCount(), 4);
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), own->GetInstanceID());
    EXPECT_EQ(filter->GetInstantiatedMesh(), own) << "the owner's mesh is not copied again";
    EXPECT_EQ(shared->GetVertexCount(), 4);

    // A mesh whose vertices live only in its buffer cannot be copied: it stays shared and intact
    // (resetting it for this filter would empty it for every other user too).
    Mesh* deviceOnly = NewSquareMesh(4, ColorRGBA32(0, 255, 0, 255));
    deviceOnly->SetName("device only");
    deviceOnly->SetIsReadable(false);
    // Uploads the square and frees the vertices in memory, which the ASSERT below confirms before
    // the real check.
    deviceOnly->AwakeFromLoad(kDidLoadFromDisk);
    ASSERT_FALSE(deviceOnly->HasVertexData());
    // Replaces the filter's own copy, which the filter then no longer refers to; the test destroys
    // it at the end.
    filter->SetSharedMesh(PPtr<Mesh>(deviceOnly));
    // Capturing starts here, so the message found below comes from the refused copy.
    TestLogCapture log;
    EXPECT_EQ(filter->GetInstantiatedMesh(), deviceOnly);
    EXPECT_EQ(deviceOnly->GetVertexCount(), 4);
    // The six indices of the square's two triangles are still recorded, so the shared mesh was not
    // reset.
    EXPECT_EQ(deviceOnly->GetSubMesh(0).indexCount, 6u);
    EXPECT_STREQ(deviceOnly->GetName(), "device only");
    EXPECT_TRUE(log.Contains("Not allowed to access vertices on mesh 'device only'"));

    // An empty mesh (no vertices at all) is taken over as the filter's own.
    Mesh* empty = NewMesh();
    // There is nothing to copy, so the same object is returned, with the filter as owner and the
    // game object's name without an "Instance" ending.
    filter->SetSharedMesh(PPtr<Mesh>(empty));
    EXPECT_EQ(filter->GetInstantiatedMesh(), empty);
    EXPECT_EQ(empty->GetOwnerInstanceID(), filter->GetInstanceID());
    EXPECT_STREQ(empty->GetName(), "filter");

    DestroyGameObject(object);
    DestroyMesh(shared);
    DestroyMesh(own);
    DestroyMesh(deviceOnly);
    DestroyMesh(empty);
}

TEST_F(MeshDrawingTest, VisibleSkinnedRenderersAreSkinnedOncePerFrame)
{
    // A red square that follows one bone.
    Mesh* mesh = NewSquareMesh(4, ColorRGBA32(255, 0, 0, 255));
    // Full weight on bone 0 for the four corners; with an identity bind pose the square is centred
    // wherever the bone is.
    const std::vector<BoneInfluence> skin(4, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh->SetBoneWeights(skin.data(), 4);
    Matrix4x4f bindpose;
    bindpose.SetIdentity();
    mesh->SetBindposes(&bindpose, 1);
    GameObject* object = NewGameObject("skinned", {SkinnedMeshRenderer::kClassID});
    GameObject* bone = NewGameObject("bone");
    SkinnedMeshRenderer& renderer = *object->QueryComponent<SkinnedMeshRenderer>();
    renderer.SetSharedMesh(PPtr<Mesh>(mesh));
    renderer.SetBones({PPtr<Transform>(bone->GetTransformPtr())});
    const ChannelAssigns channels = MakePositionColorChannels();
    const float black[4] = {0, 0, 0, 1};
    // Clears first, so a pixel read afterwards shows this draw and nothing left from an earlier
    // one.
    auto drawAndRead = [&](float x) {
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
        renderer.Render(0, channels);
        return ReadAt(x, 0);
    };

    // Not yet visible: the frame's pass leaves it alone, its first draw skins it.
    bone->GetTransformPtr()->SetPosition(Vector3f(-0.5f, 0, 0));
    // The pass works through the skin list, and this renderer is not in it yet.
    SkinnedMeshRenderer::SkinVisibleRenderers();
    EXPECT_FALSE(renderer.IsInSkinList());
    EXPECT_EQ(drawAndRead(-0.5f), (Pixel{255, 0, 0, 255}));

    // Visible: later draws show what the frame's pass skinned, until the next pass.
    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsInSkinList());
    SkinnedMeshRenderer::SkinVisibleRenderers();
    // Moved after the pass on purpose: the draw must still show the square at -0.5. A draw that
    // skinned again would show it at 0.5.
    bone->GetTransformPtr()->SetPosition(Vector3f(0.5f, 0, 0));
    EXPECT_EQ(drawAndRead(-0.5f), (Pixel{255, 0, 0, 255})) << "drawn as the pass left it";
    SkinnedMeshRenderer::SkinVisibleRenderers();
    EXPECT_EQ(drawAndRead(0.5f), (Pixel{255, 0, 0, 255}));
    // The old place must be empty, so the square moved and was not drawn twice.
    EXPECT_EQ(ReadAt(-0.5f, 0), (Pixel{0, 0, 0, 255}));

    // Invisible again: out of the pass.
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(renderer.IsInSkinList());
    DestroyGameObject(object);
    DestroyGameObject(bone);
    DestroyMesh(mesh);
}

TEST_F(MeshDrawingTest, UnitCubeUnderACameraCoversItsProjection)
{
    // The cube at (0, 0, -3) turned 45 degrees about the view axis, a 90-degree camera at the
    // origin: its front face (z = -2.5) projects to a diamond |x| + |y| < 0.5 * sqrt(2) / 2.5.
    Mesh* mesh = NewMesh();
    FillPrimitiveMesh(kPrimitiveCube, *mesh);
    // The draw binds position and colour, so the cube is given white vertex colours to stand out
    // against the black clear.
    const std::vector<ColorRGBA32> white(size_t(mesh->GetVertexCount()), ColorRGBA32(255, 255, 255, 255));
    mesh->SetColors32(white.data(), mesh->GetVertexCount());
    GameObject* object = NewGameObject("cube", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    object->GetTransformPtr()->SetPosition(Vector3f(0, 0, -3));
    // The angle is in radians, pi / 4 for 45 degrees.
    object->GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0, 0, float(M_PI / 4))));
    MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
    Matrix4x4f projection;
    // At 90 degrees and aspect 1, projecting divides x and y by the depth: a corner 0.7071 from
    // the axis at depth 2.5 lands at 0.283.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    GetGfxDevice().SetProjectionMatrix(projection);
    const TransformInfo& info = renderer.GetTransformInfo();
    // The renderer is called directly here, so its world matrix has to be handed to the device
    // first; without it the cube would sit around the camera.
    GetGfxDevice().SetWorldMatrixAndType(info.worldMatrix.GetPtr(), info.transformType);
    renderer.Render(0, MakePositionColorChannels());

    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A pixel is 2 / 64 = 0.03125 wide in these units. The margin is one and a half pixels, about
    // 0.047, and pixels that close to the edge are not judged.
    const float half = 0.5f * std::sqrt(2.0f) / 2.5f, margin = 1.5f * 2.0f / kSize;
    int covered = 0, wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Uses pixel centres: column 0 is at -0.984, not at -1.
            const float nx = (x + 0.5f) * 2.0f / kSize - 1.0f, ny = (y + 0.5f) * 2.0f / kSize - 1.0f;
            const float distance = std::fabs(nx) + std::fabs(ny);
            // Red alone is enough, since the cube is white and the background black.
            const bool lit = pixels[(size_t(y) * kSize + x) * 4] == 255;
            covered += lit ? 1 : 0;
            if ((distance < half - margin && !lit) || (distance > half + margin && lit))
                ++wrong;
        }
    // No pixel clearly inside may be dark and none clearly outside lit. The count below then
    // bounds the edge pixels: about 164 are expected, give or take 51, which is the outline's
    // length in pixels.
    EXPECT_EQ(wrong, 0);
    // The diamond's area, 2 * half^2 of the 4 x 4 square of the viewport, within its edge pixels.
    EXPECT_NEAR(covered, 2.0f * half * half / 4.0f * kSize * kSize, 4.0f * half * std::sqrt(2.0f) / 2.0f * kSize);
    DestroyGameObject(object);
    DestroyMesh(mesh);
}
