// What a camera render and the render settings leave on the device for shaders to read,
// read back: the frame time, fog, and the clear colour in the linear colour space.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <optional>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
constexpr int kSize = 16;

// A solid-colour camera on a fresh device, with a time manager and render settings of its own.
class DeviceParameterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_SavedSettings = GetManagerByIndexOrNull(kRenderSettingsSlot);
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateInstanceOfClass(RenderSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        SetManagerByIndex(kRenderSettingsSlot, m_Settings);
        m_Frame.emplace(kSize, kSize);
        m_Camera = NewGameObject("camera", {Camera::kClassID});
        m_Camera->QueryComponent<Camera>()->SetClearFlags(Camera::kClearSolidColor);
    }
    void TearDown() override
    {
        SetActiveColorSpace(m_SavedColorSpace);
        if (m_Camera != nullptr)
            DestroyGameObject(m_Camera);
        SetManagerByIndex(kRenderSettingsSlot, m_SavedSettings);
        if (m_Settings != nullptr)
        {
            // The scene's fog outlives its settings: later tests expect none.
            m_Settings->SetUseFog(false);
            m_Settings->ApplyFog();
            DeleteObject(m_Settings);
        }
        m_Frame.reset();
    }
    Camera& GetCamera() { return *m_Camera->QueryComponent<Camera>(); }

    MesaDevice m_Device{kSize, kSize};
    std::optional<ScopedRenderFrame> m_Frame;
    int m_SavedColorSpace = GetActiveColorSpace();
    Object* m_SavedSettings = nullptr;
    RenderSettings* m_Settings = nullptr;
    GameObject* m_Camera = nullptr;
};
}

// A first frame has no frame time: shaders still get one in range, with its reciprocal.
TEST_F(DeviceParameterTest, TheFrameTimeIsKeptInItsRange)
{
    RenderCameras();
    const Vector4f deltaTime = GetBuiltinVector("korva_DeltaTime");
    EXPECT_GE(deltaTime.x, 0.005f);
    EXPECT_LE(deltaTime.x, 0.2f);
    EXPECT_FLOAT_EQ(deltaTime.y, 1.0f / deltaTime.x);
    EXPECT_GE(deltaTime.z, 0.005f);
    EXPECT_LE(deltaTime.z, 0.2f);
}

TEST_F(DeviceParameterTest, FogOffLoadsTheFarValuesAndLinearFogItsOwn)
{
    struct Case
    {
        bool fog;
        int mode;
        Vector4f start, end, density;
    };
    const Case cases[] = {
        {false, 1, Vector4f(10000, 10000, 10000, 10000), Vector4f(20000, 20000, 20000, 20000), Vector4f(0, 0, 0, 0)},
        {true, 0, Vector4f(10000, 10000, 10000, 10000), Vector4f(20000, 20000, 20000, 20000), Vector4f(0, 0, 0, 0)},
        {true, 1, Vector4f(5, 5, 5, 5), Vector4f(50, 50, 50, 50), Vector4f(0.25f, 0.25f, 0.25f, 0.25f)},
    };
    for (const Case& c : cases)
    {
        m_Settings->SetLinearFogStart(5.0f);
        m_Settings->SetLinearFogEnd(50.0f);
        m_Settings->SetFogDensity(0.25f);
        m_Settings->SetFogMode(c.mode);
        m_Settings->SetUseFog(c.fog);
        m_Settings->ApplyFog();
        EXPECT_EQ(GetBuiltinVector("korva_FogStart"), c.start) << c.fog << " " << c.mode;
        EXPECT_EQ(GetBuiltinVector("korva_FogEnd"), c.end) << c.fog << " " << c.mode;
        EXPECT_EQ(GetBuiltinVector("korva_FogDensity"), c.density) << c.fog << " " << c.mode;
        EXPECT_EQ(GetGlobalFogMode(), c.fog ? c.mode : 0);
    }
}

// Awake, the render settings give halos the built-in falloff as the global "_HaloFalloff".
// "_Reflection": the camera's world rotation without its position, y mirrored. A camera turned
// 90 degrees about y has its x axis along -z and its z axis along +x.
TEST_F(DeviceParameterTest, TheReflectionMatrixIsTheCamerasRotationWithYMirrored)
{
    Transform& transform = *m_Camera->GetTransformPtr();
    transform.SetPosition(Vector3f(3, 4, 5));
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    RenderCameras();
    ASSERT_NE(GetGlobalProperties(), nullptr);
    int count = 0;
    const float* matrix = GetGlobalProperties()->GetArray(FastPropertyName("_Reflection"), &count);
    ASSERT_NE(matrix, nullptr);
    ASSERT_EQ(count, 16);
    const float expected[16] = {0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], 1e-6f) << "element " << i << " (column " << i / 4 << ", row " << i % 4 << ")";
}

TEST_F(DeviceParameterTest, AwakeSettingsPublishTheHaloFalloff)
{
    UploadBuiltinTextures();
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    const TexEnv* falloff = GetGlobalProperties()->GetTexEnv(FastPropertyName("_HaloFalloff"));
    ASSERT_NE(falloff, nullptr);
    ASSERT_NE(GetHaloFalloffTexture(), nullptr);
    EXPECT_EQ(falloff->GetTextureID(), GetHaloFalloffTexture()->GetTextureID());
}

// In the linear colour space the background is decoded from sRGB before the clear:
// 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 = 0.214 (IEC 61966-2-1), 55 of 255.
TEST_F(DeviceParameterTest, LinearClearDecodesTheBackgroundColour)
{
    SetActiveColorSpace(kLinearColorSpace);
    GetCamera().SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    RenderCameras();
    UInt8 rgba[4] = {};
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(rgba[channel], 55, 1) << "channel " << channel;
}

// A global texture's texel size is a built-in value of the device; a texture set again after the
// device was made anew must land in the new device, not in the memory of the one before.
TEST(GlobalTextureLinks, ATextureSetOnANewDeviceWritesItsTexelSizeThere)
{
    EnsureRenderingRuntime();
    InitializeFacetryGlobals();
    static const FastPropertyName name("_LightTextureB0");
    int index = -1;
    ASSERT_TRUE(GetBuiltinVectorParamIndex("_LightTextureB0_TexelSize", index));
    auto makeTexture = [](int width, int height) {
        Texture2D* texture = CreateTexture2D(kMemTexture, 4);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1, 0));
        return texture;
    };
    {
        MesaDevice device(kSize, kSize);
        ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
        Texture2D* texture = makeTexture(4, 2);
        GetGlobalProperties()->SetTexture(name, texture);
        EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index), Vector4f(0.25f, 0.5f, 4, 2));
        GetGlobalProperties()->SetTexture(name, nullptr);
        DestroyObjectImmediate(texture);
    }
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady());
    Texture2D* texture = makeTexture(8, 16);
    GetGlobalProperties()->SetTexture(name, texture);
    EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index), Vector4f(0.125f, 0.0625f, 8, 16));
    GetGlobalProperties()->SetTexture(name, nullptr);
    DestroyObjectImmediate(texture);
}
