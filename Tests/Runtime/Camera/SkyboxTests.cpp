// A camera that clears with a skybox draws the six-pass skybox material around it: face i of
// the cube (+z, -z, +x, -x, +y, -y) with pass i, behind everything else.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Scene/TimeManager.h"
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

    DestroyGameObject(object);
    DeleteObject(material);
    DeleteObject(shader);
    GetRenderManager().SetWindowRect(savedWindow);
    SetManagerByIndex(kTimeManagerSlot, savedTime);
    DeleteObject(time);
}
