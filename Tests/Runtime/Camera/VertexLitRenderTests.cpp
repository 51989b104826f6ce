// The vertex-lit path on Mesa with a parsed shader whose one subshader has a "Vertex" pass
// (green) and a "VertexLM" pass (red): which pass an object draws follows whether the lightmap
// settings hold a texture for its lightmap index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
constexpr int kSize = 64;

// Both passes write constant colours, so a pixel's colour alone tells which pass drew it. Cull Off
// keeps the quads visible whichever way their triangles wind.
const std::string kShader = "Shader \"Test/VertexLitPasses\" {\nSubShader {\n" +
                          SolidColourPass("Tags { \"LightMode\" = \"Vertex\" } Cull Off", "vec4(0.0, 1.0, 0.0, 1.0)") +
                          SolidColourPass("Tags { \"LightMode\" = \"VertexLM\" } Cull Off", "vec4(1.0, 0.0, 0.0, 1.0)") +
                          "}\n}\n";
}

TEST(VertexLitRender, ALightmapIndexBeyondTheLightmapsDrawsTheVertexPass)
{
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    ScopedRenderFrame frame(kSize, kSize);
    Shader* shader = NewTestShader(kShader);
    ASSERT_NE(shader, nullptr);
    Material* material = Material::CreateMaterial(*shader, 0);
    Texture2D* lightmap = static_cast<Texture2D*>(
        Object::CreateInstanceOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The texture gets no image here: neither pass's colour depends on its contents, only on
    // whether the settings hold a texture at the index.
    lightmap->ResetToDefaults();
    LightmapSettings* lightmaps = static_cast<LightmapSettings*>(
        Object::CreateInstanceOfClass(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    LightmapData data;
    data.m_Lightmap = PPtr<Object>(lightmap);
    // Two entries share the one texture, so indices 0 and 1 are valid and 3 lies past the end.
    lightmaps->SetLightmaps(std::vector<LightmapData>(2, data));
    Object* savedLightmaps = GetManagerByIndexOrNull(kLightmapSettingsSlot);
    SetManagerByIndex(kLightmapSettingsSlot, lightmaps);

    // Three quads side by side at z = 3 with lightmap indices 1, 3 and none.
    std::vector<Mesh*> meshes;
    std::vector<GameObject*> quads;
    // 1 is the last valid index, 3 is beyond the two entries, and -1 stands for no lightmap.
    const int indices[3] = {1, 3, -1};
    for (int k = 0; k < 3; ++k)
    {
        // The quads span x from -1.5 to -0.7, -0.5 to 0.3 and 0.5 to 1.3, leaving gaps of 0.2 so
        // that no sample falls on a neighbour.
        const float x0 = -1.5f + float(k), x1 = x0 + 0.8f;
        meshes.push_back(NewTestMesh({{x0, -0.5f, 3}, {x1, -0.5f, 3}, {x1, 0.5f, 3}, {x0, 0.5f, 3}}, {0, 1, 2, 0, 2, 3}));
        quads.push_back(NewMeshObject("quad", meshes.back(), material));
        // The quads share one material, so the index is the only setting that can make them choose
        // different passes.
        quads.back()->QueryComponent<MeshRenderer>()->SetLightmapIndexInt(indices[k]);
    }
    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);
    // Blue matches neither pass, so a quad that failed to draw would read as 0x0000FF instead of
    // passing for green or red.
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    camera.SetRenderingPath(Camera::kRenderPathVertex);
    ASSERT_EQ(camera.GetRenderingPath(), Camera::kRenderPathVertex);

    RenderCameras();
    const std::vector<uint8_t> rgba = ReadTargetPixels(kSize, kSize);
    std::vector<uint32_t> colours;
    for (int k = 0; k < 3; ++k)
    {
        // Quad centres at x = -1.1, -0.1, 0.9 on a plane 3 units away (half-width 3 tan 30).
        const float x = -1.1f + float(k);
        // Projects x to the range -1 to 1, then to pixels: -1.1 / 1.732 + 1 = 0.365, times 32
        // gives column 11; the other two centres give 30 and 48.
        const int column = int((x / (3.0f * 0.57735027f) + 1.0f) * kSize / 2);
        colours.push_back(PixelRGB(rgba, kSize, column, kSize / 2));
    }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x00FF00}))
        << "lightmap 1 of two draws VertexLM, lightmap 3 and none draw Vertex";

    // Users go before what they use: the camera and quads first, then the meshes, and the material
    // and shader last.
    DestroyGameObject(cameraObject);
    for (GameObject* quad : quads)
        DestroyGameObject(quad);
    for (Mesh* mesh : meshes)
        DeleteObject(mesh);
    // The earlier settings return to the slot before the test's own are deleted, so the slot never
    // refers to a destroyed object.
    SetManagerByIndex(kLightmapSettingsSlot, savedLightmaps);
    for (Object* object : {static_cast<Object*>(lightmaps), static_cast<Object*>(lightmap),
                           static_cast<Object*>(material), static_cast<Object*>(shader)})
        DeleteObject(object);
}
