// Meshes and procedural geometry drawn at once, outside the renderers' queues.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
constexpr int kSize = 64;

// A camera at (0, 0, -10) looking down +z, an unlit red material and a 1 x 1 quad at the origin
// in the z = 0 plane, facing the camera.
class ImmediateDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_SavedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_Camera = NewGameObject("camera", {Camera::kClassID});
        m_Camera->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -10));
        // Cull Off and ZTest Always keep winding and depth from hiding the quad, so red pixels
        // depend only on where it is placed.
        m_Material = Material::CreateMaterialFromShaderText(
            "Shader \"Test/Red\" { SubShader { Pass { Cull Off ZTest Always Color (1,0,0,1) } } }", 0);
        ASSERT_NE(m_Material, nullptr);

        m_Mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetToDefaults();
        m_Mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        const UInt32 triangles[6] = {0, 2, 1, 0, 3, 2};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0);
        m_Mesh->RecalculateBounds();
    }
    // Runs even after a failed assertion in SetUp, so each object is checked for null before it is
    // deleted.
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        if (m_Camera != nullptr)
            DestroyGameObject(m_Camera);
        if (m_Mesh != nullptr)
            DeleteObject(m_Mesh);
        if (m_Material != nullptr)
        {
            // The shader's device state dies with this test's device.
            Shader* shader = m_Material->GetShader();
            // The shader pointer was read just before this, since it can no longer be fetched
            // through the material once that is deleted.
            DeleteObject(m_Material);
            if (shader != nullptr)
                DeleteObject(shader);
        }
        GetRenderManager().SetWindowRect(m_SavedWindow);
    }

    Camera& GetCamera() { return *m_Camera->QueryComponent<Camera>(); }

    // Clears to black, makes the camera current with its projection on the device, sets the pass
    // and runs draw; answers the target's pixels.
    template <class Draw>
    std::vector<uint8_t> Render(Draw draw)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        // Only the projection is put on the device here. The camera's view reaches the draw
        // through the current camera set on the next line.
        device.SetProjectionMatrix(GetCamera().GetProjectionMatrix());
        GetRenderManager().SetCurrentCamera(&GetCamera());
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        // The pass has to be set before draw runs, because the immediate draws use the state and
        // the channel assignments it leaves.
        const ChannelAssigns* channels = m_Material->SetPass(0);
        EXPECT_NE(channels, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a failed pass is
        // recorded above, the draw is skipped and the cleared pixels are returned.
        if (channels != nullptr)
            draw(*channels);
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        // Rows come from the bottom up, four bytes per pixel, so pixel (x, y) starts at (y * 64 +
        // x) * 4.
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    MesaDevice m_Device{kSize, kSize};
    Rectf m_SavedWindow;
    GameObject* m_Camera = nullptr;
    Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
};

// Counts pixels with full red and no green; blue and alpha are not looked at. On the black clear
// colour this gives 0 when nothing was drawn.
int CountRed(const std::vector<uint8_t>& pixels)
{
    int red = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        red += pixels[i] == 255 && pixels[i + 1] == 0;
    return red;
}
}

// Draws the quad once from a position and rotation and once from the matrix numpy builds for them,
// and expects identical pixels.
TEST_F(ImmediateDrawTest, PositionAndRotationPlaceTheMeshAsTheirMatrixDoes)
{
    // Each placement against the matrix numpy builds for it (column-major, as the device takes it).
    struct Case { float position[3]; float rotation[4]; const char* numpy; };
    // A quaternion holds the sine and cosine of half the angle, so 0.3927 here goes with the
    // 0.7854 (45 degrees) in the numpy text. The two have to be changed together.
    const Case cases[] = {
        {{1, 2, 3}, {0, 0, 0, 1}, "m = np.eye(4); m[:3, 3] = [1, 2, 3]\n"},
        {{-2, 0.5f, 0}, {0, 0, std::sin(0.3927f), std::cos(0.3927f)},
         "a = 0.7854; m = np.eye(4); m[:2, :2] = [[np.cos(a), -np.sin(a)], [np.sin(a), np.cos(a)]]; m[:3, 3] = [-2, 0.5, 0]\n"},
    };
    for (const Case& c : cases)
    {
        // numpy flattens row by row, so the transpose is printed to get column-major order: the
        // translation 1, 2, 3 of the first case lands at indices 12 to 14.
        const std::vector<double> numbers = RunNumpy(std::string(c.numpy) + "print(*m.T.flatten())\n");
        ASSERT_EQ(numbers.size(), 16u) << "python3 with numpy is needed for the reference";
        Matrix4x4f expected;
        for (int i = 0; i < 16; ++i)
            expected.GetPtr()[i] = float(numbers[size_t(i)]);
        const std::vector<uint8_t> placed =
            Render([&](const ChannelAssigns& channels) { DrawMeshNowTR(channels, *m_Mesh, c.position, c.rotation, -1); });
        const std::vector<uint8_t> reference =
            Render([&](const ChannelAssigns& channels) { DrawMeshNowMatrix(channels, *m_Mesh, expected, -1); });
        // Without this, two empty pictures would count as equal and the comparison would prove
        // nothing.
        EXPECT_GT(CountRed(reference), 0);
        EXPECT_EQ(placed, reference) << c.position[0] << ", " << c.position[1];
    }
    // The unplaced quad covers the centre; moved by (1, 2, 3) it does not.
    const float origin[3] = {0, 0, 0}, moved[3] = {1, 2, 3}, identity[4] = {0, 0, 0, 1};
    // Shows that the position has an effect at all, which the comparison with the matrix draw does
    // not show by itself.
    const std::vector<uint8_t> centred =
        Render([&](const ChannelAssigns& channels) { DrawMeshNowTR(channels, *m_Mesh, origin, identity, -1); });
    const std::vector<uint8_t> translated =
        Render([&](const ChannelAssigns& channels) { DrawMeshNowTR(channels, *m_Mesh, moved, identity, -1); });
    // The red byte of pixel (32, 32): (32 * 64 + 32) * 4 = 8320.
    const size_t centre = (size_t(kSize / 2) * kSize + kSize / 2) * 4;
    EXPECT_EQ(centred[centre], 255);
    EXPECT_EQ(translated[centre], 0);
}

// An immediate draw needs its own view and world matrices on the device. This checks that it puts
// back the ones it found.
TEST_F(ImmediateDrawTest, ViewAndWorldMatricesComeBack)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    view.SetIdentity();
    // The offsets 7 and -3 make the two matrices differ from identity and from each other, so a
    // reset or a swap would be noticed.
    view.Get(0, 3) = 7;
    world.SetIdentity();
    world.Get(1, 3) = -3;
    // The matrices are set inside the callback, right before the draw, so that nothing Render does
    // while setting up can replace them.
    Render([&](const ChannelAssigns& channels) {
        device.SetViewMatrix(view.GetPtr());
        device.SetWorldMatrix(world.GetPtr());
        // The placement differs from the world matrix set above, so a placement left on the device
        // would fail the check.
        Matrix4x4f placement;
        placement.SetIdentity();
        DrawMeshNowMatrix(channels, *m_Mesh, placement, 0);
    });
    // Compares 64 bytes, which is 16 floats, bit for bit: the matrix has to be restored, not
    // recomputed.
    EXPECT_EQ(std::memcmp(device.GetViewMatrix(), view.GetPtr(), 64), 0);
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix(), world.GetPtr(), 64), 0);
}

TEST_F(ImmediateDrawTest, SubMeshIndicesAreLimitedAndEmptyMeshesDrawNothing)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f placement;
    placement.SetIdentity();
    struct Case { int subMesh; int drawCalls; };
    // The mesh has a single submesh, so any index ends up drawing it once: 5 is too high and -7
    // too low, and -1 draws the whole mesh, which here is the same quad.
    const Case cases[] = {{0, 1}, {5, 1}, {-7, 1}, {-1, 1}};
    for (const Case& c : cases)
    {
        // Reset for each case, as the draw counter would otherwise add up over the loop.
        device.ResetFrameStats();
        const std::vector<uint8_t> pixels =
            Render([&](const ChannelAssigns& channels) { DrawMeshNowMatrix(channels, *m_Mesh, placement, c.subMesh); });
        EXPECT_EQ(device.GetFrameStats().counters.drawCalls, c.drawCalls) << c.subMesh;
        EXPECT_GT(CountRed(pixels), 0) << c.subMesh;
    }
    // With no submeshes there is no index to limit 3 to, so the draw has to be left out
    // altogether.
    m_Mesh->SetSubMeshCount(0);
    device.ResetFrameStats();
    const std::vector<uint8_t> pixels =
        Render([&](const ChannelAssigns& channels) { DrawMeshNowMatrix(channels, *m_Mesh, placement, 3); });
    EXPECT_EQ(device.GetFrameStats().counters.drawCalls, 0);
    EXPECT_EQ(CountRed(pixels), 0);
}

TEST_F(ImmediateDrawTest, ProceduralDrawsAreCountedOrRefused)
{
    GfxDevice& device = GetGfxDevice();
    // These flags are global and outlive the test, so they are saved here and put back at the end.
    // The checks in between are not fatal, so a failing one does not skip the restore.
    const bool savedInstancing = gGraphicsCaps.hasInstancing, savedCompute = gGraphicsCaps.hasComputeShaders;
    gGraphicsCaps.hasInstancing = true;
    device.ResetFrameStats();
    DrawProcedural(kPrimitiveTriangles, 6, 3);
    // This is a reference and the statistics are not reset again in this test, so the later checks
    // see running totals.
    const GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(counters.drawCalls, 1);
    EXPECT_EQ(counters.triangles, 18);
    EXPECT_EQ(counters.primitives, 18);
    // 6 vertices for each of 3 instances, 6 * 3 = 18.
    EXPECT_EQ(counters.vertices, 18);

    gGraphicsCaps.hasInstancing = false;
    {
        TestLogCapture log;
        DrawProcedural(kPrimitiveTriangles, 6, 1);
        EXPECT_EQ(log.ErrorCount(), 0) << "one instance needs no instancing";
        DrawProcedural(kPrimitiveTriangles, 6, 2);
        EXPECT_EQ(log.Count("Can't do instanced Graphics.DrawProcedural"), 1);
        // The single instance was drawn and the pair refused, so the total goes from 1 to 2.
        EXPECT_EQ(counters.drawCalls, 2);
        ComputeBuffer buffer(4, 4, 0);
        // The buffer is a real one, so the refusal comes from the missing capability and not from
        // the argument.
        DrawProceduralIndirect(kPrimitiveTriangles, &buffer, 0);
        EXPECT_EQ(log.Count("Can't do indirect Graphics.DrawProcedural"), 1);
        // With both capabilities on, the next call can fail only because of its null buffer.
        gGraphicsCaps.hasInstancing = gGraphicsCaps.hasComputeShaders = true;
        DrawProceduralIndirect(kPrimitiveTriangles, nullptr, 0);
        EXPECT_EQ(log.Count("Graphics.DrawProcedural with invalid buffer"), 1);
        DrawProceduralIndirect(kPrimitiveTriangles, &buffer, 0);
        // Still the three errors from above (instanced, indirect, invalid buffer), so the last
        // draw was accepted.
        EXPECT_EQ(log.ErrorCount(), 3);
        EXPECT_EQ(counters.drawCalls, 3);
        // One term for each accepted draw: the three instances, the single instance and the
        // indirect draw, which counts as 1. The refused calls add nothing.
        EXPECT_EQ(counters.triangles, 18 + 6 + 1);
    }
    gGraphicsCaps.hasInstancing = savedInstancing;
    gGraphicsCaps.hasComputeShaders = savedCompute;
}
