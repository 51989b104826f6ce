// Replacement shaders on Mesa: quads whose materials' shaders carry different "RenderType" values
// drawn with one replacement shader, directly and through a camera render. The replacement's
// subshaders write the material's _Color (subshader 0), half of it (subshader 1) and white
// (subshader 2, a second "Transparent" that must never be chosen); every pass ignores depth, so
// the last draw over a pixel shows the drawing order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ReplacementShaderRendering.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
constexpr int kSize = 64;

std::string SubShader(const char* tags, const char* colour)
{
    return std::string("SubShader {\n") + (tags[0] != 0 ? std::string("\tTags { ") + tags + " }\n" : "") +
           SolidColourPass("ZTest Always Cull Off", std::string("vec4(") + colour + ", 1.0)") + "}\n";
}

std::string ShaderText(const char* name, const std::string& subShaders)
{
    return std::string("Shader \"") + name + "\" {\nProperties {\n\t_Color (\"\", Color) = (1,1,1,1)\n}\n" + subShaders + "}\n";
}

const uint32_t kBlue = 0x0000FF;

class ReplacementRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_Frame.emplace(kSize, kSize);
        m_Replacement = Keep(NewTestShader(ShaderText(
            "Test/Replacement", SubShader("\"RenderType\" = \"Opaque\"", "_Color.rgb") +
                                    SubShader("\"RenderType\" = \"Transparent\"", "_Color.rgb * 0.5") +
                                    SubShader("\"RenderType\" = \"Transparent\"", "vec3(1.0)"))));
        m_Opaque = Keep(NewTestShader(ShaderText("Test/Opaque", SubShader("\"RenderType\" = \"Opaque\"", "vec3(0.0)"))));
        m_Transparent =
            Keep(NewTestShader(ShaderText("Test/Transparent", SubShader("\"RenderType\" = \"Transparent\"", "vec3(0.0)"))));
        m_Untagged = Keep(NewTestShader(ShaderText("Test/Untagged", SubShader("", "vec3(0.0)"))));
        // Its active subshader is the first, which has no "RenderType".
        m_TaggedLater = Keep(NewTestShader(ShaderText(
            "Test/TaggedLater", SubShader("", "vec3(0.0)") + SubShader("\"RenderType\" = \"Opaque\"", "vec3(0.0)"))));
        for (Shader* shader : {m_Replacement, m_Opaque, m_Transparent, m_Untagged, m_TaggedLater})
            ASSERT_NE(shader, nullptr);

        m_CameraObject = NewGameObject("camera", {Camera::kClassID});
        m_Camera = m_CameraObject->QueryComponent<Camera>();
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    }
    void TearDown() override
    {
        for (GameObject* object : m_Quads)
            DestroyGameObject(object);
        if (m_CameraObject != nullptr)
            DestroyGameObject(m_CameraObject);
        GetRenderManager().SetCurrentCamera(nullptr);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Frame.reset();
    }
    template <class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object);
        return object;
    }
    // A quad facing the camera over x0..x1, y -0.5..0.5 at depth z, drawn with a material of the
    // shader whose _Color is colour.
    void AddQuad(float x0, float x1, float z, Shader* shader, const ColorRGBAf& colour)
    {
        Mesh* mesh = Keep(NewTestMesh({{x0, -0.5f, z}, {x1, -0.5f, z}, {x1, 0.5f, z}, {x0, 0.5f, z}}, {0, 1, 2, 0, 2, 3}));
        Material* material = Keep(Material::CreateMaterial(*shader, 0));
        material->SetColor(FastPropertyName("_Color"), colour);
        m_Quads.push_back(NewMeshObject("quad", mesh, material));
    }
    // The pixel at world x on the plane z = 3 (the strips' depth), on the middle row.
    static int PixelAt(float x) { return int((x / (3.0f * 0.57735027f) + 1.0f) * kSize / 2); }
    static std::vector<uint8_t> Read() { return ReadTargetPixels(kSize, kSize); }
    uint32_t At(const std::vector<uint8_t>& rgba, float x) const
    {
        return PixelRGB(rgba, kSize, PixelAt(x), kSize / 2);
    }
    // The camera's culled renderers drawn with the replacement shader alone over a cleared target.
    std::vector<uint8_t> DrawNodesWithReplacement(const std::string& tag)
    {
        GetRenderManager().SetCurrentCamera(m_Camera);
        UpdateRenderersBeforeRendering();
        m_Camera->CustomCull(*m_Camera, true, false);
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        m_Camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
        m_Camera->Clear();
        RenderNodesWithReplacement(m_Camera->GetVisibleNodes(), *m_Replacement, tag);
        std::vector<uint8_t> rgba = Read();
        device.EndFrame();
        return rgba;
    }
    // Four strips at z = 3: opaque red, transparent green (0.4, so half of it is a whole byte),
    // untagged yellow, tagged only in a subshader that is not active, cyan.
    void AddStrips()
    {
        AddQuad(-1.6f, -0.9f, 3.0f, m_Opaque, ColorRGBAf(1, 0, 0, 1));
        AddQuad(-0.7f, -0.1f, 3.0f, m_Transparent, ColorRGBAf(0, 0.4f, 0, 1));
        AddQuad(0.1f, 0.7f, 3.0f, m_Untagged, ColorRGBAf(1, 1, 0, 1));
        AddQuad(0.9f, 1.6f, 3.0f, m_TaggedLater, ColorRGBAf(0, 1, 1, 1));
    }
    std::vector<uint32_t> Strips(const std::vector<uint8_t>& rgba) const
    {
        return {At(rgba, -1.25f), At(rgba, -0.4f), At(rgba, 0.4f), At(rgba, 1.25f)};
    }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_Quads;
    Shader* m_Replacement = nullptr;
    Shader* m_Opaque = nullptr;
    Shader* m_Transparent = nullptr;
    Shader* m_Untagged = nullptr;
    Shader* m_TaggedLater = nullptr;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
};
}

TEST_F(ReplacementRenderTest, TheTagValueOfTheActiveSubShaderPicksTheFirstMatchingReplacement)
{
    AddStrips();
    const std::vector<uint32_t> expected = {0xFF0000, 0x003300, kBlue, kBlue};
    EXPECT_EQ(Strips(DrawNodesWithReplacement("RenderType")), expected) << "drawn directly";
    m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget, m_Replacement->GetInstanceID(), "RenderType");
    EXPECT_EQ(Strips(Read()), expected) << "through the camera's render loop";
}

TEST_F(ReplacementRenderTest, AnEmptyTagDrawsEverySlotWithSubShaderZero)
{
    AddStrips();
    const std::vector<uint32_t> expected = {0xFF0000, 0x006600, 0xFFFF00, 0x00FFFF};
    EXPECT_EQ(Strips(DrawNodesWithReplacement("")), expected) << "drawn directly";
    m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget, m_Replacement->GetInstanceID(), "");
    EXPECT_EQ(Strips(Read()), expected) << "through the camera's render loop";
}

// Subshader 0 before subshader 1 whatever the distances, nearest first within one subshader.
TEST_F(ReplacementRenderTest, EntriesDrawBySubShaderThenNearestFirst)
{
    AddQuad(-0.5f, 0.5f, 3.0f, m_Opaque, ColorRGBAf(1, 0, 0, 1));
    AddQuad(-0.5f, 0.5f, 4.0f, m_Opaque, ColorRGBAf(1, 1, 0, 1));
    EXPECT_EQ(At(DrawNodesWithReplacement("RenderType"), 0.0f), 0xFFFF00u) << "the farther opaque quad draws last";
    AddQuad(-0.5f, 0.5f, 2.0f, m_Transparent, ColorRGBAf(0, 0.4f, 0, 1));
    EXPECT_EQ(At(DrawNodesWithReplacement("RenderType"), 0.0f), 0x003300u) << "subshader 1 draws after subshader 0";
}

// The device spends a property block on one draw: a renderer's block reaches every pass of the
// replacement shader. Each pass adds a quarter of _Color, which the block turns from red to
// green, over the blue clear.
TEST_F(ReplacementRenderTest, APropertyBlockReachesEveryPassOfTheReplacement)
{
    const std::string addQuarter = SolidColourPass("ZTest Always Cull Off Blend One One", "vec4(_Color.rgb * 0.25, 1.0)");
    Shader* twoPasses = Keep(NewTestShader(
        ShaderText("Test/TwoAdditivePasses", "SubShader {\n\tTags { \"RenderType\" = \"Opaque\" }\n" + addQuarter +
                                                 addQuarter + "}\n")));
    ASSERT_NE(twoPasses, nullptr);
    AddQuad(-1.6f, 1.6f, 3.0f, m_Opaque, ColorRGBAf(1, 0, 0, 1));
    MaterialPropertyBlock block;
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    block.AddPropertyVector(FastPropertyName("_Color"), green);
    m_Quads.back()->QueryComponent<Renderer>()->SetPropertyBlock(&block);
    m_Replacement = twoPasses;
    const std::vector<uint8_t> rgba = DrawNodesWithReplacement("RenderType");
    const uint32_t centre = At(rgba, 0.0f);
    EXPECT_LE(int(centre >> 16), 2) << "no red: the material's own colour reaches no pass";
    EXPECT_NEAR(int((centre >> 8) & 0xFF), 128, 3) << "a quarter of green from each pass";
}

TEST(ReplacementEntries, EmptyListsStillSetTheViewMatrix)
{
    EnsureRenderingRuntime();
    MesaDevice device(8, 8);
    ASSERT_TRUE(device.IsReady());
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1, 2, 3));
    ReplacementEntries entries;
    RenderReplacementEntries(view, entries);
    const float* set = GetGfxDevice().GetViewMatrix();
    EXPECT_EQ(std::vector<float>(set, set + 16), std::vector<float>(view.GetPtr(), view.GetPtr() + 16));
}

// Render items keep their own sort distances and are matched anew from their renderers'
// materials (the items' own material and subshader are not read).
TEST_F(ReplacementRenderTest, ItemsDrawByTheirSortDistances)
{
    AddQuad(-0.5f, 0.5f, 3.0f, m_Opaque, ColorRGBAf(1, 0, 0, 1));
    AddQuad(-0.5f, 0.5f, 4.0f, m_Opaque, ColorRGBAf(1, 1, 0, 1));
    GetRenderManager().SetCurrentCamera(m_Camera);
    UpdateRenderersBeforeRendering();
    m_Camera->CustomCull(*m_Camera, true, false);
    const VisibleNodes& nodes = m_Camera->GetVisibleNodes();
    ASSERT_EQ(nodes.size(), 2u);
    RenderItems items(2);
    for (size_t i = 0; i < 2; ++i)
    {
        items[i].node = &nodes[i];
        // The quad at z = 3 is made the farther one.
        items[i].sortDistance = nodes[i].worldAABB.GetCenter().z < 3.5f ? -10.0f : -1.0f;
        items[i].subShaderIndex = 2;
    }
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    m_Camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
    m_Camera->Clear();
    RenderItemsWithReplacement(items, *m_Replacement, "RenderType");
    EXPECT_EQ(At(Read(), 0.0f), 0xFF0000u) << "the item made farther draws last";
    device.EndFrame();
}
