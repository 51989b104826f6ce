// The forward loop drawing real materials through the shader assets' runtime shaders.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
constexpr int kSize = 64;

// Diffuse's formula in numpy: the quad's normal, the world point seen in the centre pixel, the
// harmonics' basis and their evaluation from the seven shader vectors, and the attenuation
// texture's curve.
const char* const kDiffuseFormula =
    "normal = np.array([0.0, 0.0, -1.0])\n"
    "centre = np.array([1.0, 1.0, 0.0]) * np.tan(np.radians(30.0)) * 5.0 * ((32.5 / 64) * 2 - 1)\n"
    "def unit(v): return v / np.linalg.norm(v)\n"
    "def attenuation(x):\n"
    "    a = 1 / (1 + 25 * x)\n"
    "    return a if x < 0.64 else (a * (1 - (x - 0.64) / 0.36) if x <= 1 else 0.0)\n"
    "def basis(d):\n"
    "    x, y, z = d\n"
    "    return np.array([0.282095, -0.488603 * y, 0.488603 * z, -0.488603 * x, 1.092548 * x * y,\n"
    "                     -1.092548 * y * z, 0.946175 * (z * z - 1 / 3), -1.092548 * x * z, 0.546274 * (x * x - y * y)])\n"
    "def evaluate(sh, n):\n"
    "    a = np.sqrt(np.pi); s3 = np.sqrt(3) / (3 * a); s15 = np.sqrt(15) / (8 * a)\n"
    "    A = np.array([-s3 * sh[3], -s3 * sh[1], s3 * sh[2], sh[0] / (2 * a) - np.sqrt(5) / (16 * a) * sh[6]])\n"
    "    B = np.array([s15 * sh[4], -s15 * sh[5], 3 * np.sqrt(5) / (16 * a) * sh[6], -s15 * sh[7]])\n"
    "    C = np.sqrt(15) / (16 * a) * sh[8]\n"
    "    x, y, z = n\n"
    "    return np.array([x, y, z, 1]) @ A + np.array([x * y, y * z, z * z, z * x]) @ B + C * (x * x - y * y)\n";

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

// A camera at (0, 0, -5) looking down +z at a 4 x 4 quad in the z = 0 plane that faces it.
class MaterialDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        UploadBuiltinTextures();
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
        for (GameObject* light : m_Lights)
            DestroyGameObject(light);
        for (GameObject* object : {m_Quad, m_Camera})
        {
            if (object != nullptr)
                DestroyGameObject(object);
        }
        for (Object* object : {static_cast<Object*>(m_Material), static_cast<Object*>(m_Shader), static_cast<Object*>(m_Mesh),
                               static_cast<Object*>(m_Texture), static_cast<Object*>(m_Cookie)})
        {
            if (object != nullptr)
                DeleteObject(object);
        }
        m_Settings.reset();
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
    Light& AddLight(int type, const Vector3f& position, const Quaternionf& rotation, float intensity, const ColorRGBAf& color)
    {
        GameObject* object = NewGameObject("light", {Light::kClassID});
        m_Lights.push_back(object);
        object->QueryComponent<Transform>()->SetPosition(position);
        object->QueryComponent<Transform>()->SetRotation(rotation);
        Light& light = *object->QueryComponent<Light>();
        light.SetType(type);
        light.SetColor(color);
        light.SetIntensity(intensity);
        return light;
    }
    // A directional light turned by angle degrees about y from shining down +z.
    Light& AddDirectionalLight(float angle, float intensity, const ColorRGBAf& color)
    {
        const float half = angle * 0.5f * 3.14159265f / 180.0f;
        return AddLight(kLightDirectional, Vector3f(0, 0, 0), Quaternionf(0, std::sin(half), 0, std::cos(half)), intensity, color);
    }
    // Render settings of this ambient, and "Diffuse" of this colour over a white texture.
    void UseWhiteDiffuse(const ColorRGBAf& color, float ambient)
    {
        m_Settings.emplace();
        m_Settings->Get().SetAmbientLight(ColorRGBAf(ambient, ambient, ambient, 1.0f));
        UseWhiteDiffuse(color);
    }
    // The point light of range 6 at (1, 0.5, -2) that the point-light cases share.
    Light& AddPointLight(float intensity, const ColorRGBAf& color, int renderMode)
    {
        Light& light = AddLight(kLightPoint, Vector3f(1.0f, 0.5f, -2.0f), Quaternionf(0, 0, 0, 1), intensity, color);
        light.SetRange(6.0f);
        light.SetRenderMode(renderMode);
        return light;
    }
    void UseWhiteDiffuse(const ColorRGBAf& color)
    {
        UseMaterialFromShaderFile("Diffuse.shader");
        m_Material->SetColor(FastPropertyName("_Color"), color);
        m_Color = color;
        m_Texture = NewNearestTexture(Texels2x2{{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
        m_Material->SetTexture(FastPropertyName("_MainTex"), m_Texture);
    }
    // Renders, and compares the centre pixel with what numpy computes from Diffuse's formula (its
    // script ends by printing the lit colour's three channels, 0 to 1).
    void ExpectCenterAsDiffuseFormula(const std::string& script)
    {
        RenderCameras();
        const std::string color = "color = np.array([" + std::to_string(m_Color.r) + ", " + std::to_string(m_Color.g) + ", " +
                                  std::to_string(m_Color.b) + "])\n";
        const std::vector<double> expected = RunNumpy(kDiffuseFormula + color + script);
        ASSERT_EQ(expected.size(), 3u) << "python3 with numpy is needed for the reference";
        const Pixel pixel = ReadCenter();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], std::round(std::clamp(expected[size_t(c)], 0.0, 1.0) * 255.0), 2.0) << "channel " << c;
    }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    std::optional<ScopedRenderSettings> m_Settings;
    GameObject* m_Camera = nullptr;
    GameObject* m_Quad = nullptr;
    Mesh* m_Mesh = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
    Texture2D* m_Cookie = nullptr;
    ColorRGBAf m_Color;
    std::vector<GameObject*> m_Lights;
};
}

// "Diffuse" through the forward loop, against numpy on the formula of the built-in shaders'
// README. The ambient comes from the render settings through the harmonics, the main light per
// pixel at twice its colour.
TEST_F(MaterialDrawTest, DiffuseTakesTheAmbientAndTheMainLight)
{
    UseWhiteDiffuse(ColorRGBAf(0.8f, 0.6f, 0.4f, 1.0f), 0.0f);
    m_Settings->Get().SetAmbientLight(ColorRGBAf(0.2f, 0.1f, 0.3f, 1.0f));
    AddDirectionalLight(60.0f, 0.5f, ColorRGBAf(1.0f, 0.9f, 0.8f, 1.0f));
    ExpectCenterAsDiffuseFormula("a = np.radians(60.0)\n"
                                 "main = 2 * 0.5 * np.array([1.0, 0.9, 0.8]) * max(0.0, normal @ -np.array([np.sin(a), 0, np.cos(a)]))\n"
                                 "print(*color * (np.array([0.2, 0.1, 0.3]) + main))\n");
}

// Without pixel lights to spare, a second directional light is folded into the harmonics: the
// coefficients as numpy projects the light, loaded into the seven vectors and evaluated for the
// quad's normal.
TEST_F(MaterialDrawTest, DiffuseReadsALightFoldedIntoTheHarmonics)
{
    ScopedQualityLevel quality(0, 0, 0.0f, /*pixel lights*/ 0);
    UseWhiteDiffuse(ColorRGBAf(0.9f, 0.7f, 0.5f, 1.0f), 0.1f);
    AddDirectionalLight(60.0f, 0.5f, ColorRGBAf(1, 1, 1, 1));
    // Turned 30 degrees about x and then 20 about y: it shines at the quad from above and the side.
    const float ax = 15.0f * 3.14159265f / 180.0f, ay = 10.0f * 3.14159265f / 180.0f;
    AddLight(kLightDirectional, Vector3f(0, 0, 0),
             Quaternionf(0, std::sin(ay), 0, std::cos(ay)) * Quaternionf(std::sin(ax), 0, 0, std::cos(ax)), 0.6f,
             ColorRGBAf(0.5f, 0.75f, 1.0f, 1.0f));
    ExpectCenterAsDiffuseFormula(
        "bx = np.radians(30.0); by = np.radians(20.0)\n"
        "Rx = np.array([[1, 0, 0], [0, np.cos(bx), -np.sin(bx)], [0, np.sin(bx), np.cos(bx)]])\n"
        "Ry = np.array([[np.cos(by), 0, np.sin(by)], [0, 1, 0], [-np.sin(by), 0, np.cos(by)]])\n"
        "d = -(Ry @ Rx @ np.array([0, 0, 1.0]))\n"
        "sh = np.zeros((9, 3)); sh[0] = 0.1 * 2 * np.sqrt(np.pi)\n"
        "sh += np.outer(basis(d), 0.6 * np.array([0.5, 0.75, 1.0])) * 2 * 16 * np.pi / 17\n"
        "a = np.radians(60.0)\n"
        "main = 2 * 0.5 * max(0.0, normal @ -np.array([np.sin(a), 0, np.cos(a)]))\n"
        "print(*color * (evaluate(sh, normal) + main))\n");
}

// A light always lit per vertex: the forward base pass's vertex lights, at twice the light's
// colour with the 25 / range squared fall-off, interpolated from the quad's corners.
TEST_F(MaterialDrawTest, DiffuseLightsAPointLightPerVertex)
{
    UseWhiteDiffuse(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f), 0.1f);
    AddPointLight(1.0f, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), kLightRenderModeNotImportant);
    ExpectCenterAsDiffuseFormula(
        "L = np.array([1.0, 0.5, -2.0])\n"
        "def vertex(p):\n"
        "    v = L - p\n"
        "    return 2 * np.array([1.0, 0.5, 0.25]) * max(0.0, normal @ unit(v)) / (1 + (v @ v) * 25 / 36.0)\n"
        "t = (centre[0] + 2) / 4\n"
        "lit = (1 - t) * vertex(np.array([-2.0, -2, 0])) + t * vertex(np.array([2.0, 2, 0]))\n"
        "print(*color * (0.1 + lit))\n");
}

// An important point light gets an additive pass: its colour per pixel through the attenuation
// texture.
TEST_F(MaterialDrawTest, DiffuseAddsAPointLightPerPixel)
{
    UseWhiteDiffuse(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f), 0.1f);
    AddPointLight(0.8f, ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f), kLightRenderModeImportant);
    ExpectCenterAsDiffuseFormula("v = np.array([1.0, 0.5, -2.0]) - centre\n"
                                 "add = 2 * 0.8 * np.array([1.0, 0.8, 0.6]) * max(0.0, normal @ unit(v)) * attenuation((v @ v) / 36.0)\n"
                                 "print(*color * (0.1 + add))\n");
}

// A spot light's additive pass: its cookie (here a flat half) times the attenuation of the
// render settings' attenuation texture.
TEST_F(MaterialDrawTest, DiffuseAddsASpotLightThroughItsCookie)
{
    UseWhiteDiffuse(ColorRGBAf(0.6f, 0.8f, 1.0f, 1.0f), 0.1f);
    m_Cookie = NewNearestTexture(Texels2x2{{{255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}}});
    Light& light = AddLight(kLightSpot, Vector3f(0.0f, 0.0f, -3.0f), Quaternionf(0, 0, 0, 1), 1.0f, ColorRGBAf(1, 1, 1, 1));
    light.SetRange(10.0f);
    light.SetSpotAngle(60.0f);
    light.SetCookieID(m_Cookie->GetInstanceID());
    light.SetRenderMode(kLightRenderModeImportant);
    ExpectCenterAsDiffuseFormula("v = np.array([0.0, 0.0, -3.0]) - centre\n"
                                 "add = 2 * max(0.0, normal @ unit(v)) * (128 / 255) * attenuation((v @ v) / 100.0)\n"
                                 "print(*color * (0.1 + add))\n");
}

// "Transparent/Diffuse" at alpha 0.5, fully lit, blends half of its colour over the background.
TEST_F(MaterialDrawTest, TransparentDiffuseBlendsHalfOverTheBackground)
{
    UseMaterialFromShaderFile("Transparent-Diffuse.shader");
    EXPECT_EQ(m_Material->GetActualRenderQueue(), 3000);
    m_Material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 0.8f, 0.2f, 0.5f));
    m_Texture = NewNearestTexture(Texels2x2{{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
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

// The scene's fog reaches the built-in passes that leave their fog mode to the scene: the quad
// fades toward the fog colour with its depth. numpy gives the fog factor from the clip-space
// depth of the default projection (near 0.3, far 1000): linear (end - z) / (end - start),
// exponential squared exp(-(density z)^2), and mixes the lit colour (colour times ambient) with
// the fog colour by it.
TEST_F(MaterialDrawTest, SceneFogFadesTheQuadTowardTheFogColourWithDepth)
{
    UseWhiteDiffuse(ColorRGBAf(0.8f, 0.6f, 0.4f, 1.0f), 0.5f);
    RenderSettings& settings = m_Settings->Get();
    settings.SetFogColor(ColorRGBAf(0.2f, 0.9f, 0.3f, 1.0f));
    struct Case
    {
        bool fog;
        int mode;
        float start, end, density, depth;
    };
    const Case cases[] = {
        {false, kFogLinear, 0, 20, 0, 5},   {true, kFogLinear, 0, 20, 0, 5},   {true, kFogLinear, 0, 20, 0, 12},
        {true, kFogLinear, 2, 10, 0, 8},    {true, kFogLinear, 2, 10, 0, 30},  {true, kFogExp2, 0, 0, 0.1f, 5},
        {true, kFogExp2, 0, 0, 0.1f, 12},   {true, kFogExp2, 0, 0, 0.02f, 40},
    };
    for (const Case& c : cases)
    {
        settings.SetUseFog(c.fog);
        settings.SetFogMode(c.mode);
        settings.SetLinearFogStart(c.start);
        settings.SetLinearFogEnd(c.end);
        settings.SetFogDensity(c.density);
        m_Quad->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, c.depth - 5.0f));
        RenderCameras();
        const std::vector<double> expected = RunNumpy(
            "n, f, d = 0.3, 1000.0, " + std::to_string(c.depth) + "\n" + "z = (f + n) / (f - n) * d - 2 * f * n / (f - n)\n" +
            "fog, mode = " + (c.fog ? "True" : "False") + ", " + std::to_string(c.mode) + "\n" + "start, end, density = " +
            std::to_string(c.start) + ", " + std::to_string(c.end) + ", " + std::to_string(c.density) + "\n" +
            "k = 1.0 if not fog else (np.clip((end - z) / (end - start), 0, 1) if mode == 1 else np.exp(-(density * z) ** 2))\n"
            "lit = np.array([0.8, 0.6, 0.4]) * 0.5\n"
            "print(*(k * lit + (1 - k) * np.array([0.2, 0.9, 0.3])))\n");
        ASSERT_EQ(expected.size(), 3u) << "python3 with numpy is needed for the reference";
        const Pixel pixel = ReadCenter();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], std::round(expected[size_t(channel)] * 255.0), 3.0)
                << "fog " << c.fog << " mode " << c.mode << " depth " << c.depth << " channel " << channel;
    }
}

// After the device lost its GL objects (here the quad's texture is deleted behind its back) the
// device's release has the product upload the textures again: the next frame equals the last.
TEST_F(MaterialDrawTest, TexturesComeBackAfterTheDeviceReleasesItsResources)
{
    UseWhiteDiffuse(ColorRGBAf(0.8f, 0.6f, 0.4f, 1.0f), 0.5f);
    RenderCameras();
    const Pixel before = ReadCenter();
    ASSERT_GT(before[0], 50) << "the textured quad is drawn";
    const GLuint name = GLuint(TextureIDMap::QueryNativeTexture(m_Texture->GetTextureID()));
    ASSERT_NE(name, 0u);
    glDeleteTextures(1, &name);
    GetGfxDevice().ReleaseAllResources();
    RenderCameras();
    EXPECT_EQ(ReadCenter(), before);
}
