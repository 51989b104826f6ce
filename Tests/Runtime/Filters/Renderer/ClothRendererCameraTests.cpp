// The cloth renderer drawn by a camera through the player's path on Mesa: culling finds it,
// draws it and pauses its cloth while it is out of view.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/ClothRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Filters/Renderer/ClothTestSupport.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
constexpr int kCameraSize = 64;

// Writes one constant colour and culls neither side, so a green pixel means the cloth was drawn
// there, whatever its lighting or facing.
const std::string kGreenShader =
    "Shader \"Test/ClothGreen\" {\nSubShader {\n" + SolidColourPass("Cull Off", "vec4(0.0, 1.0, 0.0, 1.0)") + "}\n}\n";

// The engine's own device on a headless context (not MesaDevice: it registers the rendering
// classes itself, which the player's start has done here), cameras rendering as the player does.
class ClothCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.Create(kCameraSize, kCameraSize)) << "no headless EGL context";
        // Set before InitializeGfxDevice, so that the device can be told the API version and the
        // size of the target. The hook is global state, which TearDown clears again.
        GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = kCameraSize;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
        m_Scene.emplace(kCameraSize, kCameraSize);
        m_Settings = InstallNewManager<RenderSettings>(kRenderSettingsSlot);
        m_Settings->AwakeFromLoad(0);

        m_Shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shader->ResetToDefaults();
        ASSERT_TRUE(m_Shader->SetScript(kGreenShader));
        m_Material = Material::CreateMaterial(*m_Shader, 0);
        // Looking along +z from z = -3, on a blue background.
        m_Camera = &CreateGameObject("Camera", {"Transform", "Camera"});
        m_Camera->GetTransformPtr()->SetPosition(Vector3f(0, 0, -3));
        Camera& camera = *m_Camera->QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    }
    // Takes things down from user to used: cloths and camera, then mesh, material and shader, then
    // the scene, the device and at last the context the device draws with. It also runs when an
    // assertion stopped SetUp early.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            DestroyObjectImmediate(object);
        if (m_Camera != nullptr)
            DestroyObjectImmediate(m_Camera);
        // The casts give the three pointers one type for the list. Each may still be null, the
        // mesh for instance when no cloth was made.
        for (Object* object : {static_cast<Object*>(m_Mesh), static_cast<Object*>(m_Material), static_cast<Object*>(m_Shader)})
            if (object != nullptr)
                DestroyObjectImmediate(object);
        // The slot is emptied first, so that it does not point to deleted settings.
        SetManagerByIndex(kRenderSettingsSlot, nullptr);
        DeleteObject(m_Settings);
        m_Scene.reset();
        UnloadErrorShader();
        DestroyGfxDevice();
        GetGfxDevicePlatform().describeContext = nullptr;
        m_Context.Destroy();
    }
    // A cloth of the square (side 1, facing -z) at the position, drawn green; built unless asked.
    ClothRenderer& MakeCloth(const Vector3f& position = Vector3f(0, 0, 0), bool build = true)
    {
        // The fixture holds one mesh, so call this once in a test: a second call would replace the
        // pointer that TearDown destroys.
        m_Mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetToDefaults();
        const std::vector<Vector3f> positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        const std::vector<Vector3f> normals(4, Vector3f(0, 0, -1));
        // Wound to match the normals: for 0, 2, 1 the edges are (0, 1, 0) and (1, 0, 0), whose
        // cross product is (0, 0, -1), towards the camera.
        const std::vector<UInt32> triangles = {0, 2, 1, 1, 2, 3};
        m_Mesh->SetVertices(positions.data(), 4);
        m_Mesh->SetNormals(normals.data(), 4);
        m_Mesh->SetTriangles(triangles.data(), 6, 0, kPrimitiveTriangles, 0);
        m_Mesh->AwakeFromLoad(0);
        GameObject& object = CreateGameObject("Cloth", {"Transform"});
        // Placed before SetMesh, so that the cloth is built at this position.
        object.GetTransformPtr()->SetPosition(position);
        AddComponentsByName(object, {"ClothRenderer"});
        m_Objects.push_back(&object);
        InteractiveCloth& cloth = *object.QueryComponent<InteractiveCloth>();
        // Without gravity the square stays in front of the camera, however long the test runs.
        cloth.SetUseGravity(false);
        if (build)
            cloth.SetMesh(m_Mesh);
        ClothRenderer& renderer = *object.QueryComponent<ClothRenderer>();
        renderer.SetMaterial(PPtr<Object>(m_Material), 0);
        return renderer;
    }
    // A frame's rendering and its visibility notices; the centre and a corner pixel as 0xRRGGBB.
    std::pair<uint32_t, uint32_t> Render()
    {
        // The cameras come first, because a renderer counts as unseen once they have all had their
        // turn. NotifyInvisible then sends the notices that pause a cloth, and EndFrame closes the
        // frame after them.
        RenderCameras();
        GetScene().NotifyInvisible();
        GetScene().EndFrame();
        const std::vector<uint8_t> rgba = ReadTargetPixels(kCameraSize, kCameraSize);
        // The corner pixel (2, 2) should keep the background, which shows that the cloth does not
        // simply fill the target.
        return {PixelRGB(rgba, kCameraSize, kCameraSize / 2, kCameraSize / 2), PixelRGB(rgba, kCameraSize, 2, 2)};
    }

    EGLTestContext m_Context;
    // Optional, so that TearDown can end the scene at a fixed point, before the device goes.
    std::optional<ScopedClothScene> m_Scene;
    RenderSettings* m_Settings = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
    GameObject* m_Camera = nullptr;
    std::vector<GameObject*> m_Objects;
};
}

TEST_F(ClothCameraTest, CameraDrawsTheClothAndCullingPausesIt)
{
    const uint32_t green = 0x00FF00, blue = 0x0000FF;
    ClothRenderer& renderer = MakeCloth();
    InteractiveCloth& cloth = *renderer.GetGameObject().QueryComponent<InteractiveCloth>();
    // The first frame sets the starting point: seen, drawn and not paused.
    EXPECT_EQ(Render(), std::make_pair(green, blue));
    EXPECT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(cloth.GetRendererPauseCount(), 0);

    // Turned away, the camera culls the cloth: unseen, it is paused.
    m_Camera->GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    EXPECT_EQ(Render(), std::make_pair(blue, blue));
    EXPECT_FALSE(renderer.IsVisibleInScene());
    // The pause comes from the notice sent after rendering, so one frame out of view is enough.
    EXPECT_EQ(cloth.GetRendererPauseCount(), 1);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());

    // The identity rotation faces the cloth again. The same frame that draws it must also lift the
    // pause and wake the simulation.
    m_Camera->GetTransformPtr()->SetRotation(Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(Render(), std::make_pair(green, blue));
    EXPECT_EQ(cloth.GetRendererPauseCount(), 0);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
}

TEST_F(ClothCameraTest, ClothBuiltAfterItsRendererWasCulledIsDrawn)
{
    const uint32_t green = 0x00FF00, blue = 0x0000FF;
    // The camera looks at (5, 0, 0); the renderer's first box, taken before the cloth exists,
    // is empty at the world's origin, out of view.
    m_Camera->GetTransformPtr()->SetPosition(Vector3f(5, 0, -3));
    // From x = 5 and 3 units back, the world's origin lies about 59 degrees off the camera's axis,
    // so an empty box there is culled.
    ClothRenderer& renderer = MakeCloth(Vector3f(5, 0, 0), false);
    EXPECT_EQ(Render(), std::make_pair(blue, blue));
    InteractiveCloth& cloth = *renderer.GetGameObject().QueryComponent<InteractiveCloth>();
    cloth.SetMesh(m_Mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Green needs a box taken anew once the cloth exists. If the renderer kept its empty box it
    // would be culled again, and a renderer that refreshed its box just when drawn would not get
    // out of that state.
    EXPECT_EQ(Render(), std::make_pair(green, blue));
}
