// The LOD cross-fade reaching shaders through the forward loop on Mesa: a shader whose
// "ENABLE_LOD_FADE" variant draws red and whose plain variant draws green, on one quad of a LOD
// group and one quad outside any group.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
// The target is square, so the horizontal half-width of the view equals its vertical one and a
// single world-to-pixel scale serves both axes in Render.
constexpr int kSize = 64;

// Both subprograms share the same vertex stage and differ in the fragment colour alone, so a pixel
// tells which variant was bound. Culling is off, so the quads' winding cannot hide them.
const char* const kFadeShader = R"(Shader "Test/LODFadeKeyword" {
SubShader {
	Pass {
		Cull Off
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
" }
			SubProgram "gles " { Keywords { "ENABLE_LOD_FADE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
		}
	}
}
})";

// Holds a scene of one camera, one quad listed by a LOD group and one quad outside it, both with
// the same material. Any difference in colour between the quads therefore comes from the keyword.
class LODFadeRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion leaves SetUp at once and skips the test body, but TearDown still
        // runs, which is why the object pointers start as null.
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_Frame.emplace(kSize, kSize);
        m_Shader = NewTestShader(kFadeShader);
        ASSERT_NE(m_Shader, nullptr);
        m_Material = Material::CreateMaterial(*m_Shader, 0);
        m_Camera = NewGameObject("camera", {Camera::kClassID});
        // Looking along +z from 1.3 units: a group of size 1 is between levels 0 and 1 when its
        // transition height is 0.1 (fade 0.5), and well inside level 0 without one.
        m_Camera->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -1.3f));
        Camera& camera = *m_Camera->QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSolidColor);
        // Blue is the colour of neither variant, so a quad that was not drawn cannot pass for red
        // or green.
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        m_LeftMesh = NewTestMesh({{-0.6f, -0.3f, 0}, {-0.1f, -0.3f, 0}, {-0.1f, 0.3f, 0}, {-0.6f, 0.3f, 0}}, {0, 1, 2, 0, 2, 3});
        m_RightMesh = NewTestMesh({{0.1f, -0.3f, 0}, {0.6f, -0.3f, 0}, {0.6f, 0.3f, 0}, {0.1f, 0.3f, 0}}, {0, 1, 2, 0, 2, 3});
        m_Grouped = NewMeshObject("grouped", m_LeftMesh, m_Material);
        m_Plain = NewMeshObject("plain", m_RightMesh, m_Material);
        m_Group = NewGameObject("group", {LODGroup::kClassID});
        std::vector<LOD> lods(3);
        const float heights[3] = {0.6f, 0.3f, 0.1f};
        for (int i = 0; i < 3; ++i)
            lods[size_t(i)].screenRelativeHeight = heights[i];
        // Only level 0 lists a renderer. During the fade the incoming level 1 has nothing to draw,
        // so the grouped quad's pixel shows level 0 alone.
        lods[0].renderers.push_back(LODRenderer{PPtr<Renderer>(m_Grouped->QueryComponent<MeshRenderer>())});
        m_Group->QueryComponent<LODGroup>()->SetLODs(lods);
    }
    void TearDown() override
    {
        // The objects that use the material and the meshes go first, then the assets themselves,
        // and the frame ends last. The null checks cover a SetUp that stopped early.
        for (GameObject* object : {m_Group, m_Grouped, m_Plain, m_Camera})
            if (object != nullptr)
                DestroyGameObject(object);
        for (Object* object : {static_cast<Object*>(m_Material), static_cast<Object*>(m_Shader),
                               static_cast<Object*>(m_LeftMesh), static_cast<Object*>(m_RightMesh)})
            if (object != nullptr)
                DeleteObject(object);
        m_Frame.reset();
    }
    // The colours at the centres of the grouped (left) and the plain (right) quad.
    std::pair<uint32_t, uint32_t> Render()
    {
        // Draws the whole scene anew, so a test can change the group and call this again within
        // the same frame scope.
        RenderCameras();
        const std::vector<uint8_t> rgba = ReadTargetPixels(kSize, kSize);
        // The quads' centres are at x = +-0.35 of a half-width of 1.3 tan 30 = 0.75.
        const int offset = int(0.35f / 0.7505553f * kSize / 2);
        // The offset is 0.35 / 0.7505553 * 32 = 14.9, cut to 14, which gives columns 18 and 46 on
        // row 32. The quads cover about columns 6 to 27 and 36 to 57, so the rounding stays well
        // inside them.
        return {PixelRGB(rgba, kSize, kSize / 2 - offset, kSize / 2), PixelRGB(rgba, kSize, kSize / 2 + offset, kSize / 2)};
    }

    // Declared before the frame so that it is built first and destroyed last.
    MesaDevice m_Device{kSize, kSize};
    // Optional because the frame may start only once the device is known to be ready, and TearDown
    // ends it explicitly.
    std::optional<ScopedRenderFrame> m_Frame;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Mesh* m_LeftMesh = nullptr;
    Mesh* m_RightMesh = nullptr;
    GameObject* m_Camera = nullptr;
    GameObject* m_Grouped = nullptr;
    GameObject* m_Plain = nullptr;
    GameObject* m_Group = nullptr;
};
}

TEST_F(LODFadeRenderTest, TheKeywordIsOnExactlyWhileAnObjectCrossFades)
{
    const uint32_t red = 0xFF0000, green = 0x00FF00;
    LODGroup& group = *m_Group->QueryComponent<LODGroup>();
    group.SetScreenRelativeTransitionHeight(0.1f);
    EXPECT_EQ(Render(), std::make_pair(red, green)) << "the grouped quad fades, the plain one does not";

    // With no transition height there is no fade range, so the same view now draws level 0 whole.
    // Rendering this after the red frame also shows that the keyword does not stick from one
    // render to the next.
    group.SetScreenRelativeTransitionHeight(0.0f);
    EXPECT_EQ(Render(), std::make_pair(green, green)) << "a level drawn whole (fade 0.999) has no fade variant";
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(ShaderKeyword::Create("ENABLE_LOD_FADE")))
        << "the loop leaves the keyword off for what it does not draw";
}
