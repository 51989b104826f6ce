// Shadows drawn through the forward loop on Mesa: a cube over a plane, lit by one light whose
// shadow the plane receives. The shadowed pixels are compared with the cube's silhouette as
// numpy casts it onto the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
constexpr int kSize = 64;

// White where lit, _LightShadowData.x (black at full strength) in shadow: the base pass for the
// main directional light, the additive pass for spot and point lights.
const char* const kReceiverShader = R"(Shader "Test/ShadowReceiver" {
SubShader {
	Pass {
		Tags { "LightMode" = "ForwardBase" }
		Cull Off
		Program "vp" {
			SubProgram "gles " { Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _LightColor0;
void main() { gl_FragColor = vec4(min(_LightColor0.rgb, 1.0), 1.0); }
#endif
" }
			SubProgram "gles " { Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	shadowPosition = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _LightColor0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
void main() {
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	highp float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(min(_LightColor0.rgb, 1.0) * lit, 1.0);
}
#endif
" }
		}
	}
	Pass {
		Tags { "LightMode" = "ForwardAdd" }
		Cull Off ZWrite Off ZTest LEqual Blend One One
		Program "vp" {
			SubProgram "gles " { Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" }
			SubProgram "gles " { Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	shadowPosition = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
void main() {
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	gl_FragColor = vec4(texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0);
}
#endif
" }
			SubProgram "gles " { Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightPositionRange;
varying highp vec3 toLight;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	toLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
varying highp vec3 toLight;
void main() {
	highp vec4 encoded = textureCube(_ShadowMapTexture, toLight);
	highp float stored = dot(encoded, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
	highp float distance = length(toLight) * _LightPositionRange.w;
	gl_FragColor = vec4(stored < distance * 0.97 ? _LightShadowData.x : 1.0);
}
#endif
" }
		}
	}
}
})";

Quaternionf AboutX(float degrees)
{
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return Quaternionf(std::sin(half), 0, 0, std::cos(half));
}

Quaternionf AboutY(float degrees)
{
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return Quaternionf(0, std::sin(half), 0, std::cos(half));
}

// The cube spans kBoxMin..kBoxMax; the plane is y = 0 within +-6; the camera at (0, 10, 0) looks
// straight down with a 60 degree field of view, +x to the right and +z up on the screen.
const Vector3f kBoxMin(-0.5f, 1.5f, -1.0f);
const Vector3f kBoxMax(1.0f, 3.0f, 0.75f);

// The reference: per pixel (bottom row first) 0 lit plane, 1 shadowed plane, 2 neither (the cube
// or the background).
std::vector<double> ReferenceShadows(const std::string& lightLines)
{
    return RunNumpy(
        "size = 64\n"
        "lo = np.array([-0.5, 1.5, -1.0]); hi = np.array([1.0, 3.0, 0.75])\n"
        "def hits(o, d, tmax):\n"
        "    with np.errstate(divide='ignore', invalid='ignore'):\n"
        "        t0 = (lo - o) / d; t1 = (hi - o) / d\n"
        "    tn = np.nanmax(np.minimum(t0, t1)); tf = np.nanmin(np.maximum(t0, t1))\n"
        "    return tn <= tf and tf > 1e-4 and tn < tmax\n" +
        lightLines +
        "C = np.array([0.0, 10.0, 0.0]); right = np.array([1.0, 0, 0]); up = np.array([0, 0, 1.0]); fwd = np.array([0, -1.0, 0])\n"
        "k = np.tan(np.radians(30))\n"
        "out = []\n"
        "for j in range(size):\n"
        "    for i in range(size):\n"
        "        x = (i + 0.5) / 32 - 1; y = (j + 0.5) / 32 - 1\n"
        "        d = fwd + right * x * k + up * y * k\n"
        "        t = C[1] / -d[1]; P = C + t * d\n"
        "        if abs(P[0]) > 6 or abs(P[2]) > 6 or hits(C, d, t):\n"
        "            out.append(2); continue\n"
        "        out.append(1 if shadowed(P) else 0)\n"
        "print(*out)\n");
}

// Which points of the plane the lights of the tests below leave in the cube's shadow: the
// directional light turned 60 degrees about x and 30 about y, the spot light at (1.5, 6, -1) and
// the point light at (1.5, 5, -1.5).
const char* const kDirectionalShadow =
        "a = np.radians(60); b = np.radians(30)\n"
        "Rx = np.array([[1, 0, 0], [0, np.cos(a), -np.sin(a)], [0, np.sin(a), np.cos(a)]])\n"
        "Ry = np.array([[np.cos(b), 0, np.sin(b)], [0, 1, 0], [-np.sin(b), 0, np.cos(b)]])\n"
        "forward = Ry @ Rx @ np.array([0, 0, 1.0])\n"
        "def shadowed(P): return hits(P, -forward, 1e9)\n";
const char* const kSpotShadow =
        "L = np.array([1.5, 6.0, -1.0])\n"
        "def shadowed(P): return hits(P, L - P, 1.0)\n";
const char* const kPointShadow =
        "L = np.array([1.5, 5.0, -1.5])\n"
        "def shadowed(P): return hits(P, L - P, 1.0)\n";

class ShadowRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        // Very high resolution: a shadow-map texel no larger than a pixel of the view.
        m_Quality.GetLevel().shadowResolution = 3;
        m_Frame.emplace(kSize, kSize);

        m_Camera = NewGameObject("camera", {Camera::kClassID});
        m_Camera->QueryComponent<Transform>()->SetPosition(Vector3f(0, 10, 0));
        m_Camera->QueryComponent<Transform>()->SetRotation(AboutX(90.0f));
        Camera& camera = *m_Camera->QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        camera.SetFar(40.0f);

        m_Receiver = NewTestShader(kReceiverShader);
        m_Diffuse = NewTestShader(ReadBuiltinShaderText("Diffuse.shader"));
        ASSERT_NE(m_Receiver, nullptr);
        ASSERT_NE(m_Diffuse, nullptr);
        m_PlaneMaterial = Material::CreateMaterial(*m_Receiver, 0);
        m_CubeMaterial = Material::CreateMaterial(*m_Diffuse, 0);

        m_PlaneMesh = NewTestMesh({{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}}, {0, 2, 1, 0, 3, 2});
        std::vector<Vector3f> corners;
        for (int k = 0; k < 8; ++k)
            corners.push_back(Vector3f(k & 1 ? kBoxMax.x : kBoxMin.x, k & 2 ? kBoxMax.y : kBoxMin.y, k & 4 ? kBoxMax.z : kBoxMin.z));
        m_CubeMesh = NewTestMesh(corners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
        m_Plane = NewMeshObject("plane", m_PlaneMesh, m_PlaneMaterial);
        m_Cube = NewMeshObject("cube", m_CubeMesh, m_CubeMaterial);
    }
    void TearDown() override
    {
        for (GameObject* object : {m_Group, m_Plane, m_Cube, m_Light, m_Camera})
            if (object != nullptr)
                DestroyGameObject(object);
        for (Object* object : {static_cast<Object*>(m_PlaneMaterial), static_cast<Object*>(m_CubeMaterial),
                               static_cast<Object*>(m_Receiver), static_cast<Object*>(m_Diffuse),
                               static_cast<Object*>(m_PlaneMesh), static_cast<Object*>(m_CubeMesh)})
            if (object != nullptr)
                DeleteObject(object);
        m_Frame.reset();
    }
    Light& AddLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        m_Light = NewGameObject("light", {Light::kClassID});
        m_Light->QueryComponent<Transform>()->SetPosition(position);
        m_Light->QueryComponent<Transform>()->SetRotation(rotation);
        Light& light = *m_Light->QueryComponent<Light>();
        light.SetType(type);
        light.SetShadows(1);
        light.SetRenderMode(kLightRenderModeImportant);
        return light;
    }
    Light& AddDirectionalLight() { return AddLight(kLightDirectional, Vector3f(0, 8, 0), AboutY(30.0f) * AboutX(60.0f)); }
    Light& AddSpotLight()
    {
        Light& light = AddLight(kLightSpot, Vector3f(1.5f, 6, -1), AboutX(90.0f));
        light.SetSpotAngle(120.0f);
        light.SetRange(20.0f);
        return light;
    }
    Light& AddPointLight()
    {
        Light& light = AddLight(kLightPoint, Vector3f(1.5f, 5, -1.5f), Quaternionf(0, 0, 0, 1));
        light.SetRange(20.0f);
        return light;
    }
    // Renders and compares with the reference; a pixel may differ only next to a pixel the
    // reference classifies otherwise.
    void ExpectShadowsAsReference(const std::vector<double>& reference)
    {
        ASSERT_EQ(reference.size(), size_t(kSize * kSize)) << "python3 with numpy is needed for the reference";
        RenderCameras();
        const std::vector<uint8_t> rgba = ReadTargetPixels(kSize, kSize);
        int shadowed = 0, lit = 0, wrong = 0;
        std::ostringstream picture;
        for (int j = kSize - 1; j >= 0; --j)
        {
            for (int i = 0; i < kSize; ++i)
            {
                const int expected = int(reference[size_t(j * kSize + i)]);
                const bool dark = rgba[size_t(j * kSize + i) * 4] < 128;
                picture << (expected == 2 ? (dark ? ',' : '\'') : expected == 1 ? (dark ? '#' : 'o') : (dark ? 'x' : '.'));
                if (expected == 2)
                    continue;
                (expected == 1 ? shadowed : lit) += 1;
                if (dark == (expected == 1))
                    continue;
                bool nearEdge = false;
                for (int dj = -1; dj <= 1 && !nearEdge; ++dj)
                    for (int di = -1; di <= 1 && !nearEdge; ++di)
                    {
                        const int ni = i + di, nj = j + dj;
                        if (ni >= 0 && nj >= 0 && ni < kSize && nj < kSize)
                            nearEdge = int(reference[size_t(nj * kSize + ni)]) != expected;
                    }
                wrong += nearEdge ? 0 : 1;
            }
            picture << "\n";
        }
        EXPECT_GT(shadowed, 40) << "the reference must cast a real shadow";
        EXPECT_GT(lit, 400);
        EXPECT_EQ(wrong, 0) << "'#' shadow, '.' lit, 'o' and 'x' mismatches, commas the cube and background:\n"
                            << picture.str();
    }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    ScopedQualityLevel m_Quality{/*shadows*/ 1, /*projection*/ 0, /*distance*/ 30.0f, /*pixel lights*/ 4};
    GameObject* m_Camera = nullptr;
    GameObject* m_Plane = nullptr;
    GameObject* m_Cube = nullptr;
    GameObject* m_Light = nullptr;
    GameObject* m_Group = nullptr;
    Shader* m_Receiver = nullptr;
    Shader* m_Diffuse = nullptr;
    Material* m_PlaneMaterial = nullptr;
    Material* m_CubeMaterial = nullptr;
    Mesh* m_PlaneMesh = nullptr;
    Mesh* m_CubeMesh = nullptr;
};
}

// Turned 60 degrees about x and 30 about y, the light shines down and across the plane.
TEST_F(ShadowRenderTest, DirectionalLightCastsTheCubesSilhouette)
{
    AddDirectionalLight();
    ExpectShadowsAsReference(ReferenceShadows(kDirectionalShadow));
}

TEST_F(ShadowRenderTest, SpotLightCastsTheCubesSilhouette)
{
    AddSpotLight();
    ExpectShadowsAsReference(ReferenceShadows(kSpotShadow));
}

TEST_F(ShadowRenderTest, PointLightCastsTheCubesSilhouette)
{
    AddPointLight();
    ExpectShadowsAsReference(ReferenceShadows(kPointShadow));
}

// The stable fit: the cascade is the sphere around the view slice, snapped to whole texels.
TEST_F(ShadowRenderTest, DirectionalLightStableFitCastsTheSameSilhouette)
{
    m_Quality.GetLevel().shadowProjection = 1;
    AddDirectionalLight();
    ExpectShadowsAsReference(ReferenceShadows(kDirectionalShadow));
}

// The device's statistics count the caster items sorted for a shadow map: the one cube for the
// spot light's map, when the plane does not cast.
TEST_F(ShadowRenderTest, TheShadowCasterItemsAreCountedInTheFrameStatistics)
{
    m_Plane->QueryComponent<MeshRenderer>()->SetCastShadows(false);
    GfxDevice& device = GetGfxDevice();
    device.ResetFrameStats();
    RenderCameras();
    EXPECT_EQ(device.GetFrameStats().counters.shadowCasters, 0) << "no light, no shadow map";
    AddSpotLight();
    device.ResetFrameStats();
    RenderCameras();
    EXPECT_EQ(device.GetFrameStats().counters.shadowCasters, 1);
}

// Renderers of a LOD group cast shadows with the level the camera draws, and not with the others.
TEST_F(ShadowRenderTest, ALODGroupsDrawnLevelCastsItsShadow)
{
    // At 10 units a group of size 10 covers more than 0.6 of the view: level 0 is drawn.
    m_Group = NewGameObject("group", {LODGroup::kClassID});
    LODGroup& group = *m_Group->QueryComponent<LODGroup>();
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.6f;
    lods[0].renderers.push_back(LODRenderer{PPtr<Renderer>(m_Cube->QueryComponent<MeshRenderer>())});
    lods[1].screenRelativeHeight = 0.1f;
    group.SetLODs(lods);
    group.SetSize(10.0f);
    AddDirectionalLight();
    ExpectShadowsAsReference(ReferenceShadows(kDirectionalShadow));

    // Forced to level 1, which lists nothing, the cube is neither drawn nor casts: the plane,
    // which fills the view, is lit everywhere.
    group.ForceLOD(1);
    RenderCameras();
    const std::vector<uint8_t> rgba = ReadTargetPixels(kSize, kSize);
    int dark = 0;
    for (size_t i = 0; i < size_t(kSize * kSize); ++i)
        dark += rgba[i * 4] < 128 ? 1 : 0;
    EXPECT_EQ(dark, 0);
}

// The built-in "Diffuse" on the plane receives the same shadows: the screen variant of its base
// pass for the main directional light, the depth and cube variants of its additive pass for the
// spot and the point light. The lights are bright enough to saturate every lit pixel of the
// plane; nothing is lit but by them, so the shadow is black.
TEST_F(ShadowRenderTest, DiffuseReceivesEachLightsShadow)
{
    UploadBuiltinTextures();
    // Render settings bind the attenuation texture the spot light reads; no ambient.
    ScopedRenderSettings settings;
    settings.Get().SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    m_PlaneMaterial->SetShader(m_Diffuse);
    const Vector3f up[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    m_PlaneMesh->SetNormals(up, 4);
    // A cookie of its own: the default one belongs to the built-in file, which this test has not.
    Texture2D* cookie = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
    ASSERT_TRUE(cookie->InitTexture(2, 2, kTexFormatAlpha8, 0, 1));
    std::fill(cookie->GetRawImageData(), cookie->GetRawImageData() + 4, UInt8(255));
    cookie->UpdateImageDataDontTouchMipmap();
    struct Case
    {
        const char* what;
        int type;
        const char* shadow;
    };
    const Case cases[] = {{"directional", kLightDirectional, kDirectionalShadow},
                          {"spot", kLightSpot, kSpotShadow},
                          {"point", kLightPoint, kPointShadow}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Light& light = c.type == kLightSpot ? AddSpotLight() : c.type == kLightPoint ? AddPointLight() : AddDirectionalLight();
        light.SetIntensity(8.0f);
        if (c.type == kLightSpot)
            light.SetCookieID(cookie->GetInstanceID());
        ExpectShadowsAsReference(ReferenceShadows(c.shadow));
        DestroyGameObject(m_Light);
        m_Light = nullptr;
    }
    DeleteObject(cookie);
}
