// The forward loop drawing real materials through the shader assets' runtime shaders.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
constexpr int kSize = 64;

std::string ReadBuiltinShader(const char* file)
{
    std::ifstream stream(std::string(KORVA_BUILTIN_SHADERS) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

Pixel ReadCenter()
{
    uint8_t rgba[4] = {};
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// A 2 x 2 RGBA texture of the texels (bottom row first), uploaded to the device.
Texture2D* NewTexture(const std::array<std::array<uint8_t, 4>, 4>& texels)
{
    Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
    if (texture == nullptr || !texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1))
        return texture;
    uint8_t* data = texture->GetRawImageData();
    for (const auto& texel : texels)
        for (uint8_t channel : texel)
            *data++ = channel;
    texture->UpdateImageDataDontTouchMipmap();
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
    return texture;
}

// A camera at (0, 0, -5) looking down +z at a 4 x 4 quad in the z = 0 plane that faces it.
class MaterialDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_Frame.emplace(kSize, kSize);

        m_Camera = NewGameObject("camera", {Camera::kClassID});
        m_Camera->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -5));
        Camera& camera = *m_Camera->QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));

        m_Mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetToDefaults();
        m_Mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        const Vector3f positions[4] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const UInt32 triangles[6] = {0, 2, 1, 0, 3, 2};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetNormals(normals, 4);
        m_Mesh->SetUV(0, uvs, 4);
        m_Mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0);
        m_Mesh->RecalculateBounds();

        m_Quad = NewGameObject("quad", {MeshFilter::kClassID, MeshRenderer::kClassID});
        m_Quad->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(m_Mesh));
    }
    void TearDown() override
    {
        for (GameObject* object : {m_Quad, m_Light, m_Camera})
        {
            if (object != nullptr)
                DestroyGameObject(object);
        }
        for (Object* object : {static_cast<Object*>(m_Material), static_cast<Object*>(m_Shader), static_cast<Object*>(m_Mesh),
                               static_cast<Object*>(m_Texture)})
        {
            if (object != nullptr)
                DeleteObject(object);
        }
        m_Frame.reset();
    }

    void UseMaterialFromShaderFile(const char* file)
    {
        m_Shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shader->ResetToDefaults();
        ASSERT_TRUE(m_Shader->SetScript(ReadBuiltinShader(file))) << file;
        m_Material = Material::CreateMaterial(*m_Shader, 0);
        ASSERT_NE(m_Material, nullptr);
        m_Quad->QueryComponent<MeshRenderer>()->SetMaterial(PPtr<Object>(m_Material), 0);
    }
    // A directional light turned by angle degrees about y from shining down +z.
    void AddDirectionalLight(float angle, float intensity, const ColorRGBAf& color)
    {
        m_Light = NewGameObject("light", {Light::kClassID});
        const float half = angle * 0.5f * 3.14159265f / 180.0f;
        m_Light->QueryComponent<Transform>()->SetRotation(Quaternionf(0, std::sin(half), 0, std::cos(half)));
        Light& light = *m_Light->QueryComponent<Light>();
        light.SetType(kLightDirectional);
        light.SetColor(color);
        light.SetIntensity(intensity);
    }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    GameObject* m_Camera = nullptr;
    GameObject* m_Quad = nullptr;
    GameObject* m_Light = nullptr;
    Mesh* m_Mesh = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
};
}

// "Diffuse" lit by one directional light at 60 degrees to the quad's normal: the colour is
// _Color times (ambient + light colour * intensity * N.L), as numpy computes it.
TEST_F(MaterialDrawTest, DiffuseUnderADirectionalLightGivesTheLambertValue)
{
    UseMaterialFromShaderFile("Diffuse.shader");
    m_Material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.8f, 0.6f, 0.4f, 1.0f));
    m_Texture = NewTexture({{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
    m_Material->SetTexture(FastPropertyName("_MainTex"), m_Texture);
    AddDirectionalLight(60.0f, 0.5f, ColorRGBAf(1, 1, 1, 1));
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    GetGfxDevice().SetAmbient(ambient);

    RenderCameras();

    const std::vector<double> expected = RunNumpy(
        "a = np.radians(60.0)\n"
        "normal = np.array([0.0, 0.0, -1.0])\n"
        "to_light = -np.array([np.sin(a), 0.0, np.cos(a)])\n"
        "color = np.array([0.8, 0.6, 0.4])\n"
        "lit = color * 0.2 + color * 0.5 * max(0.0, float(normal @ to_light))\n"
        "print(*np.round(np.clip(lit, 0, 1) * 255))\n");
    ASSERT_EQ(expected.size(), 3u) << "python3 with numpy is needed for the reference";
    const Pixel pixel = ReadCenter();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], expected[size_t(c)], 2.0) << "channel " << c;
    EXPECT_EQ(pixel[3], 255);
}

// "Transparent/Diffuse" at alpha 0.5, fully lit, blends half of its colour over the background.
TEST_F(MaterialDrawTest, TransparentDiffuseBlendsHalfOverTheBackground)
{
    UseMaterialFromShaderFile("Transparent-Diffuse.shader");
    EXPECT_EQ(m_Material->GetActualRenderQueue(), 3000);
    m_Material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 0.8f, 0.2f, 0.5f));
    m_Texture = NewTexture({{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
    m_Material->SetTexture(FastPropertyName("_MainTex"), m_Texture);
    AddDirectionalLight(0.0f, 1.0f, ColorRGBAf(1, 1, 1, 1));
    const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetGfxDevice().SetAmbient(ambient);

    RenderCameras();

    const std::vector<double> expected = RunNumpy(
        "color = np.array([1.0, 0.8, 0.2])\n"
        "background = np.array([0.0, 0.0, 1.0])\n"
        "alpha = 0.5\n"
        "print(*np.round((alpha * color + (1 - alpha) * background) * 255))\n");
    ASSERT_EQ(expected.size(), 3u) << "python3 with numpy is needed for the reference";
    const Pixel pixel = ReadCenter();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], expected[size_t(c)], 2.0) << "channel " << c;
}
