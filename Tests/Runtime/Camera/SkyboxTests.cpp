// A camera that clears with a skybox draws the six-pass skybox material around it: face i of
// the cube (+z, -z, +x, -x, +y, -y) with pass i, behind everything else.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
constexpr int kSize = 32;

struct FaceCase
{
    const char* face;
    Vector3f axis;     // the camera turns about it
    float degrees;
    UInt8 expected[3];  // the colour of the face's pass
};

// One constant-colour pass per face, in the order of the faces.
const char kSixPassText[] = R"(Shader "Test/Six Sided" {
SubShader {
    Tags { "Queue" = "Background" }
    Cull Off ZWrite Off Fog { Mode Off }
    Pass { Color (1, 0, 0, 1) }
    Pass { Color (0, 1, 0, 1) }
    Pass { Color (0, 0, 1, 1) }
    Pass { Color (1, 1, 0, 1) }
    Pass { Color (0, 1, 1, 1) }
    Pass { Color (1, 0, 1, 1) }
}
})";
}

TEST(SkyboxTest, SixPassMaterialDrawsFaceIWithPassI)
{
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    Object* savedTime = GetManagerByIndexOrNull(kTimeManagerSlot);
    Object* time = Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kTimeManagerSlot, time);
    const Rectf savedWindow = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->ResetToDefaults();
    ASSERT_TRUE(shader->SetScript(kSixPassText));
    Material* material = Material::CreateMaterial(*shader, 0);
    ASSERT_NE(material, nullptr);

    GameObject* object = NewGameObject("camera", {Camera::kClassID, Skybox::kClassID});
    object->QueryComponent<Skybox>()->SetMaterialID(material->GetInstanceID());
    Camera& camera = *object->QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSkybox);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));

    const FaceCase cases[] = {
        {"+z", Vector3f(0, 1, 0), 0.0f, {255, 0, 0}},   {"-z", Vector3f(0, 1, 0), 180.0f, {0, 255, 0}},
        {"+x", Vector3f(0, 1, 0), 90.0f, {0, 0, 255}},  {"-x", Vector3f(0, 1, 0), -90.0f, {255, 255, 0}},
        {"+y", Vector3f(1, 0, 0), -90.0f, {0, 255, 255}}, {"-y", Vector3f(1, 0, 0), 90.0f, {255, 0, 255}},
    };
    for (const FaceCase& c : cases)
    {
        const float half = c.degrees * 0.5f * 3.14159265f / 180.0f;
        object->GetTransformPtr()->SetRotation(
            Quaternionf(c.axis.x * std::sin(half), c.axis.y * std::sin(half), c.axis.z * std::sin(half), std::cos(half)));
        RenderCameras();
        UInt8 rgba[4] = {};
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(rgba[channel], c.expected[channel]) << c.face << " channel " << channel;
    }

    // With its material destroyed the camera has no skybox: its clear (a script's Camera.Clear)
    // clears to its background colour rather than leaving what the target held.
    DeleteObject(material);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    camera.Clear();
    UInt8 cleared[4] = {};
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, cleared);
    EXPECT_NEAR(cleared[0], 128, 1);
    EXPECT_NEAR(cleared[1], 128, 1);
    EXPECT_NEAR(cleared[2], 128, 1);

    DestroyGameObject(object);
    DeleteObject(shader);
    GetRenderManager().SetWindowRect(savedWindow);
    SetManagerByIndex(kTimeManagerSlot, savedTime);
    DeleteObject(time);
}

namespace
{
constexpr int kOrderSize = 48;

struct OrderCase
{
    const char* name;
    const char* skyState;    // the sky's subshader state besides Cull Off ZWrite Off
    float skyAlpha;          // the alpha of the sky's face colours
    const char* quadState;   // the quad's subshader state
    float distance;          // of the quad in front of the camera
    bool skyFirst;           // whether the forward loop may draw the sky before the quad
    int centre[4];           // the picture's centre pixel, RGBA
    int cornerRed;           // a corner's red: the +z face, over the clear colour where it blends
    float viewportWidth = 1; // of the camera's rectangle, from the left edge
};

std::string SkyText(const OrderCase& c)
{
    const char* faces[6] = {"1, 0, 0", "0, 1, 0", "0, 0, 1", "1, 1, 0", "0, 1, 1", "1, 0, 1"};
    std::string text = "Shader \"Test/Order Sky\" { SubShader { Tags { \"Queue\" = \"Background\" } Cull Off ZWrite Off "
                       "Fog { Mode Off } " + std::string(c.skyState);
    for (const char* face : faces)
        text += " Pass { Color (" + std::string(face) + ", " + std::to_string(c.skyAlpha) + ") }";
    return text + " } }";
}
}

// The forward loop draws the sky before the opaque objects, with no depth test and, where the sky
// overwrites the whole viewport, no colour clear; only where that gives the picture of the sky
// drawn after them with its depth test. The vertex-lit loop, which always draws it after them,
// gives that picture; the target holds other pixels before each frame, so a clear left out
// would show.
TEST(SkyboxTest, DrawnFirstOnlyWhereThePictureIsTheSame)
{
    MesaDevice device(kOrderSize, kOrderSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    ScopedRenderFrame frame(kOrderSize, kOrderSize);

    // Quad colour (0, 0, 1, 0.6); the camera clears to (0.5, 0.5, 0.5, 0.25); the +z face is red.
    const OrderCase cases[] = {
        {"an opaque quad", "", 1.0f, "", 5.0f, true, {0, 0, 255, 153}, 255},
        {"an opaque quad under a blended sky", "Blend SrcAlpha OneMinusSrcAlpha", 0.5f, "", 5.0f, true, {0, 0, 255, 153}, 191},
        {"an opaque quad under a sky its alpha test discards", "AlphaTest Greater 0.7", 0.5f, "", 5.0f, true,
         {0, 0, 255, 153}, 128},
        // The centre pixel lies just right of the camera's rectangle: neither cleared nor drawn.
        {"a camera drawing into the left half", "", 1.0f, "", 5.0f, true, {255, 0, 255, 128}, 255, 0.5f},
        // Today's pictures of what may not go under the sky: the sky covers a quad that leaves the
        // depth alone, and one so far off that its stored depth is the sky's.
        {"a quad without depth writes", "", 1.0f, "ZWrite Off", 5.0f, false, {255, 0, 0, 255}, 255},
        {"a quad at the far end of the depth range", "", 1.0f, "", 999.5f, false, {255, 0, 0, 255}, 255},
        {"a blended quad", "", 1.0f, "Blend SrcAlpha OneMinusSrcAlpha", 5.0f, false, {51, 51, 204, 117}, 255},
        {"a quad keeping the target's alpha", "", 1.0f, "ColorMask RGB", 5.0f, false, {0, 0, 255, 64}, 255},
        {"a quad in the background queue", "", 1.0f, "Tags { \"Queue\" = \"Background\" }", 5.0f, false,
         {0, 0, 255, 153}, 255},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader* skyShader = NewTestShader(SkyText(c));
        Shader* quadShader = NewTestShader("Shader \"Test/Order Quad\" { SubShader { " + std::string(c.quadState) +
                                           " Pass { Color (0, 0, 1, 0.6) } } }");
        ASSERT_NE(skyShader, nullptr);
        ASSERT_NE(quadShader, nullptr);
        Material* sky = Material::CreateMaterial(*skyShader, 0);
        Material* quadMaterial = Material::CreateMaterial(*quadShader, 0);
        const float h = c.distance * 0.3f;
        Mesh* mesh = NewTestMesh({{-h, -h, c.distance}, {h, -h, c.distance}, {h, h, c.distance}, {-h, h, c.distance}},
                                 {0, 2, 1, 0, 3, 2});
        GameObject* quad = NewMeshObject("quad", mesh, quadMaterial);
        GameObject* object = NewGameObject("camera", {Camera::kClassID, Skybox::kClassID});
        object->QueryComponent<Skybox>()->SetMaterialID(sky->GetInstanceID());
        Camera& camera = *object->QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSkybox);
        camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.25f));
        camera.SetNormalizedViewportRect(Rectf(0, 0, c.viewportWidth, 1));

        std::vector<uint8_t> pictures[2];
        const int paths[2] = {Camera::kRenderPathForward, Camera::kRenderPathVertex};
        for (int i = 0; i < 2; ++i)
        {
            camera.SetRenderingPath(paths[i]);
            ASSERT_EQ(camera.GetRenderingPath(), paths[i]);
            glClearColor(1.0f, 0.0f, 1.0f, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            RenderCameras();
            pictures[i] = ReadTargetPixels(kOrderSize, kOrderSize);
            if (paths[i] == Camera::kRenderPathForward)
            {
                EXPECT_EQ(camera.GetRenderLoop().GetForwardLoop().DrewSkybox(), c.skyFirst);
            }
        }
        int differing = 0;
        for (size_t k = 0; k < pictures[0].size(); ++k)
            differing += pictures[0][k] != pictures[1][k];
        EXPECT_EQ(differing, 0) << "bytes differing from the sky drawn after the quad";
        const uint8_t* centre = &pictures[0][(size_t(kOrderSize / 2) * kOrderSize + kOrderSize / 2) * 4];
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(centre[channel], c.centre[channel], 1) << "channel " << channel;
        // A corner shows the sky's +z face.
        const uint8_t* corner = &pictures[0][0];
        EXPECT_NEAR(corner[0], c.cornerRed, 1);

        DestroyGameObject(object);
        DestroyGameObject(quad);
        for (Object* o : {static_cast<Object*>(sky), static_cast<Object*>(quadMaterial), static_cast<Object*>(skyShader),
                          static_cast<Object*>(quadShader), static_cast<Object*>(mesh)})
            DeleteObject(o);
    }
}
