// Camera depth textures on Mesa: a plane tilted towards the camera drawn through the built-in
// depth shaders, read back by a screen-covering probe that copies the texture to the screen, and
// compared with the depth and normal numpy finds for each pixel's ray. Whether the textures are
// made at all follows the device's depth-texture extension, pinned on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// The numpy script in ReferencePlane spells this size out as 64 and half of it as 32, so a change
// here has to be made there as well.
constexpr int kSize = 64;

// The RenderType tag is what lets the depth shaders pick the plane up. Its flat grey never reaches
// the comparison, because the probe overdraws it.
const std::string kPlaneShader = "Shader \"Test/OpaquePlane\" {\nSubShader {\n\tTags { \"RenderType\" = \"Opaque\" }\n" +
                                SolidColourPass("", "vec4(0.5)") + "}\n}\n";

// Drawn last over everything, untagged (so the depth shaders skip it): the named camera texture
// at each pixel.
std::string ProbeShader(const char* texture)
{
    // Dividing gl_FragCoord by the screen size samples at texel centres, for example 0.5/64 for
    // the first pixel, so a texture as large as the target is copied one to one. ZTest Always
    // keeps the depth already in the buffer from rejecting the probe.
    return std::string(R"(Shader "Test/DepthProbe" {
SubShader {
	Tags { "Queue" = "Overlay" }
	Pass {
		ZTest Always ZWrite Off Cull Off
		Program "vp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D )") + texture + R"(;
uniform highp vec4 _ScreenParams;
void main() { gl_FragColor = texture2D()" + texture + R"(, gl_FragCoord.xy / _ScreenParams.xy); }
#endif
" } }
	}
}
})";
}

// The plane z = 2.5 + 0.4 y seen from the origin along +z (60 degrees, near 1, far 5): per
// pixel, bottom row first, the window depth, the view depth over the far plane, and the encoded
// normal (red, green) of the depth-normals texture.
std::vector<double> ReferencePlane()
{
    // At height y on the screen (-1 to 1) the ray climbs y*k per unit of z, so z = 2.5 +
    // 0.4*y*k*z, which solves to the division below. The bottom row has y = -0.984 and z = 2.037,
    // giving window depth 1.25 * (1 - 1/2.037) = 0.636; the top row has z = 3.236 and depth 0.864.
    // The normal's z is positive because view space looks down negative z.
    return RunNumpy(
        "n, f, k = 1.0, 5.0, np.tan(np.radians(30))\n"
        "normal = np.array([0, 0.4, 1.0]); normal /= np.linalg.norm(normal)\n"
        "enc = normal[:2] / (normal[2] + 1) / 1.7777 * 0.5 + 0.5\n"
        "out = []\n"
        "for j in range(64):\n"
        "    for i in range(64):\n"
        "        y = (j + 0.5) / 32 - 1\n"
        "        z = 2.5 / (1 - 0.4 * y * k)\n"
        "        out += [f / (f - n) * (1 - n / z), z / f, enc[0], enc[1]]\n"
        "print(*out)\n");
}

// Each test gets the tilted plane, a camera at the origin and a script mapper that resolves the
// built-in depth shaders by name. A test picks the depth texture mode, then either renders with a
// probe and reads pixels or drives the camera's depth step directly.
class DepthTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        // Tests overwrite capability flags, so the whole structure is copied here and written back
        // in TearDown.
        m_SavedCaps = gGraphicsCaps;
        m_Frame.emplace(kSize, kSize);
        m_SavedMapper = GetManagerByIndexOrNull(kScriptMapperSlot);
        m_DepthShader = Keep(NewTestShader(ReadBuiltinShaderText("Camera-DepthTexture.shader")));
        m_NormalsShader = Keep(NewTestShader(ReadBuiltinShaderText("Camera-DepthNormalTexture.shader")));
        ASSERT_NE(m_DepthShader, nullptr);
        ASSERT_NE(m_NormalsShader, nullptr);
        m_Mapper = static_cast<ScriptMapper*>(
            Object::CreateInstanceOfClass(ScriptMapper::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Mapper->ResetToDefaults();
        // Only the object-to-name table is filled by hand. The rebuild below derives the reverse
        // table, which a search by name needs, so it has to follow both entries.
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(m_DepthShader)] = "Hidden/Camera-DepthTexture";
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(m_NormalsShader)] = "Hidden/Camera-DepthNormalTexture";
        m_Mapper->m_Shaders.RebuildNameToObject();
        SetManagerByIndex(kScriptMapperSlot, m_Mapper);

        m_CameraObject = NewGameObject("camera", {Camera::kClassID});
        m_Camera = m_CameraObject->QueryComponent<Camera>();
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        // Blue has no red, so a pixel the probe missed would read depth 0, far from the smallest
        // expected value of about 0.64.
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        // Near and far have to equal n and f in the numpy script. The field of view is not set
        // here, so the script's 30 degree half angle relies on the camera's initial one.
        m_Camera->SetNear(1.0f);
        m_Camera->SetFar(5.0f);
        m_Camera->SetRenderingPath(Camera::kRenderPathForward);

        // Both windings, so one faces the camera whichever the device's front is.
        const Vector3f corners[4] = {{-2.5f, -2.5f, 1.5f}, {2.5f, -2.5f, 1.5f}, {2.5f, 2.5f, 3.5f}, {-2.5f, 2.5f, 3.5f}};
        // The corners satisfy z = 2.5 + 0.4 y: y = -2.5 gives 1.5 and y = 2.5 gives 3.5. At the
        // top row the view is only about 1.87 wide to each side, inside the plane's 2.5, so no
        // pixel shows background.
        m_PlaneMesh = Keep(NewTestMesh({corners[0], corners[1], corners[2], corners[3]}, {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}));
        // World z points away from the camera, so facing it means a negative z here; in view space
        // this becomes the (0, 0.4, 1) of the reference.
        Vector3f towardsCamera = Normalize(Vector3f(0, 0.4f, -1.0f));
        const Vector3f normals[4] = {towardsCamera, towardsCamera, towardsCamera, towardsCamera};
        m_PlaneMesh->SetNormals(normals, 4);
        m_PlaneMaterial = Keep(Material::CreateMaterial(*Keep(NewTestShader(kPlaneShader)), 0));
        m_Plane = NewMeshObject("plane", m_PlaneMesh, m_PlaneMaterial);
    }
    // Game objects go first because they use the kept meshes and materials. The saved mapper
    // returns to its slot before the test's own is deleted, so the slot never holds a dead
    // pointer.
    void TearDown() override
    {
        // The probe is null in tests that never call AddProbe, and the others can be null when
        // SetUp stopped early, since gtest still runs TearDown then.
        for (GameObject* object : {m_Probe, m_Plane, m_CameraObject})
            if (object != nullptr)
                DestroyGameObject(object);
        SetManagerByIndex(kScriptMapperSlot, m_SavedMapper);
        if (m_Mapper != nullptr)
            DeleteObject(m_Mapper);
        // Reverse order deletes a material before the shader it was made from.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Frame.reset();
        gGraphicsCaps = m_SavedCaps;
    }
    // Registers an object for deletion in TearDown and hands it back, so calls can be nested. Null
    // passes through unregistered, leaving the caller to assert on it.
    template <class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object);
        return object;
    }
    // A quad just past the near plane covering the view, drawing the camera texture.
    void AddProbe(const char* texture)
    {
        // At z = 1.1 the view reaches about 0.64 to each side, so a quad from -1 to 1 covers every
        // pixel.
        Shader* shader = Keep(NewTestShader(ProbeShader(texture)));
        ASSERT_NE(shader, nullptr);
        Mesh* mesh = Keep(NewTestMesh({{-1, -1, 1.1f}, {1, -1, 1.1f}, {1, 1, 1.1f}, {-1, 1, 1.1f}}, {0, 1, 2, 0, 2, 3}));
        m_Probe = NewMeshObject("probe", mesh, Keep(Material::CreateMaterial(*shader, 0)));
    }
    std::vector<uint8_t> RenderAndRead()
    {
        RenderCameras();
        return ReadTargetPixels(kSize, kSize);
    }

    // Declared first so that it is destroyed last, after everything that was made on the device.
    MesaDevice m_Device{kSize, kSize};
    GraphicsCaps m_SavedCaps;
    // Optional so that SetUp can open the frame after saving the capabilities and TearDown can
    // close it before restoring them.
    std::optional<ScopedRenderFrame> m_Frame;
    Object* m_SavedMapper = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Objects;
    Shader* m_DepthShader = nullptr;
    Shader* m_NormalsShader = nullptr;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    Mesh* m_PlaneMesh = nullptr;
    Material* m_PlaneMaterial = nullptr;
    GameObject* m_Plane = nullptr;
    GameObject* m_Probe = nullptr;
};
}

// The probe samples the texture during the same camera render, so correct values also show that
// the depth pass ran before the scene.
TEST_F(DepthTextureTest, TheDepthTextureHoldsTheSceneDepthBeforeTheSceneDraws)
{
    ASSERT_TRUE(gGraphicsCaps.hasNativeDepthTexture) << "Mesa has GL_OES_depth_texture";
    const std::vector<double> reference = ReferencePlane();
    ASSERT_EQ(reference.size(), size_t(kSize * kSize * 4)) << "python3 with numpy is needed for the reference";
    m_Camera->SetDepthTextureMode(Camera::kDepthTextureDepth);
    AddProbe("_CameraDepthTexture");
    const std::vector<uint8_t> rgba = RenderAndRead();
    // Only red is compared. The bottom row's 0.6363 is 162.3 in bytes and reads back as 162; the
    // limit of 1.5 steps allows for that rounding and one step of error.
    int wrong = 0;
    for (size_t p = 0; p < size_t(kSize * kSize); ++p)
        wrong += std::fabs(rgba[p * 4] / 255.0 - reference[p * 4]) > 1.5 / 255.0 ? 1 : 0;
    EXPECT_EQ(wrong, 0) << "bottom-left " << int(rgba[0]) << " for " << reference[0] * 255 << ", top-right "
                        << int(rgba[rgba.size() - 4]) << " for " << reference[reference.size() - 4] * 255;
}

TEST_F(DepthTextureTest, TheDepthNormalsTextureHoldsViewNormalsAndLinearDepth)
{
    const std::vector<double> reference = ReferencePlane();
    ASSERT_EQ(reference.size(), size_t(kSize * kSize * 4)) << "python3 with numpy is needed for the reference";
    m_Camera->SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    AddProbe("_CameraDepthNormalsTexture");
    const std::vector<uint8_t> rgba = RenderAndRead();
    int wrong = 0;
    for (size_t p = 0; p < size_t(kSize * kSize); ++p)
    {
        // Blue holds the coarse part of the depth and alpha the remainder in steps 255 times
        // finer. For the bottom row 0.40739 splits into 103 and 225, and 103/255 + 225/65025 gives
        // 0.40738 back.
        const double depth = rgba[p * 4 + 2] / 255.0 + rgba[p * 4 + 3] / (255.0 * 255.0);
        // The normal is the same at each pixel: red about 127.5 and green about 141.3 in bytes.
        const bool ok = std::fabs(depth - reference[p * 4 + 1]) < 2.0 / 255.0 &&
                        std::fabs(rgba[p * 4] / 255.0 - reference[p * 4 + 2]) < 2.0 / 255.0 &&
                        std::fabs(rgba[p * 4 + 1] / 255.0 - reference[p * 4 + 3]) < 2.0 / 255.0;
        wrong += ok ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "bottom-left " << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]) << " "
                        << int(rgba[3]) << " for normal " << reference[2] * 255 << " " << reference[3] * 255
                        << " depth " << reference[1];
}

// The textures exist only where the device samples depth, and the deferred-lighting path makes
// neither (its own loop has both).
TEST_F(DepthTextureTest, TexturesFollowTheDepthTextureExtensionAndThePath)
{
    struct Case
    {
        bool native;
        int path;
        // A bit mask, as the rows show: 1 asks for depth, 2 for depth with normals, 3 for both.
        UInt32 mode;
        bool depth;
        bool normals;
    };
    const Case cases[] = {
        {true, Camera::kRenderPathForward, 1, true, false},  {true, Camera::kRenderPathForward, 2, false, true},
        {true, Camera::kRenderPathForward, 3, true, true},   {true, Camera::kRenderPathForward, 0, false, false},
        {false, Camera::kRenderPathForward, 3, false, false}, {true, Camera::kRenderPathPrePass, 3, false, false},
        {false, Camera::kRenderPathPrePass, 2, false, false},
    };
    gGraphicsCaps.hasRenderPath2Support = true;
    RenderManager& manager = GetRenderManager();
    for (const Case& c : cases)
    {
        // Both flags are pinned together, so that the depth format is offered exactly when the
        // extension is.
        gGraphicsCaps.hasNativeDepthTexture = c.native;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = c.native;
        m_Camera->SetRenderingPath(c.path);
        m_Camera->SetDepthTextureMode(c.mode);
        // Makes sure the requested path is the one in effect; otherwise the deferred rows could
        // pass while testing another path.
        ASSERT_EQ(m_Camera->GetRenderingPath(), c.path);
        manager.SetCurrentCamera(m_Camera);
        // The depth step is run by hand, after the camera is made current and culled, so that the
        // textures can be inspected before they are released.
        m_Camera->CustomCull(*m_Camera, true, false);
        m_Camera->UpdateDepthTextures();
        RenderTexture* depth = m_Camera->GetDepthTexture();
        RenderTexture* normals = m_Camera->GetDepthNormalsTexture();
        EXPECT_EQ(depth != nullptr, c.depth) << c.native << " " << c.path << " " << c.mode;
        EXPECT_EQ(normals != nullptr, c.normals) << c.native << " " << c.path << " " << c.mode;
        PropertySheet* globals = GetGlobalProperties();
        if (depth != nullptr)
        {
            EXPECT_EQ(depth->GetColorFormat(), kRTFormatDepth);
            // Shaders find the texture through the global property of this name, so creating it is
            // not enough: the binding has to carry the same texture ID.
            const TexEnv* bound = globals->GetTexEnv(FastPropertyName("_CameraDepthTexture"));
            ASSERT_NE(bound, nullptr);
            EXPECT_EQ(bound->GetTextureID(), depth->GetTextureID());
        }
        if (normals != nullptr)
        {
            EXPECT_EQ(normals->GetColorFormat(), kRTFormatARGB32);
            const TexEnv* bound = globals->GetTexEnv(FastPropertyName("_CameraDepthNormalsTexture"));
            ASSERT_NE(bound, nullptr);
            EXPECT_EQ(bound->GetTextureID(), normals->GetTextureID());
        }
        // Released per row, so that a texture from one case cannot be mistaken for the next one's
        // result.
        m_Camera->ReleaseDepthTextures();
        manager.SetCurrentCamera(nullptr);
    }
}

// Soft particles read the depth texture: their keyword is on when the quality level has them and
// the camera makes a depth texture, or on the deferred-lighting path, and off otherwise.
TEST_F(DepthTextureTest, SoftParticlesFollowTheDepthTexture)
{
    struct Case
    {
        bool softParticles;
        int path;
        UInt32 mode;
        bool keyword;
    };
    // The second row shows that a depth-normals texture alone does not turn the keyword on; the
    // fourth shows that the deferred path needs no mode at all.
    const Case cases[] = {
        {true, Camera::kRenderPathForward, 1, true},  {true, Camera::kRenderPathForward, 2, false},
        {false, Camera::kRenderPathForward, 1, false}, {true, Camera::kRenderPathPrePass, 0, true},
        {false, Camera::kRenderPathPrePass, 0, false},
    };
    gGraphicsCaps.hasRenderPath2Support = true;
    ScopedQualityLevel quality(0, 0, 0.0f, 4);
    for (const Case& c : cases)
    {
        quality.GetLevel().softParticles = c.softParticles;
        m_Camera->SetRenderingPath(c.path);
        m_Camera->SetDepthTextureMode(c.mode);
        GetRenderManager().SetCurrentCamera(m_Camera);
        m_Camera->CustomCull(*m_Camera, true, false);
        m_Camera->UpdateDepthTextures();
        // Read between the update, which has to have set the keyword for this row, and the
        // release.
        EXPECT_EQ(GlobalShaderKeywords().IsEnabled(kKeywordSoftParticlesOn), c.keyword)
            << c.softParticles << " " << c.path << " " << c.mode;
        m_Camera->ReleaseDepthTextures();
        GetRenderManager().SetCurrentCamera(nullptr);
    }
    // The keyword is global and TearDown does not touch it, so it is cleared here in case a
    // failing last row left it on.
    GlobalShaderKeywords().Disable(kKeywordSoftParticlesOn);
}
