// The deferred-lighting loop: its stencil tables and light passes, the light culling job with and
// without workers, and whole renders on Mesa read back: the base pass's stencil values, the light
// buffer without lights, a lit plane against the forward path, a light around the camera drawn
// as a quad, and cube-map faces rendered forward.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/DeferredLightPass.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GLProgramTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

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

Shader* NewShader(const std::string& text)
{
    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->ResetToDefaults();
    EXPECT_TRUE(shader->SetScript(text));
    return shader;
}

// Lists the deferred lighting shaders by name for one test.
class ScopedDeferredShaders
{
public:
    ScopedDeferredShaders()
    {
        m_Saved = GetManagerByIndexOrNull(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(
            Object::CreateInstanceOfClass(ScriptMapper::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Mapper->ResetToDefaults();
        // Shaders hold state objects of the device: each test has its own.
        m_Lighting = NewShader(ReadBuiltinShader("Internal-PrePassLighting.shader"));
        m_Collect = NewShader(ReadBuiltinShader("Internal-PrePassCollectShadows.shader"));
        m_Depth = NewShader(ReadBuiltinShader("Camera-DepthTexture.shader"));
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(m_Lighting)] = "Hidden/Internal-PrePassLighting";
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(m_Collect)] = "Hidden/Internal-PrePassCollectShadows";
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(m_Depth)] = "Hidden/Camera-DepthTexture";
        m_Mapper->m_Shaders.RebuildNameToObject();
        SetManagerByIndex(kScriptMapperSlot, m_Mapper);
    }
    ~ScopedDeferredShaders()
    {
        SetManagerByIndex(kScriptMapperSlot, m_Saved);
        DeleteObject(m_Mapper);
        DeleteObject(m_Lighting);
        DeleteObject(m_Collect);
        DeleteObject(m_Depth);
    }

private:
    Object* m_Saved = nullptr;
    Shader* m_Lighting = nullptr;
    Shader* m_Collect = nullptr;
    Shader* m_Depth = nullptr;
    ScriptMapper* m_Mapper = nullptr;
};

Mesh* NewQuadMesh(float half)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector3f positions[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const UInt32 triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0);
    mesh->RecalculateBounds();
    return mesh;
}

void FillWhite(Texture2D&, uint8_t* texel, int, int, int, int)
{
    texel[0] = texel[1] = texel[2] = texel[3] = 255;
}

Quaternionf AboutX(float degrees)
{
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return Quaternionf(std::sin(half), 0, 0, std::cos(half));
}

// Runs a function inside every camera render, after the opaque geometry and the lights.
class RenderHook : public Renderable
{
public:
    explicit RenderHook(std::function<void()> function) : m_Function(std::move(function))
    {
        GetRenderManager().AddCameraRenderable(this, 3000);
    }
    ~RenderHook() override { GetRenderManager().RemoveCameraRenderable(this); }
    void RenderRenderable(bool) override { m_Function(); }

private:
    std::function<void()> m_Function;
};

// The stencil buffer of the bound target, read through the colour buffer: for each value a
// full-screen draw passes the stencil test where the buffer holds it and writes that value.
std::vector<int> ReadStencilThroughColor(int width, int height)
{
    const char* vertexText = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragmentText = "precision mediump float; uniform float v; void main() { gl_FragColor = vec4(v, 0.0, 0.0, 1.0); }";
    const GLuint program = LinkTestProgram(vertexText, fragmentText, {"p"});
    glUseProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const GLint value = glGetUniformLocation(program, "v");
    for (int v = 1; v < 256; ++v)
    {
        glStencilFunc(GL_EQUAL, v, 0xFF);
        glUniform1f(value, float(v) / 255.0f);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    std::vector<uint8_t> rgba(size_t(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    GetGfxDevice().InvalidateState();
    std::vector<int> values(size_t(width * height));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = rgba[i * 4];
    return values;
}

// A shader lit the same way by both paths: a forward base pass (ambient harmonics plus the main
// light at twice its colour), an additive pass for point lights, and the built-in "Diffuse"'s
// deferred passes taken from its file.
// The deferred passes of the built-in "Diffuse" after forward passes of the same lighting; only
// the forward passes without withDeferred.
std::string ForwardAndDeferredShader(bool withDeferred = true)
{
    const std::string diffuse = ReadBuiltinShader("Diffuse.shader");
    const size_t begin = diffuse.find("\t// Deferred lighting:");
    const size_t end = diffuse.find("\n\t}\n}\n", begin) + 4;   // the last pass's closing brace
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos + 4);
    const std::string deferredPasses = withDeferred ? diffuse.substr(begin, end - begin) : std::string();
    return R"SHADER(Shader "Test/ForwardAndDeferred" {
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
	Tags { "RenderType" = "Opaque" }
	Pass {
		Tags { "LightMode" = "ForwardBase" }
		Program "vp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
varying highp vec3 normal;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _LightColor0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 korva_SHAr;
uniform highp vec4 korva_SHAg;
uniform highp vec4 korva_SHAb;
varying highp vec3 normal;
void main() {
	highp vec4 n = vec4(normalize(normal), 1.0);
	highp vec3 ambient = vec3(dot(korva_SHAr, n), dot(korva_SHAg, n), dot(korva_SHAb, n));
	highp vec3 light = _LightColor0.rgb * max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz)) * 2.0;
	gl_FragColor = vec4(_Color.rgb * (ambient + light), 1.0);
}
#endif
" } }
	}
	Pass {
		Tags { "LightMode" = "ForwardAdd" }
		ZWrite Off Blend One One
		Program "vp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
varying highp vec3 normal;
varying highp vec3 world;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _LightColor0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
void main() {
	highp vec3 toLight = _WorldSpaceLightPos0.xyz - world;
	highp vec3 lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
	highp float d = dot(lightCoord, lightCoord);
	highp float atten = d < 1.0 ? (d < 0.64 ? 1.0 : (d - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * d) : 0.0;
	highp vec3 light = _LightColor0.rgb * max(0.0, dot(normalize(normal), normalize(toLight))) * atten * 2.0;
	gl_FragColor = vec4(_Color.rgb * light, 1.0);
}
#endif
" } }
	}
)SHADER" + deferredPasses + "}\n}\n";
}

class DeferredRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        if (!gGraphicsCaps.hasRenderPath2Support)
            GTEST_SKIP() << "the device cannot render deferred lighting";
        m_Frame.emplace(kSize, kSize);
        m_SavedSettings = GetManagerByIndexOrNull(kRenderSettingsSlot);
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateInstanceOfClass(RenderSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        m_Settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        SetManagerByIndex(kRenderSettingsSlot, m_Settings);

        m_CameraObject = NewGameObject("camera", {Camera::kClassID});
        m_CameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 10, 0));
        m_CameraObject->QueryComponent<Transform>()->SetRotation(AboutX(90.0f));
        m_Camera = m_CameraObject->QueryComponent<Camera>();
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        m_Camera->SetFar(40.0f);
        m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
    }
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            DestroyGameObject(object);
        for (Object* object : m_Assets)
            DeleteObject(object);
        if (m_CameraObject != nullptr)
            DestroyGameObject(m_CameraObject);
        if (m_Settings != nullptr)
        {
            SetManagerByIndex(kRenderSettingsSlot, m_SavedSettings);
            DeleteObject(m_Settings);
        }
        m_Frame.reset();
    }
    template <class T>
    T* Own(T* object)
    {
        m_Assets.push_back(object);
        return object;
    }
    Material* NewMaterial(Shader& shader, const ColorRGBAf& color)
    {
        Material* material = Own(Material::CreateMaterial(shader, 0));
        material->SetColor(FastPropertyName("_Color"), color);
        // Programs sample only textures that are set (the engine's built-in ones belong to the
        // first device of the run): a white one of this test's.
        if (m_White == nullptr)
            m_White = Own(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillWhite, false));
        material->SetTexture(FastPropertyName("_MainTex"), m_White);
        return material;
    }
    MeshRenderer& AddQuad(const Vector3f& position, float half, Material& material, int layer = 0)
    {
        GameObject* object = NewGameObject("quad", {MeshFilter::kClassID, MeshRenderer::kClassID});
        m_Objects.push_back(object);
        object->SetLayer(unsigned(layer));
        object->QueryComponent<Transform>()->SetPosition(position);
        object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(Own(NewQuadMesh(half))));
        MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
        renderer.SetMaterial(PPtr<Object>(&material), 0);
        return renderer;
    }
    Light& AddLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        GameObject* object = NewGameObject("light", {Light::kClassID});
        m_Objects.push_back(object);
        object->QueryComponent<Transform>()->SetPosition(position);
        object->QueryComponent<Transform>()->SetRotation(rotation);
        Light& light = *object->QueryComponent<Light>();
        light.SetType(type);
        light.SetRenderMode(kLightRenderModeImportant);
        return light;
    }
    // The camera's image as it stands after its opaque geometry, from the texture the deferred
    // path draws into (the back buffer for the forward path).
    std::vector<uint8_t> RenderAndRead()
    {
        std::vector<uint8_t> rgba(size_t(kSize * kSize * 4));
        RenderHook hook([&] {
            RenderTexture* previous = RenderTexture::GetActive();
            RenderTexture::SetActive(m_Camera->GetCurrentTargetTexture());
            while (glGetError() != GL_NO_ERROR)
            {
            }
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            if (glGetError() != GL_NO_ERROR)
            {
                // A half-float (HDR) target reads back as floats.
                std::vector<float> values(rgba.size());
                glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, values.data());
                for (size_t i = 0; i < values.size(); ++i)
                    rgba[i] = uint8_t(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 255.0f));
            }
            RenderTexture::SetActive(previous);
        });
        RenderCameras();
        return rgba;
    }
    // The pixel a point of the plane y = height shows at, for the camera looking down from 10.
    static int PixelOf(float x, float z, float height)
    {
        const float k = std::tan(30.0f * 3.14159265f / 180.0f) * (10.0f - height);
        const int i = int(std::floor((x / k * 0.5f + 0.5f) * kSize));
        const int j = int(std::floor((z / k * 0.5f + 0.5f) * kSize));
        return j * kSize + i;
    }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    ScopedQualityLevel m_Quality{/*shadows*/ 0, /*projection*/ 0, /*distance*/ 8.0f, /*pixel lights*/ 4};
    ScopedDeferredShaders m_Shaders;
    Object* m_SavedSettings = nullptr;
    RenderSettings* m_Settings = nullptr;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    Texture2D* m_White = nullptr;
};
}

TEST(DeferredLayerStencilTable, ExcludedLayersTakeTheBitsInLayerOrder)
{
    struct Case
    {
        const char* what;
        std::vector<UInt32> masks;
        UInt32 excluded;
        int count;
        std::vector<std::pair<int, int>> bits;   // layer, bit
    };
    const Case cases[] = {
        {"no lights", {}, 0, 0, {}},
        {"every light lights everything", {0xFFFFFFFFu, 0}, 0, 0, {}},
        {"one light leaves out layers 9 and 3", {~((1u << 9) | (1u << 3)), 0xFFFFFFFFu}, (1u << 9) | (1u << 3), 2, {{3, 4}, {9, 3}}},
        {"two lights leave out four layers", {~((1u << 3) | (1u << 5)), ~((1u << 7) | (1u << 9))},
         (1u << 3) | (1u << 5) | (1u << 7) | (1u << 9), 4, {{3, 4}, {5, 3}, {7, 2}, {9, 1}}},
    };
    for (const Case& c : cases)
    {
        const LayerStencilTable table = BuildLayerStencilTable(c.masks);
        EXPECT_EQ(table.excludedLayers, c.excluded) << c.what;
        EXPECT_EQ(table.excludedCount, c.count) << c.what;
        int withBits = 0;
        for (int layer = 0; layer < kNumLayers; ++layer)
            withBits += table.stencilBit[layer] >= 0 ? 1 : 0;
        EXPECT_EQ(withBits, int(c.bits.size())) << c.what;
        for (const auto& [layer, bit] : c.bits)
            EXPECT_EQ(table.stencilBit[layer], bit) << c.what << ", layer " << layer;
    }
}

// A fifth excluded layer gets no bit: lights that exclude it still light it, which is said once
// for that set of layers, not at every render.
TEST(DeferredLayerStencilTable, AFifthExcludedLayerIsLitByEveryLightAndWarnedOnce)
{
    EnsureRenderingRuntime();
    {
        // The warning remembers the last set it named (a run before this one named this set):
        // another set first, so this one is new.
        TestLogCapture earlier;
        BuildLayerStencilTable({~0x1Fu});
    }
    TestLogCapture log;
    const std::vector<UInt32> masks = {~((1u << 20) | (1u << 21) | (1u << 22)), ~((1u << 23) | (1u << 24))};
    LayerStencilTable table;
    for (int render = 0; render < 3; ++render)
        table = BuildLayerStencilTable(masks);
    EXPECT_EQ(table.excludedCount, 5);
    EXPECT_EQ(table.stencilBit[23], 1);
    EXPECT_EQ(table.stencilBit[24], -1);
    EXPECT_EQ(log.Count("the fifth and later excluded layers are lit by every light"), 1);
    // The second light excludes layer 24 but its passes test no bit for it.
    DeferredLightStencilPass passes[2];
    ASSERT_EQ(DeferredLightStencilPasses(0, false, masks[1], table, passes), 1);
    EXPECT_EQ(passes[0].readMask, 128 | 2);
    EXPECT_EQ(DeferredStencilValue(false, false, 24, table), 128 | 64);
}

TEST(DeferredLightStencil, PassesByLightmappingModeAndExcludedLayers)
{
    const LayerStencilTable table = BuildLayerStencilTable({~(1u << 3), ~(1u << 6)});   // layer 3 bit 4, layer 6 bit 3
    struct Case
    {
        int lightmapping;
        bool dual;
        UInt32 mask;
        std::vector<DeferredLightStencilPass> passes;
    };
    const Case cases[] = {
        {0, false, 0xFFFFFFFFu, {{128, 128}}},
        {0, true, ~(1u << 3), {{128, 128 | 16}}},
        {1, false, ~(1u << 6), {{192, 192 | 8}}},
        {1, true, 0xFFFFFFFFu, {{192, 192}, {128, 224}}},
        {2, false, ~((1u << 3) | (1u << 6)), {{192, 192 | 24}, {128, 224 | 24}}},
    };
    for (const Case& c : cases)
    {
        DeferredLightStencilPass passes[2];
        const int count = DeferredLightStencilPasses(c.lightmapping, c.dual, c.mask, table, passes);
        ASSERT_EQ(count, int(c.passes.size())) << "mode " << c.lightmapping << " dual " << c.dual;
        for (int k = 0; k < count; ++k)
        {
            EXPECT_EQ(passes[k].reference, c.passes[size_t(k)].reference) << "mode " << c.lightmapping << " pass " << k;
            EXPECT_EQ(passes[k].readMask, c.passes[size_t(k)].readMask) << "mode " << c.lightmapping << " pass " << k;
        }
    }
    // The base pass's values that these tests pick out.
    EXPECT_EQ(DeferredStencilValue(false, false, 0, table), 192);
    EXPECT_EQ(DeferredStencilValue(true, false, 0, table), 128);
    EXPECT_EQ(DeferredStencilValue(true, true, 3, table), 128 | 32 | 16);
    EXPECT_EQ(DeferredStencilValue(false, true, 6, table), 128 | 64 | 32 | 8);
}

TEST(DeferredLightStencil, ShadowDistanceCountsTheBoundsAlongTheView)
{
    Matrix4x4f worldToCamera;
    worldToCamera.SetIdentity();
    const AABB box(Vector3f(0, 0, -12), Vector3f(1, 1, 3));
    EXPECT_TRUE(IsWithinShadowDistance(8.0f, box, worldToCamera, 8.0f));
    EXPECT_TRUE(IsWithinShadowDistance(12.0f, box, worldToCamera, 9.0f));
    EXPECT_FALSE(IsWithinShadowDistance(12.0f, box, worldToCamera, 8.9f));
}

TEST(DeferredLightStencil, ALightWellAwayFromTheCameraDrawsItsSphere)
{
    // range 2: the sphere is drawn beyond 2 * 1.7321 + near * 1.001.
    EXPECT_TRUE(DeferredLightDrawsSphere(3.6f, 2.0f, 0.1f));
    EXPECT_FALSE(DeferredLightDrawsSphere(3.5643f, 2.0f, 0.1f));
    EXPECT_FALSE(DeferredLightDrawsSphere(0.0f, 2.0f, 0.1f));
}

// The culling of a deferred render runs as a job; with and without workers the lights found
// are those of the culling done at once.
TEST(DeferredLightCulling, TheJobFindsWhatTheImmediateCullFinds)
{
    EnsureRenderingRuntime();
    ScopedRenderFrame frame(16, 16);
    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    cameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -10));
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    std::vector<GameObject*> lights;
    for (int i = 0; i < 12; ++i)
    {
        GameObject* object = NewGameObject("light", {Light::kClassID});
        object->QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 4) * 6 - 9, float(i / 4) * 5 - 5, float(i) * 3));
        Light& light = *object->QueryComponent<Light>();
        light.SetType(i % 3 == 0 ? kLightSpot : i % 3 == 1 ? kLightPoint : kLightDirectional);
        light.SetRange(4.0f + float(i));
        lights.push_back(object);
    }
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetCameraPosition(), data);
    LightManager& manager = GetLightManager();
    manager.FindActiveLights(data, false);
    ASSERT_TRUE(manager.GetActiveLightsReady());
    struct Found
    {
        const Light* light;
        bool visible;
        float viewDepth;
        Rectf rect;
    };
    std::vector<Found> expected;
    for (const ActiveLight& active : manager.GetActiveLights())
        expected.push_back({active.light, active.visible, active.viewDepth, active.light->GetScreenRect()});
    manager.EndCameraRender();
    EXPECT_GT(expected.size(), 6u);

    for (int workers : {0, 3})
    {
        CreateJobScheduler(workers);
        for (int render = 0; render < 20; ++render)
        {
            for (GameObject* object : lights)
                object->QueryComponent<Light>()->SetScreenRect(Rectf(0, 0, 0, 0));
            manager.FindActiveLights(data, true);
            manager.WaitForActiveLights();
            ASSERT_TRUE(manager.GetActiveLightsReady());
            const std::vector<ActiveLight>& found = manager.GetActiveLights();
            ASSERT_EQ(found.size(), expected.size()) << workers << " workers";
            for (size_t i = 0; i < found.size(); ++i)
            {
                EXPECT_EQ(found[i].light, expected[i].light);
                EXPECT_EQ(found[i].visible, expected[i].visible);
                EXPECT_EQ(found[i].viewDepth, expected[i].viewDepth);
                const Rectf rect = found[i].light->GetScreenRect();
                EXPECT_EQ(rect.x, expected[i].rect.x);
                EXPECT_EQ(rect.width, expected[i].rect.width);
            }
            manager.EndCameraRender();
        }
        // A render that ends without reading its lights still waits for the job.
        manager.FindActiveLights(data, true);
        manager.EndCameraRender();
        EXPECT_FALSE(manager.GetActiveLightsReady());
        DestroyJobScheduler();
    }
    for (GameObject* object : lights)
        DestroyGameObject(object);
    DestroyGameObject(cameraObject);
}

// The base pass marks every object: 128, plus 64 unless lightmapped, plus 32 beyond the shadow
// distance (8), plus the bit of an excluded layer (4, 3, 2, 1 for layers 3, 5, 7, 9 in order);
// a fifth excluded layer (11) has none.
TEST_F(DeferredRenderTest, TheBasePassWritesTheStencilValuesOfItsObjects)
{
    Shader* diffuse = Own(NewShader(ReadBuiltinShader("Diffuse.shader")));
    Material* material = NewMaterial(*diffuse, ColorRGBAf(1, 1, 1, 1));
    Light& first = AddLight(kLightDirectional, Vector3f(0, 5, 0), AboutX(90.0f));
    first.SetCullingMask(~((1u << 3) | (1u << 5)));
    Light& second = AddLight(kLightDirectional, Vector3f(0, 5, 0), AboutX(90.0f));
    second.SetCullingMask(~((1u << 7) | (1u << 9) | (1u << 11)));
    struct Placed
    {
        float x, z, height;
        int layer;
        bool lightmapped;
        int expected;
    };
    const float d = 1.9f;
    const Placed placed[] = {
        {-d, -d, 5, 0, false, 192}, {0, -d, 5, 0, true, 128},   {2 * d, -2 * d, 0, 0, true, 160},
        {-d, 0, 5, 3, false, 208},  {0, 0, 5, 5, false, 200},   {d, 0, 5, 7, false, 196},
        {-d, d, 5, 9, false, 194},  {0, d, 5, 11, false, 192},  {2 * d, 2 * d, 0, 0, false, 224},
    };
    for (const Placed& p : placed)
    {
        MeshRenderer& renderer = AddQuad(Vector3f(p.x, p.height, p.z), p.height == 0 ? 1.4f : 0.7f, *material, p.layer);
        if (p.lightmapped)
            renderer.SetLightmapIndexInt(0);
    }
    std::vector<int> stencil;
    RenderHook hook([&] { stencil = ReadStencilThroughColor(kSize, kSize); });
    RenderCameras();
    ASSERT_EQ(stencil.size(), size_t(kSize * kSize)) << "the hook did not run inside the render";
    for (const Placed& p : placed)
        EXPECT_EQ(stencil[size_t(PixelOf(p.x, p.z, p.height))], p.expected)
            << "object at " << p.x << ", " << p.z << " on layer " << p.layer;
    EXPECT_EQ(stencil[0], 0) << "the background is not marked";
}

// Without lights the light buffer is the 16 by 16 texture of no light: white, or black with
// "HDR_LIGHT_PREPASS_ON" for an HDR camera; the plane then shows its colour times the ambient.
TEST_F(DeferredRenderTest, WithoutLightsTheLightBufferMeansNoLight)
{
    Shader* diffuse = Own(NewShader(ReadBuiltinShader("Diffuse.shader")));
    AddQuad(Vector3f(0, 0, 0), 8.0f, *NewMaterial(*diffuse, ColorRGBAf(1, 0.5f, 1, 1)));
    const bool hdrPossible = gGraphicsCaps.supportsRenderTextureFormat[GetGfxDevice().GetDefaultHDRRTFormat()];
    for (bool hdr : {false, true})
    {
        if (hdr && !hdrPossible)
            continue;
        m_Camera->SetHDR(hdr);
        int width = 0, height = 0;
        std::vector<uint8_t> buffer(16 * 16 * 4, 7);
        bool keyword = !hdr;
        RenderHook hook([&] {
            RenderTexture* lightBuffer = m_Camera->GetRenderLoop().GetDeferredLoop().GetLightBuffer();
            keyword = GlobalShaderKeywords().IsEnabled(ShaderKeyword::Create("HDR_LIGHT_PREPASS_ON"));
            if (lightBuffer == nullptr)
                return;
            width = lightBuffer->GetWidth();
            height = lightBuffer->GetHeight();
            RenderTexture* previous = RenderTexture::GetActive();
            RenderTexture::SetActive(lightBuffer);
            glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
            RenderTexture::SetActive(previous);
        });
        const std::vector<uint8_t> rgba = RenderAndRead();
        EXPECT_EQ(width, 16) << "hdr " << hdr;
        EXPECT_EQ(height, 16) << "hdr " << hdr;
        EXPECT_EQ(keyword, hdr);
        const uint8_t none = hdr ? 0 : 255;
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), none), 16 * 16 * 4) << "hdr " << hdr;
        const uint8_t* centre = &rgba[size_t(PixelOf(0.3f, 0.3f, 0)) * 4];
        EXPECT_NEAR(centre[0], 0.2 * 255, 2) << "hdr " << hdr;
        EXPECT_NEAR(centre[1], 0.1 * 255, 2) << "hdr " << hdr;
        EXPECT_NEAR(centre[2], 0.2 * 255, 2) << "hdr " << hdr;
    }
    if (!hdrPossible)
        GTEST_SKIP() << "no HDR render texture format on this device: only the low dynamic range buffer was checked";
}

// A plane under a directional and a point light: the deferred path's pixels match the forward
// path's (the same lighting in the shader's forward passes) within the light buffer's encoding.
TEST_F(DeferredRenderTest, ALitPlaneMatchesTheForwardPath)
{
    Shader* shader = Own(NewShader(ForwardAndDeferredShader()));
    AddQuad(Vector3f(0, 0, 0), 8.0f, *NewMaterial(*shader, ColorRGBAf(0.9f, 0.8f, 0.7f, 1)));
    Light& sun = AddLight(kLightDirectional, Vector3f(0, 5, 0), AboutX(60.0f));
    sun.SetIntensity(0.35f);
    Light& lamp = AddLight(kLightPoint, Vector3f(1.5f, 2.0f, -1.0f), Quaternionf(0, 0, 0, 1));
    lamp.SetRange(6.0f);
    lamp.SetColor(ColorRGBAf(1.0f, 0.6f, 0.3f, 1));
    lamp.SetIntensity(0.45f);

    m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    const std::vector<uint8_t> forward = RenderAndRead();
    m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
    const std::vector<uint8_t> deferred = RenderAndRead();
    int worst = 0, brighter = 0;
    const uint8_t* dark = &forward[size_t(PixelOf(-4, 4, 0)) * 4];
    for (int p = 0; p < kSize * kSize; ++p)
    {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(forward[size_t(p) * 4 + c]) - int(deferred[size_t(p) * 4 + c])));
        brighter += forward[size_t(p) * 4] > dark[0] + 20 ? 1 : 0;
    }
    EXPECT_GT(brighter, 100) << "the point light must light a real part of the plane";
    EXPECT_LE(worst, 6) << "largest channel difference between the paths";
}

// A point light whose sphere holds the camera is drawn as one screen quad (four corners); a
// light far in front of the camera as its sphere.
TEST_F(DeferredRenderTest, APointLightAroundTheCameraDrawsAsAQuad)
{
    Shader* diffuse = Own(NewShader(ReadBuiltinShader("Diffuse.shader")));
    AddQuad(Vector3f(0, 0, 0), 8.0f, *NewMaterial(*diffuse, ColorRGBAf(1, 1, 1, 1)));
    Light& lamp = AddLight(kLightPoint, Vector3f(0, 9, 0), Quaternionf(0, 0, 0, 1));
    struct Case
    {
        float range;
        bool quad;
    };
    for (const Case& c : {Case{20.0f, true}, Case{4.5f, false}})
    {
        lamp.SetRange(c.range);
        lamp.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, c.quad ? 9.0f : 1.0f, 0));
        GLCallRecorder recorder;
        const std::vector<uint8_t> rgba = RenderAndRead();
        // The draw that follows the light's stencil test (equal, reference 128).
        int vertices = -1;
        bool lightTest = false;
        for (const GLCallRecorder::Call& call : recorder.GetCalls())
        {
            if (call.name == "glStencilFuncSeparate" && call.args.size() >= 3)
                lightTest = call.args[1] == GL_EQUAL && call.args[2] == 128;
            if (lightTest && vertices < 0 && (call.name == "glDrawArrays" || call.name == "glDrawElements"))
                vertices = int(call.name == "glDrawArrays" ? call.args[2] : call.args[1]);
        }
        if (c.quad)
            EXPECT_EQ(vertices, 6) << "a quad of two triangles";
        else
            EXPECT_EQ(vertices, 108) << "the light's sphere of 36 triangles";
        const uint8_t* centre = &rgba[size_t(PixelOf(0.2f, 0.2f, 0)) * 4];
        EXPECT_GT(centre[0], 0.2 * 255 + 20) << "the light reaches the plane below it";
    }
}

// Cube-map faces of a deferred camera are rendered forward: a shader whose forward pass draws
// green and whose deferred passes draw red shows green on every face, red in the camera's own view.
TEST_F(DeferredRenderTest, CubeMapFacesOfADeferredCameraRenderForward)
{
    const std::string text = R"SHADER(Shader "Test/GreenForwardRedDeferred" {
SubShader {
	Pass { Tags { "LightMode" = "ForwardBase" } Cull Off Color (0,1,0,1) }
	Pass { Tags { "LightMode" = "PrePassBase" } Cull Off Color (0,0,0,0) }
	Pass { Tags { "LightMode" = "PrePassFinal" } Cull Off Color (1,0,0,1) }
}
})SHADER";
    Shader* shader = Own(NewShader(text));
    Material* material = NewMaterial(*shader, ColorRGBAf(1, 1, 1, 1));
    // Six walls around the camera.
    const Vector3f centre(0, 10, 0);
    for (const Vector3f& offset : {Vector3f(3, 0, 0), Vector3f(-3, 0, 0), Vector3f(0, 3, 0), Vector3f(0, -3, 0),
                                   Vector3f(0, 0, 3), Vector3f(0, 0, -3)})
    {
        MeshRenderer& wall = AddQuad(centre + offset, 4.0f, *material);
        // Face the camera: the quad's plane is y = 0 in its own space.
        Transform& transform = *wall.GetGameObject().QueryComponent<Transform>();
        if (offset.x != 0)
            transform.SetRotation(Quaternionf(0, 0, std::sin(0.7853982f), std::cos(0.7853982f)));
        else if (offset.z != 0)
            transform.SetRotation(AboutX(90.0f));
    }
    const std::vector<uint8_t> own = RenderAndRead();
    const uint8_t* middle = &own[size_t(kSize / 2 * kSize + kSize / 2) * 4];
    EXPECT_GT(middle[0], 200) << "the camera's own view draws deferred";
    EXPECT_LT(middle[1], 50);

    RenderTexture* cube = Own(static_cast<RenderTexture*>(
        Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    cube->SetWidth(16);
    cube->SetHeight(16);
    cube->SetDimension(kTexDimCUBE);
    cube->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(cube->Create());
    ASSERT_TRUE(m_Camera->RenderToCubemap(cube, 63));
    EXPECT_EQ(m_Camera->GetRenderingPathSetting(), Camera::kRenderPathPrePass);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(cube, face);
        uint8_t pixel[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_LT(pixel[0], 50) << "face " << face;
        EXPECT_GT(pixel[1], 200) << "face " << face;
    }
    RenderTexture::SetActive(nullptr);
}

// Items drawn forward go into the depth buffer the lights read when the camera asks for a depth
// texture. A light beside a forward quad, out of the deferred plane's reach, then lights pixels
// behind the quad: their depth is the quad's (their normals the depth shader's colour, 0; the
// forward quad covers them later).
TEST_F(DeferredRenderTest, ForwardItemsGoIntoTheLightingDepthWhenADepthTextureIsAsked)
{
    Shader* diffuse = Own(NewShader(ReadBuiltinShader("Diffuse.shader")));
    Shader* forwardOnly = Own(NewShader(ForwardAndDeferredShader(false)));
    AddQuad(Vector3f(0, 0, 0), 8.0f, *NewMaterial(*diffuse, ColorRGBAf(1, 1, 1, 1)));
    AddQuad(Vector3f(0, 5, 0), 1.0f, *NewMaterial(*forwardOnly, ColorRGBAf(1, 1, 1, 1)));
    Light& lamp = AddLight(kLightPoint, Vector3f(-2, 4.5f, -2), Quaternionf(0, 0, 0, 1));
    lamp.SetRange(3.5f);
    lamp.SetIntensity(1.0f);
    for (UInt32 mode : {0u, 1u})
    {
        m_Camera->SetDepthTextureMode(mode);
        int litBehindQuad = 0, litElsewhere = 0;
        RenderHook hook([&] {
            RenderTexture* lightBuffer = m_Camera->GetRenderLoop().GetDeferredLoop().GetLightBuffer();
            if (lightBuffer == nullptr || lightBuffer->GetWidth() != kSize)
                return;
            std::vector<uint8_t> rgba(size_t(kSize * kSize * 4));
            RenderTexture* previous = RenderTexture::GetActive();
            RenderTexture::SetActive(lightBuffer);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            RenderTexture::SetActive(previous);
            const int low = PixelOf(-1.1f, -1.1f, 5.0f), high = PixelOf(1.1f, 1.1f, 5.0f);
            for (int p = 0; p < kSize * kSize; ++p)
            {
                const bool behind = p % kSize >= low % kSize && p % kSize <= high % kSize && p / kSize >= low / kSize &&
                                    p / kSize <= high / kSize;
                if (rgba[size_t(p) * 4] < 250)
                    ++(behind ? litBehindQuad : litElsewhere);
            }
        });
        RenderAndRead();
        EXPECT_EQ(litElsewhere, 0) << "the plane lies out of the light's range; mode " << mode;
        if (mode == 1)
            EXPECT_GT(litBehindQuad, 100) << "lit at the forward quad's depth";
        else
            EXPECT_EQ(litBehindQuad, 0) << "lit at the plane's own depth, out of range";
    }
}

// The LOD cross-fade reaches the deferred passes as it reaches the forward ones: a final pass whose
// "ENABLE_LOD_FADE" variant draws red and whose plain variant draws green, on a quad of a fading
// LOD group and a quad outside any group.
TEST_F(DeferredRenderTest, TheFinalPassSeesTheLODFadeKeywordOfAFadingObject)
{
    const char* const program = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(COLOR, 1.0); }
#endif
)";
    auto variant = [&](const char* keywords, const char* color) {
        std::string text = program;
        text.replace(text.find("COLOR"), 5, color);
        return std::string("SubProgram \"gles \" { ") + keywords + "\n\"!!GLES" + text + "\" }\n";
    };
    const std::string text = "Shader \"Test/DeferredLODFade\" {\nSubShader {\n"
                             "Pass { Tags { \"LightMode\" = \"PrePassBase\" } Cull Off Color (0,0,0,0) }\n"
                             "Pass { Tags { \"LightMode\" = \"PrePassFinal\" } Cull Off\nProgram \"vp\" {\n" +
                             variant("", "0.0, 1.0, 0.0") + variant("Keywords { \"ENABLE_LOD_FADE\" }", "1.0, 0.0, 0.0") +
                             "}\n}\n}\n}\n";
    Shader* shader = Own(NewShader(text));
    Material* material = NewMaterial(*shader, ColorRGBAf(1, 1, 1, 1));
    MeshRenderer& grouped = AddQuad(Vector3f(-2, 0, 0), 1.0f, *material);
    AddQuad(Vector3f(2, 0, 0), 1.0f, *material);
    // Seen from 10 units, a group of size 10 / 1.3 fills two thirds of the view's height: between
    // levels 0 and 1 with a transition height of 0.1 (fade 0.5).
    GameObject* groupObject = NewGameObject("group", {LODGroup::kClassID});
    m_Objects.push_back(groupObject);
    LODGroup& group = *groupObject->QueryComponent<LODGroup>();
    group.SetSize(10.0f / 1.3f);
    std::vector<LOD> lods(3);
    const float heights[3] = {0.6f, 0.3f, 0.1f};
    for (int i = 0; i < 3; ++i)
        lods[size_t(i)].screenRelativeHeight = heights[i];
    lods[0].renderers.push_back(LODRenderer{PPtr<Renderer>(&grouped)});
    group.SetLODs(lods);
    group.SetScreenRelativeTransitionHeight(0.1f);

    auto colors = [&] {
        const std::vector<uint8_t> rgba = RenderAndRead();
        auto at = [&](float x) {
            const uint8_t* p = &rgba[size_t(PixelOf(x, 0, 0)) * 4];
            return (uint32_t(p[0] > 128) << 16) | (uint32_t(p[1] > 128) << 8) | uint32_t(p[2] > 128);
        };
        return std::make_pair(at(-2), at(2));
    };
    const uint32_t red = 0x010000, green = 0x000100;
    EXPECT_EQ(colors(), std::make_pair(red, green)) << "the grouped quad fades, the plain one does not";
    group.SetScreenRelativeTransitionHeight(0.0f);
    EXPECT_EQ(colors(), std::make_pair(green, green)) << "a level drawn whole (fade 0.999) has no fade variant";
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(ShaderKeyword::Create("ENABLE_LOD_FADE")));
}

// A spot light's cookie is sampled by the lighting pass with a mip bias of -8 on the lighting
// material's binding; the cookie texture's own bias, which it is saved with and scripts read,
// stays 0.
TEST_F(DeferredRenderTest, TheCookieBiasIsTheLightingMaterialsNotTheTexturesOwn)
{
    Shader* diffuse = Own(NewShader(ReadBuiltinShader("Diffuse.shader")));
    AddQuad(Vector3f(0, 0, 0), 8.0f, *NewMaterial(*diffuse, ColorRGBAf(1, 1, 1, 1)));
    Texture2D* cookie = Own(CreateBuiltinTexture2D(8, 8, kTexFormatRGBA32, &FillWhite, false));
    ASSERT_EQ(cookie->GetSettings().m_MipBias, 0.0f);
    Light& spot = AddLight(kLightSpot, Vector3f(0, 6, 0), AboutX(90.0f));
    spot.SetRange(12.0f);
    spot.SetCookieID(cookie->GetInstanceID());
    RenderAndRead();

    EXPECT_EQ(cookie->GetSettings().m_MipBias, 0.0f);
    const TexEnv* binding = nullptr;
    std::vector<int> materials;
    Object::FindAllDerivedObjectIDs(Material::kClassID, &materials, false);
    for (int id : materials)
    {
        Material* material = PPtr<Material>::FromInstanceID(id).Get();
        if (material == nullptr || material->GetShader() == nullptr ||
            std::string(material->GetShader()->GetName()) != "Hidden/Internal-PrePassLighting")
            continue;
        if (PropertySheet* sheet = material->GetPropertiesBuilt())
            binding = sheet->GetTexEnv(FastPropertyName("_LightTexture0"));
    }
    ASSERT_NE(binding, nullptr) << "the lighting material binds the cookie";
    EXPECT_EQ(binding->GetUserOf(), cookie);
    EXPECT_EQ(binding->GetMipBias(), -8.0f);
}

// The device spends a property block on one draw: a renderer's block reaches the additive pass
// of every pixel light, not only the first one's. Each additive pass adds a quarter of _Color,
// which the block turns from red to green: two lights give half green and no red.
TEST_F(DeferredRenderTest, APropertyBlockReachesTheAdditivePassOfEveryLight)
{
    const std::string text = "Shader \"Test/AddsAQuarterOfItsColor\" {\n"
                             "Properties { _Color (\"Main Color\", Color) = (1,0,0,1) }\n"
                             "SubShader {\n"
                             "\tPass { Tags { \"LightMode\" = \"ForwardBase\" } Color (0,0,0,1) }\n" +
                             SolidColourPass("Tags { \"LightMode\" = \"ForwardAdd\" } ZWrite Off Blend One One",
                                             "vec4(_Color.rgb * 0.25, 1.0)") +
                             "}\n}\n";
    Shader* shader = Own(NewShader(text));
    ASSERT_NE(shader, nullptr);
    Material* material = Own(Material::CreateMaterial(*shader, 0));
    MeshRenderer& renderer = AddQuad(Vector3f(0, 0, 0), 8.0f, *material);
    MaterialPropertyBlock block;
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    block.AddPropertyVector(FastPropertyName("_Color"), green);
    renderer.SetPropertyBlock(&block);
    for (float x : {-1.0f, 1.0f})
        AddLight(kLightPoint, Vector3f(x, 5, 0), Quaternionf(0, 0, 0, 1)).SetRange(100.0f);
    m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    const std::vector<uint8_t> rgba = RenderAndRead();
    const uint8_t* centre = &rgba[size_t(PixelOf(0, 0, 0)) * 4];
    EXPECT_LE(int(centre[0]), 2) << "no red: the material's own colour reaches no pass";
    EXPECT_NEAR(int(centre[1]), 128, 3) << "a quarter of green from each of the two lights";
}
