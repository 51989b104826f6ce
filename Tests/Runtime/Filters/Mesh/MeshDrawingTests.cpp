#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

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
        identity.SetIdentity();
        GetGfxDevice().SetProjectionMatrix(identity);
        GetGfxDevice().SetViewMatrix(identity.GetPtr());
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
    }
    void TearDown() override
    {
        DestroyGfxDevice();
        GetGfxDevicePlatform().describeContext = nullptr;
        if (m_Program)
            glDeleteProgram(m_Program);
        m_Context.Destroy();
    }
    static Pixel ReadAt(float x, float y)
    {
        uint8_t rgba[4] = {};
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
    const UInt32 quad[4] = {4, 5, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kPrimitiveQuads, 0));

    GameObject* object = NewGameObject("drawn", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
    const ChannelAssigns channels = MakePositionColorChannels();
    renderer->Render(0, channels);
    EXPECT_EQ(ReadAt(-0.5f, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(ReadAt(0.5f, 0), (Pixel{0, 0, 0, 255})) << "submesh 1 is not drawn yet";
    renderer->Render(1, channels);
    EXPECT_EQ(ReadAt(0.5f, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadAt(-0.5f, 0.75f), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(mesh->GetChannelsInVBO(), uint32_t(kShaderChannelsVertex | kShaderChannelsColor));
    DestroyGameObject(object);
    DestroyMesh(mesh);
}
